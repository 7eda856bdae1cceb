/*
 * Loads arbitrary text as a race and checks whichever outcome results. Refused text has only its
 * error inspected. A loaded race goes through the description check, then an export and reload,
 * and then name making from both copies and in a batch. The later steps use the race only after
 * the earlier ones have accepted it, and a broken expectation aborts through Fail.
 */
#include "race_file_fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "quillmarch/roll_source.h"
#include "tests/support/line_collector.h"

namespace quillmarch::testing {
namespace {

// Names made from a loaded race per input: enough to walk every shape of a
// small race, few enough to keep an input quick.
constexpr int kNamesPerInput = 32;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "race file fuzz: %s\n%.*s\n", what,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace

int FuzzRaceFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const RaceFileResult loaded = LoadRaceText(text, "fuzz");
  if (!loaded) {
    const RaceFileError& error = loaded.error;
    const std::string line = error.ToString();
    // Newlines are control characters too, so this also proves the message is a single line. The
    // cast keeps UTF-8 bytes from counting as negative.
    const bool control = std::any_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (error.file != "fuzz.toml" || error.message.empty() || control ||
        error.line < 0 || error.column < 0 ||
        (error.line == 0 && error.column != 0)) {
      Fail("a fault that is not one line with its place", line);
    }
    return 0;
  }
  const RaceDescription& race = loaded.race->description();
  if (const std::string fault = CheckDescription(race); !fault.empty()) {
    Fail("a loaded race that CheckDescription faults", fault);
  }

  const std::string exported = ExportRace(race);
  const RaceFileResult again = LoadRaceText(exported, "fuzz");
  if (!again) Fail("an export that does not load", again.error.ToString());
  // Comparing the two exports as text catches any difference that the file format can express.
  if (ExportRace(again.race->description()) != exported) {
    Fail("an export that loads back as another race", exported);
  }

  // The same names from the race, from its export, and from the batch path.
  RandomSource source(size);
  // Drawing advances a source, so each of the three passes has its own, seeded alike. The input's
  // length is the seed, which makes a failing input repeat exactly.
  RandomSource copy_source(size);
  GeneratedName name;
  GeneratedName copy;
  std::string lines;
  for (int i = 0; i < kNamesPerInput; ++i) {
    GenerateName(race, source, name);
    GenerateName(again.race->description(), copy_source, copy);
    if (name != copy) Fail("the export makes other names", exported);
    if (name.name.empty()) Fail("an empty name", exported);
    lines += name.name + '\t' + name.translation + '\n';
  }
  RandomSource batch_source(size);
  LineCollector batch;
  WriteNameLines(race, batch_source, kNamesPerInput,
                 LineFormat::kNameTabTranslation, batch);
  if (batch.text != lines) Fail("the batch lines differ", batch.text);
  return 0;
}

}  // namespace quillmarch::testing

// libFuzzer's entry point, built with -DQUILLMARCH_FUZZ_RACE_FILE.
#ifdef QUILLMARCH_FUZZ_RACE_FILE
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  return quillmarch::testing::FuzzRaceFile(data, size);
}
#endif
