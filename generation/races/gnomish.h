// Gnomish names: one word of one to three syllables, one name in five with
// an epithet after a comma.
#ifndef QUILLMARCH_GENERATION_RACES_GNOMISH_H_
#define QUILLMARCH_GENERATION_RACES_GNOMISH_H_

#include <array>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal::gnomish {

// Gnomish syllable rolls (d100) -> syllable, its glosses.
constexpr std::array<RangeRow, 40> kGnomishSyllableRows{{
    {1, 3, "arum", "Great, hero, heroic, mighty"},
    {4, 5, "add", "Ax, sharp, sword"},
    {6, 8, "baer", "Bear, brave, strong, tough"},
    {9, 11, "bar", "Disguised, false, hidden, shadow"},
    {12, 14, "callad", "Cousin, friendly, kin, related"},
    {15, 16, "chik", "Chirp, little, quick, small"},
    {17, 19, "dal", "Skill, skilled, master/mistress, useful"},
    {20, 22, "din", "Noise, loud, bell, clang"},
    {23, 25, "eaus", "Water, river, flowing, clear"},
    {26, 27, "erf", "Earth, ground, stone"},
    {28, 29, "enn", "Wise, old, learned, sage"},
    {30, 31, "faer", "Blue, cool, ice, sapphire"},
    {32, 34, "flan", "Flame, bright, spark, flicker"},
    {35, 36, "fen", "Marsh, green, damp, moss"},
    {37, 39, "gaer", "Gem, jewel, precious, rare"},
    {40, 42, "gar", "Father/mother, first, honoured"},
    {43, 44, "hed", "Head, chief, leader, elder"},
    {45, 46, "herl", "Hill, burrow, home, hearth"},
    {47, 48, "ien", "Dream, sleep, night, star"},
    {49, 51, "jan", "Joke, jest, merry, trickster"},
    {52, 53, "kaer", "Fire, hot, red, ruby"},
    {54, 56, "len", "Long, tall, far"},
    {57, 59, "lun", "Moon, silver, pale, silent"},
    {60, 61, "mikk", "Tinker, gear, clever, inventor"},
    {62, 64, "neb", "Child, innocent, new, young"},
    {65, 66, "oaen", "Oak, tree, forest, old/ancient"},
    {67, 68, "ow", "Owl, watcher, wise, wary"},
    {69, 70, "pall", "Friend, pal, companion, ally"},
    {71, 72, "pin", "Needle, point, sharp, tiny"},
    {73, 74, "raer", "Roar, fierce, storm, thunder"},
    {75, 76, "ras", "Rascal, rogue, thief, sly"},
    {77, 78, "seg", "Sage, seer, prophet, teacher"},
    {79, 81, "skor", "Score, count, number, reckoning"},
    {82, 84, "tikk", "Clock, tick, time, patient"},
    {85, 87, "uran", "Armoured, guardian, keeper, supportive"},
    {88, 90, "urd", "Deep, mine, tunnel, dark"},
    {91, 93, "van", "Wind, swift, traveller, wanderer, free"},
    {94, 96, "var", "Gold, wealth"},
    {97, 98, "wann", "Pale, white, bright, snow"},
    {99, 100, "wed", "Diamond, hard, powerful, white"},
}};

// Gnomish epithet rolls (d20) -> epithet word; never glossed.
constexpr std::array<RangeRow, 17> kGnomishEpithetRows{{
    {1, 1, "Earth", ""},
    {2, 3, "Fast", ""},
    {4, 4, "Glitter", ""},
    {5, 5, "Gold/warm", ""},
    {6, 6, "Honour", ""},
    {7, 7, "Iron/laughing", ""},
    {8, 8, "Lightning", ""},
    {9, 9, "Moon", ""},
    {10, 11, "Shadow", ""},
    {12, 12, "Silver", ""},
    {13, 14, "Sly", ""},
    {15, 15, "Small/little", ""},
    {16, 16, "Steel/smooth", ""},
    {17, 17, "Stone/stout", ""},
    {18, 18, "Sun", ""},
    {19, 19, "Swift", ""},
    {20, 20, "Wild", ""},
}};

// The 100 is the die size, while the array has 40 rows: a row's range sets how often it comes up.
// "arum" holds rolls 1-3 and so has 3 chances in 100, "add" holds 4-5 and has 2. The ranges follow
// each other without a gap, so widening one means narrowing a neighbour.
constexpr auto kSyllableData = MakeTable<100, kGnomishSyllableRows>();
// Three of the 17 rows, "Fast", "Shadow" and "Sly", hold two rolls and the other 14 hold one: 6 +
// 14 = 20, the die size given here.
constexpr auto kEpithetData = MakeTable<20, kGnomishEpithetRows>();
constexpr RangeTable GnomishSyllables = kSyllableData.table();
constexpr RangeTable GnomishEpithets = kEpithetData.table();

// OneRowPerRoll, which the drow tables assert, is left out because rows here span several rolls.
// Distinct texts still matter: the shapes below forbid repeated syllables, and a syllable listed
// in two rows would blur what counts as a repeat.
static_assert(GnomishSyllables.TextsDistinct());
static_assert(GnomishEpithets.TextsDistinct());

constexpr std::array<RaceTable, 2> kTables{{
    {&GnomishSyllables, "Gnomish syllables", "Syllable"},
    {&GnomishEpithets, "Gnomish epithets", "Epithet"},
}};

// The syllables are stored in lower case and none has an apostrophe, so the default capital rule
// of Piece::Word is kept, unlike for the drow words.
constexpr Piece kFirst = Piece::Word(GnomishSyllables, "syllable");
// Continue adds to the word already begun, where a second Word piece would start a new one. It
// carries no DiffersFrom itself; each shape adds the rule it needs.
constexpr Piece kNext = Piece::Continue(GnomishSyllables, "syllable");
constexpr Piece kEpithet = Piece::Epithet(GnomishEpithets, "epithet");

// Shapes 5-7 and 10 keep the second syllable from repeating the first;
// shape 8-9 lets it.
constexpr std::array<Piece, 1> kOneSyllable{{kFirst}};
// With "arum" first, the second syllable can be one of the 39 others.
constexpr std::array<Piece, 2> kTwoSyllables{{kFirst, kNext.DiffersFrom({0})}};
// The plain kNext has no restriction, so "arum" may follow "arum" here. The epithet comes from a
// table of its own and is compared with nothing.
constexpr std::array<Piece, 3> kTwoAndEpithet{{kFirst, kNext, kEpithet}};
// The third syllable has to name both earlier positions. After "arum" and "add" it is one of the
// remaining 38; with {1} alone, "arum", "add", "arum" would be allowed.
constexpr std::array<Piece, 3> kThreeSyllables{
    {kFirst, kNext.DiffersFrom({0}), kNext.DiffersFrom({0, 1})}};

// Pattern rolls (d10) -> shape.
constexpr std::array<Shape, 4> kShapes{{
    {1, 4, kOneSyllable},
    {5, 7, kTwoSyllables},
    {8, 9, kTwoAndEpithet},
    {10, 10, kThreeSyllables},
}};

// The pattern die has to match the ranges in kShapes, which cover 1 to 10 without a gap: 4 rolls
// in 10 give one syllable, 3 give two, 2 give two with an epithet and 1 gives three.
constexpr RaceDescription kDescription{
    .id = "gnomish",
    .title = "Gnomish",
    .tables = kTables,
    .pattern_die = 10,
    .shapes = kShapes,
    .fixed_translation = {},  // the translation glosses the pieces
};

}  // namespace quillmarch::internal::gnomish

#endif  // QUILLMARCH_GENERATION_RACES_GNOMISH_H_
