// The fuzz harness in the ordinary test run: it replays the committed corpus
// and a fixed batch of random inputs through every generator, and shows that
// its checks reject names that break a rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "generator_fuzz.h"
#include "name_check.h"
#include "quillmarch/races.h"

namespace quillmarch::testing {
namespace {

// Parameterised by race id, "gnomish".
class FuzzHarnessTest : public ::testing::TestWithParam<std::string> {
 protected:
  Race race() const { return *ParseRace(GetParam()); }
};

TEST_P(FuzzHarnessTest, CorpusPassesTheChecks) {
  const std::filesystem::path dir =
      std::filesystem::path(QUILLMARCH_FUZZ_CORPUS) / GetParam();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in),
                                          {});
    FuzzGenerator(race(), input.data(), input.size());
    ++files;
  }
  EXPECT_GE(files, 3) << "corpus " << dir;
}

TEST_P(FuzzHarnessTest, RandomInputsPassTheChecks) {
  std::mt19937 engine(static_cast<std::uint32_t>(race()) + 1);
  std::vector<std::uint8_t> input;
  for (int i = 0; i < 2000; ++i) {
    input.resize(engine() % 96);
    for (std::uint8_t& byte : input) {
      byte = static_cast<std::uint8_t>(engine());
    }
    FuzzGenerator(race(), input.data(), input.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Races, FuzzHarnessTest,
                         ::testing::Values("gnomish", "halfling", "dragon",
                                           "sundrak", "eshkvar", "drow"),
                         [](const auto& param) { return param.param; });

TEST(FuzzSourceTest, TokensGiveTheirDraws) {
  // One draw of 0x800000 / 2^24 = 0.5, three zeros, two largest draws, then
  // four equal draws of 0xffffff / 2^24.
  const std::vector<std::uint8_t> input = {
      0x00, 0x80, 0x00, 0x00,  // 0.5
      0x09,                    // 0, three times
      0x06,                    // largest, twice
      0x03, 0xff, 0xff, 0xff,  // largest, four times
  };
  FuzzSource source(input.data(), input.size());
  std::vector<int> rolls;
  while (!source.exhausted()) rolls.push_back(source.RollDie(100));
  EXPECT_EQ(rolls,
            (std::vector<int>{51, 1, 1, 1, 100, 100, 100, 100, 100, 100}));
  const int next = source.RollDie(100);  // from the engine
  EXPECT_GE(next, 1);
  EXPECT_LE(next, 100);
}

struct CheckCase {
  Race race;
  std::string name;
  std::string translation;
  std::string complaint;  // empty: the name is sound
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name << " / " << c.translation;
}

class NameCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(NameCheckTest, FindsWhatIsWrong) {
  const CheckCase& c = GetParam();
  NameAnatomy anatomy;
  const std::string error = CheckName(c.race, {c.name, c.translation}, anatomy);
  if (c.complaint.empty()) {
    EXPECT_EQ(error, "");
  } else {
    EXPECT_NE(error.find(c.complaint), std::string::npos)
        << "complaint: \"" << error << "\"";
  }
}

const std::string kArum = "Great, hero, heroic, mighty";
const std::string kAdd = "Ax, sharp, sword";
const std::string kAlm = "Dark, safe, hidden, home";
const std::string kAer = "Gold, treasure, jewel";

INSTANTIATE_TEST_SUITE_P(
    Cases, NameCheckTest,
    ::testing::Values(
        // Sound names, the allowed repeats included.
        CheckCase{Race::kGnomish, "Arumadd",
                  "Arum = " + kArum + ". add = " + kAdd, ""},
        CheckCase{Race::kGnomish, "Arumarum, Wild",
                  "Arum = " + kArum + ". arum = " + kArum, ""},
        CheckCase{Race::kDrow, "Alm Aeraer",
                  "Alm = " + kAlm + ". Aer = " + kAer + ". aer = " + kAer, ""},
        CheckCase{
            Race::kDrow, "Alm 'Naer",
            "Alm = " + kAlm + ". 'N = Heroic, great, mighty. aer = " + kAer,
            ""},
        CheckCase{Race::kHalfling, "Illiped, Man (Woman)",
                  "Illi = Big, deity, greatest, power. ped = Cherry, red, "
                  "copper",
                  ""},
        // Forbidden repeats.
        CheckCase{Race::kGnomish, "Arumarum",
                  "Arum = " + kArum + ". arum = " + kArum, "repeat \"arum\""},
        CheckCase{Race::kDrow, "Almaer Almaer",
                  "Alm = " + kAlm + ". aer = " + kAer + ". Alm = " + kAlm +
                      ". aer = " + kAer,
                  "repeat \"alm\""},
        CheckCase{Race::kSundrak, "Agân ôht' Agân",
                  "Agân = Morning fire. ôht' = son of. Agân = Morning fire",
                  "repeat"},
        CheckCase{Race::kEshkVar, "Arkúb Arkúb",
                  "Eshk'Varian names have no particular meanings.", "repeat"},
        // Broken text or translation.
        CheckCase{Race::kGnomish, "arumadd",
                  "arum = " + kArum + ". add = " + kAdd, "no table's row"},
        CheckCase{Race::kGnomish, "Arumadd",
                  "Arum = " + kArum + ". add = " + kAdd + ".",
                  "no table's row"},
        CheckCase{Race::kGnomish, "Arumadd", "Arum = " + kArum, "goes on past"},
        CheckCase{Race::kGnomish, "Arum", "Arum = " + kArum + ". add = " + kAdd,
                  "does not stand next"},
        CheckCase{Race::kGnomish, "Arumadd, Wild", "Arum = " + kArum,
                  "goes on past"},
        CheckCase{Race::kGnomish, "Arum, Tall", "Arum = " + kArum,
                  "no table's epithet"},
        CheckCase{Race::kDrow, "Alm  Aeraer",
                  "Alm = " + kAlm + ". Aer = " + kAer + ". aer = " + kAer,
                  "doubled blank"},
        CheckCase{Race::kDrow, "Almaer ", "Alm = " + kAlm + ". aer = " + kAer,
                  "ends with a blank"},
        CheckCase{Race::kDrow, "\aaer", "\a = " + kAlm + ". aer = " + kAer,
                  "control character 7"},
        CheckCase{Race::kEshkVar, "Arkúb Ghákh", "", "translation is empty"},
        CheckCase{Race::kEshkVar,
                  "Ark\xfa"
                  "b Gh\xe1kh",
                  "Eshk'Varian names have no particular meanings.",
                  "not valid UTF-8"},
        // A shape the race never makes.
        CheckCase{Race::kDragon, "Aeros Agha",
                  "Aeros = Breath, fire, firey, life. Agha = Any colour or "
                  "metal",
                  "no name of the form \"D D\""}));

}  // namespace
}  // namespace quillmarch::testing
