// Halfling names: one or two words of one or two syllables, one name in
// twenty with an epithet after a comma.
#ifndef QUILLMARCH_GENERATION_RACES_HALFLING_H_
#define QUILLMARCH_GENERATION_RACES_HALFLING_H_

#include <array>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal::halfling {

// Halfling syllable rolls (d100) -> syllable, its glosses.
constexpr std::array<RangeRow, 40> kHalflingSyllableRows{{
    {1, 3, "arv", "Badger, fearless, fierce"},
    {4, 5, "baris", "Barley, bread, harvest, plenty"},
    {6, 8, "brand", "Ember, glowing, hearth, warm"},
    {9, 10, "bren", "Black, cold, dark, night"},
    {11, 13, "cal", "Song, cheerful, merry, voice"},
    {14, 15, "chen", "Chestnut, autumn, gatherer, thrifty"},
    {16, 18, "cyrr", "Defender, elder, strong"},
    {19, 20, "dair", "Milk, butter, cream, gentle"},
    {21, 23, "dal", "Dale, meadow, quiet, valley"},
    {24, 25, "deree", "Deer, fleet, shy"},
    {26, 28, "dric", "Lazy, mule, pony, stubborn"},
    {29, 30, "eere", "Ear, keen, listener, watchful"},
    {31, 33, "essel", "Arrow, bow, fleet, flying"},
    {34, 35, "fur", "Fox, cunning, russet, sly, winter"},
    {36, 38, "galan", "Burrow, earth, field, house"},
    {39, 40, "gen", "Kin, clan, family, forebear"},
    {41, 43, "gren", "Green, grass, growing, spring"},
    {44, 45, "ien", "Hope, evening, star, wish"},
    // The last matching row wins, so the rows "indy" to "lur" take 49-68
    // back from "illi", which keeps only 46-48. The overlap is the table's
    // own and stays.
    {46, 68, "illi", "Big, deity, greatest, power"},
    {49, 50, "indy", "Home, cosy, homebody, snug"},
    {51, 53, "iss", "Hush, quiet, secret, whisper"},
    {54, 56, "kal", "Pebble, sling, steady, stone"},
    {57, 58, "kep", "Keeper, careful, pantry, store"},
    {59, 61, "kin", "Cousin, friend, kinsman/kinswoman, loyal"},
    {62, 63, "li", "Little, light, nimble, small"},
    {64, 66, "llalee", "Lullaby, cradle, sweet"},
    {67, 68, "lur", "Lure, angler, patient, river"},
    {69, 71, "mel", "Lad/maiden, playful, wild"},
    {72, 73, "opee", "Open, generous, host/hostess, welcome"},
    {74, 76, "ped", "Cherry, red, copper"},
    {77, 79, "pery", "Pear, orchard, ripe, sweet"},
    {80, 82, "penel", "Quill, letter, scribe, story, tale"},
    {83, 85, "reen", "Reed, marsh, pipe, whistle"},
    {86, 88, "rill", "Farm, farmer, food, life"},
    {89, 90, "rorl", "Round, jolly, plump, rolling"},
    {91, 92, "sheel", "Shelter, haven, roof, safe"},
    {93, 95, "thea", "Tea, guest, kettle, kindly"},
    {96, 97, "ur", "Root, ancestor, ancient, deep"},
    {98, 99, "wort", "Brown, herb, silent, mushroom"},
    {100, 100, "yon", "Far, journey, traveller, yonder"},
}};

// Halfling epithet rolls (d20) -> epithet; never glossed.
constexpr std::array<RangeRow, 16> kHalflingEpithetRows{{
    {1, 1, "Bones", ""},
    {2, 3, "Caller", ""},
    {4, 4, "Cloak", ""},
    {5, 5, "Eye", ""},
    {6, 6, "Foot", ""},
    {7, 7, "Fox", ""},
    {8, 8, "Gold", ""},
    {9, 10, "Hand", ""},
    {11, 12, "Heart", ""},
    {13, 13, "Leaf", ""},
    {14, 14, "Man (Woman)", ""},
    {15, 15, "Skin", ""},
    {16, 16, "Strider", ""},
    {17, 18, "Wanderer", ""},
    {19, 19, "Will", ""},
    {20, 20, "Whisper", ""},
}};

// Row order is part of the data here. If "illi" (46-68) were moved below "lur", it would win rolls
// 49-68 and the eight rows from "indy" to "lur" would never come up. As ordered, "illi" has 3
// chances in 100, not the 23 its range suggests.
constexpr auto kSyllableData = MakeTable<100, kHalflingSyllableRows>();
// Four of the 16 rows hold two rolls and twelve hold one: 8 + 12 = 20, the die size given here.
constexpr auto kEpithetData = MakeTable<20, kHalflingEpithetRows>();
constexpr RangeTable HalflingSyllables = kSyllableData.table();
constexpr RangeTable HalflingEpithets = kEpithetData.table();

// OneRowPerRoll is not asserted, because rows span several rolls and some overlap: roll 60 lies
// within both "illi" and "kin".
static_assert(HalflingSyllables.TextsDistinct());
// This tests both sides of the border. Roll 48 lies in "illi" alone; roll 49 lies in "illi" and in
// "indy" (49-50), and has to give the later row. If the lookup took the first match, or the rows
// were sorted differently, 49 would give "illi" and the build would stop.
static_assert(HalflingSyllables.RowForRoll(48)->text == "illi" &&
                  HalflingSyllables.RowForRoll(49)->text == "indy",
              "'illi' ends at 48, where the later rows take over");
static_assert(HalflingEpithets.TextsDistinct());

constexpr std::array<RaceTable, 2> kTables{{
    {&HalflingSyllables, "Halfling syllables", "Syllable"},
    {&HalflingEpithets, "Halfling epithets", "Epithet"},
}};

constexpr Piece kFirst = Piece::Word(HalflingSyllables, "syllable");
// This piece extends the current word. The syllable it must differ from depends on where that word
// began, so each shape sets the index itself.
constexpr Piece kNext = Piece::Continue(HalflingSyllables, "syllable");
constexpr Piece kEpithet = Piece::Epithet(HalflingEpithets, "epithet");

// A word's second syllable is compared with its first only; a second word
// may begin with any syllable of the first.
constexpr std::array<Piece, 1> kOneSyllable{{kFirst}};
// Position 0 is the word's only earlier syllable, so "cal" can be followed by any of the 39
// others.
constexpr std::array<Piece, 2> kOneWord{{kFirst, kNext.DiffersFrom({0})}};
// Position 0 is the whole first word and position 1 opens the second, so the last piece is checked
// against 1. "Cal Calgren" and "Cal Grencal" are both possible, "Cal Grengren" is not.
constexpr std::array<Piece, 3> kShortAndLong{
    {kFirst, kFirst, kNext.DiffersFrom({1})}};
// The second word opens at position 2, hence {2} for its last syllable. Nothing ties the two words
// together, so "Calgren Calgren" can occur, whereas the drow two-word shape compares syllables
// across its words.
constexpr std::array<Piece, 4> kTwoWords{
    {kFirst, kNext.DiffersFrom({0}), kFirst, kNext.DiffersFrom({2})}};
// This is kOneWord with an epithet added. The syllable rule is the same, and the epithet, drawn
// from another table, has no rule of its own.
constexpr std::array<Piece, 3> kWithEpithet{
    {kFirst, kNext.DiffersFrom({0}), kEpithet}};

// Pattern rolls (d20) -> shape.
constexpr std::array<Shape, 5> kShapes{{
    {1, 3, kOneSyllable},
    {4, 9, kOneWord},
    {10, 13, kShortAndLong},
    {14, 19, kTwoWords},
    {20, 20, kWithEpithet},
}};

// The die of 20 matches the ranges in kShapes, which run from 1 to 20 without a gap. Their shares
// are 3, 6, 4, 6 and 1 rolls in 20, so a new shape has to take its rolls from the others, or the
// die has to change with it.
constexpr RaceDescription kDescription{
    .id = "halfling",
    .title = "Halfling",
    .tables = kTables,
    .pattern_die = 20,
    .shapes = kShapes,
    .fixed_translation = {},  // the translation glosses the pieces
};

}  // namespace quillmarch::internal::halfling

#endif  // QUILLMARCH_GENERATION_RACES_HALFLING_H_
