#include "cli/progress.h"

#include <string>

#include "cli/options.h"

namespace quillmarch::cli {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kQuiet{1000};  // no line for batches quicker than this
constexpr milliseconds kEvery{250};   // between two updates of the line

// 2522560 as "2,522,560", the way the README and --help write figures.
// Grouped here rather than by the locale, which in the C locale (and in a
// plain std::to_string) groups nothing.
std::string Grouped(std::uint64_t number) {
  std::string digits = std::to_string(number);
  for (auto at = digits.size(); at > 3;) {
    at -= 3;
    digits.insert(at, 1, ',');
  }
  return digits;
}

}  // namespace

Progress::Progress(std::FILE* err, bool enabled, std::uint64_t asked,
                   Clock clock)
    : err_(err),
      enabled_(enabled),
      asked_(asked),
      clock_(std::move(clock)),
      start_(enabled ? clock_() : std::chrono::steady_clock::time_point()),
      next_(start_ + kQuiet) {}

void Progress::Update(std::uint64_t found, std::uint64_t drawn) {
  if (!enabled_) return;
  const auto now = clock_();
  if (now < next_) return;
  next_ = now + kEvery;
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
  // "\r" back to the line's start, and "\033[K" clears what a longer line
  // before left.
  const std::string line =
      "\r" + std::string(kProgramName) + ": " + Grouped(found) + " of " +
      Grouped(asked_) + " names found, " + Grouped(drawn) + " drawn, " +
      Grouped(static_cast<std::uint64_t>(seconds)) + " s\033[K";
  std::fputs(line.c_str(), err_);
  std::fflush(err_);
  shown_ = true;
}

void Progress::Finish() {
  if (!shown_) return;
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
  shown_ = false;
}

}  // namespace quillmarch::cli
