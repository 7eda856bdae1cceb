// The names tool's batches with --unique and --show-rolls, run in-process
// through the tool's own path into /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "cli/options.h"
#include "cli/race_catalog.h"
#include "cli/run.h"

namespace {

using quillmarch::cli::Format;
using quillmarch::cli::Options;

const quillmarch::cli::RaceCatalog& BuiltIn() {
  static const quillmarch::cli::RaceCatalog catalog;
  return catalog;
}

void RunBatch(benchmark::State& state, const Options& options) {
  std::FILE* null = std::fopen("/dev/null", "w");
  if (null == nullptr) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  for (auto _ : state) {
    if (quillmarch::cli::Run(options, BuiltIn(), stdin, null, stderr) != 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  std::fclose(null);
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(options.count));
}

Options Batch(const char* race, std::uint64_t count, Format format) {
  Options options;
  options.race = quillmarch::cli::FindRace(race, BuiltIn());
  options.count = count;
  options.seed = 1;
  options.format = format;
  return options;
}

// Every name once of the race with the fewest: the target is well under a
// second.
void BM_UniqueEveryNameOfTheSmallestRace(benchmark::State& state) {
  const quillmarch::cli::ToolRace* smallest = nullptr;
  std::uint64_t fewest = 0;
  for (const quillmarch::cli::ToolRace* race : BuiltIn().races()) {
    const std::uint64_t count = quillmarch::cli::NameCount(*race).value_or(0);
    if (count > 0 && (smallest == nullptr || count < fewest)) {
      smallest = race;
      fewest = count;
    }
  }
  Options options = Batch("", fewest, Format::kName);
  options.race = smallest;
  options.unique = true;
  RunBatch(state, options);
}
BENCHMARK(BM_UniqueEveryNameOfTheSmallestRace)->Unit(benchmark::kMillisecond);

// A unique batch far below the race's count, against the plain batch.
void BM_UniqueDragonBatch(benchmark::State& state) {
  Options options = Batch("dragon", 100000, Format::kTsv);
  options.unique = state.range(0) != 0;
  RunBatch(state, options);
}
BENCHMARK(BM_UniqueDragonBatch)
    ->ArgName("unique")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// What showing the rolls costs a batch.
void BM_ShowRollsDragonBatch(benchmark::State& state) {
  Options options = Batch("dragon", 100000, Format::kTsv);
  options.show_rolls = state.range(0) != 0;
  RunBatch(state, options);
}
BENCHMARK(BM_ShowRollsDragonBatch)
    ->ArgName("show_rolls")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
