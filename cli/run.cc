#include "cli/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cli/dice_sheet.h"
#include "cli/output.h"
#include "cli/replay_source.h"
#include "cli/roll_list.h"
#include "cli/usage_error.h"
#include "quillmarch/distinct_names.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/recording_source.h"

namespace quillmarch::cli {
namespace {

void ReportError(std::FILE* err, std::string_view message) {
  std::string line(kProgramName);
  line += ": ";
  line += Printable(message);
  line += '\n';
  std::fputs(line.c_str(), err);
  std::fflush(err);
}

// Flushes the output and turns its state into the exit status: a closed
// pipe ends quietly, any other write error is reported.
int FinishOutput(OutputBuffer& out, std::FILE* err, int status) {
  if (out.Flush()) return status;
  if (out.error() == EPIPE) return kExitBrokenPipe;
  ReportError(err, std::string("error writing standard output: ") +
                       std::strerror(out.error()));
  return kExitFailure;
}

// One generator call and one line per name into the output buffer, with no
// allocation once the name's buffers have grown; plain name and tsv batches
// take the library's batch path instead (RunBatchIn). With
// kShowRolls the rolls go through a recording source whose buffer is
// reused; with kUnique a name already made is skipped and the next one
// drawn, so a seed still gives one batch.
template <Format kFormat, bool kShowRolls, bool kUnique>
void GenerateBatch(const RaceInfo& race, std::uint64_t count,
                   std::uint64_t seed, OutputBuffer& out) {
  RandomSource seeded(seed);
  RecordingSource recording(seeded);
  RollSource& source = kShowRolls ? static_cast<RollSource&>(recording)
                                  : static_cast<RollSource&>(seeded);
  GeneratedName name;
  std::unordered_set<std::string> made;
  if constexpr (kUnique) {
    made.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(count, std::uint64_t{1} << 20)));
  }
  for (std::uint64_t i = 0; i < count && !out.failed();) {
    if constexpr (kShowRolls) recording.Clear();
    race.generate(source, name);
    if constexpr (kUnique) {
      if (!made.insert(name.name).second) continue;
    }
    if constexpr (kShowRolls) {
      AppendName(out, kFormat, race, name, recording.rolls());
    } else {
      AppendName(out, kFormat, race, name);
    }
    ++i;
  }
}

// Hands the library's blocks of lines to the output buffer.
class OutputSink : public LineSink {
 public:
  explicit OutputSink(OutputBuffer& out) : out_(out) {}
  bool Write(std::string_view block) override {
    out_.Append(block);
    return !out_.failed();
  }

 private:
  OutputBuffer& out_;
};

template <Format kFormat>
void RunBatchIn(const Options& options, const RaceInfo& race,
                std::uint64_t seed, OutputBuffer& out) {
  const std::uint64_t count = options.count;
  // Plain name and tsv lines, the formats of large batches, come straight
  // from the library's batch path.
  if constexpr (kFormat == Format::kName || kFormat == Format::kTsv) {
    if (!options.show_rolls && !options.unique) {
      RandomSource source(seed);
      OutputSink sink(out);
      WriteNameLines(race.race, source, count,
                     kFormat == Format::kName ? LineFormat::kName
                                              : LineFormat::kNameTabTranslation,
                     sink);
      return;
    }
  }
  if (options.show_rolls) {
    return options.unique
               ? GenerateBatch<kFormat, true, true>(race, count, seed, out)
               : GenerateBatch<kFormat, true, false>(race, count, seed, out);
  }
  return options.unique
             ? GenerateBatch<kFormat, false, true>(race, count, seed, out)
             : GenerateBatch<kFormat, false, false>(race, count, seed, out);
}

void RunBatch(const Options& options, OutputBuffer& out) {
  const RaceInfo& race = InfoFor(options.race);
  const std::uint64_t seed = options.seed ? *options.seed : UnpredictableSeed();
  switch (options.format) {
    case Format::kText:
      return RunBatchIn<Format::kText>(options, race, seed, out);
    case Format::kName:
      return RunBatchIn<Format::kName>(options, race, seed, out);
    case Format::kTsv:
      return RunBatchIn<Format::kTsv>(options, race, seed, out);
    case Format::kJson:
      return RunBatchIn<Format::kJson>(options, race, seed, out);
  }
}

// One name of the replayed rolls, with them when the options ask for it.
void AppendReplayed(OutputBuffer& out, const Options& options,
                    const RaceInfo& race, const GeneratedName& name,
                    const std::vector<DieRoll>& rolled) {
  if (options.show_rolls) {
    AppendName(out, options.format, race, name, rolled);
  } else {
    AppendName(out, options.format, race, name);
  }
}

int RunRolls(const Options& options, OutputBuffer& out, std::FILE* err) {
  const RaceInfo& race = InfoFor(options.race);
  std::vector<int> rolls;
  std::vector<int> dice;
  std::vector<DieRoll> rolled;
  GeneratedName name;
  try {
    ParseRollList(options.rolls, rolls, dice);
    ReplayName(race.description(), rolls, name, dice,
               options.show_rolls ? &rolled : nullptr);
  } catch (const UsageError& e) {
    ReportError(err, std::string("--rolls: ") + e.what());
    return kExitUsage;
  }
  AppendReplayed(out, options, race, name, rolled);
  return FinishOutput(out, err, kExitOk);
}

int RunRollsFromInput(const Options& options, std::FILE* in, OutputBuffer& out,
                      std::FILE* err) {
  const RaceInfo& race = InfoFor(options.race);
  // Someone typing rolls at a terminal wants each name at once.
  const bool interactive = isatty(fileno(in)) != 0;
  std::vector<int> rolls;
  std::vector<int> dice;
  std::vector<DieRoll> rolled;
  GeneratedName name;
  char* raw_line = nullptr;
  std::size_t capacity = 0;
  std::uint64_t line_number = 0;
  ssize_t length;
  errno = 0;
  while ((length = getline(&raw_line, &capacity, in)) >= 0) {
    ++line_number;
    const std::string_view line(raw_line, static_cast<std::size_t>(length));
    if (IsBlank(line)) continue;
    try {
      ParseRollList(line, rolls, dice);
      ReplayName(race.description(), rolls, name, dice,
                 options.show_rolls ? &rolled : nullptr);
    } catch (const UsageError& e) {
      std::free(raw_line);
      // Names of the lines before stay printed.
      const int status = FinishOutput(out, err, kExitUsage);
      if (status == kExitUsage) {
        ReportError(err, "standard input, line " + std::to_string(line_number) +
                             ": " + e.what());
      }
      return status;
    }
    AppendReplayed(out, options, race, name, rolled);
    if (interactive && !out.Flush()) break;
    if (out.failed()) break;
  }
  const bool read_failed = std::ferror(in) != 0;
  const int read_error = errno;
  std::free(raw_line);
  if (read_failed && !out.failed()) {
    const int status = FinishOutput(out, err, kExitFailure);
    if (status == kExitFailure && !out.failed()) {
      ReportError(err, std::string("error reading standard input: ") +
                           std::strerror(read_error ? read_error : EIO));
    }
    return status;
  }
  return FinishOutput(out, err, kExitOk);
}

}  // namespace

std::uint64_t UnpredictableSeed() {
  std::random_device device;
  const auto high = static_cast<std::uint64_t>(device());
  const auto low = static_cast<std::uint64_t>(device());
  return (high << 32) ^ low;
}

int Run(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  OutputBuffer buffer(out);
  switch (options.mode) {
    case Options::Mode::kList:
      for (const RaceInfo& race : kRaces) {
        buffer.Append(race.id());
        buffer.Put('\t');
        buffer.Append(std::to_string(DistinctNameCount(race.race)));
        buffer.Put('\n');
      }
      return FinishOutput(buffer, err, kExitOk);
    case Options::Mode::kTables: {
      std::vector<const RaceDescription*> races;
      for (const RaceInfo& race : kRaces) {
        if (options.all_races || race.race == options.race) {
          races.push_back(&race.description());
        }
      }
      buffer.Append(RenderDiceSheets(races, options.sheet_format));
      return FinishOutput(buffer, err, kExitOk);
    }
    case Options::Mode::kBatch:
      RunBatch(options, buffer);
      return FinishOutput(buffer, err, kExitOk);
    case Options::Mode::kRolls:
      return RunRolls(options, buffer, err);
    case Options::Mode::kRollsFromInput:
      return RunRollsFromInput(options, in, buffer, err);
  }
  return kExitFailure;
}

int RunCommandLine(int argc, const char* const* argv, std::FILE* in,
                   std::FILE* out, std::FILE* err) {
  try {
    const CommandLine command_line = ParseCommandLine(argc, argv);
    if (!command_line.error.empty()) {
      ReportError(err, command_line.error);
      return command_line.exit_code;
    }
    if (!command_line.options) {
      OutputBuffer buffer(out);
      buffer.Append(command_line.output);
      return FinishOutput(buffer, err, command_line.exit_code);
    }
    return Run(*command_line.options, in, out, err);
  } catch (const std::exception& e) {
    ReportError(err, e.what());
    return kExitFailure;
  }
}

}  // namespace quillmarch::cli
