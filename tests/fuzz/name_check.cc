/*
 * Parses a finished name backwards into the table rows that explain it, then judges the result by
 * a per-race rule record. CheckName runs the stages in a fixed order: plain text checks, then
 * ReadPieces or ReadWords to fill the NameAnatomy, then the form, then the race's repeat rule.
 * Each stage relies on the ones before it, and the first complaint is returned as text, an empty
 * string meaning none. The pieces' `written` views point into the GeneratedName, so the anatomy
 * can be read only while that name is alive and unchanged.
 */
#include "name_check.h"

#include <algorithm>
#include <cstdint>

#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"

namespace quillmarch::testing {
namespace {

// The letter stands for the table in a form. 'E' for a table's piece is written without a comma,
// as in "FSE", which keeps it apart from the ",E" of an epithet.
struct TableLetter {
  const RangeTable* table;
  char letter;
};

// What sets one race apart for the checks. A new race needs such a record and a case in RulesFor;
// the reading code itself works from these fields.
struct RaceRules {
  std::array<TableLetter, 3> tables;  // in matching order; unused: null
  bool glossed;      // false: the translation is one fixed sentence
  bool capitalises;  // word starts are capitalised from the table text
  const RangeTable* epithets;             // may follow ", "; nullptr: never
  std::array<std::string_view, 5> forms;  // unused: empty
  // Called last, once the form is known to be one of `forms`, so it may index the pieces which
  // those forms guarantee.
  std::string (*repeats)(const NameAnatomy&);
};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The pieces i and j hold different table texts.
std::string Differ(const NameAnatomy& a, std::size_t i, std::size_t j) {
  // Compares the stored texts and not the written ones, since a capital at a word start would hide
  // a repeat: "Ka" and "ka" can come from one row. The indices count from 0, the message from 1,
  // so (0, 2) reports pieces 1 and 3.
  if (a.pieces[i].row->text != a.pieces[j].row->text) return {};
  return "pieces " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
         " repeat " + Quoted(a.pieces[i].row->text);
}

// No two pieces of one word hold the same table text.
std::string DifferWithinWords(const NameAnatomy& a) {
  // Visits each pair once. Equal texts in different words are allowed: in "HH HH" pieces 1 and 2
  // are compared, and 3 and 4, but not 1 and 3.
  for (std::size_t i = 0; i < a.piece_count; ++i) {
    for (std::size_t j = i + 1; j < a.piece_count; ++j) {
      if (a.pieces[i].word != a.pieces[j].word) continue;
      if (std::string error = Differ(a, i, j); !error.empty()) return error;
    }
  }
  return {};
}

std::string GnomishRepeats(const NameAnatomy& a) {
  // Only the shape with an epithet lets the second syllable repeat.
  return a.form == "GG,E" ? std::string() : DifferWithinWords(a);
}

// The one form is "N K N", so pieces 0 and 2 are the two given names; the kinship word between
// them is not compared.
std::string SundrakRepeats(const NameAnatomy& a) { return Differ(a, 0, 2); }

std::string EshkVarRepeats(const NameAnatomy& a) { return Differ(a, 0, 1); }

std::string DrowRepeats(const NameAnatomy& a) {
  // Two words of two syllables: each syllable of the second word differs
  // from the one in the same place of the first. No other shape compares.
  if (a.form != "FS FS") return {};
  std::string error = Differ(a, 0, 2);
  return error.empty() ? Differ(a, 1, 3) : error;
}

// The records are function statics, so the tables are looked up on the first call and the returned
// reference stays valid from then on.
const RaceRules& RulesFor(Race race) {
  using F = std::array<std::string_view, 5>;
  static const RaceRules kGnomish{
      {{{testing::BuiltInTable("Gnomish syllables"), 'G'}}},
      true,
      true,
      testing::BuiltInTable("Gnomish epithets"),
      F{"G", "GG", "GG,E", "GGG"},
      GnomishRepeats};
  static const RaceRules kHalfling{
      {{{testing::BuiltInTable("Halfling syllables"), 'H'}}},
      true,
      true,
      testing::BuiltInTable("Halfling epithets"),
      F{"H", "HH", "H HH", "HH HH", "HH,E"},
      DifferWithinWords};
  static const RaceRules kDragon{
      {{{testing::BuiltInTable("Dragon syllables"), 'D'}}},
      true,
      true,
      nullptr,
      F{"D", "DD", "DDD", "DD DD"},
      DifferWithinWords};
  static const RaceRules kSundrak{
      {{{testing::BuiltInTable("Sundrak given names"), 'N'},
        {testing::BuiltInTable("Sundrak kinship words"), 'K'}}},
      true,
      false,
      nullptr,
      F{"N K N"},
      SundrakRepeats};
  static const RaceRules kEshkVar{
      {{{testing::BuiltInTable("Eshk'Var names"), 'E'}}},
      false,
      false,
      nullptr,
      F{"E E"},
      EshkVarRepeats};
  static const RaceRules kDrow{
      {{{testing::BuiltInTable("Drow first syllables"), 'F'},
        {testing::BuiltInTable("Drow second syllables"), 'S'},
        {testing::BuiltInTable("Drow epithet suffixes"), 'E'}}},
      true,
      true,
      nullptr,
      F{"FS", "F SS", "FS FS", "FSE"},
      DrowRepeats};
  switch (race) {
    case Race::kGnomish:
      return kGnomish;
    case Race::kHalfling:
      return kHalfling;
    case Race::kDragon:
      return kDragon;
    case Race::kSundrak:
      return kSundrak;
    case Race::kEshkVar:
      return kEshkVar;
    // Leaves the switch for the return below it, so that the function returns a record on every
    // path.
    case Race::kDrow:
      break;
  }
  return kDrow;
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `written` is how the word-starting `text` may stand in a name: its first
// letter a-z made a capital. A text that opens with another character (the
// Drow "'n") takes the capital on its first letter, or stays as stored.
bool IsWordStart(std::string_view written, std::string_view text) {
  // Making an ASCII letter a capital keeps the length. The equal sizes also keep written[i] in
  // range below.
  if (written.size() != text.size()) return false;
  std::size_t k = 0;
  while (k < text.size() && !IsAsciiLetter(text[k])) ++k;
  // For "'n" k is 1, so both "'n" and "'N" pass. With k at 0 the stored form is not enough: "ka"
  // must be written "Ka". The bytes of a non-ASCII letter are skipped like the apostrophe.
  if (k > 0 && written == text) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char expected = text[i];
    if (i == k && expected >= 'a' && expected <= 'z') {
      expected = static_cast<char>(expected - 32);
    }
    if (written[i] != expected) return false;
  }
  return true;
}

// Blanks are single and inside the text; no control characters.
std::string CheckText(std::string_view what, std::string_view text) {
  // Must come first: front() and back() below need at least one character.
  if (text.empty()) return std::string(what) + " is empty";
  if (!IsValidUtf8(text)) return std::string(what) + " is not valid UTF-8";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters without the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      return std::string(what) + " holds the control character " +
             std::to_string(byte);
    }
  }
  if (text.front() == ' ' || text.back() == ' ') {
    return std::string(what) + " begins or ends with a blank";
  }
  if (text.find("  ") != std::string_view::npos) {
    return std::string(what) + " holds a doubled blank";
  }
  return {};
}

// Finds the row of the race's tables that a piece was written from.
bool MatchRow(const RaceRules& rules, NamePiece& piece,
              std::string_view meaning) {
  for (const TableLetter& t : rules.tables) {
    // The used tables stand at the front of the array, so the first null ends the search.
    if (t.table == nullptr) break;
    for (const RangeRow& row : t.table->rows()) {
      // The meaning must match as well as the text, so rows with the same text and different
      // meanings are told apart. The first row that fits wins, and the piece is left unchanged if
      // none does.
      if (row.meaning != meaning) continue;
      const bool fits = piece.starts_word && rules.capitalises
                            ? IsWordStart(piece.written, row.text)
                            : piece.written == row.text;
      if (fits) {
        piece.table = t.table;
        piece.row = &row;
        return true;
      }
    }
  }
  return false;
}

char LetterOf(const RaceRules& rules, const RangeTable* table) {
  for (const TableLetter& t : rules.tables) {
    if (t.table == table) return t.letter;
  }
  return '?';
}

// The unglossed form: the name's words are whole table texts.
std::string ReadWords(const RaceRules& rules, const GeneratedName& generated,
                      NameAnatomy& a) {
  // Eshk'Var is the only record with `glossed` false, so its sentence is asked for by name. A
  // second unglossed race would need its own sentence here.
  if (generated.translation !=
      InfoFor(Race::kEshkVar).description().fixed_translation) {
    return "the translation is not the fixed sentence";
  }
  std::string_view rest = generated.name;
  int word = 0;
  while (!rest.empty()) {
    // With no blank left, find gives npos and min turns it into the rest's length. "Ab Cd" yields
    // "Ab" and drops 3 characters, then yields "Cd" and drops the last 2, which ends the loop.
    const std::size_t blank = std::min(rest.find(' '), rest.size());
    if (a.piece_count == NameAnatomy::kMaxPieces) return "too many words";
    NamePiece& piece = a.pieces[a.piece_count++];
    // CheckText has refused outer and doubled blanks, so the word is not empty.
    piece = {rest.substr(0, blank), nullptr, nullptr, word++, true};
    for (const TableLetter& t : rules.tables) {
      if (t.table == nullptr) break;
      for (const RangeRow& row : t.table->rows()) {
        if (row.text == piece.written) {
          piece.table = t.table;
          piece.row = &row;
        }
      }
    }
    if (piece.row == nullptr) {
      return "the word " + Quoted(piece.written) + " is no table's name";
    }
    rest.remove_prefix(std::min(blank + 1, rest.size()));
  }
  return {};
}

// The glossed form: walks the name along the translation's pieces.
std::string ReadPieces(const RaceRules& rules, const GeneratedName& generated,
                       NameAnatomy& a) {
  std::string_view body = generated.name;
  // The epithet is cut off before the walk because the translation has no piece for it; left in
  // the body, it would be reported as text past the glossed pieces.
  if (const std::size_t comma = body.find(", ");
      comma != std::string_view::npos) {
    if (rules.epithets == nullptr) return "the name holds \", \"";
    const std::string_view epithet = body.substr(comma + 2);
    for (const RangeRow& row : rules.epithets->rows()) {
      if (row.text == epithet) a.epithet = &row;
    }
    if (a.epithet == nullptr) {
      return "the epithet " + Quoted(epithet) + " is no table's epithet";
    }
    body = body.substr(0, comma);
  }

  std::string_view translation = generated.translation;
  std::size_t at = 0;  // in body
  int word = 0;
  // For the name "Zuka Mi" and the translation "Zu = a. ka = b. Mi = c", `at` goes 0, 2, 4. There
  // the blank moves it to 5 and starts word 1, and "Mi" takes it to 7, the end of the body.
  while (true) {
    const std::size_t end =
        std::min(translation.find(". "), translation.size());
    const std::string_view text = translation.substr(0, end);
    const std::size_t equals = text.find(" = ");
    if (equals == std::string_view::npos) {
      return "the translation piece " + Quoted(text) + " has no \" = \"";
    }
    if (a.piece_count == NameAnatomy::kMaxPieces) return "too many pieces";
    NamePiece& piece = a.pieces[a.piece_count];
    const bool first = a.piece_count == 0;
    ++a.piece_count;
    piece = {text.substr(0, equals), nullptr, nullptr, word, first};
    // Only the name shows where words begin, since the translation lists its pieces alike. The
    // first piece is excluded because it has already been marked as starting word 0.
    if (!first && at < body.size() && body[at] == ' ') {
      ++at;
      piece.word = ++word;
      piece.starts_word = true;
    }
    // An empty piece would match at any place without moving `at`, so it is refused separately.
    // The rfind from position 0 tests for a prefix only. `at` never passes the body's end, so
    // substr does not throw.
    if (piece.written.empty() || body.substr(at).rfind(piece.written, 0) != 0) {
      return "the translation piece " + Quoted(text) +
             " does not stand next in the name";
    }
    // Comes after the blank has been handled, because MatchRow needs starts_word to decide whether
    // a capital is due.
    if (!MatchRow(rules, piece, text.substr(equals + 3))) {
      return "the translation piece " + Quoted(text) + " is no table's row";
    }
    at += piece.written.size();
    if (end == translation.size()) break;
    translation.remove_prefix(end + 2);
  }
  // Each piece was found in the name; this covers the other direction, that the name holds nothing
  // beyond them.
  if (at != body.size()) {
    return "the name goes on past its glossed pieces: " +
           Quoted(body.substr(at));
  }
  return {};
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      // c0 and c1 could only begin overlong forms of ASCII, and leads above f4 would exceed
      // U+10FFFF, so none of the ranges below accepts them. Stray continuation bytes are refused
      // the same way.
      continue;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      length = 2;
      code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      length = 3;
      code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0u) != 0x80u) return false;
      // Each continuation byte adds six bits: c3 a9 starts with 3 and becomes 3 << 6 | 0x29 =
      // 0xe9.
      code = (code << 6) | (next & 0x3fu);
    }
    // The lead byte alone cannot rule these out: e0 80 af decodes to 0x2f, which fits in one byte,
    // ed a0 80 to the surrogate 0xd800, and f4 90 80 80 to 0x110000. Two-byte forms need no such
    // test, as c2 already starts at 0x80.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
        (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string CheckName(Race race, const GeneratedName& generated,
                      NameAnatomy& anatomy) {
  // Clears what an earlier call left, so a caller may reuse one anatomy. After a complaint it
  // holds whatever had been read by then.
  anatomy = NameAnatomy{};
  const RaceRules& rules = RulesFor(race);
  if (std::string error = CheckText("the name", generated.name);
      !error.empty()) {
    return error;
  }
  if (std::string error = CheckText("the translation", generated.translation);
      !error.empty()) {
    return error;
  }
  if (std::string error = rules.glossed ? ReadPieces(rules, generated, anatomy)
                                        : ReadWords(rules, generated, anatomy);
      !error.empty()) {
    return error;
  }

  for (std::size_t i = 0; i < anatomy.piece_count; ++i) {
    const NamePiece& piece = anatomy.pieces[i];
    // The first piece starts a word too but gets no blank. Pieces in the words 0, 1, 1 of a
    // Halfling name give "H HH".
    if (i > 0 && piece.starts_word) anatomy.form += ' ';
    anatomy.form += LetterOf(rules, piece.table);
  }
  if (anatomy.epithet != nullptr) anatomy.form += ",E";
  // The unused slots of `forms` are empty, so an empty form would be found there if it were not
  // refused first.
  if (anatomy.form.empty() || std::find(rules.forms.begin(), rules.forms.end(),
                                        anatomy.form) == rules.forms.end()) {
    return "the race makes no name of the form " + Quoted(anatomy.form);
  }
  return rules.repeats(anatomy);
}

}  // namespace quillmarch::testing
