/*
 * Feeds written roll lists through ParseRollList and ReplayName and checks the name they build, or
 * the RollError that stops them. The error cases are a table of BadRolls run by one parameterized
 * test, which compares kind, position, die and the whole message. Two further tests cover the
 * record of the dice rolled and a ReplaySource that is used without a race.
 */
#include "cli/replay_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/roll_list.h"
#include "quillmarch/races.h"
#include "tests/support/test_names.h"

namespace quillmarch::cli {
namespace {

// Parsing fills two lists side by side, the rolls and the die each was marked with. Nothing is
// caught here, so a RollError from either step reaches the calling test.
GeneratedName Replay(Race race, const std::string& rolls) {
  std::vector<int> list;
  std::vector<int> dice;
  ParseRollList(rolls, list, dice);

  GeneratedName name;
  ReplayName(InfoFor(race).description(), list, name, dice);
  return name;
}

TEST(ReplayNameTest, BuildsTheNameOfTheRolls) {
  EXPECT_EQ(Replay(Race::kGnomish, "3 2"),
            (GeneratedName{"Arum", "Arum = Great, hero, heroic, mighty"}));
  // 31 repeats "faer" and is re-drawn: re-draws are rolls of the list.
  EXPECT_EQ(Replay(Race::kGnomish, "7 30 31 62").name, "Faerneb");
  // One d20 and five d100 rolls give only four syllables: the second 72 repeats "Ru" and is
  // re-drawn as 98, "wyr". Commas separate rolls as well as blanks do.
  EXPECT_EQ(Replay(Race::kDragon, "20,3,16,72,72,98"),
            (GeneratedName{"Agyrtatar Ruwyr",
                           "Agyrt = Ancient, elder, first, old. atar = Fang, "
                           "feed, gnaw, tooth. Ru = Friend, kin, good, "
                           "morale. wyr = Clever, serpent, sly"}));
}

// Positions count from 1. When the rolls run out, the position is one past the list, so three
// rolls give 4; with rolls left over it is the first unused one, and the die is 0 because the name
// needs no more.
struct BadRolls {
  Race race;
  std::string rolls;
  RollError::Kind kind;
  std::size_t position;
  int die;
  std::string message;
};

std::string Label(const BadRolls& c) {
  return std::string(InfoFor(c.race).id()) + " " + c.rolls;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRolls; failures then show the label instead of raw bytes.
void PrintTo(const BadRolls& c, std::ostream* os) { *os << Label(c); }

class ReplayErrorTest : public ::testing::TestWithParam<BadRolls> {};

// Which roll, where, and for which die.
TEST_P(ReplayErrorTest, SaysWhichRoll) {
  const BadRolls& c = GetParam();
  // An exception of another type is not caught here and fails the test, so the list itself has to
  // parse even when a roll such as 0 or 11 is on no die the name needs.
  try {
    Replay(c.race, c.rolls);
    FAIL() << "accepted";
  } catch (const RollError& e) {
    EXPECT_EQ(e.kind(), c.kind);
    EXPECT_EQ(e.position(), c.position);
    EXPECT_EQ(e.die(), c.die);
    // The expected message is a std::string, so this compares text. Between two char pointers
    // EXPECT_EQ would compare addresses.
    EXPECT_EQ(e.what(), c.message);
  }
}

using Kind = RollError::Kind;

// The same list can be right or wrong by its length alone: "3 2" is a whole name, so the 5 in "3 2
// 5" is left over at position 3.
INSTANTIATE_TEST_SUITE_P(
    Gnomish, ReplayErrorTest,
    ::testing::Values(
        BadRolls{Race::kGnomish, "11", Kind::kOutOfRange, 1, 10,
                 "roll 11 at position 1 is not on a d10 (the pattern roll), "
                 "which rolls 1 to 10"},
        BadRolls{Race::kGnomish, "3 0", Kind::kOutOfRange, 2, 100,
                 "roll 0 at position 2 is not on a d100 (the syllable roll), "
                 "which rolls 1 to 100"},
        BadRolls{Race::kGnomish, "9 41 9 21", Kind::kOutOfRange, 4, 20,
                 "roll 21 at position 4 is not on a d20 (the epithet roll), "
                 "which rolls 1 to 20"},
        BadRolls{Race::kGnomish, "", Kind::kRanOut, 1, 10,
                 "no rolls given: the name needs a d10 (the pattern roll) "
                 "first"},
        // The re-drawn 31 used the last roll.
        BadRolls{Race::kGnomish, "7 30 31", Kind::kRanOut, 4, 100,
                 "the rolls ran out after 3 rolls: the name needs a d100 "
                 "(the syllable roll) next"},
        BadRolls{Race::kGnomish, "3 2 5", Kind::kLeftOver, 3, 0,
                 "the name was complete after 2 rolls; 1 roll left over "
                 "from position 3"}),
    testing::ByNumberedLabel());

// These pin each race's own dice and roll names, such as the d11 of Sundrak and the d19 of Drow.
// The Dragon list is the complete one from the test above without its final 98, so the re-draw
// finds nothing at position 6.
INSTANTIATE_TEST_SUITE_P(
    OtherRaces, ReplayErrorTest,
    ::testing::Values(
        BadRolls{Race::kDragon, "20,3,16,72,72", Kind::kRanOut, 6, 100,
                 "the rolls ran out after 5 rolls: the name needs a d100 "
                 "(the syllable roll) next"},
        BadRolls{Race::kHalfling, "20 47 75 21", Kind::kOutOfRange, 4, 20,
                 "roll 21 at position 4 is not on a d20 (the epithet roll), "
                 "which rolls 1 to 20"},
        BadRolls{Race::kSundrak, "1 12", Kind::kOutOfRange, 2, 11,
                 "roll 12 at position 2 is not on a d11 (the kinship word "
                 "roll), which rolls 1 to 11"},
        BadRolls{Race::kSundrak, "1 1", Kind::kRanOut, 3, 100,
                 "the rolls ran out after 2 rolls: the name needs a d100 "
                 "(the father's name roll) next"},
        BadRolls{Race::kEshkVar, "33 33", Kind::kRanOut, 3, 100,
                 "the rolls ran out after 2 rolls: the name needs a d100 "
                 "(the second name roll) next"},
        BadRolls{Race::kDrow, "10 1 2 20", Kind::kOutOfRange, 4, 19,
                 "roll 20 at position 4 is not on a d19 (the epithet suffix "
                 "roll), which rolls 1 to 19"}),
    testing::ByNumberedLabel());

// Rolls that name their die, as --show-rolls prints them, are checked
// against the die the name needs.
INSTANTIATE_TEST_SUITE_P(
    MarkedDice, ReplayErrorTest,
    ::testing::Values(
        BadRolls{Race::kDragon, "d20 20, d20 3", Kind::kWrongDie, 2, 100,
                 "roll 3 at position 2 is marked d20, but the name needs a "
                 "d100 (the syllable roll) there"},
        BadRolls{Race::kSundrak, "1 d100 1 3", Kind::kWrongDie, 2, 11,
                 "roll 1 at position 2 is marked d100, but the name needs a "
                 "d11 (the kinship word roll) there"}),
    testing::ByNumberedLabel());

// A die of 0 means the roll carries no mark and is taken for whatever die the name needs. The
// record still holds the real die: 16 goes in with 0 and comes out as d100.
TEST(ReplayNameTest, RecordsTheDiceItRolled) {
  const std::vector<int> rolls = {20, 3, 16, 72, 72, 98};
  const std::vector<int> dice = {20, 100, 0, 0, 0, 100};
  GeneratedName name;
  // Starts with a stale entry to show that the record is replaced, not added to.
  std::vector<DieRoll> rolled = {{6, 6}};
  ReplayName(InfoFor(Race::kDragon).description(), rolls, name, dice, &rolled);
  EXPECT_EQ(name.name, "Agyrtatar Ruwyr");
  EXPECT_EQ(
      rolled,
      (std::vector<DieRoll>{
          {20, 20}, {100, 3}, {100, 16}, {100, 72}, {100, 72}, {100, 98}}));
}

// With no race to describe the rolls, the message leaves out the part in parentheses. The single 4
// serves the first RollDie, so the second call runs out, and "1 roll" is in the singular.
TEST(ReplaySourceTest, WithoutARaceNamesTheDieAlone) {
  const std::vector<int> rolls = {4};
  ReplaySource source(rolls);
  EXPECT_EQ(source.RollDie(6), 4);
  try {
    source.RollDie(6);
    FAIL();
  } catch (const RollError& e) {
    EXPECT_STREQ(e.what(),
                 "the rolls ran out after 1 roll: the name needs a d6 next");
  }
}

}  // namespace
}  // namespace quillmarch::cli
