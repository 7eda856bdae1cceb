#include "quillmarch/races.h"

#include <cstddef>

namespace quillmarch {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

const RaceInfo& InfoFor(Race race) {
  return kRaces[static_cast<std::size_t>(race)];
}

std::optional<Race> ParseRace(std::string_view text) {
  for (const RaceInfo& info : kRaces) {
    if (EqualsIgnoringCase(text, info.id) ||
        EqualsIgnoringCase(text, info.title)) {
      return info.race;
    }
  }
  return std::nullopt;
}

}  // namespace quillmarch
