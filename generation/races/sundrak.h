// Sundrak names: a given name, a kinship word and the father's given name,
// "Abazôrî ôht' Agân". The tables are stored as they are written, accents
// and capitals included, so nothing is capitalised.
#ifndef QUILLMARCH_GENERATION_RACES_SUNDRAK_H_
#define QUILLMARCH_GENERATION_RACES_SUNDRAK_H_

#include <array>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal::sundrak {

// Sundrak given-name rolls (d100) -> given name, its meaning.
constexpr std::array<RangeRow, 100> kSundrakGivenNameRows{{
    {1, 1, "Abazôrî", "Steel sands"},
    {2, 2, "Adramattârun", "Lord of the burning dunes"},
    {3, 3, "Agân", "Morning fire"},
    {4, 4, "Agithlôni", "Whisper of the oasis"},
    {5, 5, "Agladân", "Camel's strength"},
    {6, 6, "Agrilandar", "Walker of the salt flats"},
    {7, 7, "Akazrîmar", "Scorpion's sting"},
    {8, 8, "Akhîm", "Sage of the wells"},
    {9, 9, "Albar", "Sandstorm"},
    {10, 10, "Alkadân", "Child of the noon sun"},
    {11, 11, "Alkadar", "Shade giver"},
    {12, 12, "Alkhê", "Mirage"},
    {13, 13, "Amilônî", "Moonlit dune"},
    {14, 14, "Amînanâth", "Keeper of the caravan"},
    {15, 15, "Amrê", "Date palm"},
    {16, 16, "Anâthâni", "Jackal's cunning"},
    {17, 17, "Anuzrâma", "Guiding star"},
    {18, 18, "Aphalthâni", "Falcon's eye"},
    {19, 19, "Apthil", "Wanderer"},
    {20, 20, "Ar-Abalêth", "Keeper of his village"},
    {21, 21, "Ar-Abêth", "Keeper of peace"},
    {22, 22, "Arânâte", "Dawn over the dunes"},
    {23, 23, "Arazimar", "Spear of the south wind"},
    {24, 24, "Arbadân", "Lion of the wastes"},
    {25, 25, "Ar-Badarân", "Keeper of the wells"},
    {26, 26, "Ar-Balkurun", "Keeper of the old roads"},
    {27, 27, "Ar-Ballazar", "Keeper of the tombs"},
    {28, 28, "Ar-Balzimar", "Keeper of the flame"},
    {29, 29, "Ar-Gamrithil", "Lord of the red sands"},
    {30, 30, "Ar-Giballêth", "Lord of the high tents"},
    {31, 31, "Ar-Gittamurân", "Lord of the endless waste"},
    {32, 32, "Âri", "Blood water"},
    {33, 33, "Ârik", "Salt water"},
    {34, 34, "Ar-Pharilzân", "Warden of the sun gate"},
    {35, 35, "Ar-Sattamirân", "Warden of the salt roads"},
    {36, 36, "Ar-Zamalnâth", "Shield of the oasis"},
    {37, 37, "Ar-Zamladar", "Shield of his people"},
    {38, 38, "Ar-Zamrulêth", "Shield of the caravans"},
    {39, 39, "Athuramân", "Heat of high noon"},
    {40, 40, "Azarûnâ", "Desert rose"},
    {41, 41, "Azôr", "Sunstruck"},
    {42, 42, "Azrithôn", "Hawk's shadow"},
    {43, 43, "Badalzibar", "Breaker of chains"},
    {44, 44, "Badilêth", "Voice of the wind"},
    {45, 45, "Bagân", "Glowing ember"},
    {46, 46, "Balthurik", "Sword of the dunes"},
    {47, 47, "Bânôrik", "Viper's tongue"},
    {48, 48, "Barân", "Sun-blessed"},
    {49, 49, "Bathil", "Wellspring"},
    {50, 50, "Bazar", "Trader's luck"},
    {51, 51, "Calthân", "Bright as brass"},
    {52, 52, "Ganâth", "Cool shade"},
    {53, 53, "Gibêl", "Rider of the dunes"},
    {54, 54, "Gidar", "Hunter of the night"},
    {55, 55, "Gidrân", "Howl of the jackal"},
    {56, 56, "Gimîlêth", "Star of the waste"},
    {57, 57, "Ginâth", "Oath-sworn"},
    {58, 58, "Îbar", "Friend to all"},
    {59, 59, "Idrazin", "Thirst's end"},
    {60, 60, "Imân", "The destroyer"},
    {61, 61, "Imrapthil", "Heart of the sun"},
    {62, 62, "Imrathirûn", "Eye of the burning sun"},
    {63, 63, "Imrazâbalêth", "Crown of the desert kings"},
    {64, 64, "Imrinnâth", "Sun's chosen"},
    {65, 65, "Indâ", "First rain"},
    {66, 66, "Indagar", "Rain bringer"},
    {67, 67, "Inziladûn", "Shelter from the storm"},
    {68, 68, "Kamaralbêth", "Master of a thousand wells"},
    {69, 69, "Madân", "Dust walker"},
    {70, 70, "Manô", "Silent one"},
    {71, 71, "Marân", "Lance of dawn"},
    {72, 72, "Milôruk", "Jackal's laughter"},
    {73, 73, "Nabanadân", "Drinker of the wind"},
    {74, 74, "Namar", "Betrayer"},
    {75, 75, "Nâmar", "Bringer of hope"},
    {76, 76, "Nanêrik", "Bone-white sands"},
    {77, 77, "Nibarâk", "Vulture's patience"},
    {78, 78, "Nithilbadar", "Bright blade of the dusk"},
    {79, 79, "Phandaruk", "Scourge of the raiders"},
    {80, 80, "Phanil-Zabar", "Endless seas"},
    {81, 81, "Rônê", "Pariah"},
    {82, 82, "Tamadân", "Tamer of horses"},
    {83, 83, "Urân", "Wayfarer"},
    {84, 84, "Urêlabêth", "Caller of the rains"},
    {85, 85, "Yanâth", "Cool night wind"},
    {86, 86, "Yazramân", "Eagle of the cliffs"},
    {87, 87, "Zabar", "Stonebreaker"},
    {88, 88, "Zagrân", "Thunder of hooves"},
    {89, 89, "Zamrân", "Shield-bearer"},
    {90, 90, "Zamranilêth", "Shield of the last well"},
    {91, 91, "Zanuranâth", "Whisperer of the dunes"},
    {92, 92, "Zendinâth", "Seeker of lost wells"},
    {93, 93, "Zendirân", "Seeker of the horizon"},
    {94, 94, "Zibâthil", "Lantern of the night"},
    {95, 95, "Zigar", "Stinger"},
    {96, 96, "Ziramân", "Wind over the salt"},
    {97, 97, "Zirrabêth", "Teller of old tales"},
    {98, 98, "Zirundabar", "Bane of the sand serpent"},
    {99, 99, "Zônîrik", "Oasis dweller"},
    {100, 100, "Zôrî", "Arrow's flight"},
}};

// Sundrak kinship rolls (d11) -> kinship word, "... of".
constexpr std::array<RangeRow, 11> kSundrakKinshipRows{{
    {1, 1, "ôht'", "son of"},
    {2, 2, "ôhta'", "first son of"},
    {3, 3, "ôhtô'", "favoured son of"},
    {4, 4, "ôhte'", "bastard son of"},
    {5, 5, "bâ'", "nephew of"},
    {6, 6, "bâj'", "first nephew of"},
    {7, 7, "bâno'", "favoured nephew of"},
    {8, 8, "ta-ôht'", "grandson of"},
    {9, 9, "ta-ôhta'", "first grandson of"},
    {10, 10, "ta-ôhtô'", "favoured grandson of"},
    {11, 11, "êk'", "adopted son of"},
}};

// Characters in a UTF-8 text: every byte but the continuation bytes.
constexpr std::size_t CharacterCount(std::string_view s) {
  // An empty text leaves this at 0, which is below both lower limits used by the caller.
  std::size_t count = 0;
  for (const char c : s) {
    // In UTF-8 a continuation byte has the top bits 10, so masking with 0xC0 leaves 0x80. In
    // "ôht'" the letter "ô" is the bytes C3 B4: C3 gives C0 and is counted, B4 gives 80 and is
    // skipped, so five bytes count as four characters. The cast gives a value of 0-255 whether or
    // not char is signed. A letter typed as a base letter plus a combining accent would count as
    // two.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Given names are 3 to 13 characters, their meanings 6 to 27.
constexpr bool GivenNamesInShape(const RangeTable& table) {
  // The rows are checked one by one at compile time, and the first one out of range settles the
  // answer.
  for (const RangeRow& row : table.rows()) {
    // Characters are counted and not bytes, because accented letters take two bytes each.
    // "Ar-Sattamirân" has 13 characters but 14 bytes, so its size() would break the upper limit
    // although the name fits.
    const std::size_t name = CharacterCount(row.text);
    const std::size_t meaning = CharacterCount(row.meaning);
    // All four limits are inclusive: "Âri" with 3 characters and "Mirage" with 6 only just pass. A
    // meaning left empty by mistake counts 0 and fails. The result is a plain false, so a failed
    // build does not say which row is at fault.
    if (name < 3 || name > 13 || meaning < 6 || meaning > 27) return false;
  }
  return true;
}

// As every row holds one roll, each of the 100 given names has the same chance, and the son's and
// the father's name both come from this table.
constexpr auto kGivenNameData = MakeTable<100, kSundrakGivenNameRows>();
// The die has 11 sides to match the 11 kinship words. A new word needs a larger array, its own
// roll number and a higher number here.
constexpr auto kKinshipData = MakeTable<11, kSundrakKinshipRows>();
constexpr RangeTable SundrakGivenNames = kGivenNameData.table();
constexpr RangeTable SundrakKinship = kKinshipData.table();

// The helper functions have to be defined above this line, since the compiler runs them here.
// "Namar" and "Nâmar" both stand in the table and TextsDistinct still holds, so an accent is
// enough to tell two texts apart.
static_assert(SundrakGivenNames.OneRowPerRoll() &&
              SundrakGivenNames.TextsDistinct() &&
              GivenNamesInShape(SundrakGivenNames));
// The length check is not applied to the kinship words; its limits are meant for given names and
// their meanings.
static_assert(SundrakKinship.OneRowPerRoll() && SundrakKinship.TextsDistinct());

// The given names are listed once although two pieces of a name use them. The entries hold
// addresses, so the tables have to stay named constants at namespace scope.
constexpr std::array<RaceTable, 2> kTables{{
    {&SundrakGivenNames, "Sundrak given names", "Given name"},
    {&SundrakKinship, "Sundrak kinship words", "Kinship word"},
}};

// Every part is a word of its own, written as stored. The father never
// bears his son's name; names that differ only by an accent ("Namar",
// "Nâmar") are different names.
constexpr std::array<Piece, 3> kParts{{
    Piece::Word(SundrakGivenNames, "given name")
        .WithCapital(Capital::kAsStored),
    Piece::Word(SundrakKinship, "kinship word").WithCapital(Capital::kAsStored),
    Piece::Word(SundrakGivenNames, "father's name")
        .WithCapital(Capital::kAsStored)
        .DiffersFrom({0}),
}};

// Every name has the same three parts, so no pattern is rolled and the range is 0-0, matching the
// pattern die of 0 below. The outer two pairs of braces belong to std::array and the inner pair to
// the Shape.
constexpr std::array<Shape, 1> kShapes{{{0, 0, kParts}}};

// Unlike the Eshk'Var names, which also have a single shape, these carry meanings, so the fixed
// translation stays empty. For "Abazôrî ôht' Agân" the rows supply "Steel sands", "son of" and
// "Morning fire"; the kinship meanings end in "of" so that they lead on to the father's name.
constexpr RaceDescription kDescription{
    .id = "sundrak",
    .title = "Sundrak",
    .tables = kTables,
    .pattern_die = 0,
    .shapes = kShapes,
    .fixed_translation = {},  // the translation glosses the pieces
};

}  // namespace quillmarch::internal::sundrak

#endif  // QUILLMARCH_GENERATION_RACES_SUNDRAK_H_
