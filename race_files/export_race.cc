// Writing a race as a race file: the shapes first, as a game master reads a
// race, then the tables, every row on a line of its own. Keys that would
// say what leaving them out says are left out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "quillmarch/tables.h"
#include "race_file_format.h"

namespace quillmarch {
namespace {

// A TOML basic string; every control character escaped, so that an
// export shown on a terminal cannot steer it or turn its lines around.
std::string TomlString(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const std::size_t control = ControlCharacterAt(text, i);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (control != 0) {
      std::uint32_t code = static_cast<unsigned char>(c);
      if (control > 1) {
        code &= control == 2 ? 0x1Fu : 0x0Fu;
        for (std::size_t k = 1; k < control; ++k) {
          code =
              (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
      }
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(code >> shift) & 15];
      }
      i += control;
      continue;
    } else {
      out += c;
    }
    ++i;
  }
  return out + "\"";
}

// 12, or "12-15".
std::string Rolls(int low, int high) {
  if (low == high) return std::to_string(low);
  return "\"" + std::to_string(low) + "-" + std::to_string(high) + "\"";
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A table's key, from its title without the race's title: "Halfling
// syllables" is "syllables", "Drow first syllables" "first-syllables".
std::vector<std::string> TableKeys(const RaceDescription& race) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < race.tables.size(); ++i) {
    std::string_view title = race.tables[i].title;
    const bool starts_with_race =
        title.size() > race.title.size() &&
        std::equal(race.title.begin(), race.title.end(), title.begin(),
                   [](char a, char b) { return Lower(a) == Lower(b); }) &&
        title[race.title.size()] == ' ';
    if (starts_with_race) title.remove_prefix(race.title.size() + 1);
    std::string key;
    for (const char c : title) {
      const char lower = Lower(c);
      if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
        key += lower;
      } else if (!key.empty() && key.back() != '-') {
        key += '-';
      }
    }
    // Short enough for a table's name, with room for "-2".
    if (key.size() > 60) key.resize(60);
    while (!key.empty() && key.back() == '-') key.pop_back();
    if (key.empty()) key = "table-" + std::to_string(i + 1);
    const std::string base = key;
    for (int n = 2; std::find(keys.begin(), keys.end(), key) != keys.end();
         ++n) {
      key = base + "-" + std::to_string(n);
    }
    keys.push_back(key);
  }
  return keys;
}

std::string KeyOf(const RaceDescription& race,
                  const std::vector<std::string>& keys,
                  const RangeTable* table) {
  for (std::size_t i = 0; i < race.tables.size(); ++i) {
    if (race.tables[i].table == table) return keys[i];
  }
  return "?";  // not one of the race's tables: CheckDescription says so
}

std::string_view HoldsOf(const RaceDescription& race, const RangeTable* table) {
  for (const RaceTable& t : race.tables) {
    if (t.table == table) return t.holds;
  }
  return race_file::kDefaultHolds;
}

// differs_from: an earlier piece by its label when no other piece of the
// shape has it, otherwise by its place, so that a shape of syllables reads
// by places alone.
std::string DiffersFrom(std::span<const Piece> pieces, std::size_t i) {
  std::vector<std::string> refs;
  for (std::size_t j = 0; j < i && j < kMaxPieces; ++j) {
    if (((pieces[i].differs_from >> j) & 1u) == 0) continue;
    const std::string_view label = pieces[j].label;
    const auto same =
        std::count_if(pieces.begin(), pieces.end(),
                      [&](const Piece& p) { return p.label == label; });
    refs.push_back(same == 1 && !label.empty() ? TomlString(label)
                                               : std::to_string(j + 1));
  }
  if (refs.size() == 1) return refs.front();
  std::string list = "[";
  for (std::size_t k = 0; k < refs.size(); ++k) {
    if (k > 0) list += ", ";
    list += refs[k];
  }
  return list + "]";
}

std::string PieceLine(const RaceDescription& race,
                      const std::vector<std::string>& keys,
                      std::span<const Piece> pieces, std::size_t i) {
  const Piece& piece = pieces[i];
  const bool fixed = !race.fixed_translation.empty();
  std::string line =
      "  { table = " + TomlString(KeyOf(race, keys, piece.table));
  if (piece.join != Join::kWord) {
    line += ", join = " +
            TomlString(race_file::WordFor(race_file::kJoins, piece.join));
  }
  if (piece.capital != race_file::DefaultCapital(piece.join)) {
    line += ", capital = " +
            TomlString(race_file::WordFor(race_file::kCapitals, piece.capital));
  }
  if (piece.glossed != race_file::DefaultGloss(piece.join, fixed)) {
    line += piece.glossed ? ", gloss = true" : ", gloss = false";
  }
  if (piece.label != race_file::DefaultLabel(HoldsOf(race, piece.table))) {
    line += ", label = " + TomlString(piece.label);
  }
  if (piece.differs_from != 0) {
    line += ", differs_from = " + DiffersFrom(pieces, i);
  }
  return line + " },\n";
}

}  // namespace

std::string ExportRace(const RaceDescription& race) {
  const std::vector<std::string> keys = TableKeys(race);
  std::string out;
  // The title escaped as in its key, so that no line break or control
  // character leaves the comment.
  const std::string title = TomlString(race.title);
  out += "# " + title.substr(1, title.size() - 2) +
         " names, as a Quillmarch race file. Saved as " + std::string(race.id) +
         ".toml, its id is\n# " + std::string(race.id) +
         "; `man quillmarch-races` explains every key.\n";
  out += "title = " + TomlString(race.title) + "\n";
  if (race.pattern_die != 0) {
    out += "pattern_die = " + std::to_string(race.pattern_die) + "\n";
  }
  if (!race.fixed_translation.empty()) {
    out += "translation = " + TomlString(race.fixed_translation) + "\n";
  }
  for (const Shape& shape : race.shapes) {
    out += "\n[[shapes]]\n";
    if (race.pattern_die != 0) {
      out += "rolls = " + Rolls(shape.low, shape.high) + "\n";
    }
    out += "pieces = [\n";
    for (std::size_t i = 0; i < shape.pieces.size(); ++i) {
      out += PieceLine(race, keys, shape.pieces, i);
    }
    out += "]\n";
  }
  for (std::size_t t = 0; t < race.tables.size(); ++t) {
    const RaceTable& table = race.tables[t];
    out += "\n[tables." + keys[t] + "]\n";
    out += "title = " + TomlString(table.title) + "\n";
    out += "holds = " + TomlString(table.holds) + "\n";
    out += "die = " + std::to_string(table.table->die()) + "\n";
    out += "rows = [\n";
    std::size_t width = 0;  // the rolls in a column of their own
    for (const RangeRow& row : table.table->rows()) {
      width = std::max(width, Rolls(row.low, row.high).size());
    }
    for (const RangeRow& row : table.table->rows()) {
      const std::string rolls = Rolls(row.low, row.high);
      out += "  [" + rolls + "," + std::string(width - rolls.size() + 1, ' ') +
             TomlString(row.text);
      if (!row.meaning.empty()) out += ", " + TomlString(row.meaning);
      out += "],\n";
    }
    out += "]\n";
  }
  return out;
}

}  // namespace quillmarch
