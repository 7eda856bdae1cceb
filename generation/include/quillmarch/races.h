// The registry of built-in races: their descriptions, in the order the
// desktop program shows their buttons.
//
//   for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
//     quillmarch::GeneratedName name;
//     race.generate(source, name);  // reuses name's buffers
//   }
#ifndef QUILLMARCH_RACES_H_
#define QUILLMARCH_RACES_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/roll_source.h"

namespace quillmarch {

// In registry order.
enum class Race { kGnomish, kHalfling, kDragon, kSundrak, kEshkVar, kDrow };

namespace internal {

// A built-in race: its description, which carries the engine's steps
// specialised for it.
struct BuiltInRace {
  const RaceDescription* description;
};

// Each in its race's own source.
extern const BuiltInRace kGnomish;
extern const BuiltInRace kHalfling;
extern const BuiltInRace kDragon;
extern const BuiltInRace kSundrak;
extern const BuiltInRace kEshkVar;
extern const BuiltInRace kDrow;

}  // namespace internal

class RaceInfo {
 public:
  constexpr RaceInfo(Race which, const internal::BuiltInRace& built_in)
      : race(which), built_in_(&built_in) {}

  Race race;

  const RaceDescription& description() const { return *built_in_->description; }
  std::string_view id() const { return built_in_->description->id; }
  std::string_view title() const { return built_in_->description->title; }
  void generate(RollSource& source, GeneratedName& out) const {
    GenerateName(description(), source, out);
  }
  std::uint64_t WriteLines(RollSource& source, std::uint64_t count,
                           LineFormat format, LineSink& sink) const {
    return WriteNameLines(description(), source, count, format, sink);
  }

 private:
  const internal::BuiltInRace* built_in_;
};

// The registry: one line a race.
inline constexpr std::array kRaces{
    RaceInfo(Race::kGnomish, internal::kGnomish),
    RaceInfo(Race::kHalfling, internal::kHalfling),
    RaceInfo(Race::kDragon, internal::kDragon),
    RaceInfo(Race::kSundrak, internal::kSundrak),
    RaceInfo(Race::kEshkVar, internal::kEshkVar),
    RaceInfo(Race::kDrow, internal::kDrow),
};

// The race's entry; throws std::out_of_range for a value that names no
// race.
const RaceInfo& InfoFor(Race race);

// The race whose id or title matches `text` in any case ("Dragon",
// "ESHK'VAR", "eshkvar"); nothing when none does.
std::optional<Race> ParseRace(std::string_view text);

// The six generators, one name each from `source`; the second form writes
// into `out`, reusing its buffers.
GeneratedName GenerateGnomishName(RollSource& source);
GeneratedName GenerateHalflingName(RollSource& source);
GeneratedName GenerateDragonName(RollSource& source);
GeneratedName GenerateSundrakName(RollSource& source);
GeneratedName GenerateEshkVarName(RollSource& source);
GeneratedName GenerateDrowName(RollSource& source);
void GenerateGnomishName(RollSource& source, GeneratedName& out);
void GenerateHalflingName(RollSource& source, GeneratedName& out);
void GenerateDragonName(RollSource& source, GeneratedName& out);
void GenerateSundrakName(RollSource& source, GeneratedName& out);
void GenerateEshkVarName(RollSource& source, GeneratedName& out);
void GenerateDrowName(RollSource& source, GeneratedName& out);

}  // namespace quillmarch

#endif  // QUILLMARCH_RACES_H_
