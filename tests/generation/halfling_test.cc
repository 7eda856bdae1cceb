/*
 * Checks halfling names against scripted dice, from the roll that picks the shape to the finished
 * name and translation. The first d20 sets how many words and syllables there are, and d100 rolls
 * fill them from left to right, passing over a roll that repeats a syllable where the shape
 * forbids it. The table cases at the end pair single rolls with texts, apart from shapes and
 * re-draws.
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

// Adds nothing to its base; it gives the three sets of cases below one suite to fill, each under a
// prefix of its own so that test names stay distinct.
class HalflingTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(HalflingTest, Rolls) { ExpectCase(Race::kHalfling, GetParam()); }

// With d20:16, 27 and 70 make "Dricmel", then 2 and 9 make "Arvbren"; the translation keeps that
// order and the capital that opens each word. In the d20:20 cases the same die is rolled twice,
// first for the shape and, after the syllables, for the epithet, so only the order tells the two
// apart.
INSTANTIATE_TEST_SUITE_P(
    Examples, HalflingTest,
    ::testing::Values(
        RollCase{"d20:2 d100:17", "Cyrr", "Cyrr = Defender, elder, strong"},
        RollCase{"d20:7 d100:37,98", "Galanwort",
                 "Galan = Burrow, earth, field, house. wort = Brown, herb, "
                 "silent, mushroom"},
        // 87 repeats "rill" and is drawn again.
        RollCase{"d20:5 d100:88,87,32", "Rillessel",
                 "Rill = Farm, farmer, food, life. essel = Arrow, bow, "
                 "fleet, flying"},
        RollCase{"d20:16 d100:27,70,2,9", "Dricmel Arvbren",
                 "Dric = Lazy, mule, pony, stubborn. mel = Lad/maiden, "
                 "playful, wild. Arv = Badger, fearless, fierce. bren = "
                 "Black, cold, dark, night"},
        // The epithet is part of the name only.
        RollCase{"d20:20 d100:47,75 d20:16", "Illiped, Strider",
                 "Illi = Big, deity, greatest, power. ped = Cherry, red, "
                 "copper"},
        RollCase{"d20:20 d100:46,74 d20:14", "Illiped, Man (Woman)",
                 "Illi = Big, deity, greatest, power. ped = Cherry, red, "
                 "copper"}),
    testing::ByLabel());

// Drawing goes on until the text differs, however many repeats come in a row: with d20:9, 1 gives
// "arv", then 2, 3 and 1 all give it again, and 100 ends the run with "yon".
INSTANTIATE_TEST_SUITE_P(
    Redraws, HalflingTest,
    ::testing::Values(
        // The second word may begin with the first word's syllable; only
        // 56, repeating the second word's own "kal", is drawn again.
        RollCase{"d20:12 d100:55,54,56,1", "Kal Kalarv",
                 "Kal = Pebble, sling, steady, stone. Kal = Pebble, sling, "
                 "steady, stone. arv = Badger, fearless, fierce"},
        // 46 and 48 are "illi" and repeat it; 68 is "lur".
        RollCase{"d20:4 d100:47,46,48,68", "Illilur",
                 "Illi = Big, deity, greatest, power. lur = Lure, angler, "
                 "patient, river"},
        RollCase{"d20:9 d100:1,2,3,1,100", "Arvyon",
                 "Arv = Badger, fearless, fierce. yon = Far, journey, "
                 "traveller, yonder"},
        // Each word is compared with its own first syllable only.
        RollCase{"d20:19 d100:1,9,2,3,9", "Arvbren Arvbren",
                 "Arv = Badger, fearless, fierce. bren = Black, cold, dark, "
                 "night. Arv = Badger, fearless, fierce. bren = Black, cold, "
                 "dark, night"}),
    testing::ByLabel());

// Shape edges: 1 and 3 make a single syllable, 10 and 13 a short word before a longer one, 14 two
// words of two syllables. With 13, 70 gives "mel", 26 "dric", 28 "dric" again and is dropped, and
// 9 "bren". With 10 and 14 the last syllable matches one in the first word and still stands.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HalflingTest,
    ::testing::Values(
        RollCase{"d20:1 d100:100", "Yon",
                 "Yon = Far, journey, traveller, yonder"},
        RollCase{"d20:3 d100:49", "Indy", "Indy = Home, cosy, homebody, snug"},
        RollCase{"d20:10 d100:9,31,9", "Bren Esselbren",
                 "Bren = Black, cold, dark, night. Essel = Arrow, bow, "
                 "fleet, flying. bren = Black, cold, dark, night"},
        RollCase{"d20:13 d100:70,26,28,9", "Mel Dricbren",
                 "Mel = Lad/maiden, playful, wild. Dric = Lazy, mule, pony, "
                 "stubborn. bren = Black, cold, dark, night"},
        RollCase{"d20:14 d100:36,100,16,37", "Galanyon Cyrrgalan",
                 "Galan = Burrow, earth, field, house. yon = Far, journey, "
                 "traveller, yonder. Cyrr = Defender, elder, strong. galan = "
                 "Burrow, earth, field, house"}),
    testing::ByLabel());

// "illi" spans 46-68 but the rows after it win from 49 on.
INSTANTIATE_TEST_SUITE_P(
    Halfling, TableRollTest,
    ::testing::Values(TableRoll{"Halfling syllables", 1, "arv"},
                      TableRoll{"Halfling syllables", 46, "illi"},
                      TableRoll{"Halfling syllables", 47, "illi"},
                      TableRoll{"Halfling syllables", 48, "illi"},
                      TableRoll{"Halfling syllables", 49, "indy"},
                      TableRoll{"Halfling syllables", 68, "lur"},
                      TableRoll{"Halfling syllables", 100, "yon"},
                      TableRoll{"Halfling epithets", 14, "Man (Woman)"},
                      TableRoll{"Halfling epithets", 17, "Wanderer"},
                      TableRoll{"Halfling epithets", 18, "Wanderer"}),
    testing::ByLabel());

}  // namespace
}  // namespace quillmarch
