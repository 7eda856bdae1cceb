// The batch path must give, line for line, the names the generators give
// one at a time, whatever the source, and hand them on in whole lines.
#include "quillmarch/name_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"
#include "quillmarch/recording_source.h"
#include "tests/support/engine_path.h"
#include "tests/support/made_up_race.h"
#include "tests/support/test_names.h"

namespace quillmarch {
namespace {

// Keeps every block, or refuses them from block `refuse_from` on.
class CollectingSink : public LineSink {
 public:
  explicit CollectingSink(std::size_t refuse_from = SIZE_MAX)
      : refuse_from_(refuse_from) {}

  bool Write(std::string_view block) override {
    if (blocks.size() >= refuse_from_) return false;
    blocks.emplace_back(block);
    text += block;
    return true;
  }

  std::vector<std::string> blocks;
  std::string text;

 private:
  std::size_t refuse_from_;
};

std::string OneAtATime(const RaceInfo& race, RandomSource& source,
                       std::uint64_t count, LineFormat format) {
  std::string lines;
  GeneratedName name;
  for (std::uint64_t i = 0; i < count; ++i) {
    race.generate(source, name);
    lines += name.name;
    if (format == LineFormat::kNameTabTranslation) {
      lines += '\t';
      lines += name.translation;
    }
    lines += '\n';
  }
  return lines;
}

// A race's batch in one format by one of the engine's paths, checked
// against the names its built-in steps make one at a time.
struct BatchCase {
  Race race;
  LineFormat format;
  testing::EnginePath path;

  friend std::string Label(const BatchCase& c) {
    return std::string(InfoFor(c.race).id()) +
           (c.format == LineFormat::kName ? "_name_" : "_tsv_") +
           testing::Label(c.path);
  }
  friend void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << Label(c);
  }
};

class NameLinesTest : public ::testing::TestWithParam<BatchCase> {};

// Enough names for several blocks, every shape and every re-roll.
constexpr std::uint64_t kCount = 5000;

TEST_P(NameLinesTest, SameNamesAsOneAtATime) {
  const BatchCase c = GetParam();
  const RaceInfo& race = InfoFor(c.race);
  for (const std::uint64_t seed : {1u, 42u, 0xdeadbeefu}) {
    RandomSource expected_source(seed);
    const std::string expected =
        OneAtATime(race, expected_source, kCount, c.format);

    RandomSource source(seed);
    CollectingSink sink;
    EXPECT_EQ(testing::WriteLines(race, c.path, source, kCount, c.format, sink),
              kCount);
    EXPECT_EQ(sink.text, expected) << "seed " << seed;
    // The source goes on where the names one at a time left off.
    EXPECT_EQ(source.Draw(), expected_source.Draw()) << "seed " << seed;

    // A subclass's own rolls are used, with the same result: the recorder
    // passes every roll on, through the virtual path.
    RandomSource inner(seed);
    RecordingSource relay(inner);
    CollectingSink relayed;
    testing::WriteLines(race, c.path, relay, kCount, c.format, relayed);
    EXPECT_EQ(relayed.text, expected) << "seed " << seed;
  }
}

TEST_P(NameLinesTest, BlocksHoldWholeLines) {
  const BatchCase c = GetParam();
  RandomSource source(3);
  CollectingSink sink;
  testing::WriteLines(InfoFor(c.race), c.path, source, 50000, c.format, sink);
  ASSERT_GT(sink.blocks.size(), 1u);
  for (const std::string& block : sink.blocks) {
    EXPECT_EQ(block.back(), '\n');
  }
}

INSTANTIATE_TEST_SUITE_P(Races, NameLinesTest, ::testing::ValuesIn([] {
                           std::vector<BatchCase> cases;
                           for (const RaceInfo& race : kRaces) {
                             for (const LineFormat format :
                                  {LineFormat::kName,
                                   LineFormat::kNameTabTranslation}) {
                               for (const testing::EnginePath path :
                                    testing::kEnginePaths) {
                                 cases.push_back({race.race, format, path});
                               }
                             }
                           }
                           return cases;
                         }()),
                         testing::ByLabel());

// A batch walks a race known at run time knowing what it found of it once:
// whether every table covers every roll, whether every re-draw may compare
// texts by where they are stored, and whether every text holds something
// (so that a word after the first piece always follows a blank); each
// shape whose pieces are words and continuations is walked with their
// kinds constant, and a capital past an apostrophe from a table that has
// none is its first letter. Races with and without each give the names that the
// engine gives one at a time, which finds nothing in advance. Small dice,
// so that every name re-draws often.
TEST(RunTimeBatchTest, SameNamesAsOneAtATime) {
  struct Case {
    std::string_view label;
    void (*make)(testing::MadeUpRace&);
  };
  const Case cases[] = {
      {"covered, re-drawn by address",
       [](testing::MadeUpRace& made) {
         const RangeTable& a = made.Texts({"ka", "ri", "'os"});
         made.Shape(1, 1, {Piece::Word(a, "a"), Piece::Continue(a, "b")})
             .Shape(2, 3,
                    {Piece::Word(a, "a").WithCapital(
                         Capital::kFirstPastApostrophe),
                     Piece::Continue(a, "b").DiffersFrom({0}),
                     Piece::Word(a, "c").DiffersFrom({0, 1}),
                     Piece::Epithet(a, "d").DiffersFrom({2})});
       }},
      {"rolls that no row covers",
       [](testing::MadeUpRace& made) {
         const RangeTable& a = made.Texts({"ka", "ri", "os"});
         const RangeTable& gaps =
             made.Rows(4, {{1, 1, "ka", "m"}, {3, 3, "ul", "n"}});
         made.Shape(1, 3,
                    {Piece::Word(a, "a"), Piece::Continue(gaps, "b"),
                     Piece::Continue(gaps, "c").DiffersFrom({1}),
                     Piece::Word(gaps, "d").WithCapital(Capital::kAsStored)});
       }},
      {"re-drawn against another table",
       [](testing::MadeUpRace& made) {
         const RangeTable& a = made.Texts({"ka", "ri"});
         const RangeTable& b = made.Texts({"ri", "ka", "os"});
         made.Shape(
             1, 3,
             {Piece::Word(a, "a"), Piece::Continue(b, "b").DiffersFrom({0}),
              Piece::Word(b, "c").DiffersFrom({0, 1})});
       }},
      {"words, continuations and pieces of other kinds",
       [](testing::MadeUpRace& made) {
         const RangeTable& a = made.Texts({"ka", "ri", "'os"});
         made.Shape(1, 1,
                    {Piece::Word(a, "a").WithCapital(
                         Capital::kFirstPastApostrophe),
                     Piece::Continue(a, "b").DiffersFrom({0}),
                     Piece::Word(a, "c")})
             .Shape(2, 2,
                    {Piece::Word(a, "a"), Piece::Word(a, "b").Unglossed(),
                     Piece::Continue(a, "c")})
             .Shape(3, 3,
                    {Piece::Word(a, "a").WithCapital(
                         Capital::kFirstPastApostrophe),
                     Piece::Continue(a, "b").WithCapital(Capital::kFirst),
                     Piece::Word(a, "c").WithCapital(Capital::kAsStored),
                     Piece::Word(a, "d").DiffersFrom({2})});
       }},
      {"a text that holds nothing",
       [](testing::MadeUpRace& made) {
         const RangeTable& a = made.Texts({"", "ri", "os"});
         const Piece as_stored =
             Piece::Word(a, "a").WithCapital(Capital::kAsStored);
         made.Shape(
             1, 3,
             {as_stored, as_stored.DiffersFrom({0}), Piece::Continue(a, "c")});
       }},
      {"capitals past an apostrophe, with tables of none",
       [](testing::MadeUpRace& made) {
         const RangeTable& a = made.Texts({"ka", "ri", "'os"});
         const RangeTable& plain = made.Texts({"ka", "ul", "os"});
         // A roll in a gap keeps the text before, which may open with one.
         const RangeTable& gaps =
             made.Rows(4, {{1, 1, "ul", "m"}, {3, 3, "ri", "n"}});
         const auto past = [](const RangeTable& table, std::string_view label) {
           return Piece::Word(table, label)
               .WithCapital(Capital::kFirstPastApostrophe);
         };
         made.Shape(1, 3,
                    {past(a, "a"), past(gaps, "b"), past(plain, "c"),
                     Piece::Continue(plain, "d")});
       }},
      {"one text under two meanings",
       [](testing::MadeUpRace& made) {
         const RangeTable& a = made.Rows(
             3, {{1, 1, "ka", "m"}, {2, 2, "ka", "n"}, {3, 3, "ri", "o"}});
         made.Shape(
             1, 3,
             {Piece::Word(a, "a"), Piece::Continue(a, "b").DiffersFrom({0})});
       }},
  };
  constexpr std::uint64_t kNames = 2000;
  for (const Case& c : cases) {
    testing::MadeUpRace made;
    c.make(made);
    // Not checked: the check would refuse the gaps, which the engine
    // walks all the same.
    const RaceDescription& race = made.Finish(3);
    for (const LineFormat format :
         {LineFormat::kName, LineFormat::kNameTabTranslation}) {
      RandomSource expected_source(7);
      std::string expected;
      GeneratedName name;
      for (std::uint64_t i = 0; i < kNames; ++i) {
        GenerateName(race, expected_source, name);
        expected += name.name;
        if (format == LineFormat::kNameTabTranslation) {
          expected += '\t' + name.translation;
        }
        expected += '\n';
      }
      RandomSource source(7);
      CollectingSink sink;
      WriteNameLines(race, source, kNames, format, sink);
      EXPECT_EQ(sink.text, expected) << c.label;
    }
  }
}

// The lines of `layout` with each line's number put in where the layout
// says, made from its lines without one.
std::string Numbered(const RaceDescription& race, std::uint64_t seed,
                     std::uint64_t count, LineLayout layout) {
  const LineNumber number = layout.number;
  const std::string number_text(layout.number_text);
  const std::string again(layout.number_again);
  layout.number = LineNumber::kNone;
  layout.number_text = layout.number_again = {};
  RandomSource source(seed);
  CollectingSink sink;
  WriteNameLines(race, source, count, layout, sink);
  std::string lines;
  std::uint64_t n = 0;
  std::size_t at = 0;
  // The layout's texts may hold newlines: a line ends in its end's.
  const std::string line_end = std::string(layout.end) + "\n";
  while (at < sink.text.size()) {
    const std::size_t end = sink.text.find(line_end, at) + layout.end.size();
    std::string line = sink.text.substr(at, end - at);
    at = end + 1;
    std::string written = std::to_string(++n);
    if (!again.empty()) written += again + std::to_string(n);
    if (number == LineNumber::kAfterStart) {
      line.insert(layout.start.size(), written + number_text);
    } else {
      line.insert(line.size() - layout.end.size(), number_text + written);
    }
    lines += line + "\n";
  }
  return lines;
}

// A layout may number its lines, after its start or before its end, once
// or twice, with texts that hold newlines of their own: a table's rows.
// The numbers run on across blocks and through every count of digits up
// to five, with a translation and without, on both of the engine's paths.
TEST(NumberedLinesTest, NumberEachLineWhereTheLayoutSays) {
  const LineLayout layouts[] = {
      {.start = "<",
       .translation = true,
       .between = "|",
       .end = ">",
       .number = LineNumber::kAfterStart,
       .number_text = ". ",
       .number_again = " / "},
      {.start = "  {",
       .translation = true,
       .between = "\n  ",
       .after = "]",
       .end = "\n  },",
       .number = LineNumber::kBeforeEnd,
       .number_text = "\n  range: ",
       .number_again = ", "},
      {.start = "<",
       .end = "> fixed",
       .number = LineNumber::kAfterStart,
       .number_text = ": "},
      {.start = "<",
       .end = ">",
       .number = LineNumber::kBeforeEnd,
       .number_text = "#"},
  };
  constexpr std::uint64_t kNames = 12000;
  for (const Race race : {Race::kDragon, Race::kEshkVar}) {
    const RaceInfo& info = InfoFor(race);
    for (const testing::EnginePath path : testing::kEnginePaths) {
      const RaceDescription description = path == testing::EnginePath::kBuiltIn
                                              ? info.description()
                                              : testing::RunTimeCopy(info);
      for (const LineLayout& layout : layouts) {
        SCOPED_TRACE(std::string(info.id()) + " " + testing::Label(path) + " " +
                     std::string(layout.number_text));
        RandomSource source(9);
        CollectingSink sink;
        EXPECT_EQ(WriteNameLines(description, source, kNames, layout, sink),
                  kNames);
        ASSERT_GT(sink.blocks.size(), 1u);
        EXPECT_TRUE(sink.text == Numbered(description, 9, kNames, layout));
      }
    }
  }
}

// Numbered lines are a table's rows, which want nothing more: a numbered
// layout with rolls, escapes, or a sink that wants sizes or draws
// numbered is refused before any line.
class SizedSink : public LineSink, public NumberedLineSink {
 public:
  bool Write(std::string_view) override { return true; }
  bool Write(std::string_view, std::span<const NumberedLine>,
             std::uint64_t) override {
    return true;
  }
  NumberedLineSink* WithSizes() override { return this; }
};

TEST(NumberedLinesTest, RefusesWhatARowWantsNot) {
  const RaceDescription& dragon = InfoFor(Race::kDragon).description();
  const LineLayout numbered{
      .translation = true, .between = "\t", .number = LineNumber::kAfterStart};
  LineLayout rolls = numbered;
  rolls.rolls = RollList::kTabbed;
  LineLayout escaped = numbered;
  escaped.json_escaped = true;
  RandomSource source(1);
  CollectingSink sink;
  EXPECT_THROW(WriteNameLines(dragon, source, 5, rolls, sink),
               std::invalid_argument);
  EXPECT_THROW(WriteNameLines(dragon, source, 5, escaped, sink),
               std::invalid_argument);
  SizedSink sized;
  EXPECT_THROW(WriteNameLines(dragon, source, 5, numbered, sized),
               std::invalid_argument);
  EXPECT_THROW(WriteNameLines(dragon, source, 5, numbered, nullptr,
                              static_cast<NumberedLineSink&>(sized)),
               std::invalid_argument);
  EXPECT_TRUE(sink.blocks.empty());
}

TEST(NameLinesStopTest, RefusedBlockEndsTheBatch) {
  RandomSource source(5);
  CollectingSink sink(/*refuse_from=*/1);
  const std::uint64_t taken =
      WriteNameLines(Race::kDragon, source, 1000000, LineFormat::kName, sink);
  ASSERT_EQ(sink.blocks.size(), 1u);
  // The count is of the lines in the block that was taken.
  EXPECT_EQ(taken, static_cast<std::uint64_t>(
                       std::count(sink.text.begin(), sink.text.end(), '\n')));
  EXPECT_LT(taken, 1000000u);
}

TEST(NameLinesStopTest, NoNamesNoBlocks) {
  RandomSource source(5);
  CollectingSink sink;
  EXPECT_EQ(WriteNameLines(Race::kDrow, source, 0, LineFormat::kName, sink),
            0u);
  EXPECT_TRUE(sink.blocks.empty());
}

// Throws on its second block.
class ThrowingSink : public LineSink {
 public:
  bool Write(std::string_view) override {
    if (++calls == 2) throw std::runtime_error("disk gone");
    return true;
  }
  int calls = 0;
};

TEST(NameLinesStopTest, ThrowingSinkSeesEachBlockOnce) {
  RandomSource source(5);
  ThrowingSink sink;
  EXPECT_THROW(
      WriteNameLines(Race::kGnomish, source, 1000000, LineFormat::kName, sink),
      std::runtime_error);
  EXPECT_EQ(sink.calls, 2);
}

// Throws at its roll `fail_at`, as a replay that ran out of rolls does.
class FailingSource : public RollSource {
 public:
  explicit FailingSource(int fail_at) : fail_at_(fail_at) {}
  int RollDie(int n) override {
    if (++rolls_ == fail_at_) throw std::runtime_error("out of rolls");
    return engine_.RollDie(n);
  }

 private:
  RandomSource engine_;
  int fail_at_;
  int rolls_ = 0;
};

TEST(NameLinesStopTest, ThrowingSourceKeepsTheNamesBefore) {
  // Every Sundrak name takes three rolls, or more with re-rolls; the 31st
  // roll falls in the 10th name at the latest.
  FailingSource source(31);
  CollectingSink sink;
  EXPECT_THROW(WriteNameLines(Race::kSundrak, source, 100,
                              LineFormat::kNameTabTranslation, sink),
               std::runtime_error);
  RandomSource plain;
  const std::string before = OneAtATime(InfoFor(Race::kSundrak), plain, 100,
                                        LineFormat::kNameTabTranslation);
  const auto lines = std::count(sink.text.begin(), sink.text.end(), '\n');
  EXPECT_GE(lines, 7);
  EXPECT_LE(lines, 10);
  EXPECT_EQ(sink.text, before.substr(0, sink.text.size()));
}

}  // namespace
}  // namespace quillmarch
