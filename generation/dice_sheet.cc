// The words of each race's dice sheet. The shapes and steps say, in a
// player's words, what the race's generator does; the tables are the
// generator's own.
#include "quillmarch/dice_sheet.h"

#include <array>
#include <cstddef>
#include <string>

#include "quillmarch/races.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

constexpr std::string_view kGlossedTranslation =
    "each syllable as the name writes it, \" = \" and its meaning, the "
    "pieces joined by \". \"; an epithet after a comma is not glossed.";

// Gnomish -------------------------------------------------------------------

constexpr std::array<ShapeBand, 4> kGnomishShapes{{
    {1, 4, "one syllable", 1, 1, false},
    {5, 7, "two different syllables", 1, 2, false},
    {8, 9, "two syllables, then a comma and an epithet", 1, 2, true},
    {10, 10, "three different syllables", 1, 3, false},
}};

constexpr std::array<std::string_view, 4> kGnomishSteps{{
    "Roll d100 on Gnomish syllables: the first syllable, with a capital "
    "letter. Shapes 1-4 end here.",
    "Roll d100 on Gnomish syllables again: the second syllable, written on "
    "in lower case. In shapes 5-7 and 10, roll again while it repeats the "
    "first syllable; in shapes 8-9 it may repeat it. Shapes 5-7 end here.",
    "Shapes 8-9: roll d20 on Gnomish epithets and write the epithet after "
    "a comma.",
    "Shape 10: roll d100 on Gnomish syllables for the third syllable; roll "
    "again while it repeats the first or the second syllable.",
}};

const std::array<SheetTable, 2> kGnomishTables{{
    {internal::kGnomish.description->tables[0].table, "Gnomish syllables",
     "Syllable"},
    {internal::kGnomish.description->tables[1].table, "Gnomish epithets",
     "Epithet"},
}};

// Halfling ------------------------------------------------------------------

constexpr std::array<ShapeBand, 5> kHalflingShapes{{
    {1, 3, "one word of one syllable", 1, 1, false},
    {4, 9, "one word of two syllables", 1, 2, false},
    {10, 13, "a word of one syllable, then a word of two", 2, 3, false},
    {14, 19, "two words of two syllables each", 2, 4, false},
    {20, 20, "one word of two syllables, then a comma and an epithet", 1, 2,
     true},
}};

constexpr std::array<std::string_view, 4> kHalflingSteps{{
    "Roll d100 on Halfling syllables: the first word's first syllable, with "
    "a capital letter. Shapes 1-3 end here.",
    "Shapes 4-9 and 14-20: roll d100 on Halfling syllables for the first "
    "word's second syllable, written on in lower case; roll again while it "
    "repeats the word's first syllable. Shapes 4-9 end here.",
    "Shapes 10-19: a second word after a blank. Roll d100 on Halfling "
    "syllables for its first syllable, with a capital letter; it may repeat "
    "any syllable of the first word. Then roll d100 for its second "
    "syllable; roll again while it repeats the second word's first "
    "syllable.",
    "Shape 20: roll d20 on Halfling epithets and write the epithet after a "
    "comma.",
}};

const std::array<SheetTable, 2> kHalflingTables{{
    {internal::kHalfling.description->tables[0].table, "Halfling syllables",
     "Syllable"},
    {internal::kHalfling.description->tables[1].table, "Halfling epithets",
     "Epithet"},
}};

// Dragon --------------------------------------------------------------------

constexpr std::array<ShapeBand, 4> kDragonShapes{{
    {1, 1, "one syllable", 1, 1, false},
    {2, 12, "two syllables, one word", 1, 2, false},
    {13, 18, "three syllables, one word", 1, 3, false},
    {19, 20, "two words of two syllables each", 2, 4, false},
}};

constexpr std::array<std::string_view, 4> kDragonSteps{{
    "Roll d100 on Dragon syllables: the first syllable, with a capital "
    "letter. Shape 1 ends here.",
    "Roll d100 on Dragon syllables for the second syllable, written on in "
    "lower case; roll again while it repeats the first syllable. Shapes "
    "2-12 end here.",
    "Shapes 13-18: roll d100 on Dragon syllables for the third syllable; "
    "roll again while it repeats the first or the second syllable.",
    "Shapes 19-20: a second word after a blank. Roll d100 on Dragon "
    "syllables for its first syllable, with a capital letter; it may repeat "
    "any syllable of the first word. Then roll d100 for its second "
    "syllable; roll again while it repeats the second word's first "
    "syllable.",
}};

const std::array<SheetTable, 1> kDragonTables{{
    {internal::kDragon.description->tables[0].table, "Dragon syllables",
     "Syllable"},
}};

// Sundrak -------------------------------------------------------------------

constexpr std::array<ShapeBand, 1> kSundrakShapes{{
    {0, 0, "a given name, a kinship word and the father's name", 3, 3, false},
}};

constexpr std::array<std::string_view, 3> kSundrakSteps{{
    "Roll d100 on Sundrak given names: the given name.",
    "Roll d11 on Sundrak kinship words: the kinship word, after a blank.",
    "Roll d100 on Sundrak given names again: the father's name, after a "
    "blank; roll again while it repeats the given name.",
}};

constexpr std::string_view kSundrakTranslation =
    "each part as the name writes it, \" = \" and its meaning, the pieces "
    "joined by \". \".";

const std::array<SheetTable, 2> kSundrakTables{{
    {internal::kSundrak.description->tables[0].table, "Sundrak given names",
     "Given name"},
    {internal::kSundrak.description->tables[1].table, "Sundrak kinship words",
     "Kinship word"},
}};

// Eshk'Var ------------------------------------------------------------------

constexpr std::array<ShapeBand, 1> kEshkVarShapes{{
    {0, 0, "two different names", 2, 0, false},
}};

constexpr std::array<std::string_view, 2> kEshkVarSteps{{
    "Roll d100 on Eshk'Var names: the first name.",
    "Roll d100 on Eshk'Var names again: the second name, after a blank; "
    "roll again while it repeats the first name.",
}};

const std::array<SheetTable, 1> kEshkVarTables{{
    {internal::kEshkVar.description->tables[0].table, "Eshk'Var names", "Name"},
}};

// Drow ----------------------------------------------------------------------

constexpr std::array<ShapeBand, 4> kDrowShapes{{
    {1, 4, "one word: a first and a second syllable", 1, 2, false},
    {5, 7, "a word of a first syllable, then a word of two second syllables", 2,
     3, false},
    {8, 9, "two words of a first and a second syllable each", 2, 4, false},
    {10, 10, "one word: a first syllable, a second syllable and a suffix", 1, 3,
     false},
}};

constexpr std::array<std::string_view, 5> kDrowSteps{{
    "Roll d49 on Drow first syllables: the first syllable, with a capital "
    "letter.",
    "Shapes 1-4 and 10: roll d52 on Drow second syllables and write it on "
    "in lower case. Shapes 1-4 end here.",
    "Shape 10: roll d19 on Drow epithet suffixes and write it on; its "
    "meaning is the name's epithet.",
    "Shapes 5-7: a second word after a blank. Roll d52 on Drow second "
    "syllables twice: the first starts the word with a capital letter "
    "(\"'n\" becomes \"'N\"), the second is written on and may repeat it.",
    "Shapes 8-9: roll d52 on Drow second syllables for the first word's "
    "second syllable. Then a second word after a blank: roll d49 on Drow "
    "first syllables, again while it repeats the first word's first "
    "syllable, then d52 on Drow second syllables, again while it repeats "
    "the first word's second syllable.",
}};

const std::array<SheetTable, 3> kDrowTables{{
    {internal::kDrow.description->tables[0].table, "Drow first syllables",
     "Syllable"},
    {internal::kDrow.description->tables[1].table, "Drow second syllables",
     "Syllable"},
    {internal::kDrow.description->tables[2].table, "Drow epithet suffixes",
     "Suffix"},
}};

constexpr std::string_view kDrowTranslation =
    "each syllable as the name writes it, \" = \" and its meaning, the "
    "pieces joined by \". \"; a suffix's meaning is an epithet.";

// In the order of kRaces.
const std::array<DiceSheet, 6> kSheets{{
    {Race::kGnomish, 10, kGnomishShapes, kGnomishSteps, kGlossedTranslation,
     false, kGnomishTables},
    {Race::kHalfling, 20, kHalflingShapes, kHalflingSteps, kGlossedTranslation,
     false, kHalflingTables},
    {Race::kDragon, 20, kDragonShapes, kDragonSteps, kGlossedTranslation, false,
     kDragonTables},
    {Race::kSundrak, 0, kSundrakShapes, kSundrakSteps, kSundrakTranslation,
     false, kSundrakTables},
    {Race::kEshkVar, 0, kEshkVarShapes, kEshkVarSteps,
     InfoFor(Race::kEshkVar).description().fixed_translation, true,
     kEshkVarTables},
    {Race::kDrow, 10, kDrowShapes, kDrowSteps, kDrowTranslation, false,
     kDrowTables},
}};

}  // namespace

const DiceSheet& DiceSheetFor(Race race) {
  return kSheets[static_cast<std::size_t>(race)];
}

}  // namespace quillmarch
