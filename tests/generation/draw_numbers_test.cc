// A draw's number must stand for its name: one number, one name, always;
// one name, one number, where the reachable numbers are as many as the
// names. And a numbered batch is the plain batch, line for line.
#include "quillmarch/draw_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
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

// Every block and its numbered lines, as they come.
class NumberedCollector : public NumberedLineSink {
 public:
  bool Write(std::string_view block,
             std::span<const NumberedLine> lines) override {
    text += block;
    numbered.insert(numbered.end(), lines.begin(), lines.end());
    return true;
  }
  std::string text;
  std::vector<NumberedLine> numbered;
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
