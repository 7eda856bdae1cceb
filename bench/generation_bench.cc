// Nanoseconds per generated name, name and translation, for each race: the
// library's own engine with a fixed seed and one GeneratedName reused, as a
// caller making names one at a time does; and per line of WriteNameLines,
// the batch path, in both its formats.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "quillmarch/generation.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/races.h"

namespace {

void BM_Generate(benchmark::State& state, const quillmarch::RaceInfo& race) {
  quillmarch::RandomSource source(1);
  quillmarch::GeneratedName name;
  std::size_t bytes = 0;
  for (auto _ : state) {
    race.generate(source, name);
    benchmark::DoNotOptimize(name.name.data());
    benchmark::DoNotOptimize(name.translation.data());
    bytes += name.name.size() + name.translation.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The fresh-result form the desktop program calls once per click.
void BM_GenerateFresh(benchmark::State& state,
                      const quillmarch::RaceInfo& race) {
  quillmarch::RandomSource source(1);
  for (auto _ : state) {
    quillmarch::GeneratedName name;
    race.generate(source, name);
    benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(state.iterations());
}

// Takes the blocks and drops them.
class DroppingSink : public quillmarch::LineSink {
 public:
  bool Write(std::string_view block) override {
    benchmark::DoNotOptimize(block.data());
    bytes += block.size();
    return true;
  }
  std::size_t bytes = 0;
};

void BM_WriteNameLines(benchmark::State& state,
                       const quillmarch::RaceInfo& race,
                       quillmarch::LineFormat format) {
  constexpr std::uint64_t kLinesPerRun = 100000;
  quillmarch::RandomSource source(1);
  DroppingSink sink;
  for (auto _ : state) {
    quillmarch::WriteNameLines(race.race, source, kLinesPerRun, format, sink);
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kLinesPerRun));
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.bytes));
}

// The same batch through the engine's run-time walk, which a race known
// only at run time (a race file's) takes: a copy of the built-in
// description without its built-in steps.
void BM_WriteNameLinesRunTime(benchmark::State& state,
                              const quillmarch::RaceInfo& race,
                              quillmarch::LineFormat format) {
  constexpr std::uint64_t kLinesPerRun = 100000;
  quillmarch::RaceDescription copy = race.description();
  copy.built_in_steps = nullptr;
  quillmarch::RandomSource source(1);
  DroppingSink sink;
  for (auto _ : state) {
    quillmarch::WriteNameLines(copy, source, kLinesPerRun, format, sink);
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kLinesPerRun));
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.bytes));
}

// The engine alone: one RollDie(100).
void BM_RollDie(benchmark::State& state) {
  quillmarch::RandomSource source(1);
  for (auto _ : state) benchmark::DoNotOptimize(source.RollDie(100));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RollDie);

const bool kRegistered = [] {
  for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
    benchmark::RegisterBenchmark(
        ("BM_Generate/" + std::string(race.id())).c_str(), BM_Generate, race);
  }
  for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
    benchmark::RegisterBenchmark(
        ("BM_GenerateFresh/" + std::string(race.id())).c_str(),
        BM_GenerateFresh, race);
  }
  for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
    benchmark::RegisterBenchmark(
        ("BM_WriteNameLines/" + std::string(race.id()) + "/name").c_str(),
        BM_WriteNameLines, race, quillmarch::LineFormat::kName);
    benchmark::RegisterBenchmark(
        ("BM_WriteNameLines/" + std::string(race.id()) + "/tsv").c_str(),
        BM_WriteNameLines, race, quillmarch::LineFormat::kNameTabTranslation);
  }
  for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
    benchmark::RegisterBenchmark(
        ("BM_WriteNameLinesRunTime/" + std::string(race.id()) + "/name")
            .c_str(),
        BM_WriteNameLinesRunTime, race, quillmarch::LineFormat::kName);
    benchmark::RegisterBenchmark(
        ("BM_WriteNameLinesRunTime/" + std::string(race.id()) + "/tsv").c_str(),
        BM_WriteNameLinesRunTime, race,
        quillmarch::LineFormat::kNameTabTranslation);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
