#include "cli/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/dice_sheet.h"
#include "cli/kept_size.h"
#include "cli/line_reader.h"
#include "cli/name_set.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "cli/race_catalog.h"
#include "cli/replay_source.h"
#include "cli/roll_list.h"
#include "cli/sheet_files.h"
#include "cli/usage_error.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/race_files.h"
#include "quillmarch/recording_source.h"

namespace quillmarch::cli {
namespace {

// --list's count of a race whose names cannot be counted.
constexpr std::string_view kUnknownCount = "unknown";

void ReportError(std::FILE* err, std::string_view message) {
  std::string line(kProgramName);
  line += ": ";
  line += Printable(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), err);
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

// Where a unique batch of a race whose names cannot be counted gives up:
// after `after` draws in a row without a new name (0: never).
struct GiveUp {
  std::uint64_t after = 0;
  std::uint64_t misses = 0;  // draws since the last new name
  bool happened = false;
  std::uint64_t found = 0;  // when it happened
  std::uint64_t drawn = 0;

  // Counts a draw; true when the batch is to give up.
  bool Missed(std::uint64_t found_so_far, std::uint64_t drawn_so_far) {
    if (after == 0 || ++misses < after) return false;
    happened = true;
    found = found_so_far;
    drawn = drawn_so_far;
    return true;
  }
  void Found() { misses = 0; }
};

// One generator call and one line per name into the output buffer, with no
// allocation once the name's buffers have grown; batches without --unique
// in a format of BatchLayout take the library's batch path instead
// (RunBatchIn), and so do unique batches without their rolls (UniqueSink). With
// kShowRolls the rolls go through a recording source whose buffer is reused;
// with kUnique a name already made is skipped and the next one drawn, so a seed
// still gives one batch.
template <Format kFormat, bool kShowRolls, bool kUnique>
void GenerateBatch(const ToolRace& race, std::uint64_t count,
                   std::uint64_t seed, OutputBuffer& out, Progress& progress,
                   GiveUp& give_up, std::vector<GeneratedName>* kept) {
  const RaceDescription& description = *race.description;
  RandomSource seeded(seed);
  RecordingSource recording(seeded);
  RollSource& source = kShowRolls ? static_cast<RollSource&>(recording)
                                  : static_cast<RollSource&>(seeded);
  GeneratedName name;
  std::unique_ptr<NameSet> made;
  if constexpr (kUnique) {
    made = std::make_unique<NameSet>(count, KeptNameSize(description, count));
  }
  std::uint64_t drawn = 0;
  for (std::uint64_t i = 0; i < count && !out.failed();) {
    if constexpr (kShowRolls) recording.Clear();
    GenerateName(description, source, name);
    if constexpr (kUnique) {
      if ((++drawn & 0xFFFu) == 0) progress.Update(i, drawn);
      if (!made->Insert(name.name)) {
        if (give_up.Missed(i, drawn)) return;
        continue;
      }
      give_up.Found();
    }
    if constexpr (IsTableFormat(kFormat)) {
      kept->push_back(name);
    } else if constexpr (kShowRolls) {
      AppendName(out, kFormat, race.id(), name, recording.rolls());
    } else {
      AppendName(out, kFormat, race.id(), name);
    }
    ++i;
  }
}

// A unique batch from the library's batch path: takes its blocks of name
// lines (with translations, unless only the names are shown), keeps each
// name the first time it comes, and stops the batch when enough are kept.
// In a table format the names go to `kept`, for the table.
// The names of a block are hashed first and each one's bucket loaded ahead
// of its lookup, as the buckets of a large batch lie far beyond the caches.
template <Format kFormat>
class UniqueSink : public LineSink {
 public:
  UniqueSink(const ToolRace& race, std::uint64_t count, OutputBuffer& out,
             Progress& progress, GiveUp& give_up,
             std::vector<GeneratedName>* kept)
      : race_(race),
        count_(count),
        out_(out),
        progress_(progress),
        give_up_(give_up),
        kept_(kept),
        made_(count, KeptNameSize(*race.description, count)) {}

  bool Write(std::string_view block) override {
    lines_.clear();
    for (std::size_t start = 0; start < block.size();) {
      const std::size_t end = block.find('\n', start);
      const std::string_view line = block.substr(start, end - start);
      const std::string_view name =
          kFormat == Format::kName ? line : line.substr(0, line.find('\t'));
      lines_.push_back({line, name.size(), NameSet::Hash(name)});
      start = end + 1;
    }
    constexpr std::size_t kAhead = 16;
    const std::size_t n = lines_.size();
    for (std::size_t i = 0; i < std::min(kAhead, n); ++i) {
      made_.Prefetch(lines_[i].hash);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) made_.Prefetch(lines_[i + kAhead].hash);
      const Line& line = lines_[i];
      if (!made_.Insert(line.text.substr(0, line.name_size), line.hash)) {
        if (give_up_.Missed(found_, drawn_ + i + 1)) return false;
        continue;
      }
      give_up_.Found();
      Emit(line);
      if (++found_ == count_) return false;
    }
    drawn_ += n;
    progress_.Update(found_, drawn_);
    return !out_.failed();
  }

 private:
  struct Line {
    std::string_view text;  // without its newline
    std::size_t name_size;
    std::uint64_t hash;
  };

  void Emit(const Line& line) {
    if constexpr (kFormat == Format::kName || kFormat == Format::kTsv) {
      // A block's lines end in newlines, so the line's own is there.
      out_.Append(std::string_view(line.text.data(), line.text.size() + 1));
    } else {
      name_.name.assign(line.text.substr(0, line.name_size));
      name_.translation.assign(line.text.substr(line.name_size + 1));
      if constexpr (IsTableFormat(kFormat)) {
        kept_->push_back(name_);
      } else {
        AppendName(out_, kFormat, race_.id(), name_);
      }
    }
  }

  const ToolRace& race_;
  std::uint64_t count_;
  OutputBuffer& out_;
  Progress& progress_;
  GiveUp& give_up_;
  std::vector<GeneratedName>* kept_;
  NameSet made_;
  std::vector<Line> lines_;
  GeneratedName name_;
  std::uint64_t found_ = 0;
  std::uint64_t drawn_ = 0;
};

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
void RunBatchIn(const Options& options, const ToolRace& race,
                std::uint64_t seed, OutputBuffer& out, std::FILE* err,
                GiveUp& give_up, std::vector<GeneratedName>* kept) {
  const std::uint64_t count = options.count;
  // Batches without --unique in the formats of a line a name that the
  // library's lines can lay out come straight from its batch path, with
  // their rolls or not.
  if constexpr (HasBatchLayout(kFormat)) {
    if (!options.unique) {
      RandomSource source(seed);
      OutputSink sink(out);
      const BatchLayout layout(kFormat, race.id(), options.show_rolls);
      WriteNameLines(*race.description, source, count, layout.layout(), sink);
      return;
    }
  }
  // Asked for more different names than there are, the batch would never
  // end; ResolveRace refuses such a count before. A race whose names cannot
  // be counted gives up instead, after many draws without a new name.
  if (options.unique) {
    const std::optional<std::uint64_t> names = NameCount(race);
    if (names && count > *names) {
      throw std::invalid_argument("--unique: more names asked than there are");
    }
    if (!names) give_up.after = options.give_up_after;
  }
  Progress progress(err, options.unique && isatty(fileno(err)) != 0, count);
  if (options.unique && !options.show_rolls) {
    if (count == 0) return;
    RandomSource source(seed);
    UniqueSink<kFormat> sink(race, count, out, progress, give_up, kept);
    // As many draws as it takes: the sink stops the batch.
    WriteNameLines(*race.description, source,
                   std::numeric_limits<std::uint64_t>::max(),
                   kFormat == Format::kName ? LineFormat::kName
                                            : LineFormat::kNameTabTranslation,
                   sink);
    return;
  }
  if (options.show_rolls) {
    return options.unique
               ? GenerateBatch<kFormat, true, true>(race, count, seed, out,
                                                    progress, give_up, kept)
               : GenerateBatch<kFormat, true, false>(race, count, seed, out,
                                                     progress, give_up, kept);
  }
  return GenerateBatch<kFormat, false, false>(race, count, seed, out, progress,
                                              give_up, kept);
}

// Tables in files of their own: into the --output folder, each path then
// printed on a line; without --output, the texts to standard output.
int WriteTables(const Options& options, std::span<const SheetFile> files,
                OutputBuffer& out, std::FILE* err) {
  if (options.output_dir.empty()) {
    for (const SheetFile& file : files) out.Append(file.text);
    return kExitOk;
  }
  try {
    for (const std::string& path :
         WriteSheetFiles(options.output_dir, files, options.force)) {
      out.Append(Printable(path));
      out.Put('\n');
    }
  } catch (const UsageError& e) {
    ReportError(err, e.what());
    return kExitUsage;
  } catch (const SheetFileError& e) {
    ReportError(err, e.what());
    return kExitFailure;
  }
  return kExitOk;
}

int RunBatch(const Options& options, OutputBuffer& out, std::FILE* err) {
  const ToolRace& race = *options.race;
  const std::uint64_t seed = options.seed ? *options.seed : UnpredictableSeed();
  if (options.show_seed) {
    // Before the names, so that a batch cut short can still be made again.
    std::fprintf(err, "%s: seed %llu\n", std::string(kProgramName).c_str(),
                 static_cast<unsigned long long>(seed));
    std::fflush(err);
  }
  GiveUp give_up;
  // A table format's names, kept for its one table.
  std::vector<GeneratedName> kept;
  AppendHeader(out, options.format, options.show_rolls);
  switch (options.format) {
    case Format::kText:
      RunBatchIn<Format::kText>(options, race, seed, out, err, give_up, &kept);
      break;
    case Format::kName:
      RunBatchIn<Format::kName>(options, race, seed, out, err, give_up, &kept);
      break;
    case Format::kTsv:
      RunBatchIn<Format::kTsv>(options, race, seed, out, err, give_up, &kept);
      break;
    case Format::kJson:
      RunBatchIn<Format::kJson>(options, race, seed, out, err, give_up, &kept);
      break;
    case Format::kCsv:
      RunBatchIn<Format::kCsv>(options, race, seed, out, err, give_up, &kept);
      break;
    case Format::kFoundry:
      RunBatchIn<Format::kFoundry>(options, race, seed, out, err, give_up,
                                   &kept);
      break;
    case Format::kObsidian:
      RunBatchIn<Format::kObsidian>(options, race, seed, out, err, give_up,
                                    &kept);
      break;
    case Format::kHtml:
      RunBatchIn<Format::kHtml>(options, race, seed, out, err, give_up, &kept);
      break;
  }
  if (IsTableFormat(options.format)) {
    const SheetFile table =
        RenderNameTable(*race.description, kept, options.format);
    if (const int status = WriteTables(options, std::span(&table, 1), out, err);
        status != kExitOk) {
      return status;
    }
  }
  if (!give_up.happened) return FinishOutput(out, err, kExitOk);
  // The names found stay printed; then the one error line.
  const int status = FinishOutput(out, err, kExitUsage);
  if (status == kExitUsage) {
    ReportError(err, "--unique: " + std::to_string(give_up.found) +
                         " different names turned up in " +
                         std::to_string(give_up.drawn) + " draws, the last " +
                         std::to_string(give_up.after) +
                         " without a new one; the race may have no more "
                         "names (its names cannot be counted), so ask for "
                         "fewer than " +
                         std::to_string(options.count));
  }
  return status;
}

// One name of the replayed rolls, with them when the options ask for it.
void AppendReplayed(OutputBuffer& out, const Options& options,
                    const GeneratedName& name,
                    const std::vector<DieRoll>& rolled) {
  if (options.show_rolls) {
    AppendName(out, options.format, options.race->id(), name, rolled);
  } else {
    AppendName(out, options.format, options.race->id(), name);
  }
}

int RunRolls(const Options& options, OutputBuffer& out, std::FILE* err) {
  const RaceDescription& race = *options.race->description;
  std::vector<int> rolls;
  std::vector<int> dice;
  std::vector<DieRoll> rolled;
  GeneratedName name;
  try {
    ParseRollList(options.rolls, rolls, dice);
    ReplayName(race, rolls, name, dice, options.show_rolls ? &rolled : nullptr);
  } catch (const UsageError& e) {
    ReportError(err, std::string("--rolls: ") + e.what());
    return kExitUsage;
  }
  AppendHeader(out, options.format, options.show_rolls);
  AppendReplayed(out, options, name, rolled);
  return FinishOutput(out, err, kExitOk);
}

// Where a line's roll list ends: a line whose first non-blank character is
// # is a note, skipped like a blank line.
bool IsNote(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\v\f");
  return first != std::string_view::npos && line[first] == '#';
}

int RunRollsFromInput(const Options& options, std::FILE* in, OutputBuffer& out,
                      std::FILE* err) {
  const RaceDescription& race = *options.race->description;
  // Someone typing rolls at a terminal wants each name at once.
  const bool interactive = isatty(fileno(in)) != 0;
  std::vector<int> rolls;
  std::vector<int> dice;
  std::vector<DieRoll> rolled;
  GeneratedName name;
  LineReader reader(in, LongestRollList(race));
  // The names of the lines before stay printed; then the one error line.
  auto fail = [&](int status, const std::string& message) {
    const int finished = FinishOutput(out, err, status);
    if (finished == status) ReportError(err, message);
    return finished;
  };
  auto at_line = [&] {
    return "standard input, line " + std::to_string(reader.number()) + ": ";
  };
  AppendHeader(out, options.format, options.show_rolls);
  errno = 0;
  for (;;) {
    const LineReader::Result result = reader.Next();
    if (result == LineReader::Result::kEnd) break;
    if (result == LineReader::Result::kError) {
      const int read_error = errno;
      return fail(kExitFailure,
                  std::string("error reading standard input: ") +
                      std::strerror(read_error ? read_error : EIO));
    }
    if (result == LineReader::Result::kTooLong) {
      return fail(kExitUsage, at_line() + "the line is longer than " +
                                  std::to_string(reader.limit()) + " bytes");
    }
    const std::string_view line = reader.line();
    if (IsBlank(line) || IsNote(line)) continue;
    if (const std::size_t nul = line.find('\0');
        nul != std::string_view::npos) {
      return fail(kExitUsage,
                  at_line() + Quoted(line) + " holds a NUL byte (at byte " +
                      std::to_string(nul + 1) + "), which no roll list holds");
    }
    try {
      ParseRollList(line, rolls, dice);
      ReplayName(race, rolls, name, dice,
                 options.show_rolls ? &rolled : nullptr);
    } catch (const UsageError& e) {
      return fail(kExitUsage, at_line() + e.what());
    }
    AppendReplayed(out, options, name, rolled);
    if (interactive && !out.Flush()) break;
    if (out.failed()) break;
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

namespace {

int RunWith(const Options& options, const RaceCatalog& catalog, std::FILE* in,
            OutputBuffer& buffer, std::FILE* err) {
  switch (options.mode) {
    case Options::Mode::kList:
      for (const ToolRace* race : catalog.races()) {
        const std::optional<std::uint64_t> names = NameCount(*race);
        buffer.Append(race->id());
        buffer.Put('\t');
        buffer.Append(names ? std::to_string(*names) : kUnknownCount);
        buffer.Put('\t');
        buffer.Append(Printable(race->source));
        buffer.Put('\n');
      }
      return FinishOutput(buffer, err, kExitOk);
    case Options::Mode::kTables: {
      std::vector<const RaceDescription*> races;
      for (const ToolRace* race : catalog.races()) {
        if (options.all_races || race == options.race) {
          races.push_back(race->description);
        }
      }
      if (!options.output_dir.empty()) {
        const std::vector<SheetFile> files =
            RenderDiceSheetFiles(races, options.sheet_format);
        if (const int status = WriteTables(options, files, buffer, err);
            status != kExitOk) {
          return status;
        }
        return FinishOutput(buffer, err, kExitOk);
      }
      buffer.Append(RenderDiceSheets(races, options.sheet_format));
      return FinishOutput(buffer, err, kExitOk);
    }
    case Options::Mode::kExport:
      buffer.Append(ExportRace(*options.race->description));
      return FinishOutput(buffer, err, kExitOk);
    case Options::Mode::kBatch:
      return RunBatch(options, buffer, err);
    case Options::Mode::kRolls:
      return RunRolls(options, buffer, err);
    case Options::Mode::kRollsFromInput:
      return RunRollsFromInput(options, in, buffer, err);
  }
  return kExitFailure;
}

// Loads the races of --races and of the user's folder into `catalog`, and
// reports the files at fault: kExitUsage when a file of --races, or the
// file of the race asked for, is bad. The folder's other faults are
// warnings, and the run goes on without their races.
int LoadRacesFor(const Options& options, RaceCatalog& catalog, std::FILE* err) {
  const bool names_a_race =
      !(options.mode == Options::Mode::kList ||
        (options.mode == Options::Mode::kTables && options.all_races));
  const RaceFaults faults = LoadRaces(
      options.race_paths, UserRaceFolder(), catalog,
      names_a_race ? std::optional<std::string_view>(options.race_name)
                   : std::nullopt);
  for (const RaceFault& fault : faults.given) ReportError(err, fault.message);
  for (const RaceFault& fault : faults.asked) ReportError(err, fault.message);
  if (!faults.given.empty() || !faults.asked.empty()) return kExitUsage;
  for (const RaceFault& fault : faults.folder) {
    ReportError(err, (fault.of_folder ? "warning: "
                                      : "warning: skipped a bad race file: ") +
                         fault.message);
  }
  return kExitOk;
}

}  // namespace

int Run(const Options& options, const RaceCatalog& catalog, std::FILE* in,
        std::FILE* out, std::FILE* err) {
  OutputBuffer buffer(out);
  try {
    return RunWith(options, catalog, in, buffer, err);
  } catch (const std::bad_alloc&) {
    // The names made before memory ran out still go out.
    buffer.Flush();
    throw;
  }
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
    Options options = *command_line.options;
    RaceCatalog catalog;
    if (const int status = LoadRacesFor(options, catalog, err);
        status != kExitOk) {
      return status;
    }
    try {
      ResolveRace(options, catalog);
    } catch (const UsageError& e) {
      ReportError(err, WithTryHelp(e.what()));
      return kExitUsage;
    }
    return Run(options, catalog, in, out, err);
  } catch (const std::bad_alloc&) {
    // No allocation on the way out: the message is a fixed text.
    std::fputs("quillmarch-names: out of memory\n", err);
    std::fflush(err);
    return kExitFailure;
  } catch (const std::exception& e) {
    ReportError(err, e.what());
    return kExitFailure;
  }
}

}  // namespace quillmarch::cli
