/*
 * Seeds RandomSource from a number, a float or the local time of day, and holds the NameBuilder
 * steps that work on std::string. Those steps grow the name and its translation side by side, with
 * AddPieceOrdinarily recording what was written together with its meaning.
 */
#include "quillmarch/generation.h"

#include <bit>
#include <chrono>
#include <ctime>

#include "name_builder.h"

namespace quillmarch {

void RandomSource::Seed(std::uint64_t seed) {
  // SplitMix64 spreads any seed, 0 included, over the whole state.
  for (std::uint64_t& word : state_) {
    seed += 0x9e3779b97f4a7c15u;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    word = z ^ (z >> 31);
  }
}

void RandomSource::SeedFromSeconds(float seconds) {
  // The float's bit pattern is the seed, not its rounded value, so 1.0 and 1.5 seconds give
  // different states.
  Seed(std::bit_cast<std::uint32_t>(seconds));
}

void RandomSource::SeedFromTimeOfDay() {
  using std::chrono::system_clock;
  const system_clock::time_point now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto fraction =
      std::chrono::duration<double>(now - system_clock::from_time_t(t));
  // After about 18:12 a float holds seconds in steps of 1/128, so two calls within one step give
  // the same seed.
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 +
                         local.tm_sec + fraction.count();
  SeedFromSeconds(static_cast<float>(seconds));
}

namespace internal {

void AppendOutOfLine(std::string& out, const char* data, std::size_t size) {
  out.append(data, size);
}

// The epithet goes into the name alone; the translation gets no piece for it.
void NameBuilder::AddEpithet(std::string_view epithet) {
  std::string& name = name_.Spilled();
  name += ", ";
  name += epithet;
  has_text_ = true;
}

void NameBuilder::StartWordOrdinarily(const Pick& pick,
                                      std::size_t capital_at) {
  std::string& name = name_.Spilled();
  if (has_text_) name += ' ';
  // Taken after the space, so capital_at counts from the word's own first letter and the
  // translation shows the syllable as capitalized, without the space.
  const std::size_t start = name.size();
  name += pick.text;
  // An empty first syllable leaves this false, so the next word gets no leading space.
  has_text_ = !name.empty();
  CapitalizeAt(name, start + capital_at);
  AddPieceOrdinarily(std::string_view(name).substr(start), pick.meaning);
}

void NameBuilder::ContinueWordOrdinarily(const Pick& pick) {
  name_.Spilled() += pick.text;
  has_text_ = has_text_ || !pick.text.empty();
  AddPieceOrdinarily(pick.text, pick.meaning);
}

void NameBuilder::AddPieceOrdinarily(std::string_view written,
                                     std::string_view meaning) {
  std::string& translation = translation_.Spilled();
  if (has_piece_) translation += RangeTable::kPieceLead;
  translation += written;
  translation += RangeTable::kGlossSeparator;
  translation += meaning;
  has_piece_ = true;
}

}  // namespace internal

std::string CapitalizeFirst(std::string_view s) {
  std::string result(s);
  internal::CapitalizeAt(result, 0);
  return result;
}

}  // namespace quillmarch
