/*
 * Checks one race's names against fixed die rolls, first as whole names and then row by row in the
 * two tables behind them. A whole-name case scripts a d100 for the given name, a d11 for the
 * kinship word and a d100 for the father's name, in draw order. Further d100 values are re-draws,
 * used up when the father's name repeats the given one. Both case lists feed parameterized tests,
 * the second through a suite that the support header supplies.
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

class SundrakTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(SundrakTest, Rolls) { ExpectCase(Race::kSundrak, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Examples, SundrakTest,
    ::testing::Values(
        RollCase{"d100:1 d11:1 d100:3", "Abazôrî ôht' Agân",
                 "Abazôrî = Steel sands. ôht' = son of. Agân = Morning fire"},
        // The second 20 repeats the given name and is drawn again.
        RollCase{"d100:20 d11:8 d100:20,21", "Ar-Abalêth ta-ôht' Ar-Abêth",
                 "Ar-Abalêth = Keeper of his village. ta-ôht' = grandson "
                 "of. Ar-Abêth = Keeper of peace"},
        // Names that differ only by an accent are different names.
        RollCase{"d100:74 d11:11 d100:75", "Namar êk' Nâmar",
                 "Namar = Betrayer. êk' = adopted son of. Nâmar = Bringer of "
                 "hope"},
        RollCase{"d100:75 d11:11 d100:74", "Nâmar êk' Namar",
                 "Nâmar = Bringer of hope. êk' = adopted son of. Namar = "
                 "Betrayer"},
        // A repeat is drawn again as often as it comes.
        RollCase{"d100:100 d11:10 d100:100,100,32", "Zôrî ta-ôhtô' Âri",
                 "Zôrî = Arrow's flight. ta-ôhtô' = favoured grandson of. "
                 "Âri = Blood water"},
        RollCase{"d100:58 d11:5 d100:33", "Îbar bâ' Ârik",
                 "Îbar = Friend to all. bâ' = nephew of. Ârik = Salt water"},
        // A hyphenated father's name and the last kinship word.
        RollCase{"d100:60 d11:11 d100:80", "Imân êk' Phanil-Zabar",
                 "Imân = The destroyer. êk' = adopted son of. Phanil-Zabar = "
                 "Endless seas"}),
    testing::ByLabel());

// Rolls 1 and 100 are the ends of the d100, and 1 and 11 those of the d11. Rolls 24 and 25 sit
// side by side and must give different rows, so a row border that slips by one shows here even
// when the whole names above still pass.
INSTANTIATE_TEST_SUITE_P(
    Sundrak, TableRollTest,
    ::testing::Values(
        TableRoll{"Sundrak given names", 1, "Abazôrî", "Steel sands"},
        TableRoll{"Sundrak given names", 24, "Arbadân", "Lion of the wastes"},
        TableRoll{"Sundrak given names", 25, "Ar-Badarân",
                  "Keeper of the wells"},
        TableRoll{"Sundrak given names", 81, "Rônê", "Pariah"},
        TableRoll{"Sundrak given names", 100, "Zôrî", "Arrow's flight"},
        TableRoll{"Sundrak kinship words", 1, "ôht'", "son of"},
        TableRoll{"Sundrak kinship words", 4, "ôhte'", "bastard son of"},
        TableRoll{"Sundrak kinship words", 7, "bâno'", "favoured nephew of"},
        TableRoll{"Sundrak kinship words", 11, "êk'", "adopted son of"}),
    testing::ByLabel());

}  // namespace
}  // namespace quillmarch
