#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "quillmarch/generation.h"
#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"
#include "tests/support/roll_cases.h"

namespace quillmarch {
namespace {

using testing::ExpectCase;
using testing::RollCase;

const std::string kTranslation(
    InfoFor(Race::kEshkVar).description().fixed_translation);

class EshkVarTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(EshkVarTest, Rolls) { ExpectCase(Race::kEshkVar, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Examples, EshkVarTest,
    ::testing::Values(
        RollCase{"d100:33,61", "Ghothmar Nazgash", kTranslation},
        // The second 33 repeats the first name and is drawn again.
        RollCase{"d100:33,33,61", "Ghothmar Nazgash", kTranslation},
        RollCase{"d100:7,7,7,7,8", "Bogar Boglakh", kTranslation},
        RollCase{"d100:1,31", "Arkúb Ghákh", kTranslation},
        // The table's own order, not the alphabet's.
        RollCase{"d100:3,4", "Banam Bagrak", kTranslation},
        RollCase{"d100:96,95", "Yashnam Yatak", kTranslation},
        RollCase{"d100:100,1", "Zonta Arkúb", kTranslation}),
    testing::ByLabel());

TEST(EshkVarTest, TranslationIsTheFixedSentence) {
  EXPECT_EQ(InfoFor(Race::kEshkVar).description().fixed_translation,
            "Eshk'Varian names have no particular meanings.");
}

// "Búlog" and "Bulog" would read as one name to a player, so the names must
// differ even with their accents taken off.
TEST(EshkVarTest, NamesDifferWithAccentsFolded) {
  std::set<std::string> folded;
  for (const RangeRow& row : testing::BuiltInTable("Eshk'Var names")->rows()) {
    std::string name(row.text);
    for (const auto& [accented, plain] :
         {std::pair<std::string_view, char>{"á", 'a'},
          {"í", 'i'},
          {"ú", 'u'}}) {
      for (std::size_t at; (at = name.find(accented)) != name.npos;) {
        name.replace(at, accented.size(), 1, plain);
      }
    }
    EXPECT_TRUE(folded.insert(name).second) << row.text << " -> " << name;
  }
  EXPECT_EQ(folded.size(), 100u);
}

}  // namespace
}  // namespace quillmarch
