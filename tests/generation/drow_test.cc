/*
 * Checks drow names against scripted rolls, and the rows of the tables they are drawn from. A d10
 * picks the shape; a d49 then picks a first syllable, a d52 a second syllable and a d19 an epithet
 * suffix, as the shape needs them. The dice stand in the script in the order they are used, with
 * re-draws of a die following a comma. Name cases go through ExpectCase, while the table cases
 * join the TableRollTest suite.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "quillmarch/generation.h"
#include "quillmarch/tables.h"
#include "tests/support/roll_cases.h"

namespace quillmarch {
namespace {

using testing::ExpectCase;
using testing::RollCase;
using testing::TableRoll;
using testing::TableRollTest;

// Adds nothing to the GoogleTest base but a suite name and the RollCase parameter. A new case
// needs only a line in one of the lists below, whose prefixes must differ within the suite.
class DrowTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(DrowTest, Rolls) { ExpectCase(Race::kDrow, GetParam()); }

// The d10 decides which dice follow: 1 to 4 take one d49 and one d52 for a single word; 5 to 7
// make the d49 syllable a word of its own and build the next from two d52 rolls; 8 and 9 take a
// d49 and a d52 for each of two words; 10 adds a d19 suffix to a single word. In "Malvava" the d52
// roll 48 and the d19 roll 18 both give "va", and neither is drawn again, as they come from
// different tables.
INSTANTIATE_TEST_SUITE_P(
    Examples, DrowTest,
    ::testing::Values(
        RollCase{"d10:1 d49:1 d52:2", "Almaer",
                 "Alm = Dark, safe, hidden, home. aer = Gold, treasure, jewel"},
        RollCase{"d10:5 d49:1 d52:2,48", "Alm Aerva",
                 "Alm = Dark, safe, hidden, home. Aer = Gold, treasure, "
                 "jewel. va = Brutal, brutish, cruel, ferocious"},
        // The short-and-long shape accepts a repeated syllable.
        RollCase{"d10:7 d49:1 d52:2,2", "Alm Aeraer",
                 "Alm = Dark, safe, hidden, home. Aer = Gold, treasure, "
                 "jewel. aer = Gold, treasure, jewel"},
        // 1 repeats "alm" and 2 repeats "aer"; both are drawn again.
        RollCase{"d10:8 d49:1 d52:2 d49:1,4 d52:2,52", "Almaer Belynd",
                 "Alm = Dark, safe, hidden, home. aer = Gold, treasure, "
                 "jewel. Bel = Found, seeker, hunter. ynd = Violence, injury, "
                 "damage, harm"},
        RollCase{"d10:10 d49:1 d52:2 d19:4", "Almaerdyn",
                 "Alm = Dark, safe, hidden, home. aer = Gold, treasure, "
                 "jewel. dyn = the Vile"},
        RollCase{"d10:10 d49:16 d52:48 d19:18", "Malvava",
                 "Mal = Shadow, darkness, black, night. va = Brutal, brutish, "
                 "cruel, ferocious. va = the Respected"},
        // The same text from two tables, each with its own meaning.
        RollCase{"d10:2 d49:7 d52:21", "Gargar",
                 "Gar = Wealth, gold, greed, lust. gar = Merchant, shopkeep, "
                 "trader, craftsman"},
        RollCase{"d10:3 d49:37 d52:2", "T'aer",
                 "T' = Son/daughter, offspring, responsibility. aer = Gold, "
                 "treasure, jewel"},
        RollCase{"d10:1 d49:1 d52:1", "Alm'n",
                 "Alm = Dark, safe, hidden, home. 'n = Heroic, great, mighty"},
        // "'n" starting a word capitalises the letter after the apostrophe;
        // continuing one, it stays as stored.
        RollCase{"d10:6 d49:1 d52:1,2", "Alm 'Naer",
                 "Alm = Dark, safe, hidden, home. 'N = Heroic, great, mighty. "
                 "aer = Gold, treasure, jewel"},
        RollCase{"d10:5 d49:1 d52:1,1", "Alm 'N'n",
                 "Alm = Dark, safe, hidden, home. 'N = Heroic, great, mighty. "
                 "'n = Heroic, great, mighty"},
        // Only the same table's syllable is guarded: "gar" may begin the
        // second word after ending the first.
        RollCase{"d10:9 d49:1 d52:21 d49:7 d52:52", "Almgar Garynd",
                 "Alm = Dark, safe, hidden, home. gar = Merchant, shopkeep, "
                 "trader, craftsman. Gar = Wealth, gold, greed, lust. ynd = "
                 "Violence, injury, damage, harm"},
        // Repeats are drawn again as often as they come.
        RollCase{"d10:9 d49:37 d52:31 d49:37,37,49 d52:31,31,1", "T'o Ziss'n",
                 "T' = Son/daughter, offspring, responsibility. o = Sword, "
                 "knife, blade, edge. Ziss = Poison, acid, danger. 'n = "
                 "Heroic, great, mighty"}),
    testing::ByLabel());

// No script here holds a repeat, so each roll is used once. For d10:8, 13 and 3 give "Krol" and
// "am", then 45 and 4 give "Wur" and "an". The two d10:10 cases take the suffix die at its ends, 1
// for "a" and 19 for "yn".
INSTANTIATE_TEST_SUITE_P(
    Shapes, DrowTest,
    ::testing::Values(
        RollCase{"d10:4 d49:49 d52:52", "Zissynd",
                 "Ziss = Poison, acid, danger. ynd = Violence, injury, "
                 "damage, harm"},
        RollCase{"d10:7 d49:2 d52:31,34", "Ant Oraen",
                 "Ant = Any bladed weapon. O = Sword, knife, blade, edge. raen "
                 "= Daughter/son, heir, offspring"},
        RollCase{"d10:8 d49:13 d52:3 d49:45 d52:4", "Krolam Wuran",
                 "Krol = Any blunt weapon. am = Mind, thought, will. Wur = Any "
                 "distance weapon. an = Lord/lady, noble, master"},
        RollCase{"d10:9 d49:8 d52:34 d49:19 d52:21", "Haelraen Margar",
                 "Hael = Priest(ess), ruler, despot, cruel. raen = "
                 "Daughter/son, heir, offspring. Mar = Deity, god/goddess, "
                 "divine, wrath. gar = Merchant, shopkeep, trader, craftsman"},
        RollCase{"d10:10 d49:36 d52:52 d19:1", "Sorrynda",
                 "Sorr = Assassin, murderer. ynd = Violence, injury, damage, "
                 "harm. a = the Warrior"},
        RollCase{"d10:10 d49:49 d52:1 d19:19", "Ziss'nyn",
                 "Ziss = Poison, acid, danger. 'n = Heroic, great, mighty. yn "
                 "= the Honoured"}),
    testing::ByLabel());

// Takes the first and last roll of each table, 1 with 49, 52 or 19, where a row shifted by one
// would show. The texts are stored in lower case: "alm" and "t'" here become "Alm" and "T'" in the
// names above because they start a word. Changing a stored text therefore also changes the names
// expected in both lists.
INSTANTIATE_TEST_SUITE_P(
    Drow, TableRollTest,
    ::testing::Values(TableRoll{"Drow first syllables", 1, "alm"},
                      TableRoll{"Drow first syllables", 37, "t'"},
                      TableRoll{"Drow first syllables", 49, "ziss"},
                      TableRoll{"Drow second syllables", 1, "'n"},
                      TableRoll{"Drow second syllables", 52, "ynd"},
                      TableRoll{"Drow epithet suffixes", 1, "a"},
                      TableRoll{"Drow epithet suffixes", 19, "yn"}),
    testing::ByLabel());

}  // namespace
}  // namespace quillmarch
