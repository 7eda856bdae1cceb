// What the browser page asks of the library, through embind. Batches,
// roll lists, counts, race files and exports go through the names tool's
// own code (its option parsers, race catalog and Run), so that the page's
// bytes, messages and exit statuses are the tool's; only its command-line
// reader stays out, which would double the page's size. The few things a
// page needs in another shape (the races with their titles, a race's dice
// sheet as a page to show and print) come from the tool's race catalog and
// the library.
//
// The user's race files live in the working folder of the module's memory
// file system; the page puts them there from its local storage and passes
// them to every run with --races, by the names the user gave them, which
// is what the tool's messages then name.
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/race_catalog.h"
#include "cli/run.h"
#include "cli/usage_error.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/sheet_html.h"

namespace quillmarch::web {
namespace {

using emscripten::val;

// Where the user's race files are, and the tool's working folder.
constexpr char kRaceFolder[] = "/races";

// A stream whose bytes go to JS as they are written, each block the tool
// writes (OutputBuffer's 64 KiB) copied once into a Uint8Array of its own:
// a batch of millions of names is not gathered in the module's memory and
// copied out again, and the page hands the blocks to a Blob as they are.
class ChunkStream {
 public:
  ChunkStream()
      : chunks_(val::array()),
        file_(fopencookie(this, "w",
                          {nullptr, &ChunkStream::Write, nullptr, nullptr})) {}
  ChunkStream(const ChunkStream&) = delete;
  ChunkStream& operator=(const ChunkStream&) = delete;
  ~ChunkStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  std::FILE* file() const { return file_; }
  // Closes the stream: the blocks, [Uint8Array...].
  val Take() {
    std::fclose(file_);
    file_ = nullptr;
    return chunks_;
  }

 private:
  static ssize_t Write(void* cookie, const char* data, std::size_t size) {
    auto* stream = static_cast<ChunkStream*>(cookie);
    stream->chunks_.call<void>(
        "push", val(emscripten::typed_memory_view(
                        size, reinterpret_cast<const unsigned char*>(data)))
                    .call<val>("slice"));
    return static_cast<ssize_t>(size);
  }

  val chunks_;
  std::FILE* file_;
};

bool flag(const val& request, const char* key) {
  const val value = request[key];
  return !value.isUndefined() && value.as<bool>();
}

// What a run of the names tool is asked, as the page gives it:
// {mode: "batch"|"rolls"|"list"|"tables"|"export", race, count, seed,
//  format, unique, showRolls, showSeed, rolls, races: [race file names],
//  check},
// the texts as a command line would hold them (an empty count or seed
// unset). Read with the tool's own parsers, which throw its UsageError.
cli::Options ReadRequest(const val& request) {
  using Mode = cli::Options::Mode;
  const auto text = [&](const char* key) {
    const val value = request[key];
    return value.isString() ? value.as<std::string>() : std::string();
  };
  cli::Options options;
  const std::string mode = text("mode");
  options.mode = mode == "rolls"    ? Mode::kRolls
                 : mode == "list"   ? Mode::kList
                 : mode == "tables" ? Mode::kTables
                 : mode == "export" ? Mode::kExport
                                    : Mode::kBatch;
  options.race_name = text("race");
  if (!request["races"].isUndefined()) {
    options.race_paths =
        emscripten::vecFromJSArray<std::string>(request["races"]);
  }
  if (const std::string count = text("count"); !count.empty()) {
    options.count = cli::ParseCount(count);
  }
  if (const std::string seed = text("seed"); !seed.empty()) {
    options.seed = cli::ParseSeed(seed);
  }
  if (const std::string format = text("format"); !format.empty()) {
    options.format = cli::ParseFormat(format);
  }
  options.rolls = text("rolls");
  options.unique = flag(request, "unique");
  options.show_rolls = flag(request, "showRolls");
  options.show_seed = flag(request, "showSeed");
  return options;
}

// One line of the tool's standard error.
void Report(std::FILE* err, std::string_view message) {
  std::fprintf(err, "%s: %s\n", std::string(cli::kProgramName).c_str(),
               cli::Printable(message).c_str());
}

// Runs the names tool on a request (ReadRequest) as its command line would,
// the race files of `races` loaded first: {status, out, err}, out as the
// exact bytes the tool writes and err its message lines, each as the
// blocks the tool wrote, [Uint8Array...]. With `check`, the
// request is only read and its race found, as the tool does before it
// writes anything: {status, count, err}.
val Run(const val& request) {
  ChunkStream out;
  ChunkStream err;
  int status = cli::kExitOk;
  try {
    cli::Options options = ReadRequest(request);
    cli::RaceCatalog catalog;
    const cli::RaceFaults faults =
        cli::LoadRaces(options.race_paths, std::nullopt, catalog);
    for (const cli::RaceFault& fault : faults.given) {
      Report(err.file(), fault.message);
    }
    if (!faults.given.empty()) {
      status = cli::kExitUsage;
    } else {
      cli::ResolveRace(options, catalog);
      if (flag(request, "check")) {
        // Checked only, as the tool checks its command line: the count
        // as the tool reads it, for the page to show.
        val result = val::object();
        result.set("status", cli::kExitOk);
        result.set("count", std::to_string(options.count));
        result.set("err", val::array());
        return result;
      }
      std::FILE* in = std::fopen("/dev/null", "r");
      status = cli::Run(options, catalog, in, out.file(), err.file());
      std::fclose(in);
    }
  } catch (const cli::UsageError& e) {
    Report(err.file(), e.what());
    status = cli::kExitUsage;
  } catch (const std::bad_alloc&) {
    Report(err.file(), "out of memory");
    status = cli::kExitFailure;
  } catch (const std::exception& e) {
    Report(err.file(), e.what());
    status = cli::kExitFailure;
  }
  val result = val::object();
  result.set("status", status);
  result.set("out", out.Take());
  result.set("err", err.Take());
  return result;
}

// The races a run with `race_paths` (--races) knows, in --list's order:
// [{id, title, source, builtIn}]. The files' faults are the tool's to
// report (Run); here a faulty file is left out.
val Races(val js_paths) {
  cli::RaceCatalog catalog;
  cli::LoadRaces(emscripten::vecFromJSArray<std::string>(js_paths),
                 std::nullopt, catalog);
  val list = val::array();
  for (const cli::ToolRace* race : catalog.races()) {
    val entry = val::object();
    entry.set("id", std::string(race->id()));
    entry.set("title", std::string(race->title()));
    entry.set("source", race->source);
    entry.set("builtIn", race->built_in());
    list.call<void>("push", entry);
  }
  return list;
}

// The dice sheet of the race `name` among those of `race_paths`, as the
// library's printable HTML page (the names tool's --tables RACE --format
// html), or an empty text when there is no such race.
std::string Sheet(val js_paths, const std::string& name) {
  cli::RaceCatalog catalog;
  cli::LoadRaces(emscripten::vecFromJSArray<std::string>(js_paths),
                 std::nullopt, catalog);
  const cli::ToolRace* race = cli::FindRace(name, catalog);
  if (race == nullptr) return {};
  const DiceSheet sheet = MakeDiceSheet(*race->description);
  return HtmlSheets(std::span(&sheet, 1));
}

// A race file of the user's, put into the working folder as `name`.
bool PutFile(const std::string& name, const std::string& text) {
  std::ofstream file(std::filesystem::path(kRaceFolder) / name,
                     std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(file);
}

void RemoveFile(const std::string& name) {
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(kRaceFolder) / name, error);
}

// The module starts in the race folder, so that --races takes the names
// the user gave the files, and the tool looks in no race folder of its own.
[[maybe_unused]] const bool kStarted = [] {
  mkdir(kRaceFolder, 0755);
  const bool in_folder = chdir(kRaceFolder) == 0;
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  return in_folder;
}();

}  // namespace
}  // namespace quillmarch::web

EMSCRIPTEN_BINDINGS(quillmarch) {
  emscripten::function("runTool", &quillmarch::web::Run);
  emscripten::function("races", &quillmarch::web::Races);
  emscripten::function("sheet", &quillmarch::web::Sheet);
  emscripten::function("putFile", &quillmarch::web::PutFile);
  emscripten::function("removeFile", &quillmarch::web::RemoveFile);
}
