#include "cli/race_catalog.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>
#include <utility>

#include "cli/usage_error.h"
#include "quillmarch/distinct_names.h"
#include "quillmarch/letter_case.h"
#include "quillmarch/races.h"

namespace quillmarch::cli {

RaceCatalog::RaceCatalog() {
  for (const RaceInfo& info : kRaces) {
    races_.push_back({&info.description(), std::string(kBuiltInSource), {}});
  }
}

void RaceCatalog::Add(LoadedRace race) {
  loaded_.push_back(std::move(race));
  const LoadedRace& kept = loaded_.back();
  for (ToolRace& known : races_) {
    if (known.id() == kept.description().id) {
      known = {&kept.description(), kept.file(), {}};
      return;
    }
  }
  races_.push_back({&kept.description(), kept.file(), {}});
}

const ToolRace* RaceCatalog::Find(std::string_view text) const {
  const std::vector<const ToolRace*> all = races();
  for (const ToolRace* race : all) {
    if (EqualsIgnoringCase(race->id(), text)) return race;
  }
  // A race file's title may hold any letter: "Élan-folk" is "ÉLAN-FOLK".
  for (const ToolRace* race : all) {
    if (SameIgnoringCase(race->title(), text)) return race;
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

const RaceInfo* RegistryRaceOf(const RaceDescription* description) {
  for (const RaceInfo& info : kRaces) {
    if (&info.description() == description) return &info;
  }
  return nullptr;
}

std::optional<std::uint64_t> NameCount(const ToolRace& race) {
  if (race.name_count) return *race.name_count;
  // The registry keeps the built-in races' counts.
  const RaceInfo* const info = RegistryRaceOf(race.description);
  race.name_count = info != nullptr ? DistinctNameCount(info->race)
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

// Loads one file; a race is handed to `keep` unless its file is at fault.
template <typename Keep>
void LoadOne(const fs::path& file, std::vector<RaceFault>& faults,
             Keep&& keep) {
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

// A file, or the race files of a folder; `empty_is_fault` for a folder
// given on the command line.
std::vector<fs::path> FilesOf(const fs::path& path, bool empty_is_fault,
                              std::vector<RaceFault>& faults) {
  std::error_code error;
  if (!fs::is_directory(path, error)) return {path};
  std::vector<fs::path> files = RaceFilesIn(path, error);
  if (error) {
    faults.push_back(
        Fault(path.string(), "the folder cannot be read: " + error.message()));
    return {};
  }
  if (files.empty() && empty_is_fault) {
    faults.push_back(Fault(path.string(),
                           "the folder holds no race files (names ending in "
                           ".toml)"));
  }
  return files;
}

}  // namespace

RaceFaults LoadRaces(const std::vector<std::string>& paths,
                     const std::optional<fs::path>& user_folder,
                     RaceCatalog& catalog) {
  RaceFaults faults;
  // The --races files first, so that the folder's races they replace are
  // never added; the catalog is filled in the folder's order after.
  std::vector<LoadedRace> given;
  std::map<std::string, std::string, std::less<>> given_files;  // id, path
  for (const std::string& path : paths) {
    for (const fs::path& file : FilesOf(path, true, faults.given)) {
      LoadOne(file, faults.given, [&](LoadedRace race) {
        const std::string id(race.description().id);
        const auto [at, added] = given_files.emplace(id, file.string());
        if (!added) {
          std::error_code error;
          // The same file given twice is loaded once.
          if (fs::equivalent(at->second, file, error)) return;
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
  if (user_folder) {
    std::error_code error;
    const fs::file_status status = fs::status(*user_folder, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
      faults.folder.push_back(Fault(user_folder->string(),
                                    "this is not a folder, where the tool "
                                    "looks for your race files"));
    } else if (fs::exists(status)) {
      std::vector<RaceFault> folder;
      for (const fs::path& file : FilesOf(*user_folder, false, folder)) {
        LoadOne(file, folder, [&](LoadedRace race) {
          if (!given_files.contains(race.description().id)) {
            catalog.Add(std::move(race));
          }
        });
      }
      for (RaceFault& fault : folder) {
        (given_files.contains(fault.id) ? faults.replaced : faults.folder)
            .push_back(std::move(fault));
      }
    }
  }
  for (LoadedRace& race : given) catalog.Add(std::move(race));
  return faults;
}

}  // namespace quillmarch::cli
