// The progress line of a long --unique batch, on standard error:
//
//   quillmarch-names: 812,345 of 2,522,560 names found, 9,312,001 drawn, 4 s
//
// Shown only on a terminal, and only once the batch has taken a second,
// so that quick batches and redirected runs stay silent; rewritten in
// place at most a few times a second, and cleared at the end. Figures are
// grouped in thousands with commas, whatever the locale.
#ifndef QUILLMARCH_CLI_PROGRESS_H_
#define QUILLMARCH_CLI_PROGRESS_H_

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace quillmarch::cli {

class Progress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Shows nothing unless `enabled` (standard error is a terminal).
  Progress(std::FILE* err, bool enabled, std::uint64_t asked,
           Clock clock = &std::chrono::steady_clock::now);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { Finish(); }

  // `found` names of the asked ones made so far, from `drawn` draws.
  void Update(std::uint64_t found, std::uint64_t drawn);
  // Clears the line, if one shows.
  void Finish();

 private:
  std::FILE* err_;
  bool enabled_;
  std::uint64_t asked_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_;
  bool shown_ = false;
};

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_PROGRESS_H_
