/*
 * Works back from a generated name to the shape and table rows that could have made it. CheckName
 * first tests both texts on their own and against a fixed translation, then ReadAny tries the
 * shapes in order, using a ShapeReader that matches piece by piece and backtracks. If that fails,
 * a second pass without the re-draw rules tells a repeated text from a name no shape can read. The
 * results are an error string, empty when the name passes, and a NameReading whose pointers lead
 * into the race, which has to outlive it.
 */
#include "tests/support/name_check.h"

#include <algorithm>
#include <cstdint>

namespace quillmarch::testing {
namespace {

// With kGlossLead between glosses, a translation reads like "Ab = x. Cd = y".
constexpr std::string_view kGloss = " = ";
constexpr std::string_view kGlossLead = ". ";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Where `capital` puts the capital of `text`, or npos.
std::size_t CapitalAt(Capital capital, std::string_view text) {
  switch (capital) {
    case Capital::kAsStored:
      return std::string_view::npos;
    case Capital::kFirst:
      return 0;
    case Capital::kFirstPastApostrophe:
      return text.starts_with('\'') ? 1 : 0;
  }
  return std::string_view::npos;
}

// Whether `text`, its letter at `capital` a-z made A-Z, stands in `in` at
// `at`.
bool WrittenAt(std::string_view in, std::size_t at, std::string_view text,
               std::size_t capital) {
  // The first test guards the subtraction, which is unsigned and would wrap to a huge number if
  // `at` were past the end.
  if (at > in.size() || in.size() - at < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Only ASCII a-z is raised: 'a', 97, becomes 65. A `capital` of npos matches no index, so the
    // text is compared as stored.
    if (i == capital && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (in[at + i] != c) return false;
  }
  return true;
}

bool TextAt(std::string_view in, std::size_t at, std::string_view text) {
  return WrittenAt(in, at, text, std::string_view::npos);
}

// Blanks are single and inside the text; no control characters.
std::string CheckText(std::string_view what, std::string_view text) {
  if (text.empty()) return std::string(what) + " is empty";
  if (!IsValidUtf8(text)) return std::string(what) + " is not valid UTF-8";
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 letters past ASCII are negative and would pass for
    // control characters without this cast.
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

// Reads one shape, piece by piece, trying every row of each piece's table.
class ShapeReader {
 public:
  ShapeReader(const RaceDescription& race, const Shape& shape,
              const GeneratedName& generated, bool redraw_rules)
      : shape_(shape),
        name_(generated.name),
        translation_(generated.translation),
        glossed_(race.fixed_translation.empty()),
        redraw_rules_(redraw_rules) {}

  bool Read(NameReading& reading) { return ReadFrom(0, 0, 0, false, reading); }

  // How far the reading that got furthest went, and what stopped it.
  std::size_t furthest() const { return furthest_; }

 private:
  // Tries to read pieces i onward from `at` in the name and `gloss_at` in the translation. A row
  // that fits is only a guess until the remaining pieces fit too: for the name "ab", a single
  // unglossed piece with rows "a" and "ab" first takes "a", finds "b" left unread, and goes on to
  // "ab".
  bool ReadFrom(std::size_t i, std::size_t at, std::size_t gloss_at,
                bool glossed_before, NameReading& reading) {
    furthest_ = std::max(furthest_, at);
    if (i == shape_.pieces.size()) {
      if (at != name_.size()) return false;
      return !glossed_ || gloss_at == translation_.size();
    }
    const Piece& piece = shape_.pieces[i];
    std::size_t start = at;
    switch (piece.join) {
      case Join::kWord:
        if (at > 0 && !TextAt(name_, at, " ")) return false;
        start += at > 0 ? 1 : 0;
        break;
      case Join::kContinue:
        break;
      case Join::kEpithet:
        if (!TextAt(name_, at, ", ")) return false;
        start += 2;
        break;
    }
    for (const RangeRow& row : piece.table->rows()) {
      const std::size_t capital = CapitalAt(piece.capital, row.text);
      if (!WrittenAt(name_, start, row.text, capital)) continue;
      if (redraw_rules_ && !Differs(piece, row, reading)) continue;
      std::size_t next_gloss = gloss_at;
      if (glossed_ && piece.glossed) {
        if (glossed_before) {
          if (!TextAt(translation_, next_gloss, kGlossLead)) continue;
          next_gloss += kGlossLead.size();
        }
        if (!WrittenAt(translation_, next_gloss, row.text, capital)) continue;
        next_gloss += row.text.size();
        if (!TextAt(translation_, next_gloss, kGloss)) continue;
        next_gloss += kGloss.size();
        if (!TextAt(translation_, next_gloss, row.meaning)) continue;
        next_gloss += row.meaning.size();
      }
      // Set before the recursion because Differs looks up the earlier pieces here; after a failed
      // try the next row that fits overwrites it.
      reading.pieces[i] = {&piece, &row};
      if (ReadFrom(i + 1, start + row.text.size(), next_gloss,
                   glossed_before || piece.glossed, reading)) {
        return true;
      }
    }
    return false;
  }

  static bool Differs(const Piece& piece, const RangeRow& row,
                      const NameReading& reading) {
    // Bit j set means the text may not repeat that of piece j. The mask may name only pieces
    // already read, as the others have no row to follow yet.
    for (std::size_t j = 0; j < kMaxPieces; ++j) {
      if ((piece.differs_from >> j & 1u) != 0 &&
          reading.pieces[j].row->text == row.text) {
        return false;
      }
    }
    return true;
  }

  const Shape& shape_;
  std::string_view name_;
  std::string_view translation_;
  bool glossed_;
  bool redraw_rules_;
  std::size_t furthest_ = 0;
};

// The first shape that reads the name, with or without the re-draw rules;
// false when none does. `furthest` is how much of the name some shape read.
bool ReadAny(const RaceDescription& race, const GeneratedName& generated,
             bool redraw_rules, NameReading& reading, std::size_t& furthest) {
  for (std::size_t s = 0; s < race.shapes.size(); ++s) {
    reading = NameReading{};
    ShapeReader reader(race, race.shapes[s], generated, redraw_rules);
    if (reader.Read(reading)) {
      reading.shape = s;
      reading.piece_count = race.shapes[s].pieces.size();
      return true;
    }
    furthest = std::max(furthest, reader.furthest());
  }
  reading = NameReading{};
  return false;
}

// The first re-draw rule that the reading breaks.
std::string BrokenRule(const NameReading& reading) {
  // Piece numbers in the message count from 1: a piece at index 2 that repeats index 0 gives
  // "pieces 1 and 3 repeat".
  for (std::size_t i = 0; i < reading.piece_count; ++i) {
    const ReadPiece& later = reading.pieces[i];
    for (std::size_t j = 0; j < i; ++j) {
      if ((later.piece->differs_from >> j & 1u) != 0 &&
          reading.pieces[j].row->text == later.row->text) {
        return "pieces " + std::to_string(j + 1) + " and " +
               std::to_string(i + 1) + " repeat " + Quoted(later.row->text);
      }
    }
  }
  return "a re-draw rule is broken";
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
      // Each following byte adds six bits: E2 80 AE goes 0x2, 0x80, 0x202E.
      code = (code << 6) | (next & 0x3fu);
    }
    // Turns away forms longer than needed (E0 80 80 comes to 0), surrogates, and codes past the
    // last one (F4 90 80 80 comes to 0x110000).
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
        (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
      return false;
    }
    i += length;
  }
  return true;
}

// Compares tables by address and ignores roll ranges, labels and differs_from, which the text does
// not show. When two shapes are alike, CheckName may report the earlier although the later made
// the name.
bool ReadAlike(const Shape& a, const Shape& b) {
  return std::equal(a.pieces.begin(), a.pieces.end(), b.pieces.begin(),
                    b.pieces.end(), [](const Piece& x, const Piece& y) {
                      return x.table == y.table && x.join == y.join &&
                             x.capital == y.capital && x.glossed == y.glossed;
                    });
}

std::string CheckName(const RaceDescription& race,
                      const GeneratedName& generated, NameReading& reading) {
  reading = NameReading{};
  if (std::string error = CheckText("the name", generated.name);
      !error.empty()) {
    return error;
  }
  if (std::string error = CheckText("the translation", generated.translation);
      !error.empty()) {
    return error;
  }
  if (!race.fixed_translation.empty() &&
      generated.translation != race.fixed_translation) {
    return "the translation is not the race's fixed sentence";
  }
  std::size_t furthest = 0;
  if (ReadAny(race, generated, /*redraw_rules=*/true, reading, furthest)) {
    return {};
  }
  // The strict pass has just failed, so a reading found now breaks a re-draw rule. `reading` stays
  // filled although an error is returned.
  if (ReadAny(race, generated, /*redraw_rules=*/false, reading, furthest)) {
    return BrokenRule(reading);
  }
  // `furthest` is the maximum over both passes and cannot exceed the name's length, as a position
  // advances only over matched text.
  return "no shape of the race reads the name past " +
         Quoted(std::string_view(generated.name).substr(0, furthest)) +
         " with its translation";
}

}  // namespace quillmarch::testing
