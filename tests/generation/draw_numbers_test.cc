// A draw's number must stand for its name: one number, one name, always;
// one name, one number, where the reachable numbers are as many as the
// names. And a numbered batch is the plain batch, line for line.
#include "quillmarch/draw_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/distinct_names.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/races.h"
#include "tests/support/engine_path.h"
#include "tests/support/made_up_race.h"

namespace quillmarch {
namespace {

// Every block and its numbered lines, as they come, and the draws made at
// each block; stops the batch once it has `stop_after` lines.
class NumberedCollector : public NumberedLineSink {
 public:
  bool Write(std::string_view block, std::span<const NumberedLine> lines,
             std::uint64_t drawn_so_far) override {
    text += block;
    numbered.insert(numbered.end(), lines.begin(), lines.end());
    drawn.push_back(drawn_so_far);
    return numbered.size() < stop_after;
  }
  std::string text;
  std::vector<NumberedLine> numbered;
  std::vector<std::uint64_t> drawn;
  std::size_t stop_after = static_cast<std::size_t>(-1);
};

class PlainCollector : public LineSink {
 public:
  bool Write(std::string_view block) override {
    text += block;
    return true;
  }
  std::string text;
};

// A race whose draws spell names twice over: "a" then "bb" and "ab" then
// "b" are both "Abb", and the second table holds "b" twice, with two
// meanings, which is one text to the numbers.
struct TwoSpellings {
  testing::MadeUpRace made;
  const RaceDescription& race = [this]() -> const RaceDescription& {
    const RangeTable& first = made.Texts({"a", "ab"});
    const RangeTable& second = made.Rows(
        3, {{1, 1, "b", "B"}, {2, 2, "bb", "BB"}, {3, 3, "b", "Other B"}});
    return made
        .Shape(0, 0,
               {Piece::Word(first, "first"), Piece::Continue(second, "second")})
        .Finish(0);
  }();
};

struct RaceCase {
  const char* race;
  // Whether every name has one number: the reachable numbers are as many
  // as the names.
  bool one_number_a_name;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.race; }

class DrawNumbersTest : public ::testing::TestWithParam<RaceCase> {};

// Each draw of a seeded batch, by both of the engine's paths: its line is
// the plain batch's, its sizes are those of its name and translation, its
// number is below the count, and the numbers and names agree as the race's
// case says.
TEST_P(DrawNumbersTest, ANumberStandsForItsName) {
  const RaceCase& c = GetParam();
  const RaceInfo& info = InfoFor(*ParseRace(c.race));
  const std::optional<DrawNumbers> numbers =
      DrawNumbers::Of(info.description());
  ASSERT_TRUE(numbers);
  const std::optional<std::uint64_t> reachable =
      ReachableDrawCount(info.description());
  ASSERT_TRUE(reachable);
  EXPECT_LE(*reachable, numbers->count());
  EXPECT_EQ(*reachable == DistinctNameCount(info.race), c.one_number_a_name);

  for (const testing::EnginePath path : testing::kEnginePaths) {
    SCOPED_TRACE(testing::Label(path));
    const RaceDescription copy = testing::RunTimeCopy(info);
    const RaceDescription& race =
        path == testing::EnginePath::kBuiltIn ? info.description() : copy;
    constexpr std::uint64_t kCount = 60'000;
    RandomSource plain_source(7);
    PlainCollector plain;
    WriteNameLines(race, plain_source, kCount, LineFormat::kNameTabTranslation,
                   plain);
    RandomSource source(7);
    NumberedCollector numbered;
    WriteNameLines(race, source, kCount,
                   LineLayout{.translation = true, .between = "\t"}, &*numbers,
                   numbered);
    ASSERT_EQ(numbered.text, plain.text);
    ASSERT_EQ(numbered.numbered.size(), kCount);

    std::map<std::uint64_t, std::string> name_of;
    std::map<std::string, std::uint64_t> number_of;
    std::size_t at = 0;
    for (const NumberedLine& line : numbered.numbered) {
      const std::string_view text =
          std::string_view(numbered.text).substr(at, line.size);
      at += line.size;
      ASSERT_EQ(text.back(), '\n');
      ASSERT_EQ(text[line.name_size], '\t');
      ASSERT_EQ(line.name_size + 1 + line.translation_size + 1, line.size);
      ASSERT_LT(line.draw, numbers->count());
      const std::string name(text.substr(0, line.name_size));
      const auto [known, added] = name_of.emplace(line.draw, name);
      ASSERT_EQ(known->second, name) << "two names of number " << line.draw;
      const auto [seen, new_name] = number_of.emplace(name, line.draw);
      if (c.one_number_a_name) {
        ASSERT_EQ(seen->second, line.draw) << name << " has two numbers";
      }
    }
    EXPECT_LE(name_of.size(), *reachable);
  }
}

// Drow's second word may run into a name another draw spells too.
INSTANTIATE_TEST_SUITE_P(
    BuiltIn, DrawNumbersTest,
    ::testing::Values(RaceCase{"gnomish", true}, RaceCase{"halfling", true},
                      RaceCase{"dragon", true}, RaceCase{"sundrak", true},
                      RaceCase{"eshkvar", true}, RaceCase{"drow", false}),
    [](const auto& race) { return std::string(race.param.race); });

TEST(DrawNumbersTest, TwoSpellingsOfOneNameAreTwoNumbers) {
  const TwoSpellings two;
  const std::optional<DrawNumbers> numbers = DrawNumbers::Of(two.race);
  ASSERT_TRUE(numbers);
  // Two texts in each table: "b" twice is one text.
  EXPECT_EQ(numbers->count(), 4u);
  EXPECT_EQ(ReachableDrawCount(two.race), 4u);
  EXPECT_EQ(DistinctNameCount(two.race), 3u);

  RandomSource source(3);
  NumberedCollector numbered;
  WriteNameLines(two.race, source, 200, LineLayout{}, &*numbers, numbered);
  std::map<std::string, std::set<std::uint64_t>> numbers_of;
  std::size_t at = 0;
  for (const NumberedLine& line : numbered.numbered) {
    numbers_of[numbered.text.substr(at, line.name_size)].insert(line.draw);
    at += line.size;
  }
  const std::map<std::string, std::set<std::uint64_t>> expected{
      {"Ab", {0}}, {"Abb", {1, 2}}, {"Abbb", {3}}};
  EXPECT_EQ(numbers_of, expected);
}

// A source that throws at its roll `fail_at` (the first is 0).
class FailingSource final : public RollSource {
 public:
  explicit FailingSource(std::uint64_t fail_at) : fail_at_(fail_at) {}
  int RollDie(int n) override {
    if (rolled_++ == fail_at_) throw std::runtime_error("dice lost");
    return inner_.RollDie(n);
  }

 private:
  RandomSource inner_{11};
  std::uint64_t fail_at_;
  std::uint64_t rolled_ = 0;
};

// The bits of every number of `numbers`, all clear.
std::vector<std::uint64_t> BitsFor(const DrawNumbers& numbers) {
  return std::vector<std::uint64_t>((numbers.count() + 63) / 64, 0);
}

// The lines of the draws whose numbers come for the first time, from a
// batch of every draw: what a batch of the new draws alone must give.
NumberedCollector FirstTimes(const NumberedCollector& every) {
  NumberedCollector first;
  std::set<std::uint64_t> seen;
  std::size_t at = 0;
  for (const NumberedLine& line : every.numbered) {
    if (seen.insert(line.draw).second) {
      first.text += every.text.substr(at, line.size);
      first.numbered.push_back(line);
    }
    at += line.size;
  }
  return first;
}

bool SameLines(const std::vector<NumberedLine>& a,
               const std::vector<NumberedLine>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const NumberedLine& x, const NumberedLine& y) {
                      return x.draw == y.draw && x.index == y.index &&
                             x.size == y.size && x.name_size == y.name_size &&
                             x.translation_size == y.translation_size;
                    });
}

// A batch of the new draws alone is the batch of every draw with each
// number's repeats left out, line for line and number for number, by both
// of the engine's paths and in layouts that write the rolls (the new
// draws' names are walked again) and escape the texts; the sink learns of
// every draw made by the end.
TEST_P(DrawNumbersTest, NewDrawsAloneAreTheFirstTimesOfEachNumber) {
  const RaceInfo& info = InfoFor(*ParseRace(GetParam().race));
  const std::optional<DrawNumbers> numbers =
      DrawNumbers::Of(info.description());
  ASSERT_TRUE(numbers);
  const LineLayout layouts[] = {
      {},
      {.translation = true, .between = "\t", .rolls = RollList::kLabelled},
      {.start = "{\"name\":\"",
       .translation = true,
       .between = "\",\"translation\":\"",
       .after = "\"",
       .rolls = RollList::kJson,
       .end = "}",
       .json_escaped = true}};
  for (const testing::EnginePath path : testing::kEnginePaths) {
    SCOPED_TRACE(testing::Label(path));
    const RaceDescription copy = testing::RunTimeCopy(info);
    const RaceDescription& race =
        path == testing::EnginePath::kBuiltIn ? info.description() : copy;
    for (const LineLayout& layout : layouts) {
      SCOPED_TRACE(layout.start.empty() ? "plain" : "json");
      constexpr std::uint64_t kCount = 30'000;
      RandomSource every_source(5);
      NumberedCollector every;
      WriteNameLines(race, every_source, kCount, layout, &*numbers, every);
      const NumberedCollector expected = FirstTimes(every);
      ASSERT_GT(expected.numbered.size(), 0u);

      std::vector<std::uint64_t> bits = BitsFor(*numbers);
      RandomSource source(5);
      NumberedCollector fresh;
      EXPECT_EQ(WriteNewNameLines(race, source, kCount, layout, *numbers, bits,
                                  fresh),
                expected.numbered.size());
      ASSERT_EQ(fresh.text, expected.text);
      ASSERT_TRUE(SameLines(fresh.numbered, expected.numbered));
      ASSERT_FALSE(fresh.drawn.empty());
      EXPECT_EQ(fresh.drawn.back(), kCount);
      EXPECT_TRUE(std::is_sorted(fresh.drawn.begin(), fresh.drawn.end()));
    }
  }
}

// Where no draw is new no line comes, but the sink still hears of the
// draws every 65,536 of them, and can stop the batch: it would otherwise
// not know how far the batch is, nor be asked.
TEST(DrawNumbersTest, ABatchOfRepeatsStillTellsTheSinkOfItsDraws) {
  const RaceDescription& race = InfoFor(Race::kHalfling).description();
  const std::optional<DrawNumbers> numbers = DrawNumbers::Of(race);
  ASSERT_TRUE(numbers);
  std::vector<std::uint64_t> bits(BitsFor(*numbers).size(), ~std::uint64_t{0});
  RandomSource source(1);
  NumberedCollector sink;
  EXPECT_EQ(WriteNewNameLines(race, source, 200'000, LineLayout{}, *numbers,
                              bits, sink),
            0u);
  EXPECT_TRUE(sink.numbered.empty());
  EXPECT_EQ(sink.drawn,
            (std::vector<std::uint64_t>{65'536, 131'072, 196'608, 200'000}));

  sink.drawn.clear();
  sink.stop_after = 0;
  EXPECT_EQ(WriteNewNameLines(race, source, 200'000, LineLayout{}, *numbers,
                              bits, sink),
            0u);
  EXPECT_EQ(sink.drawn, std::vector<std::uint64_t>{65'536});

  std::vector<std::uint64_t> short_bits(bits.size() - 1);
  EXPECT_THROW(WriteNewNameLines(race, source, 1, LineLayout{}, *numbers,
                                 short_bits, sink),
               std::invalid_argument);
}

// The sink stopping the batch takes the lines it was given and no more;
// a source that fails ends the batch with its exception, the lines of the
// draws before the failed roll written (those walked ahead of it too).
TEST(DrawNumbersTest, NewDrawsStopWithTheSinkAndFailWithTheSource) {
  const RaceDescription& race = InfoFor(Race::kDrow).description();
  const std::optional<DrawNumbers> numbers = DrawNumbers::Of(race);
  ASSERT_TRUE(numbers);
  const LineLayout layout{.translation = true, .between = "\t"};
  RandomSource every_source(11);
  NumberedCollector every;
  WriteNameLines(race, every_source, 5'000, layout, &*numbers, every);
  const NumberedCollector first_times = FirstTimes(every);

  // A sink stopping the batch at its first block, of a batch that would
  // have been longer, and of one that ends on its count mid-chunk.
  for (const std::uint64_t count : {std::uint64_t{5'000}, std::uint64_t{77}}) {
    std::vector<std::uint64_t> bits = BitsFor(*numbers);
    RandomSource source(11);
    NumberedCollector stopping;
    stopping.stop_after = 1;
    WriteNewNameLines(race, source, count, layout, *numbers, bits, stopping);
    ASSERT_EQ(stopping.drawn.size(), 1u);
    ASSERT_FALSE(stopping.numbered.empty());
    EXPECT_LE(stopping.numbered.back().index, count - 1);
    EXPECT_TRUE(first_times.text.starts_with(stopping.text));
  }

  // The first lines' rolls, and a failure at a roll in the middle of a
  // name: every draw before that name's line is there, and none after.
  RandomSource rolls_source(11);
  NumberedCollector rolls;
  WriteNameLines(race, rolls_source, 200,
                 LineLayout{.rolls = RollList::kTabbed}, &*numbers, rolls);
  std::uint64_t fail_at = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < 150; ++i) {
    const NumberedLine& line = rolls.numbered[i];
    const std::string_view text =
        std::string_view(rolls.text).substr(at, line.size);
    const std::string_view list = text.substr(text.rfind('\t'));
    fail_at += static_cast<std::uint64_t>(
        std::count(list.begin(), list.end(), ',') + 1);
    at += line.size;
  }
  ++fail_at;  // the second roll of draw 150
  std::vector<std::uint64_t> bits = BitsFor(*numbers);
  FailingSource failing(fail_at);
  NumberedCollector failed;
  EXPECT_THROW(
      WriteNewNameLines(race, failing, 5'000, layout, *numbers, bits, failed),
      std::runtime_error);
  NumberedCollector expected_every;
  RandomSource again(11);
  WriteNameLines(race, again, 150, layout, &*numbers, expected_every);
  const NumberedCollector expected = FirstTimes(expected_every);
  EXPECT_EQ(failed.text, expected.text);
  EXPECT_TRUE(SameLines(failed.numbered, expected.numbered));
}

// A re-draw rule against a piece of another table that shares texts with
// it rules out only the shared texts.
TEST(DrawNumbersTest, ReachableDrawsLeaveOutWhatTheRulesRuleOut) {
  testing::MadeUpRace made;
  const RangeTable& first = made.Texts({"a", "b", "c"});
  const RangeTable& second = made.Texts({"b", "c", "d", "e"});
  const RaceDescription& race =
      made.Shape(1, 1,
                 {Piece::Word(first, "first"),
                  Piece::Continue(second, "second").DiffersFrom({0})})
          .Shape(2, 2,
                 {Piece::Word(first, "first"), Piece::Word(first, "again"),
                  Piece::Continue(second, "last").DiffersFrom({0, 1})})
          .Finish(2);
  // "a" leaves all four, "b" and "c" three each; then the three-piece
  // shape: two texts alike leave 4 or 3, two apart 3 or 2.
  const std::uint64_t one_word = 4 + 3 + 3;
  const std::uint64_t two_words = 4 + 3 + 3 +       // "a" twice, "b" twice, ...
                                  2 * (3 + 3 + 2);  // "a b", "a c", "b c"
  EXPECT_EQ(ReachableDrawCount(race), one_word + two_words);
  EXPECT_EQ(DrawNumbers::Of(race)->count(), 3u * 4u + 3u * 3u * 4u);
}

// Where draws cannot be numbered, nothing is: a unique batch then keeps
// its names instead.
TEST(DrawNumbersTest, NoNumbersPastSixtyFourBitsOrForARollNoRowCovers) {
  testing::MadeUpRace many;
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) texts.push_back("t" + std::to_string(i));
  const RangeTable& thousand =
      many.Texts(std::vector<std::string_view>(texts.begin(), texts.end()));
  std::vector<Piece> pieces{Piece::Word(thousand, "first")};
  for (int i = 1; i < 7; ++i) {
    pieces.push_back(Piece::Continue(thousand, "next"));
  }
  EXPECT_FALSE(DrawNumbers::Of(many.Shape(0, 0, pieces).Finish(0)));

  testing::MadeUpRace gap;
  const RangeTable& holed = gap.Rows(3, {{1, 1, "a", "A"}, {3, 3, "c", "C"}});
  const RaceDescription& race =
      gap.Shape(0, 0, {Piece::Word(holed, "first")}).Finish(0);
  EXPECT_FALSE(DrawNumbers::Of(race));
  EXPECT_FALSE(ReachableDrawCount(race));
}

}  // namespace
}  // namespace quillmarch
