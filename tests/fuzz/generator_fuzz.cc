#include "generator_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "name_check.h"
#include "quillmarch/name_lines.h"

namespace quillmarch::testing {
namespace {

constexpr float kLargestDraw = 0x1.fffffep-1f;

// At most this many names per input, so that one input stays quick.
constexpr int kMaxNamesPerInput = 64;

std::uint64_t SeedFrom(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ data[i]) * 0x100000001b3u;
  }
  return hash;
}

class LineCollector : public LineSink {
 public:
  bool Write(std::string_view block) override {
    text += block;
    return true;
  }
  std::string text;
};

bool IsProgramDie(int n) {
  for (int die : {10, 11, 19, 20, 49, 52, 100}) {
    if (n == die) return true;
  }
  return false;
}

}  // namespace

FuzzSource::FuzzSource(const std::uint8_t* data, std::size_t size)
    : engine_(SeedFrom(data, size)), data_(data), size_(size) {}

float FuzzSource::NextDraw() {
  if (run_ > 0) {
    --run_;
    return run_value_;
  }
  if (at_ == size_) return engine_.Draw();
  const std::uint8_t control = data_[at_++];
  const int count = (control >> 2) + 1;
  auto value = [this] {
    std::uint32_t bits = 0;
    for (int k = 0; k < 3; ++k) {
      bits = (bits << 8) | (at_ < size_ ? data_[at_++] : 0u);
    }
    return static_cast<float>(bits) * 0x1p-24f;
  };
  switch (control & 3) {
    case 0:
      return value();
    case 1:
      run_value_ = 0.0f;
      run_ = count - 1;
      return run_value_;
    case 2:
      run_value_ = kLargestDraw;
      run_ = count - 1;
      return run_value_;
    default:
      run_value_ = value();
      run_ = count * 4 - 1;
      return run_value_;
  }
}

int FuzzSource::RollDie(int n) {
  if (!IsProgramDie(n)) {
    std::fprintf(stderr, "rolled a d%d, a die the program never rolls\n", n);
    std::abort();
  }
  const float d = NextDraw();
  const int roll = RollFromDraw(d, n);
  if (roll < 1 || roll > n) {
    std::fprintf(stderr, "the draw %a gave the roll %d on a d%d\n",
                 static_cast<double>(d), roll, n);
    std::abort();
  }
  return roll;
}

int FuzzGenerator(Race race, const std::uint8_t* data, std::size_t size) {
  const RaceInfo& info = InfoFor(race);
  FuzzSource source(data, size);
  GeneratedName generated;  // reused, as batch callers do
  NameAnatomy anatomy;
  std::string lines;  // the names as the batch path writes them
  std::uint64_t made = 0;
  for (int i = 0; i < kMaxNamesPerInput; ++i) {
    const bool last = source.exhausted();
    info.generate(source, generated);
    if (const std::string error = CheckName(race, generated, anatomy);
        !error.empty()) {
      std::fprintf(stderr,
                   "%.*s name %d of the input: %s\n"
                   "  name:        \"%s\"\n"
                   "  translation: \"%s\"\n",
                   static_cast<int>(info.title().size()), info.title().data(),
                   i + 1, error.c_str(), generated.name.c_str(),
                   generated.translation.c_str());
      std::abort();
    }
    lines += generated.name;
    lines += '\t';
    lines += generated.translation;
    lines += '\n';
    ++made;
    if (last) break;
  }

  // The batch path, on the same draws, writes the same names.
  FuzzSource replay(data, size);
  LineCollector batch;
  WriteNameLines(race, replay, made, LineFormat::kNameTabTranslation, batch);
  if (batch.text != lines) {
    std::fprintf(stderr,
                 "%.*s: the batch lines differ from the names one at a time\n"
                 "  one at a time: \"%s\"\n"
                 "  batch:         \"%s\"\n",
                 static_cast<int>(info.title().size()), info.title().data(),
                 lines.c_str(), batch.text.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace quillmarch::testing

// libFuzzer's entry point, built once per race by scripts/fuzz with
// -DQUILLMARCH_FUZZ_RACE=kGnomish and so on.
#ifdef QUILLMARCH_FUZZ_RACE
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  return quillmarch::testing::FuzzGenerator(
      quillmarch::Race::QUILLMARCH_FUZZ_RACE, data, size);
}
#endif
