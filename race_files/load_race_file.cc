// Reading a race file: TOML by toml++, then every key checked and turned
// into the description the engine walks. The first fault found ends the
// load with one message that says where it is and what to change.
#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/race_check.h"
#include "quillmarch/race_files.h"
#include "quillmarch/tables.h"
#include "quillmarch/wording.h"
#include "race_file_format.h"
#include "raw_text.h"

namespace quillmarch {

// Owns everything that the description refers to. Its members refer to one another by address, so
// it is filled in place behind a unique_ptr, and moving a LoadedRace moves only that pointer.
struct LoadedRace::Storage {
  std::string file;
  // Every text the description points at; a deque never moves what it
  // holds.
  std::deque<std::string> texts;
  // Race tables and pieces hold pointers to the RangeTable inside an element, so an element must
  // keep its address while later tables are added.
  std::deque<OwnedTable> tables;
  std::vector<RaceTable> race_tables;
  // A shape's pieces refer to the elements of its inner vector, so that vector must not change
  // once it is stored here.
  std::vector<std::vector<Piece>> pieces;  // per shape
  std::vector<Shape> shapes;
  RaceDescription description;

  // Returns a view of the stored copy. A short string may keep its characters inside the string
  // object itself, so the view holds only as long as that object stays where it is.
  std::string_view Keep(std::string text) {
    return texts.emplace_back(std::move(text));
  }
};

LoadedRace::LoadedRace(std::unique_ptr<Storage> storage)
    : storage_(std::move(storage)) {}
// The moves and the destructor are defaulted here, where Storage is complete: the header only
// declares it, and unique_ptr needs the whole type to delete it.
LoadedRace::LoadedRace(LoadedRace&&) noexcept = default;
LoadedRace& LoadedRace::operator=(LoadedRace&&) noexcept = default;
LoadedRace::~LoadedRace() = default;

// Must not be called on a moved-from race, whose storage_ is null; the same goes for file().
const RaceDescription& LoadedRace::description() const {
  return storage_->description;
}
const std::string& LoadedRace::file() const { return storage_->file; }

std::string RaceFileError::ToString() const {
  std::string text = file;
  if (line > 0) {
    text += ':' + std::to_string(line);
    if (column > 0) text += ':' + std::to_string(column);
  }
  return text + ": " + message;
}

// The first character needs a test only for the hyphen, since all_of refuses whatever else is
// outside the set. Comparing plain ranges keeps the answer free of the locale, and each byte of a
// non-ASCII letter is refused.
bool IsRaceId(std::string_view id) {
  if (id.empty() || id.size() > kMaxTextBytes || id.front() == '-') {
    return false;
  }
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

namespace {

// The first fault of a file, thrown from deep in the reading.
struct Fault {
  int line = 0;
  int column = 0;
  std::string message;
};

// Keeps only the start of the region. Lines and columns fit an int because LoadRaceText refuses a
// text over kMaxRaceFileBytes. Being [[noreturn]], it lets a caller use a pointer right after the
// null check that calls this.
[[noreturn]] void FailAt(const toml::source_region& at, std::string message) {
  throw Fault{static_cast<int>(at.begin.line),
              static_cast<int>(at.begin.column), std::move(message)};
}

// For a fault with no node to point at, such as a key that the race lacks.
[[noreturn]] void FailNowhere(std::string message) {
  throw Fault{0, 0, std::move(message)};
}

// A text in quotes, for a message: control characters shown as \n, \x1B
// or \u2028 and the like, so that the message stays one line and shows
// what the file holds, and a long text cut short.
std::string InDoubleQuotes(std::string_view text) {
  constexpr std::size_t kShown = 60;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  std::size_t i = 0;
  while (i < text.size() && shown.size() < kShown) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The length in bytes of the control character that starts here, or 0 when there is none.
    // Ordinary characters are copied byte by byte, so the loop can stop in the middle of one.
    const std::size_t control = ControlCharacterAt(text, i);
    if (control == 0) {
      shown += text[i++];
    } else if (byte == '\n') {
      shown += "\\n";
      ++i;
    } else if (byte == '\t') {
      shown += "\\t";
      ++i;
    } else if (control == 1) {
      // Reached by one-byte controls other than the line break and the tab, which are tested
      // first: a carriage return, 0x0D, is shown as \x0D.
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      ++i;
    } else {
      // Two or three bytes of UTF-8: U+0080 to U+FFFF.
      std::uint32_t code = byte & (control == 2 ? 0x1Fu : 0x0Fu);
      // Each further byte adds its low six bits. U+2028 is E2 80 A8: the first byte leaves 2, the
      // second makes 0x80 and the third 0x2028.
      for (std::size_t k = 1; k < control; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      }
      shown += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) {
        shown += kHex[(code >> shift) & 15];
      }
      i += control;
    }
  }
  if (i < text.size()) {
    // Cut at a character's start, never inside one.
    while (!shown.empty() &&
           (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
      shown.pop_back();
    }
    // The lead byte goes as well, so a multi-byte character at the cut is dropped even when all of
    // it was copied: "é", C3 A9, loses A9 in the loop above and C3 here.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0) {
      shown.pop_back();
    }
    shown += "...";
  }
  return "\"" + shown + "\"";
}

// A number as the checks see it: one past an int's range is kept at its
// edge, where every check refuses it alike; messages quote the file's own.
int Clamped(std::int64_t n) {
  // A plain cast would turn 4294967298 into 2, which is a good roll. Clamped, it becomes
  // 2147483647, which is past the largest die.
  return static_cast<int>(std::clamp<std::int64_t>(
      n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// "; did you mean "title"?" for a near miss, otherwise the words it could
// be.
template <typename Names>
std::string Suggest(std::string_view word, const Names& names) {
  // NearMiss takes a span of views and answers with an index into it, so the names are first
  // gathered in one vector. The result starts with "; " because callers append it to a finished
  // message.
  const std::vector<std::string_view> words(names.begin(), names.end());
  if (const std::optional<std::size_t> nearest = NearMiss(word, words)) {
    return "; did you mean " + InDoubleQuotes(words[*nearest]) + "?";
  }
  std::vector<std::string> all;
  for (const auto& name : names) all.push_back(InDoubleQuotes(name));
  return "; it could be " + ListOf(all, "or");
}

// What a node is, for "must be a whole number, not a text".
std::string_view KindOf(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a number with a point";
    case toml::node_type::boolean:
      return "true or false";
    // toml++ has separate types for a date, a time and the two together; one phrase serves for
    // them all.
    default:
      return "a date or time";
  }
}

bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ControlCharacterAt(text, i) != 0) return true;
  }
  return false;
}

// Reads one file's root table into a description.
class Reader {
 public:
  // Borrows the storage and the id, and the node pointers it gathers point into the table given to
  // Read, so it must outlive none of them. A Reader serves for one Read, as its lists are never
  // cleared.
  Reader(LoadedRace::Storage& storage, std::string_view id)
      : storage_(storage), id_(id) {}

  // The order matters. The title comes before the tables, whose default titles use it; the
  // translation and the pattern die come before the shapes, whose gloss defaults and rolls depend
  // on them; and the tables come before the pieces that name them.
  void Read(const toml::table& root) {
    // A file that holds only comments is not blank to LoadRaceText, but it parses to an empty
    // table and ends here.
    if (root.empty()) {
      FailNowhere(
          "the file holds no race: it needs a title, its [tables.NAME] and "
          "its [[shapes]]");
    }
    // Done before any key is looked up, so that a misspelt title is reported as an unknown key,
    // with a suggestion, and not as a missing title.
    CheckKeys(root, race_file::kRaceKeys, "the race");
    RaceDescription& race = storage_.description;
    race.id = storage_.Keep(std::string(id_));
    const toml::node* title = root.get("title");
    if (title == nullptr) {
      FailNowhere(
          "the race has no title: add a line title = \"...\" at the "
          "top of the file");
    }
    title_ = title;
    // An empty title is let through here; CheckRace finds it as kNoTitle, and FailWith places it
    // through title_.
    race.title = Keep(Text(*title, "title", kMaxTextBytes, true));
    // A translation that is written may not be empty, because an empty fixed_translation in the
    // description means that there is none.
    if (const toml::node* fixed = root.get("translation")) {
      race.fixed_translation =
          Keep(Text(*fixed, "translation", kMaxMeaningBytes, false));
    }
    if (const toml::node* die = root.get("pattern_die")) {
      pattern_die_ = die;
      race.pattern_die = Die(*die, "pattern_die");
    }
    ReadTables(root);
    ReadShapes(root);
    // Both lists must be complete before the description takes them, since an entry added later
    // would not be part of what it was given.
    race.tables = storage_.race_tables;
    race.shapes = storage_.shapes;
    // What the file means is judged once it is all read, by the checks
    // every race passes; the fault is shown where the file wrote it.
    if (const RaceFault fault = CheckRace(race); !fault.ok()) FailWith(fault);
    // These rolls are never copied into the description, so CheckRace cannot see them and the
    // fault has to be raised here.
    if (stray_rolls_ != nullptr) {
      FailAt(stray_rolls_->source(),
             "shape " + std::to_string(stray_shape_ + 1) +
                 " has rolls, but the race has no pattern_die to roll: "
                 "add pattern_die = ... at the top, or leave the rolls "
                 "out");
    }
  }

 private:
  struct TableRead {
    std::string key;
    const RaceTable* race_table;
  };
  // Where a piece and its join and gloss are written, if they are.
  struct PieceRead {
    const toml::node* piece = nullptr;
    const toml::node* join = nullptr;
    const toml::node* gloss = nullptr;
  };
  // Where a shape's rolls and pieces are written, and its rolls as written.
  struct ShapeRead {
    const toml::node* rolls = nullptr;
    const toml::node* pieces_node = nullptr;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::vector<PieceRead> pieces;
  };

  std::string_view Keep(std::string text) {
    return storage_.Keep(std::move(text));
  }

  template <typename Known>
  void CheckKeys(const toml::table& table, const Known& known,
                 std::string_view where) {
    // With several unknown keys, the one reported is the first in toml++'s sorted order, which
    // need not be the first in the file.
    for (const auto& [key, value] : table) {
      if (std::find(known.begin(), known.end(), key.str()) != known.end()) {
        continue;
      }
      FailAt(key.source(), "unknown key " + InDoubleQuotes(key.str()) + " in " +
                               std::string(where) + Suggest(key.str(), known));
    }
  }

  // A text of at most `limit` bytes without control characters.
  std::string Text(const toml::node& node, std::string_view what,
                   std::size_t limit, bool may_be_empty) {
    const toml::value<std::string>* value = node.as_string();
    if (value == nullptr) {
      FailAt(node.source(), std::string(what) +
                                " must be a text in quotes, not " +
                                std::string(KindOf(node)));
    }
    const std::string& text = value->get();
    if (text.empty() && !may_be_empty) {
      FailAt(node.source(), std::string(what) + " is empty");
    }
    // Counts bytes of the decoded text, not letters: 60 letters of two bytes each are 120 bytes,
    // over a limit of 100.
    if (text.size() > limit) {
      FailAt(node.source(),
             std::string(what) + " is " + std::to_string(text.size()) +
                 " bytes long; it may be at most " + std::to_string(limit));
    }
    // The value is already decoded, so a line break written as the escape \n is caught as well as
    // a raw one.
    if (HasControlCharacter(text)) {
      FailAt(node.source(),
             std::string(what) +
                 " holds a tab, a line break or another control character; "
                 "names are written one to a line");
    }
    return text;
  }

  // Returns the number as written, without clamping. The example goes into the message: a text
  // given for a die reads "die must be a whole number (die = 20), not a text".
  std::int64_t Integer(const toml::node& node, std::string_view what,
                       std::string_view example) {
    const toml::value<std::int64_t>* value = node.as_integer();
    if (value == nullptr) {
      FailAt(node.source(), std::string(what) + " must be a whole number (" +
                                std::string(example) + "), not " +
                                std::string(KindOf(node)));
    }
    return value->get();
  }

  // A die, refused where it is written when it has too few or too many
  // sides; the rest of a table is judged once it is read. A pattern die
  // of 0 sides is refused here too, since a description's 0 means none.
  int Die(const toml::node& node, std::string_view what) {
    const int sides = Clamped(Integer(node, what, std::string(what) + " = 20"));
    if (!IsDie(sides)) FailAtDie(node);
    return sides;
  }

  // Reads the number from the node again, because the checks saw only the clamped one. The node
  // must hold an integer, otherwise as_integer gives null.
  [[noreturn]] void FailAtDie(const toml::node& node) {
    FailAt(node.source(),
           "a die has 1 to " + std::to_string(RangeTable::kMaxDie) +
               " sides, not " + std::to_string(node.as_integer()->get()));
  }

  // Rolls written 12 or "12-15".
  std::pair<std::int64_t, std::int64_t> Rolls(const toml::node& node,
                                              std::string_view what) {
    // An integer of any sign or size passes here. Whether it lies on the die is judged later, from
    // its clamped value.
    if (const toml::value<std::int64_t>* roll = node.as_integer()) {
      return {roll->get(), roll->get()};
    }
    const toml::value<std::string>* text = node.as_string();
    // It has no return path, since FailAt throws; the code after each call relies on that, as with
    // the use of text below.
    const auto bad = [&]() {
      FailAt(node.source(),
             std::string(what) +
                 " must be one roll, like 12, or a range of rolls in quotes, "
                 "like \"12-15\"");
    };
    if (text == nullptr) bad();
    const auto number = [&](std::string_view part) -> std::int64_t {
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
      // Nine digits at most, so n stays below 1000000000 and the multiplication cannot overflow. A
      // part left empty, as in "12-" or "-5", is refused here too.
      if (part.empty() || part.size() > 9) bad();
      std::int64_t n = 0;
      for (const char c : part) {
        if (c < '0' || c > '9') bad();
        n = n * 10 + (c - '0');
      }
      return n;
    };
    const std::string_view rolls = text->get();
    const std::size_t dash = rolls.find('-');
    if (dash == std::string_view::npos) {
      const std::int64_t roll = number(rolls);
      return {roll, roll};
    }
    // Splits at the first dash and trims each side, so "12 - 15" gives 12 and 15. In "1-2-3" the
    // second dash stays in the right-hand part and fails as a non-digit. A range that runs
    // backwards passes, for the checks to report with its place.
    return {number(rolls.substr(0, dash)), number(rolls.substr(dash + 1))};
  }

  void ReadTables(const toml::table& root) {
    const toml::node* node = root.get("tables");
    if (node == nullptr) {
      FailNowhere(
          "the race has no tables: add one under [tables.NAME], "
          "with its die and rows");
    }
    const toml::table* tables = node->as_table();
    if (tables == nullptr) {
      FailAt(node->source(),
             "tables must be written as [tables.NAME], one "
             "for each table");
    }
    // A bare [tables] header, or tables = {}, gets this far: the key is there but holds nothing.
    if (tables->empty()) {
      FailAt(node->source(),
             "the race has no tables: add one under "
             "[tables.NAME], with its die and rows");
    }
    if (tables->size() > kMaxRaceTables) {
      FailAt(node->source(), "the race has " + std::to_string(tables->size()) +
                                 " tables; a race may have at most " +
                                 std::to_string(kMaxRaceTables));
    }
    // toml++ keeps a table's keys in sorted order; the tables are the
    // race's in the order the file writes them.
    std::vector<std::pair<const toml::key*, const toml::node*>> order;
    for (const auto& [key, value] : *tables) order.push_back({&key, &value});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      // Lines are compared first and then columns, so that inline tables written on a single line
      // keep their order too.
      const toml::source_position& x = a.second->source().begin;
      const toml::source_position& y = b.second->source().begin;
      return x.line != y.line ? x.line < y.line : x.column < y.column;
    });
    // Reserved in full because each TableRead keeps a pointer to an element; if the vector grew,
    // the pointers taken before would dangle.
    storage_.race_tables.reserve(order.size());
    for (const auto& [key, value] : order) ReadTable(*key, *value);
  }

  // Reads one table in three stages: the form of each row, then CheckTableRows on the rows
  // together, then the OwnedTable and its entry in the race. Faults in the rows are therefore told
  // with their places before any table is built from them.
  void ReadTable(const toml::key& key, const toml::node& node) {
    const std::string name = "table " + InDoubleQuotes(key.str());
    if (key.str().empty() || key.str().size() > kMaxTextBytes ||
        HasControlCharacter(key.str())) {
      FailAt(key.source(), name + ": a table's name is 1 to " +
                               std::to_string(kMaxTextBytes) +
                               " bytes long, without control characters");
    }
    // Built after the check above, because the key goes into the messages as it is, without
    // InDoubleQuotes, and so must hold no control character.
    const std::string header = "[tables." + std::string(key.str()) + "]";
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      FailAt(key.source(), name + " must be a table: write it under " + header);
    }
    CheckKeys(*table, race_file::kTableKeys, name);
    const toml::node* die_node = table->get("die");
    if (die_node == nullptr) {
      FailAt(table->source(),
             name + " has no die: add a line die = 20 under " + header);
    }
    const int die = Die(*die_node, "die");
    const toml::node* rows_node = table->get("rows");
    if (rows_node == nullptr) {
      FailAt(table->source(),
             name + " has no rows: add rows = [ ... ] under " + header);
    }
    const toml::array* rows = rows_node->as_array();
    if (rows == nullptr) {
      FailAt(rows_node->source(), "rows must be a list in [ ], not " +
                                      std::string(KindOf(*rows_node)));
    }
    if (rows->size() > kMaxTableRows) {
      FailAt(rows_node->source(), name + " has " +
                                      std::to_string(rows->size()) +
                                      " rows; a table may have at most " +
                                      std::to_string(kMaxTableRows));
    }
    // The rows' texts, alive until the table has copied them; reserved, so
    // that the rows' views stay valid.
    std::vector<std::string> texts;
    // Two strings a row: a row without a meaning still adds an empty one, so the count is exact
    // and the vector does not grow.
    texts.reserve(2 * rows->size());
    std::vector<RangeRow> range_rows;
    range_rows.reserve(rows->size());
    // The rolls as the file writes them, for messages.
    std::vector<std::pair<std::int64_t, std::int64_t>> written;
    written.reserve(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
      const toml::node& row_node = *rows->get(i);
      const std::string row_name = name + ", row " + std::to_string(i + 1);
      const toml::array* row = row_node.as_array();
      if (row == nullptr || row->size() < 2 || row->size() > 3) {
        FailAt(row_node.source(),
               row_name +
                   " must be [rolls, \"text\", \"meaning\"] or [rolls, "
                   "\"text\"], like [\"1-3\", \"arv\", \"Badger, fearless\"]");
      }
      const auto [low, high] = Rolls(*row->get(0), "the rolls of " + row_name);
      // An empty text is let through, to be reported below as kEmptyText at its own place in the
      // row.
      texts.push_back(
          Text(*row->get(1), "the text of " + row_name, kMaxTextBytes, true));
      const std::string_view text = texts.back();
      // An empty meaning is allowed and comes to the same as leaving the meaning out.
      texts.push_back(row->size() == 3
                          ? Text(*row->get(2), "the meaning of " + row_name,
                                 kMaxMeaningBytes, true)
                          : std::string());
      const std::string_view meaning = texts.back();
      written.push_back({low, high});
      // The checks work on these clamped rolls, while written keeps the file's own numbers for
      // messages. Both lists have one entry a row, so a fault's row index fits either.
      range_rows.push_back({Clamped(low), Clamped(high), text, meaning});
    }
    const RaceFault fault = CheckTableRows(die, range_rows);
    if (!fault.ok()) {
      // Computed for every fault, but it means something only when the fault names a row; the
      // cases for the table as a whole do not use it.
      const std::string row_name =
          name + ", row " + std::to_string(fault.row + 1);
      const std::string which =
          fault.row == RaceFault::kNowhere
              ? std::string()
              : row_name + " (" + InDoubleQuotes(range_rows[fault.row].text) +
                    ")";
      const auto [low, high] = fault.row == RaceFault::kNowhere
                                   ? std::pair<std::int64_t, std::int64_t>()
                                   : written[fault.row];
      // Null when the fault has no row. The row cases below use it without a test, so they rely on
      // their kind of fault carrying a row index.
      const toml::node* row_node =
          fault.row == RaceFault::kNowhere ? nullptr : rows->get(fault.row);
      // No case needs a break, since each one ends in a call that throws.
      switch (fault.kind) {
        case FaultKind::kDieOutOfRange:
          FailAtDie(*die_node);
        case FaultKind::kNoRows:
          FailAt(rows_node->source(), name + " has no rows");
        case FaultKind::kRowBackwards:
          // Swapping the two ends gives the correction: for rolls written "15-12" the message
          // offers "12-15".
          FailAt(row_node->source(),
                 which + ": its rolls " + std::to_string(low) + "-" +
                     std::to_string(high) + " run backwards; write them " +
                     InDoubleQuotes(RollRange(high, low)));
        case FaultKind::kRowOffTheDie:
          // On a d20, a row for 25 reads "its roll 25 is not on the d20", and one for 18-25 "its
          // rolls 18-25 are not all on the d20".
          FailAt(row_node->source(),
                 which +
                     (low == high ? ": its roll " + RollRange(low, high) +
                                        " is not on the d"
                                  : ": its rolls " + RollRange(low, high) +
                                        " are not all on the d") +
                     std::to_string(die) + ", which rolls 1 to " +
                     std::to_string(die));
        case FaultKind::kEmptyText:
          FailAt(row_node->as_array()->get(1)->source(),
                 "the text of " + row_name + " is empty");
        default:
          // The rolls that no row covers.
          FailAt(die_node->source(), name + ": " +
                                         Describe(fault, die, range_rows) +
                                         "; every roll of the die needs a row");
      }
    }
    // The table makes its own copy of the rows, so the local strings may go when this method
    // returns.
    storage_.tables.emplace_back(die, range_rows);
    const RaceDescription& race = storage_.description;
    const toml::node* title = table->get("title");
    const toml::node* holds = table->get("holds");
    storage_.race_tables.push_back(
        {&storage_.tables.back().table(),
         Keep(title != nullptr
                  ? Text(*title, "title", kMaxMeaningBytes, false)
                  : race_file::DefaultTableTitle(race.title, key.str())),
         Keep(holds != nullptr ? Text(*holds, "holds", kMaxMeaningBytes, false)
                               : std::string(race_file::kDefaultHolds))});
    // Added in step with race_tables, so that the table index of a fault finds the file's name for
    // that table in tables_.
    tables_.push_back({std::string(key.str()), &storage_.race_tables.back()});
  }

  template <typename Words>
  auto Word(const toml::node& node, const Words& words, std::string_view what) {
    // An empty word is allowed through, so that it is answered with the list of choices.
    const std::string word = Text(node, what, kMaxTextBytes, true);
    std::vector<std::string> choices;
    for (const auto& [choice, value] : words) {
      // The match is exact, capitals included. Words passed over are gathered on the way, so
      // choices holds them all by the time the search has failed.
      if (choice == word) return value;
      choices.push_back(InDoubleQuotes(choice));
    }
    FailAt(node.source(), std::string(what) + " must be " +
                              ListOf(choices, "or") + ", not " +
                              InDoubleQuotes(word));
  }

  void ReadShapes(const toml::table& root) {
    const toml::node* node = root.get("shapes");
    if (node == nullptr) {
      FailNowhere(
          "the race has no shapes: add one under [[shapes]], with "
          "its pieces");
    }
    const toml::array* shapes = node->as_array();
    if (shapes == nullptr) {
      FailAt(node->source(),
             "shapes must be written as [[shapes]], one for "
             "each shape of name");
    }
    // Kept before the shapes are read, because FailWith places its faults through it. An empty
    // list is not refused here: CheckRace reports it as kNoShape.
    shapes_ = shapes;
    if (shapes->size() > kMaxShapes) {
      FailAt(node->source(), "the race has " + std::to_string(shapes->size()) +
                                 " shapes; a race may have at most " +
                                 std::to_string(kMaxShapes));
    }
    const int pattern = storage_.description.pattern_die;
    storage_.pieces.reserve(shapes->size());
    storage_.shapes.reserve(shapes->size());
    for (std::size_t s = 0; s < shapes->size(); ++s) {
      const toml::node& shape_node = *shapes->get(s);
      const std::string name = "shape " + std::to_string(s + 1);
      const toml::table* shape = shape_node.as_table();
      if (shape == nullptr) {
        FailAt(shape_node.source(), name + " must be written under [[shapes]]");
      }
      CheckKeys(*shape, race_file::kShapeKeys, name);
      // ReadPieces writes to the last entry of shapes_read_, so it must be added before that call.
      // Nothing else is appended during the same turn of the loop, so the reference stays valid.
      ShapeRead& place = shapes_read_.emplace_back();
      Shape read;
      const toml::node* rolls = shape->get("rolls");
      place.rolls = rolls;
      if (pattern != 0) {
        if (rolls == nullptr) {
          FailAt(shape->source(),
                 name +
                     " has no rolls: with a pattern_die, each shape says "
                     "which pattern rolls give it, like rolls = \"1-4\"");
        }
        // The entry in shapes_read_ keeps the numbers as written, for messages; the shape itself
        // gets them clamped to an int.
        std::tie(place.low, place.high) = Rolls(*rolls, "the rolls of " + name);
        read.low = Clamped(place.low);
        read.high = Clamped(place.high);
      } else if (rolls != nullptr && stray_rolls_ == nullptr) {
        stray_rolls_ = rolls;
        stray_shape_ = s;
      }
      // Stored first and referred to afterwards: read.pieces must refer to the stored vector, not
      // to a temporary that is gone after this statement.
      storage_.pieces.push_back(ReadPieces(*shape, name));
      read.pieces = storage_.pieces.back();
      storage_.shapes.push_back(read);
    }
  }

  // Fails with `fault`, found by CheckRace, where the file wrote it.
  [[noreturn]] void FailWith(const RaceFault& fault) {
    const RaceDescription& race = storage_.description;
    const int pattern = race.pattern_die;
    // A fault of the race as a whole may carry no usable shape or piece index, so both pointers
    // can be null. The cases that use them rely on their kind of fault naming a shape or a piece.
    const ShapeRead* shape = fault.shape < shapes_read_.size()
                                 ? &shapes_read_[fault.shape]
                                 : nullptr;
    const std::string name = "shape " + std::to_string(fault.shape + 1);
    const PieceRead* piece =
        shape != nullptr && fault.piece < shape->pieces.size()
            ? &shape->pieces[fault.piece]
            : nullptr;
    const std::string piece_name =
        name + ", piece " + std::to_string(fault.piece + 1);
    switch (fault.kind) {
      case FaultKind::kNoTitle:
        FailAt(title_->source(), "title is empty");
      case FaultKind::kNoShape:
        FailAt(shapes_->source(),
               "the race has no shapes: add one under "
               "[[shapes]], with its pieces");
      case FaultKind::kShapesWithoutPatternDie:
        // Points at the second shape, the first one too many: a single shape needs no pattern die.
        FailAt(shapes_->get(1)->source(),
               "the race has " + std::to_string(shapes_->size()) +
                   " shapes but no pattern_die to choose among them: add "
                   "pattern_die = ... at the top, and rolls to each shape");
      case FaultKind::kPatternDieOutOfRange:
        FailAtDie(*pattern_die_);
      case FaultKind::kBandBackwards:
        FailAt(shape->rolls->source(),
               name + ": its rolls " + std::to_string(shape->low) + "-" +
                   std::to_string(shape->high) + " run backwards; write them " +
                   InDoubleQuotes(RollRange(shape->high, shape->low)));
      // The shape index counts from 0, so printed as it is it gives the number of the shape
      // before: a fault at index 2 is told of shape 3, "right after shape 2's". When the expected
      // start is 1 no shape comes before, and that part is left out.
      case FaultKind::kBandOutOfOrder:
        FailAt(shape->rolls->source(),
               name + ": its rolls must start at " +
                   std::to_string(fault.start) +
                   (fault.start == 1 ? std::string()
                                     : ", right after shape " +
                                           std::to_string(fault.shape) + "'s") +
                   ", not at " + std::to_string(shape->low) +
                   "; the shapes take the pattern rolls in order, from 1 "
                   "up");
      case FaultKind::kBandPastTheDie:
        FailAt(shape->rolls->source(),
               name + ": its rolls " + RollRange(shape->low, shape->high) +
                   " go past the pattern die, a d" + std::to_string(pattern));
      // Here fault.high is the last roll that a shape covers. On a d20, 19 gives "roll 20 gives no
      // shape" and 17 gives "rolls 18-20 give no shape".
      case FaultKind::kBandsEndEarly:
        FailAt(
            shapes_->get(shapes_->size() - 1)->source(),
            "the shapes' rolls end at " + std::to_string(fault.high) +
                ", but the pattern die is a d" + std::to_string(pattern) +
                ": the pattern " +
                (fault.high + 1 == pattern
                     ? "roll " + RollRange(pattern, pattern) + " gives no shape"
                     : "rolls " + RollRange(fault.high + 1, pattern) +
                           " give no shape"));
      case FaultKind::kNoPieces:
        FailAt(shape->pieces_node->source(), name + " has no pieces");
      // A piece without a join keeps the default, a word, so this fault means that the file wrote
      // a join and its node is set.
      case FaultKind::kFirstPieceNotAWord:
        FailAt(piece->join->source(), piece_name +
                                          " starts the name, so its join must "
                                          "be \"word\"");
      // A gloss that came from DefaultGloss has no node of its own; the fault then points at the
      // whole piece. The next case does the same.
      case FaultKind::kGlossedWithFixedTranslation:
        FailAt(
            (piece->gloss != nullptr ? piece->gloss : piece->piece)->source(),
            piece_name +
                " is glossed, but the race has a fixed translation: leave "
                "gloss out");
      case FaultKind::kGlossedWithoutMeaning:
        FailAt(
            (piece->gloss != nullptr ? piece->gloss : piece->piece)->source(),
            piece_name + " is glossed, but table " +
                InDoubleQuotes(tables_[fault.table].key) + " gives " +
                InDoubleQuotes(
                    race.tables[fault.table].table->rows()[fault.row].text) +
                " without a meaning: give its row a meaning, or write "
                "gloss = false");
      case FaultKind::kEndlessRedraw:
        FailAt(piece->piece->source(), EndlessRedraw(fault));
      default:
        // What the file cannot write: its own checks came first.
        FailNowhere(Describe(fault, race));
    }
  }

  // A piece that must differ from earlier pieces that can, between them,
  // take every text its table gives would be drawn again for ever.
  std::string EndlessRedraw(const RaceFault& fault) const {
    const Piece& piece =
        storage_.description.shapes[fault.shape].pieces[fault.piece];
    std::vector<std::string> earlier;
    for (std::size_t j = 0; j < fault.piece; ++j) {
      // Bit j stands for piece j + 1: a mask of 5, binary 101, lists pieces 1 and 3.
      if (((piece.differs_from >> j) & 1u) != 0) {
        earlier.push_back(std::to_string(j + 1));
      }
    }
    // Counts different texts and not rows: three rows that give "a", "b" and "a" count as two,
    // since a redraw is decided by text.
    const std::vector<std::string_view> texts = TextsGiven(*piece.table);
    const std::string which =
        (earlier.size() == 1 ? "piece " : "pieces ") + ListOf(earlier);
    const std::string gives =
        texts.size() == 1
            ? "only the one text " + InDoubleQuotes(texts.front()) +
                  ", so it would be rolled again for ever"
            : "only " + std::to_string(texts.size()) +
                  " different texts, which " + which +
                  " can take between them, so it could be rolled again "
                  "for ever";
    return "shape " + std::to_string(fault.shape + 1) + ", piece " +
           std::to_string(fault.piece + 1) + " must differ from " + which +
           ", but table " + InDoubleQuotes(tables_[fault.table].key) +
           " gives " + gives;
  }

  // Builds one Piece and one PieceRead for each entry of the list, in the same order, so that a
  // fault's piece index fits both. It needs the tables read and the shape's entry in shapes_read_
  // already added. An empty list gives no pieces and is left to CheckRace.
  std::vector<Piece> ReadPieces(const toml::table& shape,
                                const std::string& shape_name) {
    const toml::node* node = shape.get("pieces");
    if (node == nullptr) {
      FailAt(shape.source(), shape_name +
                                 " has no pieces: add pieces = [ "
                                 "{ table = \"...\" } ]");
    }
    const toml::array* list = node->as_array();
    if (list == nullptr) {
      FailAt(node->source(),
             "pieces must be a list in [ ], not " + std::string(KindOf(*node)));
    }
    ShapeRead& place = shapes_read_.back();
    // Set before anything else can fail, and even for an empty list, so that the fault kNoPieces
    // has a place to point at.
    place.pieces_node = node;
    // A file's bound, like its tables' and rows': differs_from names at most
    // kMaxPieces places.
    if (list->size() > kMaxPieces) {
      FailAt(node->source(), shape_name + " has " +
                                 std::to_string(list->size()) +
                                 " pieces; a shape may have at most " +
                                 std::to_string(kMaxPieces));
    }
    const bool fixed = !storage_.description.fixed_translation.empty();
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const toml::node& piece_node = *list->get(i);
      const std::string name = shape_name + ", piece " + std::to_string(i + 1);
      const toml::table* piece = piece_node.as_table();
      if (piece == nullptr) {
        FailAt(piece_node.source(),
               name +
                   " must be written in braces, like { table = "
                   "\"syllables\" }");
      }
      CheckKeys(*piece, race_file::kPieceKeys, name);
      const toml::node* table_node = piece->get("table");
      if (table_node == nullptr) {
        FailAt(piece->source(),
               name + " names no table: add table = \"...\" in its braces");
      }
      const std::string key = Text(*table_node, "table", kMaxTextBytes, false);
      const auto found =
          std::find_if(tables_.begin(), tables_.end(),
                       [&](const TableRead& t) { return t.key == key; });
      if (found == tables_.end()) {
        std::vector<std::string_view> keys;
        for (const TableRead& t : tables_) keys.push_back(t.key);
        FailAt(table_node->source(), name + ": there is no table " +
                                         InDoubleQuotes(key) +
                                         Suggest(key, keys));
      }
      Piece read;
      read.table = found->race_table->table;
      // Its join and gloss stay null unless the file writes them, which is how FailWith tells a
      // written value from a default.
      PieceRead& nodes = place.pieces.emplace_back();
      nodes.piece = &piece_node;
      if (const toml::node* join = piece->get("join")) {
        read.join = Word(*join, race_file::kJoins, "join");
        nodes.join = join;
      }
      // The join must be settled by now, because the defaults for both the capital and the gloss
      // are derived from it. A written value then replaces the default.
      read.capital = race_file::DefaultCapital(read.join);
      if (const toml::node* capital = piece->get("capital")) {
        read.capital = Word(*capital, race_file::kCapitals, "capital");
      }
      read.glossed = race_file::DefaultGloss(read.join, fixed);
      const toml::node* gloss = piece->get("gloss");
      if (gloss != nullptr) {
        const toml::value<bool>* value = gloss->as_boolean();
        if (value == nullptr) {
          FailAt(gloss->source(), "gloss must be true or false, not " +
                                      std::string(KindOf(*gloss)));
        }
        read.glossed = value->get();
        nodes.gloss = gloss;
      }
      const toml::node* label = piece->get("label");
      read.label = Keep(
          label != nullptr ? Text(*label, "label", kMaxTextBytes, false)
                           : race_file::DefaultLabel(found->race_table->holds));
      if (const toml::node* differs = piece->get("differs_from")) {
        // The list holds only the pieces before this one, as read is added to it afterwards, so a
        // piece cannot name itself or a later piece.
        read.differs_from = Earlier(*differs, pieces, name);
      }
      pieces.push_back(read);
    }
    return pieces;
  }

  // The earlier pieces that differs_from names, as a mask: a place (1 for
  // the shape's first piece), a label that one earlier piece has, or a list
  // of them.
  std::uint32_t Earlier(const toml::node& node,
                        const std::vector<Piece>& earlier,
                        const std::string& piece) {
    std::uint32_t mask = 0;
    // Adds one reference to the mask. Naming the same piece twice, by place or by label, sets the
    // same bit again and changes nothing.
    const auto add = [&](const toml::node& ref) {
      if (const toml::value<std::int64_t>* place = ref.as_integer()) {
        const std::int64_t n = place->get();
        if (earlier.empty()) {
          FailAt(ref.source(), piece +
                                   " is the shape's first piece: it has "
                                   "no piece before it to differ from");
        }
        // Compared in 64 bits, before the shift below, so that a zero, a negative or a huge place
        // never becomes a shift count.
        if (n < 1 || n > static_cast<std::int64_t>(earlier.size())) {
          FailAt(ref.source(),
                 piece + " can differ only from " +
                     (earlier.size() == 1
                          ? std::string("piece 1, the one before it")
                          : "a piece before it, 1 to " +
                                std::to_string(earlier.size())) +
                     ", not " + std::to_string(n));
        }
        // Place n is bit n - 1: the list [1, 3] sets bits 0 and 2 and gives a mask of 5.
        mask |= std::uint32_t{1} << (n - 1);
        return;
      }
      if (const toml::value<std::string>* label = ref.as_string()) {
        std::vector<std::string> places;
        std::size_t at = 0;
        for (std::size_t j = 0; j < earlier.size(); ++j) {
          // Default labels count as well as written ones, so two unlabelled pieces from the same
          // table share a label and can be named only by place.
          if (earlier[j].label == label->get()) {
            places.push_back(std::to_string(j + 1));
            at = j;
          }
        }
        if (places.empty()) {
          FailAt(ref.source(), piece + ": no piece before it is labelled " +
                                   InDoubleQuotes(label->get()));
        }
        if (places.size() > 1) {
          FailAt(ref.source(), piece + ": pieces " + ListOf(places) +
                                   " before it are all labelled " +
                                   InDoubleQuotes(label->get()) +
                                   "; name the one you mean by its place, like "
                                   "differs_from = [" +
                                   places.front() + "]");
        }
        // Exactly one piece matched, so at is its index, counted from 0, and needs no subtraction.
        mask |= std::uint32_t{1} << at;
        return;
      }
      FailAt(ref.source(),
             "differs_from names earlier pieces by place (1 for the first) or "
             "by label, not by " +
                 std::string(KindOf(ref)));
    };
    // An empty list gives a mask of 0, the same as no differs_from. A list inside the list is not
    // opened; add refuses it as "a list".
    if (const toml::array* list = node.as_array()) {
      for (const toml::node& ref : *list) add(ref);
    } else {
      add(node);
    }
    return mask;
  }

  LoadedRace::Storage& storage_;
  // A view of the caller's id; Read stores a copy for the description.
  std::string_view id_;
  std::vector<TableRead> tables_;  // in the race's order
  // Where the file writes what the checks may find at fault.
  const toml::node* title_ = nullptr;
  // Stays null when the race has no pattern die.
  const toml::node* pattern_die_ = nullptr;
  const toml::array* shapes_ = nullptr;
  // One entry a shape, in the order of storage_.shapes, so that a fault's shape index fits both.
  std::vector<ShapeRead> shapes_read_;
  // The first shape with rolls in a race without a pattern die, told once
  // the checks have had their say: several shapes without one are told
  // that first.
  const toml::node* stray_rolls_ = nullptr;
  std::size_t stray_shape_ = 0;
};

// Why `id` is not allowed, with an id close to it that is.
std::string BadId(std::string_view id) {
  // Lowers capitals and turns each run of other characters into one hyphen, with none at the
  // start: "Sea Elf!" becomes "sea-elf-" here, and the loop below takes off the last hyphen.
  std::string better;
  for (const char c : id) {
    if (c >= 'A' && c <= 'Z') {
      better += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      better += c;
    } else if (!better.empty() && better.back() != '-') {
      better += '-';
    }
  }
  while (!better.empty() && better.back() == '-') better.pop_back();
  if (better.size() > kMaxTextBytes) better.resize(kMaxTextBytes);
  std::string message =
      "the race id " + InDoubleQuotes(id) +
      " is not allowed: an id is at most " + std::to_string(kMaxTextBytes) +
      " lower-case letters a-z, digits and hyphens, starting with a letter "
      "or digit";
  // An id such as "!!!" leaves nothing to suggest; IsRaceId refuses the empty text and the message
  // ends without an example.
  if (IsRaceId(better)) message += ", like " + InDoubleQuotes(better);
  return message;
}

// toml++'s words for a TOML error, as part of a sentence; a text whose
// closing quote is missing, the most common slip, in plain words.
std::string NotToml(std::string_view description) {
  // These tests depend on the wording of toml++. A message that none of them knows falls through
  // to the end and is shown in the library's own words.
  if (description.starts_with("Error while parsing string") &&
      (description.find("control characters") != std::string_view::npos ||
       description.find("end-of-file") != std::string_view::npos)) {
    return "a text in quotes has no closing quote on its line";
  }
  if (description.find("could not determine value type") !=
      std::string_view::npos) {
    return "a value must be a number, true or false, a text in quotes, a "
           "list in [ ] or a table in { }";
  }
  if (const std::size_t at = description.find("cannot redefine existing ");
      at != std::string_view::npos) {
    // Takes the name from the first quote after the phrase to the last quote of the message, so a
    // name with an apostrophe in it stays whole. When there is only one quote both searches find
    // it, and close > open fails.
    const std::size_t open = description.find('\'', at);
    const std::size_t close = description.rfind('\'');
    if (open != std::string_view::npos && close > open) {
      return "\"" +
             std::string(description.substr(open + 1, close - open - 1)) +
             "\" is written twice";
    }
  }
  std::string text(description);
  // The text follows "this is not TOML: ", so it starts in lower case and loses its closing full
  // stop.
  if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') {
    text.front() = static_cast<char>(text.front() - 'A' + 'a');
  }
  while (!text.empty() && (text.back() == '.' || text.back() == '\n')) {
    text.pop_back();
  }
  // A message that runs over lines stays one line, and shows no control
  // character that toml++ quotes from the file.
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t control = ControlCharacterAt(text, i);
    // A control character of two or three bytes becomes one space, not one for each byte.
    shown += control != 0 ? ' ' : text[i];
    i += control != 0 ? control : 1;
  }
  return shown;
}

// Leaves race unset, which is what makes the result test as false.
RaceFileResult Failed(std::string file, int line, int column,
                      std::string message) {
  RaceFileResult result;
  result.error = {std::move(file), line, column, std::move(message)};
  return result;
}

}  // namespace

// Goes from cheap tests of the id and the raw text to the parse and then to the Reader, stopping
// at the first fault. Parse errors and Faults are turned into a result here; other exceptions,
// such as running out of memory, pass through to the caller.
RaceFileResult LoadRaceText(std::string_view text, std::string_view id,
                            std::string_view file) {
  std::string name =
      file.empty() ? std::string(id) + ".toml" : std::string(file);
  if (!IsRaceId(id)) return Failed(std::move(name), 0, 0, BadId(id));
  if (text.size() > kMaxRaceFileBytes) {
    return Failed(std::move(name), 0, 0,
                  "the file is " + std::to_string(text.size()) +
                      " bytes long; a race file may be at most " +
                      std::to_string(kMaxRaceFileBytes) + " bytes (1 MiB)");
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return Failed(std::move(name), 0, 0,
                  "the file is empty: a race file needs a title, its "
                  "[tables.NAME] and its [[shapes]]");
  }
  // toml++ passes over a byte order mark; the checks of the raw text
  // count columns as it does.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Both checks run before toml::parse, so a text that either refuses never reaches the parser.
  // The depth is looked at only once the text has passed as UTF-8.
  std::optional<race_file::TextFault> raw = race_file::FirstNonUtf8(text);
  if (!raw) raw = race_file::FirstTooDeep(text);
  if (raw) {
    return Failed(std::move(name), raw->line, raw->column,
                  std::move(raw->message));
  }
  // On the heap from the start, so that addresses taken while reading stay good when the race is
  // moved out. After a fault it is dropped whole, half-read tables included.
  auto storage = std::make_unique<LoadedRace::Storage>();
  // A copy, because the failure paths below still need name.
  storage->file = name;
  try {
    const toml::table root = toml::parse(text, name);
    // The parsed table lives only inside this block. Reader copies the texts it keeps into
    // storage, and a Fault carries its own message, so neither needs the table afterwards.
    Reader(*storage, id).Read(root);
  } catch (const toml::parse_error& error) {
    const toml::source_position& at = error.source().begin;
    // A slip that is recognised brings its own line and column, which may differ from where the
    // parser stopped; otherwise the parser's place and words are used.
    if (std::optional<race_file::TextFault> slip = race_file::ExplainTomlSlip(
            text, static_cast<int>(at.line), static_cast<int>(at.column))) {
      return Failed(std::move(name), slip->line, slip->column,
                    std::move(slip->message));
    }
    return Failed(std::move(name), static_cast<int>(at.line),
                  static_cast<int>(at.column),
                  "this is not TOML: " + NotToml(error.description()));
  } catch (Fault& fault) {
    return Failed(std::move(name), fault.line, fault.column,
                  std::move(fault.message));
  }
  RaceFileResult result;
  result.race.emplace(std::move(storage));
  return result;
}

// Looks at the path first, so that each kind of bad path gets its own message, then reads the
// bytes and hands them to LoadRaceText. The filesystem calls that query the disk take an
// error_code and so report failure without throwing.
RaceFileResult LoadRaceFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::string file = path.string();
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    if (error == std::errc::too_many_symbolic_link_levels) {
      return Failed(std::move(file), 0, 0,
                    "this is a loop of symbolic links, not a race file");
    }
    // Only an error other than absence is shown in the system's words. A missing file, or a path
    // that leads through something that is not a folder, gets the plain message below.
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory) {
      return Failed(std::move(file), 0, 0,
                    "the file cannot be looked at: " + error.message());
    }
    return Failed(std::move(file), 0, 0, "there is no such file");
  }
  if (fs::is_directory(status)) {
    return Failed(std::move(file), 0, 0, "this is a folder, not a race file");
  }
  // Refuses pipes and devices before they are opened, since reading one could wait for ever. The
  // status follows links, so a link to an ordinary file passes.
  if (!fs::is_regular_file(status)) {
    return Failed(std::move(file), 0, 0, "this is not a file");
  }
  const std::string base = path.filename().string();
  constexpr std::string_view kExtension = ".toml";
  if (!base.ends_with(kExtension)) {
    return Failed(std::move(file), 0, 0,
                  "a race file's name ends in .toml, like sea-elf.toml: the "
                  "name before it is the race's id");
  }
  // A file called just ".toml" gives an empty id, which the next test refuses.
  const std::string id = base.substr(0, base.size() - kExtension.size());
  // LoadRaceText tests the id again, but testing it here saves the reading and lets the message
  // say where the id came from.
  if (!IsRaceId(id)) {
    return Failed(std::move(file), 0, 0,
                  BadId(id) + " (the id is the file's name without .toml)");
  }
  // A failure to get the size is passed over, because the bounded read below still finds a text
  // that is too long.
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error && size > kMaxRaceFileBytes) {
    return Failed(std::move(file), 0, 0,
                  "the file is " + std::to_string(size) +
                      " bytes long; a race file may be at most " +
                      std::to_string(kMaxRaceFileBytes) + " bytes (1 MiB)");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return Failed(
        std::move(file), 0, 0,
        std::string("the file cannot be read: ") + std::strerror(errno));
  }
  // At most one byte past the limit: a file that grew since its size was
  // asked is still refused.
  std::string text(kMaxRaceFileBytes + 1, '\0');
  // A file shorter than the buffer ends the read with the end-of-file and fail bits set, which is
  // the usual case, so only bad() counts as an error.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    return Failed(
        std::move(file), 0, 0,
        std::string("the file cannot be read: ") + std::strerror(errno));
  }
  // Cuts the buffer to the bytes that were read. If all 1048577 came in, the text is over the
  // limit and LoadRaceText refuses it.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return LoadRaceText(text, id, file);
}

}  // namespace quillmarch
