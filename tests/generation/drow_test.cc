#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "quillmarch/generation.h"
#include "quillmarch/tables.h"
#include "scripted_source.h"
#include "tests/support/built_in_table.h"

namespace quillmarch {
namespace {

using testing::ExpectCase;
using testing::RollCase;
using testing::TableRoll;
using testing::TableRollTest;

class DrowTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(DrowTest, RollsGiveNameAndTranslation) {
  ExpectCase(GenerateDrowName, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DrowTest,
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
                 "Heroic, great, mighty"}));

INSTANTIATE_TEST_SUITE_P(
    PatternBorders, DrowTest,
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
                 "= the Honoured"}));

INSTANTIATE_TEST_SUITE_P(
    DrowBorders, TableRollTest,
    ::testing::Values(
        TableRoll{testing::BuiltInTable("Drow first syllables"), 1, "alm"},
        TableRoll{testing::BuiltInTable("Drow first syllables"), 37, "t'"},
        TableRoll{testing::BuiltInTable("Drow first syllables"), 49, "ziss"},
        TableRoll{testing::BuiltInTable("Drow second syllables"), 1, "'n"},
        TableRoll{testing::BuiltInTable("Drow second syllables"), 52, "ynd"},
        TableRoll{testing::BuiltInTable("Drow epithet suffixes"), 1, "a"},
        TableRoll{testing::BuiltInTable("Drow epithet suffixes"), 19, "yn"}));

// Whatever the rolls, every word of a name begins with a capital (after
// the apostrophe of "'N"), no control character reaches the user, and the
// translation has no doubled blank and no closing full stop.
TEST(DrowTest, NamesAreWellFormed) {
  RandomSource source(7);
  for (int i = 0; i < 20000; ++i) {
    const GeneratedName g = GenerateDrowName(source);
    for (const std::string_view text :
         {std::string_view(g.name), std::string_view(g.translation)}) {
      for (const char c : text) {
        ASSERT_GE(static_cast<unsigned char>(c), 0x20u) << g.name;
      }
    }
    for (std::size_t start = 0; start < g.name.size();) {
      std::size_t letter = start;
      if (g.name[letter] == '\'') ++letter;
      ASSERT_LT(letter, g.name.size()) << g.name;
      EXPECT_TRUE(g.name[letter] >= 'A' && g.name[letter] <= 'Z') << g.name;
      const std::size_t blank = g.name.find(' ', start);
      if (blank == g.name.npos) break;
      start = blank + 1;
    }
    EXPECT_EQ(g.translation.find("  "), g.translation.npos) << g.translation;
    ASSERT_FALSE(g.translation.empty());
    EXPECT_NE(g.translation.back(), '.') << g.translation;
    EXPECT_NE(g.translation.back(), ' ') << g.translation;
  }
}

}  // namespace
}  // namespace quillmarch
