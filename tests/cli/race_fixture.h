// A race file of the tests' own, loaded once for a test binary.
#ifndef QUILLMARCH_TESTS_CLI_RACE_FIXTURE_H_
#define QUILLMARCH_TESTS_CLI_RACE_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "quillmarch/race_files.h"

namespace quillmarch::cli {

// The race of the file at `path`, as `id`; a test binary that cannot load
// it stops.
inline LoadedRace LoadFixture(const char* path, const std::string& id) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  RaceFileResult loaded = LoadRaceText(text.str(), id);
  if (!loaded) {
    ADD_FAILURE() << loaded.error.ToString();
    std::abort();
  }
  return std::move(*loaded.race);
}

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_TESTS_CLI_RACE_FIXTURE_H_
