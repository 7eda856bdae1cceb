#include "quillmarch/races.h"

#include <cstddef>
#include <stdexcept>
#include <string>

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

static_assert(
    [] {
      for (std::size_t i = 0; i < kRaces.size(); ++i) {
        if (static_cast<std::size_t>(kRaces[i].race) != i) return false;
      }
      return true;
    }(),
    "each race stands at its own number in the registry");

const RaceInfo& InfoFor(Race race) {
  const auto index = static_cast<std::size_t>(race);
  if (index >= kRaces.size()) {
    throw std::out_of_range("no race has the number " + std::to_string(index));
  }
  return kRaces[index];
}

std::optional<Race> ParseRace(std::string_view text) {
  for (const RaceInfo& info : kRaces) {
    if (EqualsIgnoringCase(text, info.id()) ||
        EqualsIgnoringCase(text, info.title())) {
      return info.race;
    }
  }
  return std::nullopt;
}

}  // namespace quillmarch
