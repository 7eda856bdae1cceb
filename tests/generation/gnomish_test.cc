/*
 * Checks gnomish names against scripted dice, each case giving the rolls and the name and
 * translation they must produce. A d10 comes first and picks the shape, d100 rolls then give the
 * syllables, and a d20 the epithet where the shape has one. Further cases pair single rolls with
 * table texts, so a wrong row can be told from a wrong shape.
 */
#include <gtest/gtest.h>

#include "quillmarch/generation.h"
#include "quillmarch/tables.h"
#include "tests/support/roll_cases.h"

namespace quillmarch {
namespace {

using testing::ExpectCase;
using testing::RollCase;
using testing::TableRoll;
using testing::TableRollTest;

class GnomishTest : public ::testing::TestWithParam<RollCase> {};

// Runs once for each RollCase in both sets below, so a new example needs only a new row.
TEST_P(GnomishTest, Rolls) { ExpectCase(Race::kGnomish, GetParam()); }

// Repeats are judged by text, not by number: with d10:10, 1 gives "arum", 2 lands on "arum" too
// and is dropped, then 4 and 85 give "add" and "uran". A script must therefore list the dropped
// rolls as well.
INSTANTIATE_TEST_SUITE_P(
    Examples, GnomishTest,
    ::testing::Values(
        RollCase{"d10:3 d100:2", "Arum", "Arum = Great, hero, heroic, mighty"},
        RollCase{"d10:6 d100:41,10", "Garbar",
                 "Gar = Father/mother, first, honoured. bar = Disguised, "
                 "false, hidden, shadow"},
        // 31 repeats "faer" and is drawn again.
        RollCase{"d10:7 d100:30,31,62", "Faerneb",
                 "Faer = Blue, cool, ice, sapphire. neb = Child, innocent, "
                 "new, young"},
        RollCase{"d10:9 d100:41,9 d20:17", "Garbar, Stone/stout",
                 "Gar = Father/mother, first, honoured. bar = Disguised, "
                 "false, hidden, shadow"},
        // Shape 8-9 has no repeat rule: the second syllable may repeat.
        RollCase{"d10:8 d100:12,13 d20:20", "Calladcallad, Wild",
                 "Callad = Cousin, friendly, kin, related. callad = Cousin, "
                 "friendly, kin, related"},
        RollCase{"d10:10 d100:1,2,4,85", "Arumadduran",
                 "Arum = Great, hero, heroic, mighty. add = Ax, sharp, "
                 "sword. uran = Armoured, guardian, keeper, supportive"},
        // 53 repeats "kaer"; then 52 repeats the first and 100 the second.
        RollCase{"d10:10 d100:52,53,99,52,100,1", "Kaerwedarum",
                 "Kaer = Fire, hot, red, ruby. wed = Diamond, hard, "
                 "powerful, white. arum = Great, hero, heroic, mighty"}),
    testing::ByLabel());

// Shape edges: a d10 of 4 still makes one syllable, 5 makes two. The prefix must differ from
// Examples, as both fill one suite.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GnomishTest,
    ::testing::Values(
        RollCase{"d10:1 d100:99", "Wed",
                 "Wed = Diamond, hard, powerful, white"},
        RollCase{"d10:4 d100:100", "Wed",
                 "Wed = Diamond, hard, powerful, white"},
        RollCase{"d10:5 d100:3,1,4", "Arumadd",
                 "Arum = Great, hero, heroic, mighty. add = Ax, sharp, sword"},
        RollCase{"d10:9 d100:40,41 d20:5", "Gargar, Gold/warm",
                 "Gar = Father/mother, first, honoured. gar = "
                 "Father/mother, first, honoured"}),
    testing::ByLabel());

// Neighbouring rolls pin the row edges: 46 is still "herl", 47 is "ien". Syllables are stored in
// lower case, so the capital of "Arum" is added when the name is built.
INSTANTIATE_TEST_SUITE_P(
    Gnomish, TableRollTest,
    ::testing::Values(TableRoll{"Gnomish syllables", 1, "arum"},
                      TableRoll{"Gnomish syllables", 3, "arum"},
                      TableRoll{"Gnomish syllables", 45, "herl"},
                      TableRoll{"Gnomish syllables", 46, "herl"},
                      TableRoll{"Gnomish syllables", 47, "ien"},
                      TableRoll{"Gnomish syllables", 99, "wed"},
                      TableRoll{"Gnomish syllables", 100, "wed"},
                      TableRoll{"Gnomish epithets", 2, "Fast"},
                      TableRoll{"Gnomish epithets", 3, "Fast"},
                      TableRoll{"Gnomish epithets", 10, "Shadow"},
                      TableRoll{"Gnomish epithets", 11, "Shadow"},
                      TableRoll{"Gnomish epithets", 13, "Sly"},
                      TableRoll{"Gnomish epithets", 14, "Sly"},
                      TableRoll{"Gnomish epithets", 20, "Wild"}),
    testing::ByLabel());

}  // namespace
}  // namespace quillmarch
