// How many names a unique batch draws, repeats included, before it has its
// names: scripts/bench times a plain batch of that many names beside the
// unique batch. The draws are told apart as quillmarch-names --unique
// tells them (cli/name_set.h): by the bits of their numbers, where the
// library writes the new draws' lines alone, and by the names where two
// numbers can spell one name or the bits would cost more than the names.
//
//   quillmarch_unique_draws RACE SEED COUNT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <string_view>

#include "cli/name_set.h"
#include "quillmarch/distinct_names.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/races.h"

namespace {

// Counts the draws until COUNT different names have come: each line is a
// new draw, or with `names` a draw whose name is then looked up.
class DrawCounter : public quillmarch::NumberedLineSink {
 public:
  DrawCounter(std::uint64_t count, quillmarch::cli::NameSet* names)
      : count_(count), names_(names) {}

  bool Write(std::string_view block,
             std::span<const quillmarch::NumberedLine> lines,
             std::uint64_t /*drawn*/) override {
    std::size_t at = 0;
    for (const quillmarch::NumberedLine& line : lines) {
      const std::string_view name = block.substr(at, line.name_size);
      at += line.size;
      if (names_ != nullptr && !names_->Insert(name)) continue;
      if (++found_ == count_) {
        drawn_ = line.index + 1;
        return false;
      }
    }
    return true;
  }
  std::uint64_t drawn() const { return drawn_; }

 private:
  std::uint64_t count_;
  quillmarch::cli::NameSet* names_;
  std::uint64_t found_ = 0;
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
  const quillmarch::RaceDescription& description =
      quillmarch::InfoFor(*race).description();
  const quillmarch::cli::UniqueKeying keying = quillmarch::cli::KeyingFor(
      description, quillmarch::DistinctNameCount(*race), count);
  std::unique_ptr<quillmarch::cli::NameSet> names;
  if (keying.keys != quillmarch::cli::UniqueKeys::kDraws) {
    names =
        std::make_unique<quillmarch::cli::NameSet>(count, keying.typical_size);
  }
  quillmarch::RandomSource source(seed);
  DrawCounter counter(count, names.get());
  constexpr std::uint64_t kEndless = std::numeric_limits<std::uint64_t>::max();
  if (keying.numbers) {
    quillmarch::cli::DrawSet draws(keying.numbers->count());
    quillmarch::WriteNewNameLines(description, source, kEndless,
                                  quillmarch::LineLayout{}, *keying.numbers,
                                  draws.words(), counter);
  } else {
    quillmarch::WriteNameLines(description, source, kEndless,
                               quillmarch::LineLayout{}, nullptr, counter);
  }
  std::printf("%llu\n", static_cast<unsigned long long>(counter.drawn()));
  return 0;
}
