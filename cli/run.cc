#include "cli/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_records.h"
#include "cli/dice_sheet.h"
#include "cli/line_reader.h"
#include "cli/name_rows.h"
#include "cli/name_set.h"
#include "cli/name_table.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "cli/race_catalog.h"
#include "cli/replay_source.h"
#include "cli/roll_list.h"
#include "cli/sheet_files.h"
#include "cli/usage_error.h"
#include "quillmarch/draw_numbers.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/race_files.h"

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

  // Counts the draws from the batch's `first` to before its `end` as
  // draws without a new name, after `found_so_far` names; true when the
  // batch is to give up at one of them.
  bool Missed(std::uint64_t found_so_far, std::uint64_t first,
              std::uint64_t end) {
    if (after == 0) return false;
    if (misses + (end - first) < after) {
      misses += end - first;
      return false;
    }
    happened = true;
    found = found_so_far;
    drawn = first + (after - misses);
    return true;
  }
  void Found() { misses = 0; }
};

// What a unique batch looks up: a bit for each draw's number, the names
// kept, or both.
struct UniqueFilter {
  std::unique_ptr<DrawSet> draws;
  std::unique_ptr<NameSet> names;
};

UniqueFilter FilterFor(const UniqueKeying& keying, std::uint64_t count) {
  UniqueFilter filter;
  if (keying.keys != UniqueKeys::kNames) {
    filter.draws = std::make_unique<DrawSet>(keying.numbers->count());
  }
  if (keying.keys != UniqueKeys::kDraws) {
    filter.names = std::make_unique<NameSet>(count, keying.typical_size);
  }
  return filter;
}

// A unique batch from the library's batch path: takes its blocks of
// numbered lines, keeps each name the first time it comes, and stops the
// batch when enough are kept. With the bits of the draws, the library
// writes the lines of new draws alone (WriteNewNameLines): a new number is
// a new name, or, where numbers can share names, is looked up among the
// names kept; without them every name is looked up. Lines of a format that
// has a batch layout go out as they are; the other formats take rows cut
// out of tsv lines (name_rows.h).
// The buckets of a large batch lie far beyond the caches, so those of a
// block's names are loaded ahead of their lookups.
class UniqueSink : public NumberedLineSink {
 public:
  UniqueSink(Format format, const LineLayout& layout, std::uint64_t count,
             UniqueFilter filter, OutputBuffer& out, Progress& progress,
             GiveUp& give_up, NameRowSink* rows)
      : format_(format),
        layout_(layout),
        count_(count),
        filter_(std::move(filter)),
        out_(out),
        progress_(progress),
        give_up_(give_up),
        rows_(rows) {}

  // The bits of the draws, for the library to tell new draws by, or
  // nullptr: every line comes, and its name tells.
  DrawSet* draws() const { return filter_.draws.get(); }

  bool Write(std::string_view block, std::span<const NumberedLine> lines,
             std::uint64_t drawn) override {
    const std::size_t n = lines.size();
    // The lines whose names are new, in order: every line, unless the
    // names are looked up.
    fresh_.resize(n);
    starts_.resize(n);
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
      fresh_[i] = i;
      starts_[i] = at;
      at += lines[i].size;
    }
    const std::size_t fresh = filter_.names ? LookUpNames(block, lines, n) : n;
    for (std::size_t k = 0; k < fresh; ++k) {
      const std::size_t i = fresh_[k];
      // The draws before it since the last new name gave none.
      if (GivesUp(lines[i].index)) {
        EmitRun(block);
        return false;
      }
      give_up_.Found();
      next_ = lines[i].index + 1;
      Take(block, lines[i], i);
      if (++found_ == count_) {
        EmitRun(block);
        return false;
      }
    }
    if (GivesUp(drawn)) {
      EmitRun(block);
      return false;
    }
    EmitRun(block);
    progress_.Update(found_, drawn);
    return !out_.failed();
  }

 private:
  static constexpr std::size_t kAhead = 128;

  // Counts the draws from the one after the last new name to before the
  // batch's draw `end` as draws without a new name; true when the batch
  // gives up at one of them.
  bool GivesUp(std::uint64_t end) {
    const bool gives_up = give_up_.Missed(found_, next_, end);
    next_ = end;
    return gives_up;
  }

  std::string_view NameOf(std::string_view block, const NumberedLine& line,
                          std::size_t i) const {
    return block.substr(starts_[i] + layout_.start.size(), line.name_size);
  }

  // Keeps those of the first `fresh` lines of fresh_ whose names are new,
  // in order, and returns how many: the names are hashed first, and each
  // one's bucket loaded ahead of its lookup.
  std::size_t LookUpNames(std::string_view block,
                          std::span<const NumberedLine> lines,
                          std::size_t fresh) {
    NameSet& names = *filter_.names;
    hashes_.resize(fresh);
    for (std::size_t k = 0; k < fresh; ++k) {
      const std::size_t i = fresh_[k];
      hashes_[k] = NameSet::Hash(NameOf(block, lines[i], i));
    }
    for (std::size_t k = 0; k < std::min(kAhead, fresh); ++k) {
      __builtin_prefetch(names.BucketOf(hashes_[k]));
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < fresh; ++k) {
      if (k + kAhead < fresh) {
        __builtin_prefetch(names.BucketOf(hashes_[k + kAhead]));
      }
      const std::size_t i = fresh_[k];
      if (names.Insert(NameOf(block, lines[i], i), hashes_[k])) {
        fresh_[kept++] = i;
      }
    }
    return kept;
  }

  // Keeps line i: lines of the batch's own format go out in runs of
  // lines side by side; the others go to the rows as rows.
  void Take(std::string_view block, const NumberedLine& line, std::size_t i) {
    if (HasBatchLayout(format_)) {
      if (run_start_ + run_size_ != starts_[i]) {
        EmitRun(block);
        run_start_ = starts_[i];
      }
      run_size_ += line.size;
      return;
    }
    rows_->Take(RowOf(block.substr(starts_[i], line.size - 1), line.name_size,
                      line.translation_size));
  }

  // Writes the lines taken side by side since the last run, and starts
  // the next run at the block's start.
  void EmitRun(std::string_view block) {
    if (run_size_ != 0) out_.Append(block.substr(run_start_, run_size_));
    run_start_ = 0;
    run_size_ = 0;
  }

  Format format_;
  const LineLayout& layout_;
  std::uint64_t count_;
  UniqueFilter filter_;
  OutputBuffer& out_;
  Progress& progress_;
  GiveUp& give_up_;
  NameRowSink* rows_;
  // Of the block: the lines whose names are new so far, where each line
  // starts, and the hashes of names to look up.
  std::vector<std::size_t> fresh_;
  std::vector<std::size_t> starts_;
  std::vector<std::uint64_t> hashes_;
  std::size_t run_start_ = 0;
  std::size_t run_size_ = 0;
  std::uint64_t found_ = 0;
  // The batch's draw after the last one counted, as a new name or not.
  std::uint64_t next_ = 0;
};

// The library's blocks of lines in RowLineLayout(rolls), as rows into a
// sink; stops the batch once the output has failed.
class RowLineSink : public LineSink {
 public:
  RowLineSink(bool rolls, NameRowSink& rows, const OutputBuffer& out)
      : rolls_(rolls), rows_(rows), out_(out) {}
  bool Write(std::string_view block) override {
    SplitRows(block, rolls_, rows_);
    return !out_.failed();
  }

 private:
  bool rolls_;
  NameRowSink& rows_;
  const OutputBuffer& out_;
};

// The library's blocks of lines in a table's own layout, to be made its
// rows, or with `rows` its rows as they stand; stops the batch once the
// output has failed.
class TableLineSink : public LineSink {
 public:
  TableLineSink(NameTable& table, bool rows, const OutputBuffer& out)
      : table_(table), rows_(rows), out_(out) {}
  bool Write(std::string_view block) override {
    if (rows_) {
      table_.TakeRows(block);
    } else {
      table_.TakeLines(block);
    }
    return !out_.failed();
  }

 private:
  NameTable& table_;
  bool rows_;
  const OutputBuffer& out_;
};

template <Format kFormat>
void RunBatchIn(const Options& options, const ToolRace& race,
                std::uint64_t seed, OutputBuffer& out, std::FILE* err,
                GiveUp& give_up, NameRowSink* rows) {
  const std::uint64_t count = options.count;
  if (options.unique) {
    // Asked for more different names than there are, the batch would never
    // end; ResolveRace refuses such a count before. A race whose names
    // cannot be counted gives up instead, after many draws without a new
    // name.
    const std::optional<std::uint64_t> names = NameCount(race);
    if (names && count > *names) {
      throw std::invalid_argument("--unique: more names asked than there are");
    }
    if (!names) give_up.after = options.give_up_after;
    if (count == 0) return;
    Progress progress(err, isatty(fileno(err)) != 0, count);
    std::optional<BatchLayout> own;
    if constexpr (HasBatchLayout(kFormat)) {
      own.emplace(kFormat, race.id(), options.show_rolls);
    }
    const LineLayout& layout =
        own ? own->layout() : RowLineLayout(options.show_rolls);
    const UniqueKeying keying = KeyingFor(*race.description, names, count);
    RandomSource source(seed);
    UniqueSink sink(kFormat, layout, count, FilterFor(keying, count), out,
                    progress, give_up, rows);
    // As many draws as it takes: the sink stops the batch.
    constexpr std::uint64_t kEndless =
        std::numeric_limits<std::uint64_t>::max();
    if (DrawSet* draws = sink.draws()) {
      WriteNewNameLines(*race.description, source, kEndless, layout,
                        *keying.numbers, draws->words(), sink);
    } else {
      WriteNameLines(*race.description, source, kEndless, layout,
                     keying.numbers ? &*keying.numbers : nullptr, sink);
    }
    return;
  }
  // Batches in the formats of a line a name that the library's lines can
  // lay out come straight from its batch path, with their rolls or not.
  if constexpr (HasBatchLayout(kFormat)) {
    RandomSource source(seed);
    OutputSink sink(out);
    const BatchLayout layout(kFormat, race.id(), options.show_rolls);
    WriteNameLines(*race.description, source, count, layout.layout(), sink);
  } else if constexpr (kFormat == Format::kCsv) {
    // csv records as the library's lines, quoted as the race's tables say.
    RandomSource source(seed);
    WriteCsvRecords(*race.description, race.id(), source, count,
                    options.show_rolls, out);
  } else {
    RandomSource source(seed);
    if constexpr (IsTableFormat(kFormat)) {
      // A table whose race's texts its copies of lines can escape makes its
      // rows of lines in a layout of its own.
      auto& table = static_cast<NameTable&>(*rows);
      // Where they need no escape, the lines are the rows themselves.
      if (const LineLayout* layout = table.rows_layout()) {
        TableLineSink lines(table, true, out);
        WriteNameLines(*race.description, source, count, *layout, lines);
        return;
      }
      if (const LineLayout* layout = table.lines_layout()) {
        TableLineSink lines(table, false, out);
        WriteNameLines(*race.description, source, count, *layout, lines);
        return;
      }
    }
    // The other formats take the same batch's names as rows.
    RowLineSink lines(options.show_rolls, *rows, out);
    WriteNameLines(*race.description, source, count,
                   RowLineLayout(options.show_rolls), lines);
  }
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
  // A table format's one table. Its rows go out as they come when their
  // number is known ahead, which it is but for a unique batch that may
  // give up; a table for --output is kept for its file.
  std::unique_ptr<NameTable> table;
  if (IsTableFormat(options.format)) {
    std::optional<std::uint64_t> rows;
    if (!options.unique || NameCount(race)) rows = options.count;
    table = MakeNameTable(*race.description, options.format, rows,
                          options.output_dir.empty() ? &out : nullptr);
  }
  CsvRows csv_rows(out, race.id(), options.show_rolls);
  NameRowSink* const rows =
      table ? static_cast<NameRowSink*>(table.get()) : &csv_rows;
  AppendHeader(out, options.format, options.show_rolls);
  switch (options.format) {
    case Format::kText:
      RunBatchIn<Format::kText>(options, race, seed, out, err, give_up, rows);
      break;
    case Format::kName:
      RunBatchIn<Format::kName>(options, race, seed, out, err, give_up, rows);
      break;
    case Format::kTsv:
      RunBatchIn<Format::kTsv>(options, race, seed, out, err, give_up, rows);
      break;
    case Format::kJson:
      RunBatchIn<Format::kJson>(options, race, seed, out, err, give_up, rows);
      break;
    case Format::kCsv:
      RunBatchIn<Format::kCsv>(options, race, seed, out, err, give_up, rows);
      break;
    case Format::kFoundry:
      RunBatchIn<Format::kFoundry>(options, race, seed, out, err, give_up,
                                   rows);
      break;
    case Format::kObsidian:
      RunBatchIn<Format::kObsidian>(options, race, seed, out, err, give_up,
                                    rows);
      break;
    case Format::kHtml:
      RunBatchIn<Format::kHtml>(options, race, seed, out, err, give_up, rows);
      break;
  }
  if (table && options.output_dir.empty()) {
    table->WriteTo(out);
  } else if (table) {
    const SheetFile file = table->Document();
    if (const int status = WriteTables(options, std::span(&file, 1), out, err);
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

// Reports the race files at fault: kExitUsage when a file of --races, or
// the file of the race asked for, is bad. The folder's other faults are
// warnings, and the run goes on without their races.
int ReportRaceFaults(const RaceFaults& faults, std::FILE* err) {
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
    RaceSource races(UserRaceFolder());
    const CommandLine command_line = ParseCommandLine(argc, argv, races);
    if (command_line.options || command_line.races_first) {
      // --list and --tables all name no race that the command line looked
      // up: their races are loaded now, every one.
      if (!races.loaded() && command_line.options) {
        races.Load(command_line.options->race_paths);
      }
      if (const int status = ReportRaceFaults(races.faults(), err);
          status != kExitOk) {
        return status;
      }
    }
    if (!command_line.error.empty()) {
      ReportError(err, command_line.error);
      return command_line.exit_code;
    }
    if (!command_line.options) {
      OutputBuffer buffer(out);
      buffer.Append(command_line.output);
      return FinishOutput(buffer, err, command_line.exit_code);
    }
    const Options& options = *command_line.options;
    const RaceCatalog& catalog = races.catalog();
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
