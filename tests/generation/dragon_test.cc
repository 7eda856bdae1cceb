/*
 * Pins down the dragon names that fixed die rolls must give, together with the meanings listed for
 * their syllables. A script starts with a d20 that picks the shape, and its d100 rolls then pick
 * syllables in the order they stand in the name. A rejected syllable uses up its roll, so a
 * re-draw shows as an extra number in the script. Both case lists feed the one test body, which
 * hands the case to ExpectCase.
 */
#include <gtest/gtest.h>

#include "quillmarch/generation.h"
#include "tests/support/roll_cases.h"

namespace quillmarch {
namespace {

using testing::ExpectCase;
using testing::RollCase;

class DragonTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(DragonTest, Rolls) { ExpectCase(Race::kDragon, GetParam()); }

// A d20 of 19 or 20 gives two words of two syllables. In the script with 3,16,72,72,98 the second
// 72 would repeat "Ru" inside its own word, so it is dropped and 98 supplies "wyr".
INSTANTIATE_TEST_SUITE_P(
    Examples, DragonTest,
    ::testing::Values(
        RollCase{"d20:1 d100:44", "Ix",
                 "Ix = Courageous, iron, resolute, will"},
        // The repeated 5 is drawn and rejected.
        RollCase{"d20:7 d100:5,5,7", "Alaeanda",
                 "Alae = Agile, bright, quick, lightning. anda = Epic, great, "
                 "royal, vast"},
        // The third position rejects the first syllable, then the second.
        RollCase{"d20:15 d100:1,2,1,2,3", "Aerosaghaagyrt",
                 "Aeros = Breath, fire, firey, life. agha = Any colour or "
                 "metal. agyrt = Ancient, elder, first, old"},
        // The second word is compared with nothing and may repeat the first.
        RollCase{"d20:19 d100:1,2,1,2", "Aerosagha Aerosagha",
                 "Aeros = Breath, fire, firey, life. agha = Any colour or "
                 "metal. Aeros = Breath, fire, firey, life. agha = Any colour "
                 "or metal"},
        RollCase{"d20:20 d100:3,16,72,72,98", "Agyrtatar Ruwyr",
                 "Agyrt = Ancient, elder, first, old. atar = Fang, feed, gnaw, "
                 "tooth. Ru = Friend, kin, good, morale. wyr = Clever, "
                 "serpent, sly"},
        // The fourth syllable is compared with the third only.
        RollCase{"d20:20 d100:1,2,3,3,1", "Aerosagha Agyrtaeros",
                 "Aeros = Breath, fire, firey, life. agha = Any colour or "
                 "metal. Agyrt = Ancient, elder, first, old. aeros = Breath, "
                 "fire, firey, life"}),
    testing::ByLabel());

// A d20 of 2 or 12 gives two syllables, 13 or 18 three. With 50,50,50,59 the first 50 is "Lham",
// two more are rejected in a row and 59 ends the name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DragonTest,
    ::testing::Values(
        RollCase{"d20:1 d100:72", "Ru", "Ru = Friend, kin, good, morale"},
        RollCase{"d20:2 d100:100,99", "Zyrephzunda",
                 "Zyreph = Breeze, gentle, whisper, zephyr. zunda = Quake, "
                 "shaking, tremor, upheaval"},
        RollCase{"d20:12 d100:50,50,50,59", "Lhamnabal",
                 "Lham = Coast, endless, sea, vast, west. nabal = Fate, "
                 "fortune, lucky"},
        RollCase{"d20:13 d100:30,36,98", "Deszelderoesewyr",
                 "Deszeld = Ambitious, dragon, fierce, lord/lady. eroese = "
                 "Historic, legend(ary), mythic. wyr = Clever, serpent, sly"},
        // A repeat of the second, then of the first, is drawn again.
        RollCase{"d20:18 d100:59,59,72,72,59,44", "Nabalruix",
                 "Nabal = Fate, fortune, lucky. ru = Friend, kin, good, "
                 "morale. ix = Courageous, iron, resolute, will"}),
    testing::ByLabel());

}  // namespace
}  // namespace quillmarch
