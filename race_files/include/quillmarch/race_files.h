// Race files: a race written by hand in a small TOML file, loaded into the
// description that the engine makes names from (race.h), and any race
// written out as such a file. docs/race-files.md describes the format for
// the game masters who write them.
//
//   quillmarch::RaceFileResult loaded =
//       quillmarch::LoadRaceFile("races/sea-elf.toml");
//   if (!loaded) {
//     std::cerr << loaded.error.ToString() << '\n';  // one line
//     return 2;
//   }
//   quillmarch::RandomSource source(42);
//   quillmarch::GeneratedName name;
//   quillmarch::GenerateName(loaded.race->description(), source, name);
//
// A loaded race goes through the same engine as a built-in one, so the same
// tables and shapes give the same names from the same rolls: ExportRace of
// a built-in race, loaded back, makes its names byte for byte.
//
// This is the library Quillmarch::race_files, which reads TOML with toml++;
// Quillmarch::generation needs nothing beyond the standard library.
#ifndef QUILLMARCH_RACE_FILES_H_
#define QUILLMARCH_RACE_FILES_H_

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quillmarch/escaped_text.h"  // ControlCharacterAt
#include "quillmarch/race.h"

namespace quillmarch {

// What a race file may hold at most, so that names can still be made
// sensibly from it. A die has 1 to RangeTable::kMaxDie sides and a shape at
// most kMaxPieces pieces (race.h).
inline constexpr std::size_t kMaxRaceFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxRaceTables = 32;
inline constexpr std::size_t kMaxTableRows = 1000;
inline constexpr std::size_t kMaxShapes = 100;
// In bytes of UTF-8: a row's text, the race's title, a table's name, a
// label, a race id.
inline constexpr std::size_t kMaxTextBytes = 100;
// In bytes of UTF-8: a row's meaning, the fixed translation, a table's
// title, what a table holds.
inline constexpr std::size_t kMaxMeaningBytes = 300;

// What is wrong with a race file, in a game master's words.
struct RaceFileError {
  std::string file;  // the path, or the name given with the text
  // Where in the file, from 1; 0 when the fault has no one place (a missing
  // file, an empty one, a key that is missing from the race).
  int line = 0;
  int column = 0;
  std::string message;  // "die must be 1 to 1000, not 0"

  // One line: "sea-elf.toml:12:7: die must be 1 to 1000, not 0", or
  // "sea-elf.toml: the file is empty" without a place.
  std::string ToString() const;
};

// A race loaded from a file: its description and everything the
// description points at. Moving it keeps the description where it is, so
// references to description() stay valid in the moved-to race; a moved-from
// race holds nothing.
class LoadedRace {
 public:
  struct Storage;  // the library's own
  explicit LoadedRace(std::unique_ptr<Storage> storage);
  LoadedRace(LoadedRace&&) noexcept;
  LoadedRace& operator=(LoadedRace&&) noexcept;
  ~LoadedRace();

  // Passes CheckDescription.
  const RaceDescription& description() const;
  // The path it was loaded from, or the name given with the text.
  const std::string& file() const;

 private:
  std::unique_ptr<Storage> storage_;
};

// A race, or what is wrong with its file.
struct RaceFileResult {
  std::optional<LoadedRace> race;  // set when the file loaded
  RaceFileError error;             // otherwise

  explicit operator bool() const { return race.has_value(); }
};

// Whether `id` may be a race's id: 1 to kMaxTextBytes lower-case letters
// a-z, digits and hyphens, starting with a letter or digit ("sea-elf").
bool IsRaceId(std::string_view id);

// Loads the race file at `path`. Its id is the file's name without ".toml"
// ("sea-elf.toml" is "sea-elf"). A bad file, a missing one or a folder is
// an error, never an exception; only running out of memory throws.
RaceFileResult LoadRaceFile(const std::filesystem::path& path);

// Loads a race file's `text` as the race `id`. `file` names it in errors
// (id + ".toml" when empty).
RaceFileResult LoadRaceText(std::string_view text, std::string_view id,
                            std::string_view file = {});

// The index of the word of `words` that `word` is most likely a slip of:
// the nearest by edits (a character added, dropped or changed, or two
// neighbours swapped), when it is at most 2 edits or a third of `word`'s
// length away; nothing when no word is that near. The loader's "did you
// mean ...?" comes from here, and the names tool's for its options and
// races.
std::optional<std::size_t> NearMiss(std::string_view word,
                                    std::span<const std::string_view> words);

// `race` written as a race file, for any race that passes CheckDescription,
// built-in or loaded. Loaded back under any id, it makes the same names,
// translations and rolls. The file name it asks for is race.id + ".toml".
std::string ExportRace(const RaceDescription& race);

}  // namespace quillmarch

#endif  // QUILLMARCH_RACE_FILES_H_
