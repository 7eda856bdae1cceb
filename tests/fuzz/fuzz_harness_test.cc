// The fuzz harness in the ordinary test run: it replays the committed corpus
// and a fixed batch of random inputs through every registered race, and
// shows that its checks reject names that break a rule.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "generator_fuzz.h"
#include "quillmarch/races.h"
#include "tests/support/name_check.h"
#include "tests/support/race_param.h"
#include "tests/support/test_names.h"

namespace quillmarch::testing {
namespace {

// Runs each test once per registered race. The tests differ only in where their bytes come from:
// both overwrite byte 0 with race_byte() and hand the buffer to FuzzOneInput, whose checks decide
// the result, as the loops hold no expectations of their own.
class FuzzHarnessTest : public ::testing::TestWithParam<RaceInfo> {
 protected:
  // The input's first byte, which picks this race.
  std::uint8_t race_byte() const {
    // The search has no bound: it ends because the parameter itself is drawn from kRaces by the
    // instantiation below. Instantiating with a race outside that table would run past its end.
    std::size_t at = 0;
    while (kRaces[at].race != GetParam().race) ++at;
    // The position fits one byte as long as kRaces has at most 256 entries.
    return static_cast<std::uint8_t>(at);
  }
};

// Every corpus input, its first byte set to pick this race.
TEST_P(FuzzHarnessTest, CorpusPassesTheChecks) {
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(QUILLMARCH_FUZZ_CORPUS)) {
    // Binary mode keeps the bytes as stored, with no line-end translation on platforms that do
    // one.
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(in), {});
    // An empty file, or one that could not be read, still needs a byte 0 for the race to be
    // written into.
    if (input.empty()) input.push_back(0);
    input[0] = race_byte();
    FuzzOneInput(input.data(), input.size());
    ++files;
  }
  // Without a lower bound on the count, an empty corpus directory would let the test pass with
  // nothing replayed.
  EXPECT_GE(files, 3) << "corpus " << QUILLMARCH_FUZZ_CORPUS;
}

TEST_P(FuzzHarnessTest, RandomInputsPassTheChecks) {
  // The seed is fixed per race, so a failure repeats on the next run, and the offset gives each
  // race its own byte sequence.
  std::mt19937 engine(race_byte() + 1u);
  std::vector<std::uint8_t> input;
  for (int i = 0; i < 2000; ++i) {
    // Lengths run from 1 to 96: a remainder of 0 gives 1 and 95 gives 96. The input is thus never
    // empty and byte 0 always exists.
    input.resize(1 + engine() % 96);
    for (std::uint8_t& byte : input) {
      byte = static_cast<std::uint8_t>(engine());
    }
    // This has to follow the fill, which would otherwise overwrite the chosen race.
    input[0] = race_byte();
    FuzzOneInput(input.data(), input.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, FuzzHarnessTest, ::testing::ValuesIn(kRaces),
                         ByLabel());

TEST(FuzzSourceTest, TokensGiveTheirDraws) {
  // One draw of 0x800000 / 2^24 = 0.5, three zeros, two largest draws, then
  // four equal draws of 0xffffff / 2^24.
  const std::vector<std::uint8_t> input = {
      0x00, 0x80, 0x00, 0x00,  // 0.5
      0x09,                    // 0, three times
      0x06,                    // largest, twice
      0x03, 0xff, 0xff, 0xff,  // largest, four times
  };
  FuzzSource source(input.data(), input.size(), {100});
  std::vector<int> rolls;
  while (!source.exhausted()) rolls.push_back(source.RollDie(100));
  // A draw d on a 100-sided die gives floor(d * 100) + 1: 0.5 gives 51, 0 gives 1, and the largest
  // draw, just under 1, gives 99 + 1 = 100. The four tokens make 1 + 3 + 2 + 4 = 10 rolls.
  EXPECT_EQ(rolls,
            (std::vector<int>{51, 1, 1, 1, 100, 100, 100, 100, 100, 100}));
  // Past the end of the input the source still has to answer, so only the range of the roll is
  // checked, not its value.
  const int next = source.RollDie(100);  // from the engine
  EXPECT_GE(next, 1);
  EXPECT_LE(next, 100);
}

struct CheckCase {
  Race race;
  std::string what;  // the case in a few words, for its test name
  std::string name;
  std::string translation;
  std::string complaint;  // empty: the name is sound
};

// Race and `what` must differ as a pair, since googletest wants unique test names; "sound" and
// "repeat" each occur under two races.
std::string Label(const CheckCase& c) {
  return std::string(InfoFor(c.race).id()) + " " + c.what;
}
// Found by googletest through argument-dependent lookup, so a failing case prints its name and
// translation rather than raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name << " / " << c.translation;
}

class NameCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(NameCheckTest, FindsWhatIsWrong) {
  const CheckCase& c = GetParam();
  NameReading reading;
  const std::string error = CheckName(InfoFor(c.race).description(),
                                      {c.name, c.translation}, reading);
  if (c.complaint.empty()) {
    EXPECT_EQ(error, "");
  } else {
    // A substring is enough, so a case may quote just part of the message. If CheckName accepts a
    // bad name, the empty error contains no complaint and the case fails.
    EXPECT_NE(error.find(c.complaint), std::string::npos)
        << "complaint: \"" << error << "\"";
  }
}

// The glosses must match the race's tables word for word: the "wrong meaning" case merely swaps
// this one with kAdd and is rejected.
const std::string kArum = "Great, hero, heroic, mighty";
const std::string kAdd = "Ax, sharp, sword";
const std::string kAlm = "Dark, safe, hidden, home";
const std::string kAer = "Gold, treasure, jewel";
const std::string kEshkVar = "Eshk'Varian names have no particular meanings.";
const std::string kNoShape = "no shape of the race reads the name";

// Several cases come in pairs that mark a rule's edge: "Arumarum" is rejected alone but sound
// before an epithet. Complaints number pieces from 1 across the whole name, so in "Almaer Almaer"
// the second "Alm" is piece 3. The Latin-1 literal is split after \xfa because the following "b"
// is a hex digit and would be read into the escape; "\aaer" needs no split, as \a takes one
// letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameCheckTest,
    ::testing::Values(
        // Sound names, the allowed repeats included.
        CheckCase{Race::kGnomish, "sound", "Arumadd",
                  "Arum = " + kArum + ". add = " + kAdd, ""},
        CheckCase{Race::kGnomish, "repeat before epithet", "Arumarum, Wild",
                  "Arum = " + kArum + ". arum = " + kArum, ""},
        CheckCase{Race::kDrow, "repeat in second word", "Alm Aeraer",
                  "Alm = " + kAlm + ". Aer = " + kAer + ". aer = " + kAer, ""},
        CheckCase{
            Race::kDrow, "capital past apostrophe", "Alm 'Naer",
            "Alm = " + kAlm + ". 'N = Heroic, great, mighty. aer = " + kAer,
            ""},
        CheckCase{Race::kHalfling, "epithet with a blank",
                  "Illiped, Man (Woman)",
                  "Illi = Big, deity, greatest, power. ped = Cherry, red, "
                  "copper",
                  ""},
        CheckCase{Race::kEshkVar, "sound", "Arkúb Ghákh", kEshkVar, ""},
        // Forbidden repeats.
        CheckCase{Race::kGnomish, "repeat", "Arumarum",
                  "Arum = " + kArum + ". arum = " + kArum,
                  "pieces 1 and 2 repeat \"arum\""},
        CheckCase{Race::kDrow, "repeated word", "Almaer Almaer",
                  "Alm = " + kAlm + ". aer = " + kAer + ". Alm = " + kAlm +
                      ". aer = " + kAer,
                  "pieces 1 and 3 repeat \"alm\""},
        CheckCase{Race::kSundrak, "father is son", "Agân ôht' Agân",
                  "Agân = Morning fire. ôht' = son of. Agân = Morning fire",
                  "pieces 1 and 3 repeat"},
        CheckCase{Race::kEshkVar, "repeat", "Arkúb Arkúb", kEshkVar,
                  "pieces 1 and 2 repeat"},
        // Broken text or translation.
        CheckCase{Race::kGnomish, "no capital", "arumadd",
                  "arum = " + kArum + ". add = " + kAdd, kNoShape},
        CheckCase{Race::kGnomish, "closing full stop", "Arumadd",
                  "Arum = " + kArum + ". add = " + kAdd + ".", kNoShape},
        CheckCase{Race::kGnomish, "piece not glossed", "Arumadd",
                  "Arum = " + kArum, kNoShape},
        CheckCase{Race::kGnomish, "gloss without piece", "Arum",
                  "Arum = " + kArum + ". add = " + kAdd, kNoShape},
        CheckCase{Race::kGnomish, "wrong meaning", "Arumadd",
                  "Arum = " + kAdd + ". add = " + kArum, kNoShape},
        CheckCase{Race::kGnomish, "epithet glossed", "Arum, Wild",
                  "Arum = " + kArum + ". Wild = Wild", kNoShape},
        CheckCase{Race::kGnomish, "no such epithet", "Arumadd, Tall",
                  "Arum = " + kArum + ". add = " + kAdd, kNoShape},
        CheckCase{Race::kDrow, "doubled blank", "Alm  Aeraer",
                  "Alm = " + kAlm + ". Aer = " + kAer + ". aer = " + kAer,
                  "doubled blank"},
        CheckCase{Race::kDrow, "closing blank", "Almaer ",
                  "Alm = " + kAlm + ". aer = " + kAer, "ends with a blank"},
        CheckCase{Race::kDrow, "control character", "\aaer",
                  "\a = " + kAlm + ". aer = " + kAer, "control character 7"},
        CheckCase{Race::kEshkVar, "no translation", "Arkúb Ghákh", "",
                  "translation is empty"},
        CheckCase{Race::kEshkVar, "other translation", "Arkúb Ghákh",
                  "Arkúb = a name", "not the race's fixed sentence"},
        CheckCase{Race::kEshkVar, "Latin-1 text",
                  "Ark\xfa"
                  "b Gh\xe1kh",
                  kEshkVar, "not valid UTF-8"},
        // A shape the race never makes.
        CheckCase{Race::kDragon, "two one-syllable words", "Aeros Agha",
                  "Aeros = Breath, fire, firey, life. Agha = Any colour or "
                  "metal",
                  kNoShape}),
    ByLabel());

}  // namespace
}  // namespace quillmarch::testing
