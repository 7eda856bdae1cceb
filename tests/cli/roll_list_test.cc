#include "cli/roll_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/usage_error.h"

namespace quillmarch::cli {
namespace {

struct GoodList {
  std::string text;
  std::vector<int> rolls;
};

class RollListGoodTest : public ::testing::TestWithParam<GoodList> {};

TEST_P(RollListGoodTest, GivesTheRollsInOrder) {
  std::vector<int> rolls = {99, 99};  // replaced, not appended to
  ParseRollList(GetParam().text, rolls);
  EXPECT_EQ(rolls, GetParam().rolls);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, RollListGoodTest,
    ::testing::Values(GoodList{"20,3,16", {20, 3, 16}},
                      GoodList{"20 3 16", {20, 3, 16}},
                      GoodList{"20, 3 ,16", {20, 3, 16}},
                      GoodList{"  20\t3   16 \r\n", {20, 3, 16}},
                      GoodList{"7", {7}}, GoodList{"", {}},
                      GoodList{" \t ", {}},
                      // Sign and leading zeros are numbers too; whether
                      // they fit the die is for the replay to say.
                      GoodList{"007 -3 0", {7, -3, 0}}));

struct BadList {
  std::string text;
  std::string message;
};

class RollListBadTest : public ::testing::TestWithParam<BadList> {};

TEST_P(RollListBadTest, NamesTheEntryAndItsPosition) {
  std::vector<int> rolls;
  try {
    ParseRollList(GetParam().text, rolls);
    FAIL() << "accepted " << GetParam().text;
  } catch (const UsageError& e) {
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RollListBadTest,
    ::testing::Values(
        BadList{"3 x", "'x' at position 2 is not a whole number"},
        BadList{"3 2.5", "'2.5' at position 2 is not a whole number"},
        BadList{"+3", "'+3' at position 1 is not a whole number"},
        BadList{"3;2", "'3;2' at position 1 is not a whole number"},
        BadList{"3 -", "'-' at position 2 is not a whole number"},
        BadList{"1 2 99999999999",
                "roll '99999999999' at position 3 is too large for any die"},
        BadList{"3,,2", "empty entry at position 2 (check the commas)"},
        BadList{", 3", "empty entry at position 1 (check the commas)"},
        BadList{"3, 2 , ", "empty entry at position 3 (check the commas)"}));

TEST(RollListTest, QuotesAtMostALineOfALongEntry) {
  std::vector<int> rolls;
  try {
    ParseRollList("1 " + std::string(500, 'x'), rolls);
    FAIL();
  } catch (const UsageError& e) {
    EXPECT_LT(std::string(e.what()).size(), 100u);
  }
}

TEST(PrintableTest, MakesControlCharactersHarmless) {
  EXPECT_EQ(Printable("\x1b[31mred\n\x7f"), "?[31mred??");
  EXPECT_EQ(Printable("\xc2\x9b"
                      "2J"),
            "?2J");  // the C1 CSI in UTF-8
  EXPECT_EQ(Printable("Abazôrî ôht' Agân"), "Abazôrî ôht' Agân");
}

}  // namespace
}  // namespace quillmarch::cli
