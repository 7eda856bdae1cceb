// The races one run of quillmarch-names knows: the built-in ones, and those
// loaded from race files (--races and the user's race folder), each with
// where it came from.
#ifndef QUILLMARCH_CLI_RACE_CATALOG_H_
#define QUILLMARCH_CLI_RACE_CATALOG_H_

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"

namespace quillmarch::cli {

// What --list shows as the source of a race that is not from a file.
inline constexpr std::string_view kBuiltInSource = "built in";

// A race the tool can make names of.
struct ToolRace {
  const RaceDescription* description = nullptr;
  // kBuiltInSource, or the path of the race's file.
  std::string source;
  // The registry's entry of a built-in race; nullptr for a file's race,
  // even one that replaces a built-in race or copies its description.
  const RaceInfo* registry = nullptr;

  std::string_view id() const { return description->id; }
  std::string_view title() const { return description->title; }
  bool built_in() const { return registry != nullptr; }

  // NameCount's answer, once it has been worked out: counting a large
  // race from a file takes a moment.
  mutable std::optional<std::optional<std::uint64_t>> name_count;
};

class RaceCatalog {
 public:
  // The built-in races.
  RaceCatalog();
  RaceCatalog(const RaceCatalog&) = delete;
  RaceCatalog& operator=(const RaceCatalog&) = delete;

  // Adds a race loaded from a file. A race of the same id, built in or
  // added before, gives way to it (its place in the list stays).
  void Add(LoadedRace race);

  // The race of the id `id` exactly, or nullptr. A race named in any case
  // or by its title is found by FindRace (options.h).
  const ToolRace* WithId(std::string_view id) const;

  // In the order --list shows them: the built-in races in registry order,
  // a file's race in the place of the built-in one it replaces, then the
  // other races of files in order of their ids.
  std::vector<const ToolRace*> races() const;

  // "gnomish, halfling, ... or drow", every race of races().
  std::string IdList() const;

 private:
  std::deque<LoadedRace> loaded_;
  // Stable: ToolRace pointers stay valid as races are added.
  std::deque<ToolRace> races_;
};

// `text` with its ASCII capitals made small: race ids are ASCII, and a race
// is found by its id in any case.
std::string AsciiLowered(std::string_view text);

// How many different names `race` can make, or nothing when that cannot be
// worked out (DistinctNameCount). Worked out once per race and run.
std::optional<std::uint64_t> NameCount(const ToolRace& race);

// The folder of the user's own races: $XDG_CONFIG_HOME/quillmarch/races,
// or ~/.config/quillmarch/races when XDG_CONFIG_HOME is unset, empty or
// not an absolute path; nothing without either.
std::optional<std::filesystem::path> UserRaceFolder();

// A race file that did not load, or a folder that could not be read: the
// one line that says what is wrong (RaceFileError::ToString), and the id
// its file's name gives, if any.
struct RaceFault {
  std::string message;
  std::string id;
  bool of_folder = false;  // the folder's, not a file's
};

struct RaceFaults {
  std::vector<RaceFault> given;  // of --races: always end the run
  // Of the file of the race asked for in the user's race folder: that race
  // cannot be made, so the run ends.
  std::vector<RaceFault> asked;
  // The user's race folder's other faults, each a warning: a bad file,
  // whose race is left out, or a folder that cannot be looked into.
  std::vector<RaceFault> folder;
};

// Loads every --races path, a race file or every *.toml file of a folder,
// and the user's race folder (a missing one holds no races) into
// `catalog`. A race of --races takes the place of the folder's race of the
// same id; two --races files of one id, a --races folder without race
// files, and a race whose id is "all" (which --tables takes for every
// race) are faults; a file given twice, or given and in the folder, is
// read once. Files of a folder are loaded in order of their names.
//
// With `wanted`, the race a run asks for by id or title, the user's folder
// is read only as far as finding it needs: a race's id is its file's name,
// so an id needs only its own file (which replaces a built-in race of that
// id), and a built-in race's title only the file that would replace it;
// other titles, and a race not found so, read the whole folder.
RaceFaults LoadRaces(const std::vector<std::string>& paths,
                     const std::optional<std::filesystem::path>& user_folder,
                     RaceCatalog& catalog,
                     std::optional<std::string_view> wanted = std::nullopt);

// The races of one run, loaded when they are first asked for: while the
// command line is read, to look the race it names up, which needs only as
// much of the user's folder as finding that race takes (LoadRaces'
// `wanted`), or after it for every race.
class RaceSource {
 public:
  // `user_folder` as LoadRaces takes it.
  explicit RaceSource(std::optional<std::filesystem::path> user_folder);
  RaceSource(const RaceSource&) = delete;
  RaceSource& operator=(const RaceSource&) = delete;

  // The catalog of the built-in races and those of `paths` and of the user's
  // folder, loaded by the first call (LoadRaces); later calls return it as
  // it is, whatever they ask for.
  const RaceCatalog& Load(
      const std::vector<std::string>& paths,
      std::optional<std::string_view> wanted = std::nullopt);

  bool loaded() const { return loaded_; }
  // The built-in races until Load has loaded the others.
  const RaceCatalog& catalog() const { return catalog_; }
  const RaceFaults& faults() const { return faults_; }

 private:
  std::optional<std::filesystem::path> user_folder_;
  RaceCatalog catalog_;
  RaceFaults faults_;
  bool loaded_ = false;
};

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_RACE_CATALOG_H_
