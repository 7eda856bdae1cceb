// How many names a unique batch draws, repeats included, before it has its
// names: scripts/bench times a plain batch of that many names beside the
// unique batch.
//
//   quillmarch_unique_draws RACE SEED COUNT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "cli/name_set.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/races.h"

namespace {

// Counts the name lines until COUNT different names have come.
class DrawCounter : public quillmarch::LineSink {
 public:
  explicit DrawCounter(std::uint64_t count) : count_(count), names_(count) {}

  bool Write(std::string_view block) override {
    for (std::size_t start = 0; start < block.size();) {
      const std::size_t end = block.find('\n', start);
      ++drawn_;
      if (names_.Insert(block.substr(start, end - start)) &&
          names_.size() == count_) {
        return false;
      }
      start = end + 1;
    }
    return true;
  }
  std::uint64_t drawn() const { return drawn_; }

 private:
  std::uint64_t count_;
  quillmarch::cli::NameSet names_;
  std::uint64_t drawn_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: quillmarch_unique_draws RACE SEED COUNT\n", stderr);
    return 2;
  }
  const auto race = quillmarch::ParseRace(argv[1]);
  if (!race) {
    std::fprintf(stderr, "unknown race %s\n", argv[1]);
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
  const std::uint64_t count = std::strtoull(argv[3], nullptr, 10);
  if (count == 0) {
    std::puts("0");
    return 0;
  }
  quillmarch::RandomSource source(seed);
  DrawCounter counter(count);
  quillmarch::WriteNameLines(*race, source,
                             std::numeric_limits<std::uint64_t>::max(),
                             quillmarch::LineFormat::kName, counter);
  std::printf("%llu\n", static_cast<unsigned long long>(counter.drawn()));
  return 0;
}
