// The registry: every race of the list in races.h, its description and the
// engine's steps specialised for it, and the named generators.
#include "quillmarch/races.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine.h"
#include "quillmarch/race_check.h"
#include "races/dragon.h"
#include "races/drow.h"
#include "races/eshkvar.h"
#include "races/gnomish.h"
#include "races/halfling.h"
#include "races/sundrak.h"

namespace quillmarch {
namespace {

// A race's description as the registry holds it: with its steps.
constexpr RaceDescription WithSteps(RaceDescription race,
                                    const BuiltInSteps& steps) {
  // `race` is a copy, so the race's own kDescription stays without steps. Only the address of
  // `steps` is kept, so the steps must outlive the description; the constants made below live as
  // long as the program.
  race.built_in_steps = &steps;
  return race;
}

#define QUILLMARCH_RACE_STEPS(name, file) \
  constexpr BuiltInSteps k##name##Steps = \
      internal::Compile<internal::file::kDescription>();
// Makes one k...Steps constant for each entry of the race list, compiled from that race's
// kDescription. It has to stand before kDescriptions, which takes the addresses of these
// constants.
QUILLMARCH_BUILT_IN_RACES(QUILLMARCH_RACE_STEPS)
#undef QUILLMARCH_RACE_STEPS

constexpr std::array kDescriptions{
#define QUILLMARCH_RACE_DESCRIPTION(name, file) \
  WithSteps(internal::file::kDescription, k##name##Steps),
    QUILLMARCH_BUILT_IN_RACES(QUILLMARCH_RACE_DESCRIPTION)
#undef QUILLMARCH_RACE_DESCRIPTION
};

// Every built-in race is sound, or the library does not compile: its
// tables' rows, its shapes' bands, pieces and re-draw rules.
#define QUILLMARCH_RACE_CHECK(name, file)                     \
  static_assert(CheckRace(internal::file::kDescription).ok(), \
                #name " is not sound: CheckDescription says why");
QUILLMARCH_BUILT_IN_RACES(QUILLMARCH_RACE_CHECK)
#undef QUILLMARCH_RACE_CHECK

static_assert(kDescriptions.size() == kRaces.size());
// The lookups below use a race's number directly as an index. If two entries of kRaces changed
// places, InfoFor would hand back the wrong race without any error at run time, so the order is
// checked at compile time.
static_assert(
    [] {
      for (std::size_t i = 0; i < kRaces.size(); ++i) {
        if (static_cast<std::size_t>(kRaces[i].race) != i) return false;
      }
      return true;
    }(),
    "each race stands at its own number in the registry");

// Folds only A-Z, by adding 32 ('D' is 68, 'd' is 100), and compares other bytes as they are,
// whatever the locale.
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

// Indexes without a range check, so `race` must be a number of the registry. The entries of kRaces
// meet this through the two assertions above.
const RaceDescription& RaceInfo::description() const {
  return kDescriptions[static_cast<std::size_t>(race)];
}

// The steps pointer is set for each description in kDescriptions by WithSteps, so it needs no null
// check here.
void RaceInfo::generate(RollSource& source, GeneratedName& out) const {
  description().built_in_steps->generate(source, out);
}

std::uint64_t RaceInfo::WriteLines(RollSource& source, std::uint64_t count,
                                   LineFormat format, LineSink& sink) const {
  return description().built_in_steps->write_lines(
      source, count, internal::LayoutOf(format), sink);
}

// The cast comes before the comparison, so a negative number would become a huge index and be
// refused by the same test.
const RaceInfo& InfoFor(Race race) {
  const auto index = static_cast<std::size_t>(race);
  if (index >= kRaces.size()) {
    throw std::out_of_range("no race has the number " + std::to_string(index));
  }
  return kRaces[index];
}

// Compares the whole text with each race's id and title, ignoring case, and takes the first match
// in registry order. Blanks are not trimmed: " dragon" is one character longer than "dragon" and
// does not match it.
std::optional<Race> ParseRace(std::string_view text) {
  for (const RaceInfo& info : kRaces) {
    if (EqualsIgnoringCase(text, info.id()) ||
        EqualsIgnoringCase(text, info.title())) {
      return info.race;
    }
  }
  return std::nullopt;
}

// InfoFor throws std::out_of_range for an unknown race before anything is rolled or written.
std::uint64_t WriteNameLines(Race race, RollSource& source, std::uint64_t count,
                             LineFormat format, LineSink& sink) {
  return InfoFor(race).WriteLines(source, count, format, sink);
}

#define QUILLMARCH_RACE_GENERATORS(name, file)                               \
  void Generate##name##Name(RollSource& source, GeneratedName& out) {        \
    internal::GenerateCompiled<internal::file::kDescription>(source, out);   \
  }                                                                          \
  GeneratedName Generate##name##Name(RollSource& source) {                   \
    return internal::GenerateCompiled<internal::file::kDescription>(source); \
  }
// Defines two overloads for each race, one filling a name the caller owns and one returning a new
// name. Both name the compiled steps directly instead of going through the registry's
// built_in_steps pointer.
QUILLMARCH_BUILT_IN_RACES(QUILLMARCH_RACE_GENERATORS)
#undef QUILLMARCH_RACE_GENERATORS

}  // namespace quillmarch
