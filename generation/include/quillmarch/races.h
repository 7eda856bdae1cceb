// The registry of built-in races: their descriptions, in the order the
// desktop program shows their buttons.
//
//   for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
//     quillmarch::GeneratedName name;
//     race.generate(source, name);  // reuses name's buffers
//   }
//
// The list below is the one place that names every built-in race: the Race
// values, the registry and the named generators (GenerateDragonName and the
// others) all come from it.
#ifndef QUILLMARCH_RACES_H_
#define QUILLMARCH_RACES_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/roll_source.h"

// The built-in races in registry order, X(Name, file) for each: Race::kName,
// GenerateNameName, and the race's description in the library's
// races/file.h.
#define QUILLMARCH_BUILT_IN_RACES(X) \
  X(Gnomish, gnomish)                \
  X(Halfling, halfling)              \
  X(Dragon, dragon)                  \
  X(Sundrak, sundrak)                \
  X(EshkVar, eshkvar)                \
  X(Drow, drow)

namespace quillmarch {

// In registry order.
enum class Race {
#define QUILLMARCH_RACE_VALUE(name, file) k##name,
  QUILLMARCH_BUILT_IN_RACES(QUILLMARCH_RACE_VALUE)
#undef QUILLMARCH_RACE_VALUE
};

class RaceInfo {
 public:
  constexpr explicit RaceInfo(Race which) : race(which) {}

  Race race;

  // The race's description, which carries the engine's steps specialised
  // for it.
  const RaceDescription& description() const;
  std::string_view id() const { return description().id; }
  std::string_view title() const { return description().title; }
  // GenerateName and WriteNameLines of the description, straight to its
  // steps.
  void generate(RollSource& source, GeneratedName& out) const;
  std::uint64_t WriteLines(RollSource& source, std::uint64_t count,
                           LineFormat format, LineSink& sink) const;
};

// The registry.
inline constexpr std::array kRaces{
#define QUILLMARCH_RACE_INFO(name, file) RaceInfo(Race::k##name),
    QUILLMARCH_BUILT_IN_RACES(QUILLMARCH_RACE_INFO)
#undef QUILLMARCH_RACE_INFO
};

// The race's entry; throws std::out_of_range for a value that names no
// race.
const RaceInfo& InfoFor(Race race);

// The race whose id or title matches `text` in any case ("Dragon",
// "ESHK'VAR", "eshkvar"); nothing when none does.
std::optional<Race> ParseRace(std::string_view text);

// The generators of the built-in races, GenerateGnomishName to
// GenerateDrowName, one name each from `source`; the second form writes
// into `out`, reusing its buffers.
#define QUILLMARCH_RACE_GENERATORS(name, file)            \
  GeneratedName Generate##name##Name(RollSource& source); \
  void Generate##name##Name(RollSource& source, GeneratedName& out);
QUILLMARCH_BUILT_IN_RACES(QUILLMARCH_RACE_GENERATORS)
#undef QUILLMARCH_RACE_GENERATORS

}  // namespace quillmarch

#endif  // QUILLMARCH_RACES_H_
