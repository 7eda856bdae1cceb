// Whether a race description and its tables are sound and, when they are
// not, what is wrong and where: a RaceFault names its kind, its place (the
// table, row, shape and piece) and the rolls it is about. The checks run
// at compile time as well, so a built-in race that is not sound does not
// compile; a race file's loader turns a fault's place into the line and
// column of the file that wrote it.
//
//   static_assert(quillmarch::CheckRace(kDescription).ok());
//
//   const quillmarch::RaceFault fault = quillmarch::CheckRace(race);
//   if (!fault.ok()) std::cerr << quillmarch::Describe(fault, race) << '\n';
//
// CheckDescription (race.h) and CheckRows (tables.h) give the same checks'
// messages alone.
#ifndef QUILLMARCH_RACE_CHECK_H_
#define QUILLMARCH_RACE_CHECK_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch {

// What is wrong. The comment after each says which of RaceFault's places
// and values it sets.
enum class FaultKind : std::uint8_t {
  kNone,
  // A table's: `table` in a race; `low` and `high` where it names rolls.
  kDieOutOfRange,  // low: the die
  kNoRows,
  kRowBackwards,    // row; low-high, its rolls
  kRowOffTheDie,    // row; low-high, its rolls
  kEmptyText,       // row
  kRollsGiveNoRow,  // low-high: the first rolls that no row covers
  // The race's.
  kNoId,
  kNoTitle,
  kNoShape,
  kShapesWithoutPatternDie,  // shape: the second
  kPatternDieOutOfRange,     // low: the die
  // A shape's pattern rolls: shape; low-high, its band; start, where it
  // had to start.
  kBandBackwards,
  kBandOutOfOrder,
  kBandPastTheDie,
  kBandsEndEarly,  // shape: the last; high, where the bands end
  // A shape's pieces: shape, and piece where it is one piece's.
  kNoPieces,
  kTooManyPieces,
  kFirstPieceNotAWord,
  kTableNotTheRaces,
  kDiffersFromLaterPiece,
  kGlossedWithFixedTranslation,
  kGlossedWithoutMeaning,  // table, row: the first row without a meaning
  kEndlessRedraw,          // table: the piece's
};

// The first fault found, or none (ok()). A place that does not apply is
// kNowhere.
struct RaceFault {
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  FaultKind kind = FaultKind::kNone;
  std::size_t table = kNowhere;  // in the race's tables
  std::size_t row = kNowhere;    // in that table's rows
  std::size_t shape = kNowhere;
  std::size_t piece = kNowhere;  // in that shape's pieces
  int low = 0;
  int high = 0;
  int start = 0;

  constexpr bool ok() const { return kind == FaultKind::kNone; }
};

namespace detail {

// The different texts that a roll of a table's die can give, in the order
// first rolled, as a set: open addressing over the texts' hashes, so that
// many pieces of large tables cost a look-up each. Its storage is allocated
// and freed within one check, which a constant expression allows.
class TextSet {
 public:
  constexpr TextSet() = default;
  TextSet(const TextSet&) = delete;
  TextSet& operator=(const TextSet&) = delete;
  constexpr ~TextSet() {
    delete[] slots_;
    delete[] texts_;
  }

  constexpr bool built() const { return built_; }
  constexpr void Build(const RangeTable* table) {
    built_ = true;
    if (table == nullptr || table->die() < 1) return;
    const auto die = static_cast<std::size_t>(table->die());
    std::size_t size = 2;
    while (size < 2 * die) size *= 2;
    mask_ = size - 1;
    slots_ = new std::size_t[size]{};  // 0 for none, else a text's place + 1
    texts_ = new std::string_view[die]{};
    for (int roll = 1; roll <= table->die(); ++roll) {
      const RangeRow* row = table->RowForRoll(roll);
      if (row == nullptr) continue;
      std::size_t& slot = Find(row->text);
      if (slot == 0) {
        texts_[count_] = row->text;
        slot = ++count_;
      }
    }
  }

  constexpr std::size_t count() const { return count_; }
  constexpr std::string_view operator[](std::size_t i) const {
    return texts_[i];
  }
  constexpr bool Holds(std::string_view text) const {
    return slots_ != nullptr && Find(text) != 0;
  }

 private:
  static constexpr std::size_t Hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : text) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
  // The slot that holds `text`, or the empty one where it would go.
  constexpr std::size_t& Find(std::string_view text) const {
    std::size_t at = Hash(text) & mask_;
    while (slots_[at] != 0 && texts_[slots_[at] - 1] != text) {
      at = (at + 1) & mask_;
    }
    return slots_[at];
  }

  bool built_ = false;
  std::size_t* slots_ = nullptr;
  std::string_view* texts_ = nullptr;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace detail

// The first of a shape's `pieces` that could be drawn again for ever, or
// kNoPiece: the earlier pieces it must differ from can, between them, hold
// every text its table gives (a piece that must differ from an earlier
// piece of a table with a single text, for one). CheckRace refuses such a
// race.
//
// For each piece with a re-draw rule, a matching of the earlier pieces it
// must differ from to the texts its table gives: one that covers every text
// means that no draw could end the re-draw. The texts each table gives are
// worked out once for the shape, since a file's race may have many pieces
// of large tables.
inline constexpr std::size_t kNoPiece = static_cast<std::size_t>(-1);
constexpr std::size_t FirstStallingPiece(std::span<const Piece> pieces) {
  // Kept at the first piece of each table.
  std::array<detail::TextSet, kMaxPieces> sets;
  const auto texts_of = [&](std::size_t k) -> const detail::TextSet& {
    std::size_t first = k;
    for (std::size_t j = 0; j < k; ++j) {
      if (pieces[j].table == pieces[k].table) {
        first = j;
        break;
      }
    }
    if (!sets[first].built()) sets[first].Build(pieces[first].table);
    return sets[first];
  };
  for (std::size_t i = 0; i < pieces.size() && i < kMaxPieces; ++i) {
    const std::uint32_t earlier =
        pieces[i].differs_from & ((std::uint32_t{1} << i) - 1);
    if (earlier == 0 || pieces[i].table == nullptr) continue;
    const detail::TextSet& texts = texts_of(i);
    // Fewer earlier pieces than texts can never hold them all; there are
    // then at most 31 texts, one bit each.
    if (static_cast<std::size_t>(__builtin_popcount(earlier)) < texts.count()) {
      continue;
    }
    std::array<std::uint32_t, kMaxPieces> can_hold{};  // per earlier piece
    std::size_t holders = 0;
    for (std::size_t j = 0; j < i; ++j) {
      if (((earlier >> j) & 1u) == 0) continue;
      const detail::TextSet& theirs = texts_of(j);
      std::uint32_t holds = 0;
      for (std::size_t t = 0; t < texts.count(); ++t) {
        if (theirs.Holds(texts[t])) holds |= std::uint32_t{1} << t;
      }
      can_hold[holders++] = holds;
    }
    // Kuhn's augmenting paths: texts matched to earlier pieces.
    std::array<int, kMaxPieces> holder{};
    holder.fill(-1);
    std::uint32_t seen = 0;
    const auto augment = [&](auto& self, std::size_t p) -> bool {
      for (std::size_t t = 0; t < texts.count(); ++t) {
        const std::uint32_t bit = std::uint32_t{1} << t;
        if ((can_hold[p] & bit) == 0 || (seen & bit) != 0) continue;
        seen |= bit;
        if (holder[t] < 0 || self(self, static_cast<std::size_t>(holder[t]))) {
          holder[t] = static_cast<int>(p);
          return true;
        }
      }
      return false;
    };
    std::size_t matched = 0;
    for (std::size_t p = 0; p < holders; ++p) {
      seen = 0;
      if (augment(augment, p)) ++matched;
    }
    if (matched == texts.count()) return i;
  }
  return kNoPiece;
}

// Whether a die of `sides` can be rolled: 1 to RangeTable::kMaxDie.
constexpr bool IsDie(int sides) {
  return sides >= 1 && sides <= RangeTable::kMaxDie;
}

// The first fault of a table of die `die` with these rows: a die outside 1
// to RangeTable::kMaxDie, no rows, a row's rolls backwards or off the die,
// an empty text, or rolls that no row covers.
constexpr RaceFault CheckTableRows(int die, std::span<const RangeRow> rows) {
  RaceFault fault;
  if (!IsDie(die)) {
    fault.kind = FaultKind::kDieOutOfRange;
    fault.low = die;
    return fault;
  }
  if (rows.empty()) {
    fault.kind = FaultKind::kNoRows;
    return fault;
  }
  std::array<bool, RangeTable::kMaxDie + 1> covered{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RangeRow& row = rows[i];
    fault.row = i;
    fault.low = row.low;
    fault.high = row.high;
    if (row.low > row.high) {
      fault.kind = FaultKind::kRowBackwards;
      return fault;
    }
    if (row.low < 1 || row.high > die) {
      fault.kind = FaultKind::kRowOffTheDie;
      return fault;
    }
    if (row.text.empty()) {
      fault.kind = FaultKind::kEmptyText;
      return fault;
    }
    for (int r = row.low; r <= row.high; ++r) {
      covered[static_cast<std::size_t>(r)] = true;
    }
  }
  fault = {};
  for (int r = 1; r <= die; ++r) {
    if (covered[static_cast<std::size_t>(r)]) continue;
    int high = r;
    while (high < die && !covered[static_cast<std::size_t>(high) + 1]) ++high;
    fault.kind = FaultKind::kRollsGiveNoRow;
    fault.low = r;
    fault.high = high;
    return fault;
  }
  return fault;
}

namespace detail {

constexpr RaceFault FaultOf(FaultKind kind) {
  RaceFault fault;
  fault.kind = kind;
  return fault;
}

// The pattern rolls' bands: from 1 up, each after the one before, ending at
// the pattern die's last roll.
constexpr RaceFault CheckBands(const RaceDescription& race) {
  RaceFault fault;
  int next = 1;
  for (std::size_t s = 0; s < race.shapes.size(); ++s) {
    const Shape& shape = race.shapes[s];
    fault.shape = s;
    fault.low = shape.low;
    fault.high = shape.high;
    fault.start = next;
    if (shape.high < shape.low) {
      fault.kind = FaultKind::kBandBackwards;
    } else if (shape.low != next) {
      fault.kind = FaultKind::kBandOutOfOrder;
    } else if (shape.high > race.pattern_die) {
      fault.kind = FaultKind::kBandPastTheDie;
    }
    if (!fault.ok()) return fault;
    next = shape.high + 1;
  }
  if (next != race.pattern_die + 1) {
    fault.kind = FaultKind::kBandsEndEarly;
    fault.high = next - 1;
    return fault;
  }
  return {};
}

constexpr RaceFault CheckPieces(const RaceDescription& race, std::size_t s) {
  const std::span<const Piece> pieces = race.shapes[s].pieces;
  RaceFault fault;
  fault.shape = s;
  if (pieces.empty()) {
    fault.kind = FaultKind::kNoPieces;
    return fault;
  }
  if (pieces.size() > kMaxPieces) {
    fault.kind = FaultKind::kTooManyPieces;
    return fault;
  }
  if (pieces.front().join != Join::kWord) {
    fault.kind = FaultKind::kFirstPieceNotAWord;
    fault.piece = 0;
    return fault;
  }
  const std::size_t stalls = FirstStallingPiece(pieces);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    fault.piece = i;
    fault.table = RaceFault::kNowhere;
    for (std::size_t t = 0; t < race.tables.size(); ++t) {
      if (piece.table != nullptr && race.tables[t].table == piece.table) {
        fault.table = t;
        break;
      }
    }
    if (fault.table == RaceFault::kNowhere) {
      fault.kind = FaultKind::kTableNotTheRaces;
      return fault;
    }
    if (piece.differs_from >> i != 0) {
      fault.kind = FaultKind::kDiffersFromLaterPiece;
      return fault;
    }
    if (piece.glossed && !race.fixed_translation.empty()) {
      fault.kind = FaultKind::kGlossedWithFixedTranslation;
      return fault;
    }
    if (piece.glossed) {
      const RangeTable& table = *piece.table;
      for (int r = 1; r <= table.die(); ++r) {
        const RangeRow* row = table.RowForRoll(r);
        if (row != nullptr && row->meaning.empty()) {
          fault.kind = FaultKind::kGlossedWithoutMeaning;
          fault.row = static_cast<std::size_t>(row - table.rows().data());
          return fault;
        }
      }
    }
    if (i == stalls) {
      fault.kind = FaultKind::kEndlessRedraw;
      return fault;
    }
  }
  return {};
}

}  // namespace detail

// The first fault of a description: an id or title missing, a table's
// rows (CheckTableRows), shapes whose bands do not cover the pattern die's
// rolls once each in ascending order, a shape without pieces or with more
// than kMaxPieces, a first piece that does not start a word, a piece whose
// table is not the race's or that re-draws against a piece that is not
// before it, a glossed piece in a race with a fixed translation or with a
// row that has no meaning, a re-draw rule that can never be met.
constexpr RaceFault CheckRace(const RaceDescription& race) {
  using detail::FaultOf;
  if (race.id.empty()) return FaultOf(FaultKind::kNoId);
  if (race.title.empty()) return FaultOf(FaultKind::kNoTitle);
  for (std::size_t t = 0; t < race.tables.size(); ++t) {
    const RangeTable* table = race.tables[t].table;
    if (table == nullptr) continue;  // no piece can name it
    RaceFault fault = CheckTableRows(table->die(), table->rows());
    if (!fault.ok()) {
      fault.table = t;
      return fault;
    }
  }
  if (race.shapes.empty()) return FaultOf(FaultKind::kNoShape);
  if (race.pattern_die == 0) {
    if (race.shapes.size() != 1) {
      RaceFault fault = FaultOf(FaultKind::kShapesWithoutPatternDie);
      fault.shape = 1;
      return fault;
    }
  } else if (!IsDie(race.pattern_die)) {
    RaceFault fault = FaultOf(FaultKind::kPatternDieOutOfRange);
    fault.low = race.pattern_die;
    return fault;
  } else if (const RaceFault fault = detail::CheckBands(race); !fault.ok()) {
    return fault;
  }
  for (std::size_t s = 0; s < race.shapes.size(); ++s) {
    if (const RaceFault fault = detail::CheckPieces(race, s); !fault.ok()) {
      return fault;
    }
  }
  return {};
}

// What `fault`, found by CheckRace in `race`, means, in a game master's
// words: "shape 2-12, piece 2 (syllable): it can only differ from pieces
// before it".
std::string Describe(const RaceFault& fault, const RaceDescription& race);

// What `fault`, found by CheckTableRows in a table of die `die` with these
// rows, means: "row 3 (\"arv\"): its rolls 4-2 run backwards".
std::string Describe(const RaceFault& fault, int die,
                     std::span<const RangeRow> rows);

}  // namespace quillmarch

#endif  // QUILLMARCH_RACE_CHECK_H_
