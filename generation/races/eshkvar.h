// Eshk'Var names: two different whole names joined by a blank. They carry
// no meaning, so every name has the same translation.
#ifndef QUILLMARCH_GENERATION_RACES_ESHKVAR_H_
#define QUILLMARCH_GENERATION_RACES_ESHKVAR_H_

#include <array>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal::eshkvar {

// Eshk'Var name rolls (d100) -> whole name; never glossed.
constexpr std::array<RangeRow, 100> kEshkVarNameRows{{
    {1, 1, "Arkúb", ""},      {2, 2, "Baburz", ""},
    {3, 3, "Banam", ""},      {4, 4, "Bagrak", ""},
    {5, 5, "Bargúk", ""},     {6, 6, "Barkú", ""},
    {7, 7, "Bogar", ""},      {8, 8, "Boglakh", ""},
    {9, 9, "Bolog", ""},      {10, 10, "Bolub", ""},
    {11, 11, "Borgúm", ""},   {12, 12, "Borkúmph", ""},
    {13, 13, "Borol", ""},    {14, 14, "Bugram", ""},
    {15, 15, "Búlog", ""},    {16, 16, "Búluk", ""},
    {17, 17, "Bunbúrz", ""},  {18, 18, "Búrag", ""},
    {19, 19, "Burol", ""},    {20, 20, "Búrz", ""},
    {21, 21, "Cuzuk", ""},    {22, 22, "Dugor", ""},
    {23, 23, "Dúl", ""},      {24, 24, "Dúlag", ""},
    {25, 25, "Duma", ""},     {26, 26, "Dúnban", ""},
    {27, 27, "Dúrgol", ""},   {28, 28, "Dúrul", ""},
    {29, 29, "Dúrzol", ""},   {30, 30, "Gambash", ""},
    {31, 31, "Ghákh", ""},    {32, 32, "Gholúb", ""},
    {33, 33, "Ghothmar", ""}, {34, 34, "Glama", ""},
    {35, 35, "Glarkúb", ""},  {36, 36, "Gorbat", ""},
    {37, 37, "Grashul", ""},  {38, 38, "Grazog", ""},
    {39, 39, "Gúl", ""},      {40, 40, "Gúrzob", ""},
    {41, 41, "Khag", ""},     {42, 42, "Khagrol", ""},
    {43, 43, "Khargúb", ""},  {44, 44, "Lambak", ""},
    {45, 45, "Larkú", ""},    {46, 46, "Límar", ""},
    {47, 47, "Logakh", ""},   {48, 48, "Logrimbak", ""},
    {49, 49, "Lug", ""},      {50, 50, "Lúra", ""},
    {51, 51, "Lurbak", ""},   {52, 52, "Marag", ""},
    {53, 53, "Mogrob", ""},   {54, 54, "Mogroth", ""},
    {55, 55, "Molug", ""},    {56, 56, "Morash", ""},
    {57, 57, "Múr", ""},      {58, 58, "Mushnar", ""},
    {59, 59, "Nagdul", ""},   {60, 60, "Narob", ""},
    {61, 61, "Nazgash", ""},  {62, 62, "Ogdub", ""},
    {63, 63, "Oghak", ""},    {64, 64, "Ogol", ""},
    {65, 65, "Ogrish", ""},   {66, 66, "Ogrob", ""},
    {67, 67, "Olarkú", ""},   {68, 68, "Orgob", ""},
    {69, 69, "Orzol", ""},    {70, 70, "Othmor", ""},
    {71, 71, "Razub", ""},    {72, 72, "Rolfimph", ""},
    {73, 73, "Rumbul", ""},   {74, 74, "Shagram", ""},
    {75, 75, "Shar", ""},     {76, 76, "Shargam", ""},
    {77, 77, "Sharkúb", ""},  {78, 78, "Sharkúl", ""},
    {79, 79, "Shazgonk", ""}, {80, 80, "Shugduk", ""},
    {81, 81, "Shuglúb", ""},  {82, 82, "Shul", ""},
    {83, 83, "Shulorz", ""},  {84, 84, "Shumbal", ""},
    {85, 85, "Shurbúl", ""},  {86, 86, "Snag", ""},
    {87, 87, "Snamul", ""},   {88, 88, "Snara", ""},
    {89, 89, "Snarzolg", ""}, {90, 90, "Ugob", ""},
    {91, 91, "Ular", ""},     {92, 92, "Urgam", ""},
    {93, 93, "Urog", ""},     {94, 94, "Yarul", ""},
    {95, 95, "Yatak", ""},    {96, 96, "Yashnam", ""},
    {97, 97, "Yattar", ""},   {98, 98, "Zandar", ""},
    {99, 99, "Zek", ""},      {100, 100, "Zonta", ""},
}};

// The first argument is the number of sides on the die, not the number of rows. Here both are 100,
// since each name owns a single roll, so a longer list needs a new array size, new roll numbers
// and a new die size together.
constexpr auto kNameData = MakeTable<100, kEshkVarNameRows>();
constexpr RangeTable EshkVarNames = kNameData.table();

// Both checks run at compile time, so a bad edit to the rows stops the build. Distinct texts also
// give the "different names" rule its force: if one name stood in two rows, two different rolls
// could still write it twice.
static_assert(EshkVarNames.OneRowPerRoll() && EshkVarNames.TextsDistinct());

// The entry holds the table's address, so it must point to a named constant at namespace scope and
// not to a temporary. Both pieces of a name draw from this one table, hence a single entry.
constexpr std::array<RaceTable, 1> kTables{{
    {&EshkVarNames, "Eshk'Var names", "Name"},
}};

// Two different names, written as stored and never glossed.
constexpr Piece kName = Piece::Word(EshkVarNames, "first name")
                            .WithCapital(Capital::kAsStored)
                            .Unglossed();
// The index in DiffersFrom is a position in this array, counted from 0, so {0} is the first name.
// That leaves 100 x 99 = 9900 ordered pairs: "Snag Zek" and "Zek Snag" are both possible, "Zek
// Zek" is not. The second piece is spelled out because its label differs, so a change to the
// capital or gloss setting of kName has to be made here too.
constexpr std::array<Piece, 2> kNames{{
    kName,
    Piece::Word(EshkVarNames, "second name")
        .WithCapital(Capital::kAsStored)
        .Unglossed()
        .DiffersFrom({0}),
}};

// There is only one shape, so there is nothing to roll for: its range is 0-0, in step with the
// pattern die of 0 below.
constexpr std::array<Shape, 1> kShapes{{{0, 0, kNames}}};

// The fixed translation goes with the empty meanings in the rows and with Unglossed on both
// pieces. Designated initialisers must keep the order in which RaceDescription declares its
// fields.
constexpr RaceDescription kDescription{
    .id = "eshkvar",
    .title = "Eshk'Var",
    .tables = kTables,
    .pattern_die = 0,
    .shapes = kShapes,
    .fixed_translation = "Eshk'Varian names have no particular meanings.",
};

}  // namespace quillmarch::internal::eshkvar

#endif  // QUILLMARCH_GENERATION_RACES_ESHKVAR_H_
