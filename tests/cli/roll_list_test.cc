/*
 * Feeds lists of die rolls as text to ParseRollList and checks the two vectors it fills, or the
 * exact words of the UsageError it throws. Accepted texts go through one parameterized test and
 * refused texts through another, so a new case is a new row in one of the suites. rolls and dice
 * run in parallel, with a die of 0 where the text names none. The last two tests cover what ends
 * up on a terminal: the length of a quoted entry and the characters Printable lets through.
 */
#include "cli/roll_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/usage_error.h"
#include "tests/support/test_names.h"

namespace quillmarch::cli {
namespace {

struct GoodList {
  std::string text;
  std::vector<int> rolls;
  std::vector<int> dice = {};  // empty: no roll names its die
};

std::string Label(const GoodList& c) { return c.text; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodList; a failure then shows the input text.
void PrintTo(const GoodList& c, std::ostream* os) { *os << c.text; }

class RollListGoodTest : public ::testing::TestWithParam<GoodList> {};

TEST_P(RollListGoodTest, GivesTheRollsInOrder) {
  std::vector<int> rolls = {99, 99};  // replaced, not appended to
  std::vector<int> dice = {99, 99};
  ParseRollList(GetParam().text, rolls, dice);
  EXPECT_EQ(rolls, GetParam().rolls);
  std::vector<int> expected_dice = GetParam().dice;
  // An unnamed die comes back as 0, so "7" must give dice {0}. For an empty list this assigns no
  // elements, which also checks that the two 99s are gone. A list that mixes both forms has to
  // spell out its zeros, as {0, 100, 100} does.
  if (expected_dice.empty()) expected_dice.assign(rolls.size(), 0);
  EXPECT_EQ(dice, expected_dice);
}

// Blanks around a comma belong to that one separator, so "20, 3 ,16" is three rolls. Text with
// nothing but blanks is an empty list and no error, unlike a comma with no entry beside it.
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
                      GoodList{"007 -3 0", {7, -3, 0}}),
    testing::ByNumberedLabel());

// The form --show-rolls prints; a roll may name its die or not.
INSTANTIATE_TEST_SUITE_P(
    Dice, RollListGoodTest,
    ::testing::Values(
        GoodList{"d20 20, d100 3, d100 16", {20, 3, 16}, {20, 100, 100}},
        GoodList{"20 d100 3,d100  16", {20, 3, 16}, {0, 100, 100}},
        GoodList{" d10\t7 ", {7}, {10}}, GoodList{"d6 0", {0}, {6}}),
    testing::ByNumberedLabel());

// Pasted back as text, name and json lines print them: in brackets, and
// json's objects with their keys in either order.
INSTANTIATE_TEST_SUITE_P(
    AsPrinted, RollListGoodTest,
    ::testing::Values(
        GoodList{"[d20 15, d100 28, d100 84]", {15, 28, 84}, {20, 100, 100}},
        GoodList{" [ 15,28 ] ", {15, 28}}, GoodList{"[]", {}},
        GoodList{R"([{"die":20,"roll":15},{"die":100,"roll":28}])",
                 {15, 28},
                 {20, 100}},
        GoodList{R"([{ "roll" : 15 , "die" : 20 }, d100 28 3])",
                 {15, 28, 3},
                 {20, 100, 0}}),
    testing::ByNumberedLabel());

struct BadList {
  std::string text;
  std::string message;
};

std::string Label(const BadList& c) { return c.text; }
void PrintTo(const BadList& c, std::ostream* os) { *os << c.text; }

class RollListBadTest : public ::testing::TestWithParam<BadList> {};

TEST_P(RollListBadTest, NamesTheEntryAndItsPosition) {
  std::vector<int> rolls;
  std::vector<int> dice;
  try {
    ParseRollList(GetParam().text, rolls, dice);
    // Reached only if nothing was thrown; the case fails here when bad text is accepted.
    FAIL() << "accepted " << GetParam().text;
  } catch (const UsageError& e) {
    // The whole message is compared, so any rewording in the parser has to be made in these rows
    // too.
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

// Positions count entries from 1, and a die with its roll is one entry. In "d20 d100 3" the word
// after d20 is taken as its roll, so 'd100' is blamed at position 1. A comma at the end opens one
// more entry, hence position 3 for "3, 2 , ".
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
        BadList{"3, 2 , ", "empty entry at position 3 (check the commas)"},
        BadList{"d20", "'d20' at position 1 has no roll after it"},
        BadList{"3, d20, 4", "'d20' at position 2 has no roll after it"},
        BadList{"d20 d100 3", "'d100' at position 1 is not a whole number"},
        BadList{"dx 3", "'dx' at position 1 is not a whole number"},
        BadList{"d99999999999 3",
                "'d99999999999' at position 1 is too large for a die"}),
    testing::ByNumberedLabel());

// The outer brackets are judged before the entries: a cut-off object inside '[' is reported as a
// missing ']', while the same object without '[' is reported as no roll.
INSTANTIATE_TEST_SUITE_P(
    AsPrinted, RollListBadTest,
    ::testing::Values(
        BadList{"[d20 15, d100 28",
                "the list opens with '[' but does not end in ']'"},
        BadList{"[d20 15] 3",
                "the list opens with '[' but does not end in ']'"},
        BadList{"d20 15]", "the list ends in ']' but does not open with '['"},
        BadList{"[15, [28]]",
                "'[28]' at position 2 holds a bracket: brackets go around the "
                "whole list"},
        BadList{"15 d100 ]28",
                "']28' at position 2 holds a bracket: brackets go around the "
                "whole list"},
        BadList{R"([{"die":20,"roll":15}, {"die":100}])",
                R"('{"die":100}' at position 2 is no roll (write {"die": 20, )"
                R"("roll": 15}))"},
        BadList{R"([{"die":20,"roll":15,"die":20}])",
                R"('{"die":20,"roll":15,"die":20}' at position 1 is no roll )"
                R"((write {"die": 20, "roll": 15}))"},
        BadList{R"([{"die":20,"roll":15)",
                "the list opens with '[' but does not end in ']'"},
        BadList{R"({"die":20,"roll":15)",
                R"('{"die":20,"roll":15' at position 1 is no roll (write )"
                R"({"die": 20, "roll": 15}))"},
        BadList{R"([{"die":0,"roll":1}])",
                R"('{"die":0,"roll":1}' at position 1 is no die (a die has 1 )"
                R"(side or more))"},
        BadList{R"([{"die":20,"roll":"15"}])",
                R"('"15"' at position 1 is not a whole number)"}),
    testing::ByNumberedLabel());

TEST(RollListTest, QuotesAtMostALineOfALongEntry) {
  std::vector<int> rolls;
  std::vector<int> dice;
  try {
    ParseRollList("1 " + std::string(500, 'x'), rolls, dice);
    FAIL();
  } catch (const UsageError& e) {
    // The limit is on the whole message. The fixed words and quotes of the short cases take 38
    // bytes here, which leaves at most 61 for the quoted entry.
    EXPECT_LT(std::string(e.what()).size(), 100u);
  }
}

TEST(PrintableTest, MakesControlCharactersHarmless) {
  EXPECT_EQ(Printable("\x1b[31mred\n\x7f"), "?[31mred??");
  // One question mark stands for a whole character, not for each of its bytes. The literal is
  // split because a hex escape would otherwise swallow the digit 2.
  EXPECT_EQ(Printable("\xc2\x9b"
                      "2J"),
            "?2J");  // the C1 CSI in UTF-8
  // The right-to-left override U+202E and the byte order mark U+FEFF are replaced too, though
  // neither is a control code.
  EXPECT_EQ(Printable("a\xe2\x80\xae"
                      "b\xef\xbb\xbf"),
            "a?b?");
  // Accented letters must pass unchanged. The second byte of î is AE, also the last byte of
  // U+202E, so bytes cannot be judged one at a time.
  EXPECT_EQ(Printable("Abazôrî ôht' Agân"), "Abazôrî ôht' Agân");
}

}  // namespace
}  // namespace quillmarch::cli
