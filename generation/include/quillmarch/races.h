// The six races: their command-line ids, display names and generators, in
// the order the desktop program shows their buttons.
#ifndef QUILLMARCH_RACES_H_
#define QUILLMARCH_RACES_H_

#include <array>
#include <optional>
#include <string_view>

#include "quillmarch/generation.h"

namespace quillmarch {

enum class Race { kGnomish, kHalfling, kDragon, kSundrak, kEshkVar, kDrow };

struct RaceInfo {
  Race race;
  std::string_view id;     // "eshkvar": lower-case ASCII, for command lines
  std::string_view title;  // "Eshk'Var": as the program shows it
  void (*generate)(RandomSource&, GeneratedName&);
};

inline constexpr std::array<RaceInfo, 6> kRaces{{
    {Race::kGnomish, "gnomish", "Gnomish", GenerateGnomishName},
    {Race::kHalfling, "halfling", "Halfling", GenerateHalflingName},
    {Race::kDragon, "dragon", "Dragon", GenerateDragonName},
    {Race::kSundrak, "sundrak", "Sundrak", GenerateSundrakName},
    {Race::kEshkVar, "eshkvar", "Eshk'Var", GenerateEshkVarName},
    {Race::kDrow, "drow", "Drow", GenerateDrowName},
}};

const RaceInfo& InfoFor(Race race);

// The race whose id or title matches `text` in any case ("Dragon",
// "ESHK'VAR", "eshkvar"); nothing when none does.
std::optional<Race> ParseRace(std::string_view text);

}  // namespace quillmarch

#endif  // QUILLMARCH_RACES_H_
