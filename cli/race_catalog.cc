#include "cli/race_catalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "cli/usage_error.h"
#include "quillmarch/distinct_names.h"
#include "quillmarch/letter_case.h"
#include "quillmarch/races.h"

namespace quillmarch::cli {

RaceCatalog::RaceCatalog() {
  for (const RaceInfo& info : kRaces) {
    races_.push_back(
        {&info.description(), std::string(kBuiltInSource), &info, {}});
  }
}

void RaceCatalog::Add(LoadedRace race) {
  loaded_.push_back(std::move(race));
  const LoadedRace& kept = loaded_.back();
  for (ToolRace& known : races_) {
    if (known.id() == kept.description().id) {
      known = {&kept.description(), kept.file(), nullptr, {}};
      return;
    }
  }
  races_.push_back({&kept.description(), kept.file(), nullptr, {}});
}

const ToolRace* RaceCatalog::WithId(std::string_view id) const {
  for (const ToolRace& race : races_) {
    if (race.id() == id) return &race;
  }
  return nullptr;
}

std::vector<const ToolRace*> RaceCatalog::races() const {
  std::vector<const ToolRace*> all;
  for (const ToolRace& race : races_) all.push_back(&race);
  std::stable_sort(
      all.begin() + static_cast<std::ptrdiff_t>(kRaces.size()), all.end(),
      [](const ToolRace* a, const ToolRace* b) { return a->id() < b->id(); });
  return all;
}

std::string RaceCatalog::IdList() const {
  const std::vector<const ToolRace*> all = races();
  std::string list;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0) list += (i + 1 == all.size()) ? " or " : ", ";
    list += all[i]->id();
  }
  return list;
}

std::string AsciiLowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::uint64_t> NameCount(const ToolRace& race) {
  if (race.name_count) return *race.name_count;
  // The registry keeps the built-in races' counts.
  race.name_count = race.built_in() ? DistinctNameCount(race.registry->race)
                                    : DistinctNameCount(*race.description);
  return *race.name_count;
}

std::optional<std::filesystem::path> UserRaceFolder() {
  namespace fs = std::filesystem;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (config != nullptr && fs::path(config).is_absolute()) {
    base = config;
  } else if (const char* home = std::getenv("HOME");
             home != nullptr && *home != '\0') {
    base = fs::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return base / "quillmarch" / "races";
}

namespace {

namespace fs = std::filesystem;

RaceFault Fault(const std::string& file, const std::string& message,
                std::string id = {}) {
  RaceFileError error;
  error.file = file;
  error.message = message;
  return {error.ToString(), std::move(id)};
}

// The id a race file's name gives, whether or not it is a good one.
std::string IdOf(const fs::path& file) {
  std::string base = file.filename().string();
  if (base.ends_with(".toml")) base.resize(base.size() - 5);
  return base;
}

bool IsMissing(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory ||
         error == std::errc::not_a_directory;
}

// Why the user's race folder, or a path on the way to it, cannot be
// looked at.
RaceFault FolderFault(const fs::path& folder, const std::error_code& error) {
  const std::string why =
      error == std::errc::too_many_symbolic_link_levels
          ? "your race folder is a loop of symbolic links"
          : "your race folder cannot be read (" + error.message() + ")";
  RaceFault fault = Fault(folder.string(), why + "; its races are left out");
  fault.of_folder = true;
  return fault;
}

// Loads race files, each once however often it is named.
class Loader {
 public:
  // Loads `file`; a race is handed to `keep` unless its file is at fault.
  // A file read before is passed over.
  template <typename Keep>
  void Load(const fs::path& file, std::vector<RaceFault>& faults, Keep&& keep) {
    if (Seen(file)) return;
    RaceFileResult result = LoadRaceFile(file);
    if (!result) {
      faults.push_back({result.error.ToString(), IdOf(file)});
      return;
    }
    if (result.race->description().id == "all") {
      faults.push_back(Fault(file.string(),
                             "a race cannot have the id all, which --tables "
                             "takes for every race; rename the file",
                             "all"));
      return;
    }
    keep(std::move(*result.race));
  }

 private:
  // Whether the file has been read already: the same file by another
  // path, or through a link, is the same device and inode.
  bool Seen(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    return !read_.insert({info.st_dev, info.st_ino}).second;
  }

  std::set<std::pair<dev_t, ino_t>> read_;
};

// The *.toml files of `folder`, in order of their names.
std::vector<fs::path> RaceFilesIn(const fs::path& folder,
                                  std::error_code& error) {
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".toml") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The race files that a --races path names: a file, or those of a folder.
std::vector<fs::path> GivenFiles(const std::string& path,
                                 std::vector<RaceFault>& faults) {
  if (path.empty()) {
    faults.push_back(
        {"--races '': the path is empty; give a race file or a folder of "
         "race files",
         {}});
    return {};
  }
  std::error_code error;
  if (!fs::is_directory(path, error)) return {path};
  std::vector<fs::path> files = RaceFilesIn(path, error);
  if (error) {
    faults.push_back(
        Fault(path, "the folder cannot be read: " + error.message()));
  } else if (files.empty()) {
    faults.push_back(
        Fault(path, "the folder holds no race files (names ending in .toml)"));
  }
  return files;
}

// Whether `text` finds a built-in race by its title, no file of the user's
// folder or of --races replacing it: then it is the race a title finds
// first, and no other file needs reading.
bool IsBuiltInTitle(std::string_view text, const fs::path& folder,
                    const RaceCatalog& catalog) {
  for (const ToolRace* race : catalog.races()) {
    if (!race->built_in() || !SameIgnoringCase(race->title(), text)) {
      continue;
    }
    std::error_code error;
    const fs::file_status status =
        fs::symlink_status(folder / (std::string(race->id()) + ".toml"), error);
    return !fs::exists(status) && IsMissing(error);
  }
  return false;
}

}  // namespace

RaceFaults LoadRaces(const std::vector<std::string>& paths,
                     const std::optional<fs::path>& user_folder,
                     RaceCatalog& catalog,
                     std::optional<std::string_view> wanted) {
  RaceFaults faults;
  Loader loader;
  // The --races files first, so that the folder's races they replace are
  // never added; the catalog is filled in the folder's order after.
  std::vector<LoadedRace> given;
  std::map<std::string, std::string, std::less<>> given_files;  // id, path
  for (const std::string& path : paths) {
    for (const fs::path& file : GivenFiles(path, faults.given)) {
      loader.Load(file, faults.given, [&](LoadedRace race) {
        const std::string id(race.description().id);
        const auto [at, added] = given_files.emplace(id, file.string());
        if (!added) {
          faults.given.push_back(Fault(file.string(),
                                       "the race " + id + " is loaded from " +
                                           at->second +
                                           " already; give each race one file",
                                       id));
          return;
        }
        given.push_back(std::move(race));
      });
    }
  }
  const auto add_given = [&] {
    for (LoadedRace& race : given) catalog.Add(std::move(race));
  };
  if (!user_folder) {
    add_given();
    return faults;
  }
  const fs::path& folder = *user_folder;
  const auto add = [&](LoadedRace race) {
    if (!given_files.contains(race.description().id)) {
      catalog.Add(std::move(race));
    }
  };
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) {
    if (!IsMissing(error)) faults.folder.push_back(FolderFault(folder, error));
    add_given();
    return faults;
  }
  if (!fs::is_directory(status)) {
    RaceFault fault = Fault(folder.string(),
                            "this is not a folder, where the tool looks for "
                            "your race files");
    fault.of_folder = true;
    faults.folder.push_back(std::move(fault));
    add_given();
    return faults;
  }
  if (wanted) {
    // The race asked for by its id is its file's, if the folder has one.
    const std::string id = AsciiLowered(*wanted);
    if (IsRaceId(id) && !given_files.contains(id)) {
      const fs::path file = folder / (id + ".toml");
      const fs::file_status file_status = fs::symlink_status(file, error);
      if (fs::exists(file_status)) {
        loader.Load(file, faults.asked, add);
      } else if (!IsMissing(error)) {
        faults.folder.push_back(FolderFault(folder, error));
        add_given();
        return faults;
      }
    }
    add_given();
    const std::vector<const ToolRace*> known = catalog.races();
    const bool by_id =
        std::any_of(known.begin(), known.end(),
                    [&](const ToolRace* race) { return race->id() == id; });
    if (by_id || !faults.asked.empty() ||
        IsBuiltInTitle(*wanted, folder, catalog)) {
      return faults;
    }
  }
  // Every file of the folder: for --list and --tables all, and for a
  // race asked for by the title of a file's race.
  const std::vector<fs::path> files = RaceFilesIn(folder, error);
  if (error) {
    faults.folder.push_back(FolderFault(folder, error));
  } else {
    for (const fs::path& file : files) loader.Load(file, faults.folder, add);
  }
  if (!wanted) add_given();
  return faults;
}

RaceSource::RaceSource(std::optional<fs::path> user_folder)
    : user_folder_(std::move(user_folder)) {}

const RaceCatalog& RaceSource::Load(const std::vector<std::string>& paths,
                                    std::optional<std::string_view> wanted) {
  if (!loaded_) {
    faults_ = LoadRaces(paths, user_folder_, catalog_, wanted);
    loaded_ = true;
  }
  return catalog_;
}

}  // namespace quillmarch::cli
