// Quillmarch name generation.
//
// Six race generators make a fantasy name and a translation that glosses
// every piece of it. They share one small procedure:
//
//   RandomSource  uniform single-precision draws 0 <= d < 1, seeded by the
//                 caller (from an integer, or from the time of day)
//   RollDie(n)    floor(d * n) + 1 for one draw d, a roll from 1 to n
//   RangeTable    rows {low, high, text, meaning} in roll order, looked up
//                 with one roll of the table's die; the last row whose
//                 inclusive range holds the roll wins
//   Pick          what the latest lookup found
//   CapitalizeFirst  a word's first letter a-z made A-Z
//   GeneratedName the name and its translation, "Arum = Great, hero. add = Ax"
//
// The caller owns the random source and passes it to every generator; the
// library keeps no global state, so the same seed gives the same names on
// every machine, and a source that replays rolls gives a predictable name:
//
//   quillmarch::RandomSource source(42);
//   quillmarch::GeneratedName g = quillmarch::GenerateDragonName(source);
//   // g.name == "...", g.translation == "..."
#ifndef QUILLMARCH_GENERATION_H_
#define QUILLMARCH_GENERATION_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillmarch {

// The library's one pseudo-random engine: xoshiro256** (Blackman and Vigna),
// its state filled from the seed by SplitMix64. A draw is the engine's top
// 24 bits divided by 2^24, so every draw is an exact single-precision value
// from 0 to 1 - 2^-24 and never 1.
//
// RollDie is virtual so that a source can replay rolls made elsewhere (real
// dice, a test's script) or record the rolls it hands out.
class RandomSource {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x51u;

  explicit RandomSource(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
  virtual ~RandomSource() = default;
  RandomSource(const RandomSource&) = default;
  RandomSource& operator=(const RandomSource&) = default;

  // The same seed gives the same draws on every run and machine.
  void Seed(std::uint64_t seed);
  // Seeds from a number of seconds, the seed being the value's bit pattern.
  void SeedFromSeconds(float seconds);
  // Seeds from the seconds elapsed since local midnight, as a
  // single-precision value with its fraction of a second.
  void SeedFromTimeOfDay();

  // One draw d with 0 <= d < 1.
  float Draw() { return static_cast<float>(Next() >> 40) * 0x1p-24f; }

  // One roll of an n-sided die from exactly one draw: floor(d * n) + 1.
  // A draw is d = k / 2^24 for the engine's top 24 bits k, so floor(d * n)
  // is exactly (k * n) >> 24: the roll RollFromDraw(Draw(), n) gives, in
  // integer arithmetic, which keeps the engine's hot path short.
  virtual int RollDie(int n) {
    return static_cast<int>(((Next() >> 40) * static_cast<std::uint64_t>(n)) >>
                            24) +
           1;
  }

 private:
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
  }
  static constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
  }

  std::array<std::uint64_t, 4> state_{};
};

// floor(d * n) + 1, the product taken in double precision: d has 24
// significant bits and n at most 7 bits, so the product is exact and the
// largest draw gives n, never n + 1.
constexpr int RollFromDraw(float d, int n) {
  return static_cast<int>(static_cast<double>(d) * n) + 1;
}

inline int RollDie(RandomSource& source, int n) { return source.RollDie(n); }

// One row of a range table: the rolls low..high (inclusive) give text and
// its gloss.
struct RangeRow {
  int low;
  int high;
  std::string_view text;
  std::string_view meaning;
};

// What the latest lookup found. Empty at the start of a generator run.
struct Pick {
  std::string_view text;
  std::string_view meaning;
  // For the library's name builder: the row's translation piece,
  // ". " text " = " meaning, inside its table's padded piece buffer, so that
  // the RangeTable::kPieceReadSize bytes from here stay in bounds.
  // nullptr when no lookup made the pick.
  const char* piece = nullptr;
};

// A fixed table and the die that is rolled to look it up. The rows stay the
// source of truth; the constructor works out, at compile time, which row
// each roll ends on (the last row whose range holds it), so a lookup indexes
// that row instead of scanning.
//
// The constructor also lays out each row's translation piece, ". " text
// " = " meaning, one after another in a buffer of the table's own. Names are
// built by copying these pieces in fixed-size blocks instead of appending
// four short strings of random lengths; the zero padding after the last
// piece keeps every such block inside the buffer.
class RangeTable {
 public:
  static constexpr int kMaxDie = 100;
  // A piece is copied in one block of kPieceCopySize bytes; a row's text
  // with the blank before it, " text" (the piece from its second byte), in
  // one block of kTextCopySize bytes. A table whose rows are too long for
  // these blocks does not compile.
  static constexpr std::size_t kPieceCopySize = 64;
  static constexpr std::size_t kTextCopySize = 16;
  // Room for the pieces of every table the library has, the longest about
  // 3.8 kB, and the padding after them.
  static constexpr std::size_t kPieceCapacity = 4096;

  static constexpr std::string_view kPieceLead = ". ";
  static constexpr std::string_view kGlossSeparator = " = ";
  // A block is copied from a piece's start, or from just after its lead
  // for a translation's first piece, so the bytes read reach this far from
  // the start.
  static constexpr std::size_t kPieceReadSize =
      kPieceLead.size() + kPieceCopySize;
  static_assert(kTextCopySize + 1 <= kPieceCopySize,
                "the text block, read from the piece's second byte, lies "
                "within the piece block");

  template <std::size_t N>
  consteval RangeTable(int die, const std::array<RangeRow, N>& rows)
      : die_(die), rows_(rows) {
    static_assert(N > 0 && N < 128, "a table has 1 to 127 rows");
    if (die < 1 || die > kMaxDie) throw "die size out of range";
    row_for_roll_.fill(-1);
    for (std::size_t i = 0; i < N; ++i) {
      if (rows[i].low > rows[i].high) throw "row range runs backwards";
      for (int r = rows[i].low; r <= rows[i].high; ++r) {
        if (r >= 1 && r <= die) row_for_roll_[r] = static_cast<std::int8_t>(i);
      }
    }
    LayOutPieces(rows);
    for (int r = 1; r <= die; ++r) {
      if (row_for_roll_[r] < 0) continue;
      const std::size_t i = static_cast<std::size_t>(row_for_roll_[r]);
      pick_for_roll_[r] = {rows[i].text, rows[i].meaning, piece_at_[i], true};
    }
  }

  constexpr int die() const { return die_; }
  constexpr std::span<const RangeRow> rows() const { return rows_; }

  // The row that a roll gives, or nullptr when no row covers it.
  constexpr const RangeRow* RowForRoll(int roll) const {
    if (roll < 1 || roll > die_ || row_for_roll_[roll] < 0) return nullptr;
    return &rows_[static_cast<std::size_t>(row_for_roll_[roll])];
  }

  // Every roll from 1 to the die size gives some row.
  constexpr bool CoversEveryRoll() const {
    for (int r = 1; r <= die_; ++r) {
      if (row_for_roll_[r] < 0) return false;
    }
    return true;
  }

  // Row k covers the roll k alone, for every roll of the die: no gap, no
  // overlap, and every row equally likely.
  constexpr bool OneRowPerRoll() const {
    if (rows_.size() != static_cast<std::size_t>(die_)) return false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      if (rows_[i].low != k || rows_[i].high != k) return false;
    }
    return true;
  }

  // Every row's range lies within 1..die.
  constexpr bool RowsWithinDie() const {
    for (const RangeRow& row : rows_) {
      if (row.low < 1 || row.high > die_) return false;
    }
    return true;
  }

  // No two rows hold the same text.
  constexpr bool TextsDistinct() const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      for (std::size_t j = i + 1; j < rows_.size(); ++j) {
        if (rows_[i].text == rows_[j].text) return false;
      }
    }
    return true;
  }

  // Every row has a text and, when glossed, a meaning.
  constexpr bool TextsNonEmpty() const {
    for (const RangeRow& row : rows_) {
      if (row.text.empty()) return false;
    }
    return true;
  }
  constexpr bool MeaningsNonEmpty() const {
    for (const RangeRow& row : rows_) {
      if (row.meaning.empty()) return false;
    }
    return true;
  }

  // Rolls the table's die once on `source` (a RandomSource, or anything
  // else with its RollDie) and, when a row covers the roll, puts that row
  // into the pick; otherwise the pick stays as it was.
  template <typename Source>
  void Lookup(Source& source, Pick& pick) const {
    const int roll = source.RollDie(die_);
    // One range check and one load from the roll to the pick: any roll
    // above the die finds an uncovered entry, and a negative one turns
    // into a large unsigned value.
    if (static_cast<unsigned>(roll) > static_cast<unsigned>(kMaxDie)) return;
    const PickForRoll& found = pick_for_roll_[static_cast<std::size_t>(roll)];
    if (!found.covered) return;
    pick = {found.text, found.meaning, pieces_.data() + found.piece_at};
  }

 private:
  template <std::size_t N>
  consteval void LayOutPieces(const std::array<RangeRow, N>& rows) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < N; ++i) {
      const RangeRow& row = rows[i];
      const std::size_t size = kPieceLead.size() + row.text.size() +
                               kGlossSeparator.size() + row.meaning.size();
      if (1 + row.text.size() > kTextCopySize || size > kPieceCopySize) {
        throw "a row is too long for the fixed-size copies";
      }
      // A block copied from this piece must end inside the buffer.
      if (used + kPieceReadSize > kPieceCapacity) {
        throw "the rows' pieces do not fit the piece buffer";
      }
      piece_at_[i] = static_cast<std::int16_t>(used);
      for (const std::string_view part :
           {kPieceLead, row.text, kGlossSeparator, row.meaning}) {
        for (const char c : part) pieces_[used++] = c;
      }
    }
  }

  int die_;
  std::span<const RangeRow> rows_;
  std::array<std::int8_t, kMaxDie + 1> row_for_roll_{};
  // Where each row's piece starts in pieces_.
  std::array<std::int16_t, 127> piece_at_{};
  std::array<char, kPieceCapacity> pieces_{};
  // What Lookup puts into the pick for each roll, so that the row is not
  // looked up through row_for_roll_ first: a lookup is on the critical path
  // of every generator step.
  struct PickForRoll {
    std::string_view text;
    std::string_view meaning;
    std::int16_t piece_at = 0;
    bool covered = false;
  };
  std::array<PickForRoll, kMaxDie + 1> pick_for_roll_{};
};

// The first character a-z made A-Z (its code minus 32); everything else,
// an empty text included, is returned unchanged.
std::string CapitalizeFirst(std::string_view s);

// The result of one generator run: the name and its translation.
struct GeneratedName {
  std::string name;
  std::string translation;

  friend bool operator==(const GeneratedName&, const GeneratedName&) = default;
};

// The six generators. Each draws only through RollDie on the given source,
// keeps nothing between calls and returns a fresh name. The second form
// writes into `out`, reusing its buffers, for callers that make many names.
GeneratedName GenerateGnomishName(RandomSource& source);
GeneratedName GenerateHalflingName(RandomSource& source);
GeneratedName GenerateDragonName(RandomSource& source);
GeneratedName GenerateSundrakName(RandomSource& source);
GeneratedName GenerateEshkVarName(RandomSource& source);
GeneratedName GenerateDrowName(RandomSource& source);

void GenerateGnomishName(RandomSource& source, GeneratedName& out);
void GenerateHalflingName(RandomSource& source, GeneratedName& out);
void GenerateDragonName(RandomSource& source, GeneratedName& out);
void GenerateSundrakName(RandomSource& source, GeneratedName& out);
void GenerateEshkVarName(RandomSource& source, GeneratedName& out);
void GenerateDrowName(RandomSource& source, GeneratedName& out);

}  // namespace quillmarch

#endif  // QUILLMARCH_GENERATION_H_
