// The two ways through the engine a built-in race can take, so that a test
// of a race's rolls runs through both and a fault in either fails it:
//
//   kBuiltIn  the race's own steps, specialised for it when the library is
//             compiled (RaceInfo::generate, WriteNameLines(Race))
//   kRunTime  the engine walking the race's description as data, as it
//             walks a race file's (a copy of the description that is data
//             alone)
//
//   for (const EnginePath path : kEnginePaths) {
//     SCOPED_TRACE(Label(path));
//     Generate(InfoFor(Race::kDragon), path, source, name);
//   }
#ifndef QUILLMARCH_TESTS_SUPPORT_ENGINE_PATH_H_
#define QUILLMARCH_TESTS_SUPPORT_ENGINE_PATH_H_

#include <array>
#include <cstdint>
#include <string>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/races.h"

namespace quillmarch::testing {

enum class EnginePath { kBuiltIn, kRunTime };

inline constexpr std::array kEnginePaths{EnginePath::kBuiltIn,
                                         EnginePath::kRunTime};

inline std::string Label(EnginePath path) {
  return path == EnginePath::kBuiltIn ? "built_in" : "run_time";
}

// `race`'s description as data alone, without its built-in steps, which
// the engine walks at run time as it walks a race file's. Its tables and
// shapes are the registry's.
inline RaceDescription RunTimeCopy(const RaceInfo& race) {
  RaceDescription copy = race.description();
  copy.built_in_steps = nullptr;
  return copy;
}

// One name of `race` from `source` into `out`, by `path`.
inline void Generate(const RaceInfo& race, EnginePath path, RollSource& source,
                     GeneratedName& out) {
  if (path == EnginePath::kBuiltIn) {
    race.generate(source, out);
  } else {
    GenerateName(RunTimeCopy(race), source, out);
  }
}

// WriteNameLines of `race` by `path`.
inline std::uint64_t WriteLines(const RaceInfo& race, EnginePath path,
                                RollSource& source, std::uint64_t count,
                                LineFormat format, LineSink& sink) {
  if (path == EnginePath::kBuiltIn) {
    return WriteNameLines(race.race, source, count, format, sink);
  }
  return WriteNameLines(RunTimeCopy(race), source, count, format, sink);
}

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_ENGINE_PATH_H_
