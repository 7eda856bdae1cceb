// The engine: walks a race's description and builds each name and its
// translation, for single names and for batches of lines.
//
// One walk (Walk) makes every name: the shape rule (ShapeIndexForRoll)
// picks the shape, each piece is drawn by DrawPiece under the one re-draw
// rule (RepeatsEarlier) and written by the NameBuilder. A description known
// only at run time is walked with its pieces unrolled for shapes of up to
// four pieces and in a loop for longer ones (RunTimeRace), a batch knowing
// what it found of the race once (RunTimeTraits) and reading each piece
// from a step that holds what its draws read (PieceStep). A
// built-in race's description is a constant, and Compile<kRace>() makes the
// same walk for it with every shape and piece unrolled and each piece's
// table, copies and re-draw mask constant (CompiledRace); the description
// carries those steps (RaceDescription::built_in_steps).
#ifndef QUILLMARCH_GENERATION_ENGINE_H_
#define QUILLMARCH_GENERATION_ENGINE_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "quillmarch/draw_numbers.h"
#include "quillmarch/internal/config.h"
#include "quillmarch/internal/table_layout.h"
#include "quillmarch/letter_case.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/recording_source.h"
#include "quillmarch/roll_source.h"
#include "quillmarch/row_counter.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal {

// a-z made A-Z, without a branch: names capitalise a random letter, which a
// branch would mispredict.
inline char CapitalOf(char c) {
  return static_cast<char>(c - ((c >= 'a' && c <= 'z') ? 32 : 0));
}

// Where a piece's capital goes, or npos for none.
QUILLMARCH_INLINE std::size_t CapitalAt(Capital capital,
                                        std::string_view text) {
  if (capital == Capital::kAsStored) return std::string_view::npos;
  return capital == Capital::kFirstPastApostrophe && text.starts_with('\'') ? 1
                                                                            : 0;
}

// Whether a piece may capitalise a letter beyond ASCII, whose capital can
// take more or fewer bytes than it: decided once for a race, so that the
// loop of pieces of a race whose capitals are all ASCII, the built-in ones
// among them, holds no test for it.
enum class Capitals : bool { kAscii, kAny };

constexpr Capitals CapitalsOf(const Piece& piece) {
  if (piece.capital == Capital::kAsStored) return Capitals::kAscii;
  // A roll that no row covers keeps the text of the piece before.
  if (!piece.table->CoversEveryRoll()) return Capitals::kAny;
  for (const RangeRow& row : piece.table->rows()) {
    const std::size_t at = piece.capital == Capital::kFirstPastApostrophe &&
                                   row.text.starts_with('\'')
                               ? 1
                               : 0;
    if (at < row.text.size() &&
        static_cast<unsigned char>(row.text[at]) >= 0x80) {
      return Capitals::kAny;
    }
  }
  return Capitals::kAscii;
}

constexpr Capitals CapitalsOf(const RaceDescription& race) {
  for (const Shape& shape : race.shapes) {
    for (const Piece& piece : shape.pieces) {
      if (CapitalsOf(piece) == Capitals::kAny) return Capitals::kAny;
    }
  }
  return Capitals::kAscii;
}

// Where a piece stands in its name, when the walk knows it: a race whose
// every draw gives a text that holds something, and a letter where its
// piece's capital goes, has text before every piece but its first, so that
// no piece tests what was written before it. kUnknown: the builder keeps
// track, as any race needs.
enum class Placed { kUnknown, kFirst, kLater };

// What a piece is, when the walk knows it: as the piece says, or one of the
// two kinds most pieces are, a word that starts with a capital and a
// continuation of the word as stored, both glossed (PieceKindOf).
enum class PieceKind : std::uint8_t { kAsPiece, kWord, kContinuation };

constexpr PieceKind PieceKindOf(const Piece& piece) {
  if (!piece.glossed) return PieceKind::kAsPiece;
  if (piece.join == Join::kWord && piece.capital != Capital::kAsStored) {
    return PieceKind::kWord;
  }
  if (piece.join == Join::kContinue && piece.capital == Capital::kAsStored) {
    return PieceKind::kContinuation;
  }
  return PieceKind::kAsPiece;
}

// What the walk knows of a piece where its steps are made: where it stands
// and what it is.
struct Known {
  Placed placed = Placed::kUnknown;
  PieceKind kind = PieceKind::kAsPiece;
};

// The bytes a name and its translation can take, with room for the
// fixed-size copies' tails.
struct Room {
  std::size_t name = 0;
  std::size_t translation = 0;
};

constexpr Room RoomFor(const RaceDescription& race) {
  Room room;
  for (const Shape& shape : race.shapes) {
    std::size_t name = 0;
    std::size_t translation = 0;
    for (const Piece& piece : shape.pieces) {
      // A capital beyond ASCII may take more bytes than its letter.
      const std::size_t growth =
          piece.capital == Capital::kAsStored ? 0 : kMaxCapitalGrowth;
      name += 2 + piece.table->longest_text() + growth;  // ", " or a blank
      if (piece.glossed) {
        translation += piece.table->longest_gloss() + growth;
      }
    }
    room.name = std::max(room.name, name);
    room.translation = std::max(room.translation, translation);
  }
  room.name += kTextCopySize;
  room.translation += kGlossReadSize + JsonEscapedSize(race.fixed_translation);
  return room;
}

// Writes a name into one character buffer and, when kTranslation, its
// translation into another, each with room for RoomFor's bytes. Picks carry
// their row's gloss; for a table whose rows fit (kBlocks) the builder
// copies a gloss, or the text at its start, in one fixed-size block
// and moves on by the real length: no capacity check per append and no libc
// copy whose size dispatch mispredicts on random lengths. Other tables'
// texts are copied exactly. With kEscaped the texts are written
// JSON-escaped, from the glosses the table escaped when it was made.
template <bool kTranslation, bool kEscaped = false>
class NameBuilder {
 public:
  // What the walk's lookups fill in for this builder.
  using Pick = std::conditional_t<kEscaped, EscapedPick, BuiltPick>;

  // `translation` is not used when kTranslation is false.
  NameBuilder(char* name, char* translation)
      : name_start_(name),
        name_(name),
        translation_start_(translation),
        translation_(translation) {}
  NameBuilder(const NameBuilder&) = delete;
  NameBuilder& operator=(const NameBuilder&) = delete;

  std::size_t name_size() const {
    return static_cast<std::size_t>(name_ - name_start_);
  }
  // The translation: the glosses written, or the race's fixed translation,
  // which stays where it is rather than being copied in for every name.
  std::string_view translation() const {
    if (!fixed_translation_.empty()) return fixed_translation_;
    return {translation_start_,
            static_cast<std::size_t>(translation_ - translation_start_)};
  }
  std::size_t translation_size() const { return translation().size(); }

  // Writes the pick's text into the name as the piece says and, when the
  // piece is glossed, its gloss into the translation.
  template <bool kBlocks, Capitals kCapitals, Known kKnown = Known{},
            typename PieceForm>
  QUILLMARCH_INLINE void Add(const Pick& pick, const PieceForm& piece) {
    constexpr Placed kPlaced = kKnown.placed;
    constexpr PieceKind kKind = kKnown.kind;
    const char* from;
    std::size_t text_size;
    std::size_t meaning_size;
    if constexpr (kEscaped) {
      from = pick.escaped;
      text_size = pick.escaped_text;
      meaning_size = pick.escaped_meaning;
    } else {
      from = pick.gloss;
      text_size = pick.text.size();
      meaning_size = pick.meaning.size();
    }
    // Without branches, which a run-time description's mix of pieces would
    // mispredict: the comma is always stored and only kept for an epithet,
    // the text written after it otherwise. What the walk knows of the
    // piece (kKnown) is not read from it.
    const Join join = kKind == PieceKind::kAsPiece ? piece.join
                      : kKind == PieceKind::kWord  ? Join::kWord
                                                   : Join::kContinue;
    const bool glossed = kKind != PieceKind::kAsPiece || piece.glossed;
    const bool as_stored = kKind == PieceKind::kAsPiece
                               ? piece.capital == Capital::kAsStored
                               : kKind == PieceKind::kContinuation;
    const bool epithet = join == Join::kEpithet;
    const bool has_text =
        kPlaced == Placed::kUnknown ? has_text_ : kPlaced == Placed::kLater;
    const bool blank = epithet || (join == Join::kWord && has_text);
    // A word or a continuation has no comma to store.
    if (kKind == PieceKind::kAsPiece) *name_ = ',';
    name_ += epithet;
    char* const text = AddText<kBlocks, kPlaced == Placed::kUnknown>(
        pick, from, text_size, blank);
    char* const written =
        glossed ? AddGloss<kBlocks>(from, text_size, meaning_size) : text;
    if (as_stored) return;
    // An escaped text holds the same bytes up to the capital's place: the
    // characters before it (none, or an apostrophe) need no escape, and one
    // that does begins with a backslash, which has no capital either.
    // A word whose texts all hold something has its capital at its start
    // or past its opening apostrophe.
    const std::size_t at =
        kKind == PieceKind::kWord && kPlaced != Placed::kUnknown
            ? static_cast<std::size_t>(piece.capital ==
                                           Capital::kFirstPastApostrophe &&
                                       pick.text.front() == '\'')
            : CapitalAt(piece.capital, pick.text);
    if (kPlaced != Placed::kUnknown || at < pick.text.size()) {
      if constexpr (kCapitals == Capitals::kAny) {
        if (static_cast<unsigned char>(text[at]) >= 0x80) {
          // The rest of the text, and in the translation its meaning, move
          // with a capital of other bytes than its letter.
          const std::size_t size = text_size - at;
          name_ += CapitalizeInPlace(text + at, size, 0);
          if constexpr (kTranslation) {
            if (glossed) {
              translation_ += CapitalizeInPlace(
                  written + at, size, kGlossSeparator.size() + meaning_size);
            }
          }
          return;
        }
      }
      text[at] = CapitalOf(text[at]);
      if constexpr (kTranslation) {
        if (glossed) written[at] = CapitalOf(written[at]);
      }
    }
  }

  // With kEscaped, the escaped form of the race's fixed translation, which
  // SetTranslation then takes instead of the text it is given.
  void SetEscapedTranslation(std::string_view escaped) {
    escaped_translation_ = escaped;
  }

  // The whole translation, one fixed text, which must outlive the builder.
  void SetTranslation(std::string_view translation) {
    if constexpr (kEscaped) translation = escaped_translation_;
    if constexpr (kTranslation) fixed_translation_ = translation;
  }

 private:
  // The gloss is ". text = meaning"; from its second byte it reads
  // " text", from its third "text". Returns where the text went. kTracked:
  // notes whether the name holds text now.
  template <bool kBlocks, bool kTracked>
  QUILLMARCH_INLINE char* AddText(const Pick& pick, const char* gloss,
                                  std::size_t text_size, bool blank) {
    const std::size_t lead = blank ? 1 : 0;
    char* text;
    if constexpr (kBlocks) {
      std::memcpy(name_, gloss + 2 - lead, kTextCopySize);
      text = name_ + lead;
    } else {
      if (blank) *name_++ = ' ';
      text = name_;
      std::memcpy(text, kEscaped ? gloss + kGlossLead.size() : pick.text.data(),
                  text_size);
    }
    name_ = text + text_size;
    if constexpr (kTracked) has_text_ |= !pick.text.empty();
    return text;
  }

  // Glosses the pick, after ". " unless it is the translation's first
  // gloss. Returns where the written text went (nullptr without a
  // translation).
  template <bool kBlocks>
  QUILLMARCH_INLINE char* AddGloss(const char* gloss, std::size_t text_size,
                                   std::size_t meaning_size) {
    if constexpr (!kTranslation) {
      return nullptr;
    } else {
      const std::size_t skip = has_gloss_ ? 0 : kGlossLead.size();
      char* const written = translation_ + kGlossLead.size() - skip;
      const std::size_t size =
          text_size + kGlossSeparator.size() + meaning_size;
      if constexpr (kBlocks) {
        std::memcpy(translation_, gloss + skip, kGlossCopySize);
      } else {
        // The gloss is the lead, the text, the separator and the meaning,
        // as the translation holds them.
        std::memcpy(translation_, gloss + skip,
                    kGlossLead.size() - skip + size);
      }
      translation_ = written + size;
      has_gloss_ = true;
      return written;
    }
  }

  char* const name_start_;
  char* name_;
  char* const translation_start_;
  char* translation_;
  // Whether the name holds any text yet: a word then starts after a blank.
  bool has_text_ = false;
  // Whether the translation holds a gloss: the next one follows ". ".
  bool has_gloss_ = false;
  std::string_view escaped_translation_;
  std::string_view fixed_translation_;
};

// A builder that writes nothing: the walk still rolls every piece, finds
// its text and re-draws it as the rules say, for the rolls and the number
// of a draw whose name is not wanted yet.
class SilentBuilder {
 public:
  using Pick = quillmarch::Pick;

  template <bool kBlocks, Capitals kCapitals, Known kKnown = Known{},
            typename PieceForm>
  QUILLMARCH_INLINE void Add(const Pick& /*pick*/, const PieceForm& /*piece*/) {
  }
  void SetEscapedTranslation(std::string_view /*escaped*/) {}
  void SetTranslation(std::string_view /*translation*/) {}
};

// A RandomSource's own rolls, made on a copy of its engine without the
// virtual call: every roll is then inlined, the engine's state can stay in
// registers, and a roll is always on its die. The source gets the engine's
// state back at the end.
class DirectRolls {
 public:
  explicit DirectRolls(RandomSource& source)
      : source_(source), engine_(source) {}
  ~DirectRolls() { source_ = engine_; }
  DirectRolls(const DirectRolls&) = delete;
  DirectRolls& operator=(const DirectRolls&) = delete;

  QUILLMARCH_INLINE int RollDie(int n) { return engine_.RollDie(n); }
  // The copy, for rolls made on a copy of it in turn.
  RandomSource& engine() { return engine_; }

 private:
  RandomSource& source_;
  RandomSource engine_;
};

// The rolls of one name, for lines that show them: room for a few kept
// inline, grown out of line for a name of many re-draws.
class RollRecord {
 public:
  RollRecord() : rolls_(64) {}

  QUILLMARCH_INLINE void Add(int die, int roll) {
    if (size_ == rolls_.size()) Grow();
    rolls_[size_++] = {die, roll};
  }
  void Clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  const DieRoll& operator[](std::size_t i) const { return rolls_[i]; }

 private:
  QUILLMARCH_NOINLINE void Grow() { rolls_.resize(2 * rolls_.size()); }

  std::vector<DieRoll> rolls_;
  std::size_t size_ = 0;
};

// A source's rolls, each one kept in the record as it is made.
template <typename Inner>
class KeptRolls {
 public:
  KeptRolls(Inner& inner, RollRecord& kept) : inner_(inner), kept_(kept) {}

  QUILLMARCH_INLINE int RollDie(int n) {
    const int roll = inner_.RollDie(n);
    kept_.Add(n, roll);
    return roll;
  }

 private:
  Inner& inner_;
  RollRecord& kept_;
};

// Whether a source's rolls are known to lie on their die.
template <typename Rolls>
inline constexpr bool kTrustedRolls = std::is_same_v<Rolls, DirectRolls>;

template <typename Inner>
inline constexpr bool kTrustedRolls<KeptRolls<Inner>> = kTrustedRolls<Inner>;

// Every roll of a few names, one after another, for walking them again.
// A walk notes its rolls at a cursor of its own, kept in a register, and
// sets the end when its name is done.
class RollNotes {
 public:
  RollNotes() : rolls_(256) {}

  std::size_t size() const { return size_; }
  const int* data() const { return rolls_.data(); }
  int* end() { return rolls_.data() + size_; }
  int* room_end() { return rolls_.data() + rolls_.size(); }
  void Clear() { size_ = 0; }
  void SetEnd(const int* end) {
    size_ = static_cast<std::size_t>(end - rolls_.data());
  }
  // Twice the room, the rolls up to `end` kept; returns where `end` is now.
  QUILLMARCH_NOINLINE int* Grown(const int* end) {
    SetEnd(end);
    rolls_.resize(2 * rolls_.size());
    return this->end();
  }

 private:
  std::vector<int> rolls_;
  std::size_t size_ = 0;
};

// The rolls a walk noted, given again in order: rolls of the same walk,
// made before on the same dice, so on their die.
class ReplayedRolls {
 public:
  explicit ReplayedRolls(const int* rolls) : next_(rolls) {}
  QUILLMARCH_INLINE int RollDie(int /*n*/) { return *next_++; }

 private:
  const int* next_;
};

template <>
inline constexpr bool kTrustedRolls<ReplayedRolls> = true;

// A source's rolls, with the number of one name's draw: the walk tells it
// the pattern roll, which gives the shape and its first number, and the
// piece that each roll ends, and the digit of the text that roll gave is
// added to the number. Where the pieces are unrolled their places are
// constant: no loop over the pieces at the end of a name, whose count
// changes from name to name. With kNoted every roll is noted in `notes` as
// well, for the name to be walked again; Finish ends the notes of the name.
template <typename Inner, bool kNoted>
class NumberedRolls {
 public:
  // `numbers`: the race's numbering, or DrawNumbers::None(). `notes`: not
  // used without kNoted.
  NumberedRolls(Inner& inner, const DrawNumbers& numbers, RollNotes& notes)
      : inner_(inner),
        numbers_(numbers),
        notes_(notes),
        at_(kNoted ? notes.end() : nullptr),
        room_end_(kNoted ? notes.room_end() : nullptr) {}

  QUILLMARCH_INLINE void Shaped(int pattern_roll) {
    const DrawNumbers::ShapeDigits& shape =
        numbers_.shape_of_roll(pattern_roll);
    number_ = shape.first;
    pieces_ = shape.pieces;
  }
  QUILLMARCH_INLINE int RollDie(int n) {
    const int roll = inner_.RollDie(n);
    if constexpr (kNoted) {
      if (at_ == room_end_) {
        at_ = notes_.Grown(at_);
        room_end_ = notes_.room_end();
      }
      *at_++ = roll;
    }
    last_ = roll;
    return roll;
  }
  QUILLMARCH_INLINE void Drew(std::size_t piece) {
    number_ += std::uint64_t{pieces_[piece].digit_of_roll[last_]} *
               pieces_[piece].weight;
  }
  // The number of the name just walked.
  QUILLMARCH_INLINE std::uint64_t Finish() {
    if constexpr (kNoted) notes_.SetEnd(at_);
    return number_;
  }

 private:
  Inner& inner_;
  const DrawNumbers& numbers_;
  RollNotes& notes_;
  int* at_;
  int* room_end_;
  int last_ = 0;
  std::uint64_t number_ = 0;
  const DrawNumbers::PieceDigit* pieces_ = nullptr;
};

template <typename Inner, bool kNoted>
inline constexpr bool kTrustedRolls<NumberedRolls<Inner, kNoted>> =
    kTrustedRolls<Inner>;

// Runs `run` on the source's rolls: on DirectRolls when the source is a
// RandomSource, otherwise on the source itself.
template <typename Run>
decltype(auto) WithRolls(RollSource& source, Run run) {
  if (typeid(source) == typeid(RandomSource)) {
    DirectRolls rolls(static_cast<RandomSource&>(source));
    return run(rolls);
  }
  return run(source);
}

// Whether a pick from table `a` and one from table `b` hold the same text
// exactly when they point at the same characters: where one table stores
// equal texts once, comparing where they are stored spares comparing them
// in every re-draw check.
constexpr bool ComparedByAddress(const RangeTable* a, const RangeTable* b) {
  return a == b && a->texts_stored_once();
}

// Whether two picks' texts are the same text, compared by where they are
// stored when ComparedByAddress holds of their tables.
QUILLMARCH_INLINE bool SameText(bool by_address, std::string_view x,
                                std::string_view y) {
  if (by_address) return x.data() == y.data();
  if (x.size() != y.size()) return false;
  // Byte by byte rather than by a call to memcmp, which would cost the
  // loop of pieces the registers the call takes.
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (x[k] != y[k]) return false;
  }
  return true;
}

// The pattern roll, and the shape it gives.
template <typename Rolls>
QUILLMARCH_INLINE int PatternRoll(Rolls& rolls, int die) {
  if constexpr (requires { rolls.Drawing(nullptr); }) rolls.Drawing(nullptr);
  const int roll = rolls.RollDie(die);
  if constexpr (!kTrustedRolls<Rolls>) {
    if (static_cast<unsigned>(roll) - 1u >= static_cast<unsigned>(die)) {
      RollOutOfRange::Throw(roll, die);
    }
  }
  return roll;
}

// The shape rule: the index of the shape whose band holds the pattern roll
// (a race with one shape gives it for any roll), or kNoShape.
inline constexpr std::size_t kNoShape = static_cast<std::size_t>(-1);
constexpr std::size_t ShapeIndexForRoll(const RaceDescription& race, int roll) {
  if (race.pattern_die == 0) return race.shapes.empty() ? kNoShape : 0;
  for (std::size_t s = 0; s < race.shapes.size(); ++s) {
    if (roll >= race.shapes[s].low && roll <= race.shapes[s].high) return s;
  }
  return kNoShape;
}

// A piece as a batch of a race known at run time walks it (ShapeSteps):
// beside what the piece says, a copy of its table's view, so that the
// die, roll entries and glosses a draw reads lie in the step itself, one
// load from the shape rather than two. Its capital is the one the piece
// really gives: past an apostrophe, where none of its texts opens with
// one, is its first letter.
struct PieceStep {
  RangeTable lookup;  // the piece's table, sharing its storage
  std::uint32_t differs_from = 0;
  Join join = Join::kWord;
  Capital capital = Capital::kFirst;
  bool glossed = true;
  const RangeTable* table = nullptr;  // the piece's own, for ComparedByAddress
  const Piece* piece = nullptr;
};

inline PieceStep StepOf(const Piece& piece) {
  Capital capital = piece.capital;
  // A roll that no row covers keeps the pick before, from another table.
  if (capital == Capital::kFirstPastApostrophe &&
      piece.table->CoversEveryRoll() &&
      std::none_of(
          piece.table->rows().begin(), piece.table->rows().end(),
          [](const RangeRow& row) { return row.text.starts_with('\''); })) {
    capital = Capital::kFirst;
  }
  return {*piece.table,  piece.differs_from, piece.join, capital,
          piece.glossed, piece.table,        &piece};
}

// The table a draw of the piece looks up, and the piece a watcher is told
// of, for either form of a piece.
constexpr const RangeTable& TableOf(const Piece& piece) { return *piece.table; }
constexpr const RangeTable& TableOf(const PieceStep& step) {
  return step.lookup;
}
constexpr const Piece& PieceOf(const Piece& piece) { return piece; }
constexpr const Piece& PieceOf(const PieceStep& step) { return *step.piece; }

// The texts of a name's pieces so far, for the re-draw rules.
template <std::size_t kCount>
class RememberedTexts {
 public:
  RememberedTexts() {}  // NOLINT: deliberately not zeroed
  QUILLMARCH_INLINE void Set(std::size_t i, std::string_view text) {
    data_[i] = text.data();
    size_[i] = text.size();
  }
  QUILLMARCH_INLINE std::string_view operator[](std::size_t i) const {
    return {data_[i], size_[i]};
  }

 private:
  const char* data_[kCount];
  std::size_t size_[kCount];
};

// The earlier pieces of a shape that a piece must differ from, as a mask
// known at run time. Any(same) asks `same(j)` of each of them; ByAddress
// says how piece j's text is compared with the piece's.
struct EarlierPieces {
  std::uint32_t mask;

  template <typename Same>
  QUILLMARCH_INLINE bool Any(const Same& same) const {
    for (std::uint32_t m = mask; m != 0; m &= m - 1) {
      if (same(static_cast<std::size_t>(__builtin_ctz(m)))) return true;
    }
    return false;
  }
  QUILLMARCH_INLINE static bool ByAddress(const RangeTable* a,
                                          const RangeTable* b) {
    return ComparedByAddress(a, b);
  }
};

// The same, in a race whose every re-draw compares a piece with pieces of
// its own table, one that stores equal texts once: by address.
struct EarlierPiecesByAddress : EarlierPieces {
  QUILLMARCH_INLINE static bool ByAddress(const RangeTable*,
                                          const RangeTable*) {
    return true;
  }
};

// The same, as a mask known when the library is compiled: unrolled, each
// earlier piece's table and place constant.
template <std::uint32_t kMask>
struct ConstantEarlierPieces {
  template <typename Same>
  QUILLMARCH_INLINE static bool Any(const Same& same) {
    return [&]<std::size_t... J>(std::index_sequence<J...>)
        QUILLMARCH_LAMBDA_INLINE {
      return ((((kMask >> J) & 1u) != 0 && same(J)) || ...);
    }
    (std::make_index_sequence<std::bit_width(kMask)>{});
  }
  static constexpr bool ByAddress(const RangeTable* a, const RangeTable* b) {
    return ComparedByAddress(a, b);
  }
};

// The re-draw rule: whether `text`, drawn for `piece` of `pieces`, repeats
// one of the `earlier` pieces that it must differ from. In line, with no
// call in the loop of pieces: a call there would cost the loop the
// registers of the engine's state.
template <typename Earlier, typename PieceForm, typename Texts>
QUILLMARCH_INLINE bool RepeatsEarlier(const PieceForm& piece,
                                      const Earlier& earlier,
                                      std::span<const PieceForm> pieces,
                                      const Texts& texts,
                                      std::string_view text) {
  return earlier.Any([&](std::size_t j) QUILLMARCH_LAMBDA_INLINE {
    return SameText(earlier.ByAddress(piece.table, pieces[j].table), text,
                    texts[j]);
  });
}

// Draws piece `i` of `pieces` into the pick, again while it repeats an
// earlier piece that it must differ from, remembers its text in texts[i]
// and writes it. kCovered: the piece's table covers every roll, so that no
// draw keeps the pick of the piece before. kKnown: what the walk knows of
// the piece.
template <bool kBlocks, Capitals kCapitals, bool kCovered,
          Known kKnown = Known{}, typename PieceForm, typename Earlier,
          typename Rolls, typename Builder, typename Texts>
QUILLMARCH_INLINE void DrawPiece(std::span<const PieceForm> pieces,
                                 std::size_t i, const PieceForm& piece,
                                 const Earlier& earlier, Rolls& rolls,
                                 Builder& builder, typename Builder::Pick& pick,
                                 Texts& texts) {
  // A source that wants to know what its rolls are for (a replay that
  // names the draw in its messages) is told before the piece's first roll.
  if constexpr (requires { rolls.Drawing(&PieceOf(piece)); }) {
    rolls.Drawing(&PieceOf(piece));
  }
  do {
    TableOf(piece).template Lookup<kTrustedRolls<Rolls>, kCovered>(rolls, pick);
  } while (RepeatsEarlier(piece, earlier, pieces, texts, pick.text));
  // One that numbers the draw is told that the last roll ended piece i.
  if constexpr (requires { rolls.Drew(i); }) rolls.Drew(i);
  texts.Set(i, pick.text);
  builder.template Add<kBlocks, kCapitals, kKnown>(pick, piece);
}

// The walk of one name: the pattern roll, when the race has a pattern die,
// picks the shape; its pieces are drawn in order; a fixed translation is
// the whole translation. `Race` is one of the two views below: a
// description known at run time, or a constant one whose steps are
// specialised for it.
template <typename Race, typename Rolls, typename Builder>
QUILLMARCH_INLINE void WalkName(const Race& race, Rolls& rolls,
                                Builder& builder) {
  const RaceDescription& description = race.description();
  // Most races have a pattern die: its roll is laid out in line.
  int roll = 0;
  if (description.pattern_die != 0) [[likely]] {
    roll = PatternRoll(rolls, description.pattern_die);
  }
  // A source that numbers the draw is told the pattern roll (0: none).
  if constexpr (requires { rolls.Shaped(roll); }) rolls.Shaped(roll);
  race.WalkShape(roll, rolls, builder);
  if (!description.fixed_translation.empty()) {
    builder.SetTranslation(description.fixed_translation);
  }
}

template <typename Race, typename Rolls, typename Builder>
QUILLMARCH_INLINE void Walk(const Race& race, Rolls& rolls, Builder& builder) {
  if constexpr (std::is_same_v<Rolls, DirectRolls>) {
    // The engine's state copied in for the name and back after it: a copy
    // that nothing outside the walk can reach stays in registers through
    // it, where the batch's state is kept in memory across the calls that
    // hand its lines on.
    DirectRolls name_rolls(rolls.engine());
    WalkName(race, name_rolls, builder);
  } else {
    WalkName(race, rolls, builder);
  }
}

// The kinds of a shape's pieces, for a walk made for them (PieceKind): a
// bit for each piece that is a word, below a bit for the count, for a shape
// of one to kMostKindPieces pieces that starts with a word, its other
// pieces words or continuations; 0 for any other shape.
inline constexpr std::size_t kMostKindPieces = 4;

constexpr unsigned ShapeKindsOf(const Shape& shape) {
  const std::size_t count = shape.pieces.size();
  if (count == 0 || count > kMostKindPieces) return 0;
  unsigned words = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const PieceKind kind = PieceKindOf(shape.pieces[i]);
    if (kind == PieceKind::kAsPiece) return 0;
    if (kind == PieceKind::kWord) words |= 1u << i;
  }
  if ((words & 1u) == 0) return 0;
  return (1u << count) | words;
}

// Whether a batch of a race known at run time may be walked knowing what
// is common in races (RunTimeTraits), its shapes of words and
// continuations by walks made for the kinds of their pieces (ShapeKindsOf),
// which test nothing of a piece but its table and re-draws: more code,
// which the browser page, kept small, goes without; it walks every race
// as any race.
#ifdef QUILLMARCH_COMPACT_ENGINE
inline constexpr bool kCommonRaceWalks = false;
#else
inline constexpr bool kCommonRaceWalks = true;
#endif

// Whether a batch whose sink may want each line's sizes has a loop of its
// own for that sink, apart from the loop of every other batch: a copy of
// every walk's loop, which the browser page goes without too.
inline constexpr bool kSizedLoops = kCommonRaceWalks;

// Whether the numbered lines of a table's rows have a loop of their own
// too; the browser page's one loop looks at the layout's number on every
// line instead.
inline constexpr bool kNumberedLoops = kCommonRaceWalks;

// What a pattern roll gives a batch of a race known at run time: its
// shape's pieces as steps (PieceStep), and their kinds (ShapeKindsOf).
struct ShapeSteps {
  const PieceStep* steps = nullptr;
  std::uint32_t count = 0;
  unsigned kinds = 0;
};

// The shape of each pattern roll of a race known at run time, worked out
// once for a batch: a search through the bands for every name would cost
// it a mispredicted branch or two. A race without a pattern die has its
// shape at roll 0; a roll that no shape holds gives none of its pieces.
class ShapeForRollTable {
 public:
  explicit ShapeForRollTable(const RaceDescription& race)
      : shapes_(static_cast<std::size_t>(race.pattern_die) + 1) {
    std::vector<std::size_t> first;
    for (const Shape& shape : race.shapes) {
      first.push_back(steps_.size());
      for (const Piece& piece : shape.pieces) steps_.push_back(StepOf(piece));
    }
    for (int roll = 0; roll <= race.pattern_die; ++roll) {
      const std::size_t s =
          roll == 0
              ? (race.pattern_die == 0 && !race.shapes.empty() ? 0 : kNoShape)
              : ShapeIndexForRoll(race, roll);
      if (s == kNoShape) continue;
      const Shape& shape = race.shapes[s];
      shapes_[static_cast<std::size_t>(roll)] = {
          steps_.data() + first[s],
          static_cast<std::uint32_t>(shape.pieces.size()),
          kCommonRaceWalks ? ShapeKindsOf(shape) : 0};
    }
  }
  ShapeForRollTable(const ShapeForRollTable&) = delete;
  ShapeForRollTable& operator=(const ShapeForRollTable&) = delete;

  // `roll` is 0 or on the pattern die: it indexes the table as it is.
  ShapeSteps steps(int roll) const {
    return shapes_[static_cast<std::uint32_t>(roll)];
  }

 private:
  std::vector<PieceStep> steps_;  // every shape's, one after another
  std::vector<ShapeSteps> shapes_;
};

// How the run-time steps copy a piece's text: as its table allows, piece by
// piece; in fixed-size blocks, when every table of the race allows it; or
// exactly, which any table allows. A batch decides once, so that its loop
// of pieces holds one way of copying, not two.
enum class Copies { kAsTableAllows, kBlocks, kExact };

// Whether every piece of `race` may be copied in blocks.
inline bool AllPiecesFitBlocks(const RaceDescription& race) {
  for (const Shape& shape : race.shapes) {
    for (const Piece& piece : shape.pieces) {
      if (!piece.table->fits_blocks()) return false;
    }
  }
  return true;
}

// What a batch finds once of a race known at run time, so that its walk
// tests none of it for each name, as the constant description's walk
// tests none of it at all.
struct RunTimeTraits {
  // Every re-draw compares pieces of one table that stores equal texts
  // once: by address alone, without the texts' sizes.
  bool by_address = false;
  // Every table gives a row for every roll: no draw keeps the pick of the
  // piece before.
  bool covers_every_roll = false;
  // Besides, every text holds something, and a letter where its piece's
  // capital goes: a name has text before every piece but its first.
  bool full_texts = false;

  friend constexpr bool operator==(RunTimeTraits, RunTimeTraits) = default;
};

inline RunTimeTraits TraitsOf(const RaceDescription& race) {
  RunTimeTraits traits{true, true, true};
  for (const Shape& shape : race.shapes) {
    for (std::size_t i = 0; i < shape.pieces.size(); ++i) {
      const Piece& piece = shape.pieces[i];
      traits.covers_every_roll =
          traits.covers_every_roll && piece.table->CoversEveryRoll();
      for (const RangeRow& row : piece.table->rows()) {
        const std::size_t at = CapitalAt(piece.capital, row.text);
        traits.full_texts =
            traits.full_texts && !row.text.empty() &&
            (at == std::string_view::npos || at < row.text.size());
      }
      for (std::uint32_t m = piece.differs_from; m != 0; m &= m - 1) {
        const auto j = static_cast<std::size_t>(__builtin_ctz(m));
        traits.by_address =
            traits.by_address && j < i &&
            ComparedByAddress(piece.table, shape.pieces[j].table);
      }
    }
  }
  // A roll that no row covers keeps the pick before, which may be empty.
  traits.full_texts = traits.full_texts && traits.covers_every_roll;
  return traits;
}

// A description known at run time: its pieces in a loop.
// `shape_for_roll(p)` gives the shape of a pattern roll p, on the die.
template <Copies kCopies, Capitals kCapitals, typename ShapeFinder,
          RunTimeTraits kTraits = RunTimeTraits{}>
class RunTimeRace {
 public:
  RunTimeRace(const RaceDescription& race, const ShapeFinder& shape_for_roll)
      : race_(race), shape_for_roll_(shape_for_roll) {}

  const RaceDescription& description() const { return race_; }

  template <typename Rolls, typename Builder>
  QUILLMARCH_INLINE void WalkShape(int roll, Rolls& rolls,
                                   Builder& builder) const {
    if constexpr (requires { shape_for_roll_.steps(roll); }) {
      // A batch's table of shapes gives the shape's pieces as steps.
      const ShapeSteps shape = shape_for_roll_.steps(roll);
      WalkSized(std::span<const PieceStep>(shape.steps, shape.count),
                shape.kinds, rolls, builder);
    } else {
      const Shape* shape = race_.pattern_die != 0 ? shape_for_roll_(roll)
                                                  : &race_.shapes.front();
      WalkSized(shape->pieces, 0, rolls, builder);
    }
  }

 private:
  // Piece i; kAt is i where the pieces are unrolled, kAnyPlace in the loop.
  // kWords: the bits of the pieces that are words, the others
  // continuations, in a walk made for the kinds of its shape's pieces;
  // kAnyKinds in any other.
  static constexpr std::size_t kAnyPlace = static_cast<std::size_t>(-1);
  static constexpr unsigned kAnyKinds = ~0u;

  // A shape's pieces, of either form; `kinds` as ShapeKindsOf gives them,
  // for steps alone. Shapes of a few pieces, most names' shapes, are
  // walked with their count constant: the pieces unrolled, no loop to
  // leave at a count that changes from name to name, and their texts kept
  // in registers.
  template <typename PieceForm, typename Rolls, typename Builder>
  QUILLMARCH_INLINE static void WalkSized(std::span<const PieceForm> pieces,
                                          unsigned kinds, Rolls& rolls,
                                          Builder& builder) {
    switch (pieces.size()) {
      case 1:
        return WalkCount<1>(kinds, pieces, rolls, builder);
      case 2:
        return WalkCount<2>(kinds, pieces, rolls, builder);
      case 3:
        return WalkCount<3>(kinds, pieces, rolls, builder);
      case 4:
        return WalkCount<4>(kinds, pieces, rolls, builder);
      default:
        return WalkPieces<0>(pieces, rolls, builder);
    }
  }

  template <std::size_t kAt, unsigned kWords, typename PieceForm,
            typename Rolls, typename Builder, typename Texts>
  QUILLMARCH_INLINE static void DrawAt(std::span<const PieceForm> pieces,
                                       std::size_t i, Rolls& rolls,
                                       Builder& builder,
                                       typename Builder::Pick& pick,
                                       Texts& texts) {
    const PieceForm& piece = pieces[i];
    // Only pieces before this one, as the description's check makes sure:
    // with the place constant, the compiler sees that too.
    using Earlier = std::conditional_t<kTraits.by_address,
                                       EarlierPiecesByAddress, EarlierPieces>;
    const Earlier earlier{
        EarlierPieces{piece.differs_from & ((std::uint32_t{1} << i) - 1)}};
    constexpr Placed kPlaced = kAt == kAnyPlace || !kTraits.full_texts
                                   ? Placed::kUnknown
                               : kAt == 0 ? Placed::kFirst
                                          : Placed::kLater;
    constexpr PieceKind kKind = kWords == kAnyKinds ? PieceKind::kAsPiece
                                : ((kWords >> kAt) & 1u) != 0
                                    ? PieceKind::kWord
                                    : PieceKind::kContinuation;
    constexpr Known kKnown{kPlaced, kKind};
    if (kCopies == Copies::kBlocks ||
        (kCopies == Copies::kAsTableAllows && TableOf(piece).fits_blocks())) {
      DrawPiece<true, kCapitals, kTraits.covers_every_roll, kKnown>(
          pieces, i, piece, earlier, rolls, builder, pick, texts);
    } else {
      DrawPiece<false, kCapitals, kTraits.covers_every_roll, kKnown>(
          pieces, i, piece, earlier, rolls, builder, pick, texts);
    }
  }

  // A shape of kCount pieces: a shape of words and continuations, with
  // the kinds of its pieces constant; for the library's own engine, whose
  // batches are the ones that speed matters to, in the race of the common
  // traits.
  template <std::size_t kCount, typename PieceForm, typename Rolls,
            typename Builder>
  QUILLMARCH_INLINE static void WalkCount(unsigned kinds,
                                          std::span<const PieceForm> pieces,
                                          Rolls& rolls, Builder& builder) {
    if constexpr (kCommonRaceWalks && kTraits.full_texts &&
                  std::is_same_v<Rolls, DirectRolls> &&
                  std::is_same_v<PieceForm, PieceStep>) {
      if (kinds != 0) {
        return WalkKinds<kCount, 1u, 1>(kinds, pieces, rolls, builder);
      }
    }
    WalkPieces<kCount>(pieces, rolls, builder);
  }

  // A shape of words and continuations (ShapeKindsOf's `kinds`), its
  // kinds chosen piece by piece from kBit on, kWords those of the pieces
  // before: a test a piece, which follows from the count, where one jump
  // through a table of kinds would be mispredicted for most names.
  template <std::size_t kCount, unsigned kWords, std::size_t kBit,
            typename PieceForm, typename Rolls, typename Builder>
  QUILLMARCH_INLINE static void WalkKinds(unsigned kinds,
                                          std::span<const PieceForm> pieces,
                                          Rolls& rolls, Builder& builder) {
    if constexpr (kBit == kCount) {
      WalkPieces<kCount, kWords>(pieces, rolls, builder);
    } else if (((kinds >> kBit) & 1u) != 0) {
      WalkKinds<kCount, kWords | (1u << kBit), kBit + 1>(kinds, pieces, rolls,
                                                         builder);
    } else {
      WalkKinds<kCount, kWords, kBit + 1>(kinds, pieces, rolls, builder);
    }
  }

  // kCount pieces, or with kCount 0 any number in a loop; kWords as DrawAt
  // takes it.
  template <std::size_t kCount, unsigned kWords = kAnyKinds, typename PieceForm,
            typename Rolls, typename Builder>
  QUILLMARCH_INLINE static void WalkPieces(std::span<const PieceForm> pieces,
                                           Rolls& rolls, Builder& builder) {
    typename Builder::Pick pick;
    // Left uninitialised: a piece's text is stored before a later piece
    // reads it, and zeroing room for the longest shape would cost every
    // name.
    RememberedTexts<kCount == 0 ? kMaxPieces : kCount> texts;
    if constexpr (kCount == 0) {
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        DrawAt<kAnyPlace, kAnyKinds>(pieces, i, rolls, builder, pick, texts);
      }
    } else {
      [&]<std::size_t... I>(std::index_sequence<I...>)
          QUILLMARCH_LAMBDA_INLINE {
        (DrawAt<I, kWords>(pieces, I, rolls, builder, pick, texts), ...);
      }
      (std::make_index_sequence<kCount>{});
    }
  }

  const RaceDescription& race_;
  const ShapeFinder& shape_for_roll_;
};

// A constant description: the same walk with every shape and piece
// unrolled, each piece's table, copies and re-draw rule constant.
template <const RaceDescription& kRace>
class CompiledRace {
 public:
  static constexpr const RaceDescription& description() { return kRace; }

  template <typename Rolls, typename Builder>
  QUILLMARCH_INLINE static void WalkShape(int roll, Rolls& rolls,
                                          Builder& builder) {
    if constexpr (kRace.pattern_die == 0) {
      Shape<0>::Walk(rolls, builder);
    } else {
      // The shape rule's bands, each ending at its top roll: the first
      // whose top holds the roll is its shape.
      [&]<std::size_t... S>(std::index_sequence<S...>)
          QUILLMARCH_LAMBDA_INLINE {
        (void)((roll <= kTops[S] ? (Shape<S>::Walk(rolls, builder), true)
                                 : false) ||
               ...);
      }
      (std::make_index_sequence<kRace.shapes.size()>{});
    }
  }

 private:
  // The top pattern roll of each shape by the shape rule, which must give
  // the shapes in bands from 1 up for the search above to hold.
  static constexpr auto kTops = [] {
    std::array<int, kRace.shapes.size()> tops{};
    std::size_t last = 0;
    for (int roll = 1; roll <= kRace.pattern_die; ++roll) {
      const std::size_t s = ShapeIndexForRoll(kRace, roll);
      if (s == kNoShape || s < last) throw "the shapes' bands run up from 1";
      tops[s] = roll;
      last = s;
    }
    return tops;
  }();

  template <std::size_t kShape>
  struct Shape {
    static constexpr std::span<const Piece> kPieces =
        kRace.shapes[kShape].pieces;

    template <std::size_t kPiece, typename Rolls, typename Builder,
              typename Texts>
    QUILLMARCH_INLINE static void Draw(Rolls& rolls, Builder& builder,
                                       typename Builder::Pick& pick,
                                       Texts& texts) {
      static constexpr Piece kThis = kPieces[kPiece];
      DrawPiece<kThis.table->fits_blocks(), CapitalsOf(kThis),
                kThis.table->CoversEveryRoll()>(
          kPieces, kPiece, kThis, ConstantEarlierPieces<kThis.differs_from>{},
          rolls, builder, pick, texts);
    }

    template <typename Rolls, typename Builder>
    QUILLMARCH_INLINE static void Walk(Rolls& rolls, Builder& builder) {
      typename Builder::Pick pick;
      RememberedTexts<kPieces.size()> texts;
      [&]<std::size_t... I>(std::index_sequence<I...>)
          QUILLMARCH_LAMBDA_INLINE {
        (Draw<I>(rolls, builder, pick, texts), ...);
      }
      (std::make_index_sequence<kPieces.size()>{});
    }
  };
};

// The most bytes one roll takes in a roll list: ,{"die":1000,"roll":1000}.
inline constexpr std::size_t kRollBytes = 26;

// Writes `n`, a die or a roll written out after its name was made (so on
// its die, from 1 to 1000), at `at`; returns the end. The digits are
// counted first and written in place, without a copy of a random length.
QUILLMARCH_INLINE char* WriteNumber(int n, char* at) {
  auto u = static_cast<unsigned>(n);
  std::size_t digits = 1;
  for (unsigned rest = u; rest >= 10; rest /= 10) ++digits;
  char* const end = at + digits;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  return end;
}

// Writes `text` at `at`; returns the end. A layout's empty texts cost no
// call of the copy: the test goes the same way for every line of a batch.
QUILLMARCH_INLINE char* WriteText(std::string_view text, char* at) {
  if (text.empty()) return at;
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// One of a layout's texts, which a line writes with one copy of 16 bytes
// where it fits them: most are a few bytes, and a call of the copy of any
// size takes longer. Lines have room for the 16 bytes past each.
class LayoutText {
 public:
  static constexpr std::size_t kWidth = 16;

  // An empty text may have no bytes at all to copy from.
  explicit LayoutText(std::string_view text) : text_(text) {
    if (!text.empty() && text.size() <= kWidth) {
      std::memcpy(bytes_, text.data(), text.size());
    }
  }

  bool empty() const { return text_.empty(); }

  // Writes the text at `at`; returns the end.
  QUILLMARCH_INLINE char* Write(char* at) const {
    if (text_.empty()) return at;
    if (text_.size() <= kWidth) {
      std::memcpy(at, bytes_, kWidth);
      return at + text_.size();
    }
    return WriteText(text_, at);
  }

 private:
  std::string_view text_;
  char bytes_[kWidth] = {};
};

// Gathers whole lines and hands them to the sink block by block.
class LineBlock {
 public:
  // Lines are handed on once a block holds this many bytes.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // `line_room`: the most one line takes, but for what Reserve adds.
  LineBlock(LineSink& sink, std::size_t line_room)
      : sink_(&sink),
        numbered_sink_(sink.WithSizes()),
        capacity_(kBlockSize + line_room),
        data_(new char[capacity_]) {}
  // The lines go to a numbered sink, each added with its NumberedLine.
  LineBlock(NumberedLineSink& sink, std::size_t line_room)
      : numbered_sink_(&sink),
        capacity_(kBlockSize + line_room),
        data_(new char[capacity_]) {}

  // Where the next line goes, with room for one line.
  char* end() { return data_.get() + size_; }
  // Room for `bytes` more from `at`, the end of what is written so far of
  // the line at end(); returns where `at` is now, as the block may have
  // moved. For the rolls of a name, whose re-draws have no bound.
  char* Reserve(char* at, std::size_t bytes) {
    const auto used = static_cast<std::size_t>(at - data_.get());
    if (capacity_ - used >= bytes) return at;
    const std::size_t capacity = std::max(2 * capacity_, used + bytes);
    std::unique_ptr<char[]> data(new char[capacity]);
    std::memcpy(data.get(), data_.get(), used);
    data_ = std::move(data);
    capacity_ = capacity;
    return data_.get() + used;
  }
  // Counts the line just written at end(), `size` bytes. False when the
  // sink stopped the batch.
  bool Add(std::size_t size) {
    size_ += size;
    ++lines_;
    return size_ < kBlockSize || Hand();
  }
  // Whether the sink of a batch that numbers no draw wants each line's
  // sizes, by AddSized in place of Add.
  bool wants_sizes() const { return numbered_sink_ != nullptr; }
  QUILLMARCH_NOINLINE bool AddSized(std::size_t size, std::size_t name_size,
                                    std::size_t translation_size,
                                    std::uint64_t index) {
    return Add(size, {0, index, static_cast<std::uint32_t>(size),
                      static_cast<std::uint32_t>(name_size),
                      static_cast<std::uint32_t>(translation_size)});
  }
  bool Add(std::size_t size, const NumberedLine& line) {
    if (numbered_size_ == numbered_.size()) GrowNumbered();
    numbered_[numbered_size_++] = line;
    drawn_ = line.index + 1;
    return Add(size);
  }
  // For a numbered sink: `drawn` draws are made, the lines added so far
  // among them. Their count goes to the sink with the lines, and at least
  // every kDrawsAHand draws, lines or none, so that the sink can tell how
  // far the batch is where few draws give a line. False when the sink
  // stopped the batch.
  static constexpr std::uint64_t kDrawsAHand = std::uint64_t{1} << 16;
  bool Drew(std::uint64_t drawn) {
    drawn_ = drawn;
    return drawn_ - handed_drawn_ < kDrawsAHand || Hand();
  }
  // Hands what is gathered to the sink. False when it stopped the batch.
  // The block counts as handed over before the sink sees it, so that a
  // sink that throws is never given the same lines twice.
  bool Hand() {
    if (size_ == 0 && drawn_ == handed_drawn_) return true;
    const std::string_view lines(data_.get(), size_);
    const std::uint64_t count = lines_;
    size_ = 0;
    lines_ = 0;
    handed_drawn_ = drawn_;
    if (numbered_sink_ != nullptr) {
      const std::span<const NumberedLine> numbered(numbered_.data(),
                                                   numbered_size_);
      numbered_size_ = 0;
      if (!numbered_sink_->Write(lines, numbered, drawn_)) return false;
    } else if (!sink_->Write(lines)) {
      return false;
    }
    taken_ += count;
    return true;
  }
  std::uint64_t taken() const { return taken_; }

  // Writes the next line's number at `at`, and with `again` not empty that
  // text and the number once more; returns the end. Room for 16 bytes past
  // each number.
  QUILLMARCH_INLINE char* PutNumber(char* at, const LayoutText& again) {
    numbers_.PutLast(at);
    if (!again.empty()) {
      at = again.Write(at);
      numbers_.PutLast(at);
    }
    // The next line's number is made now, a line before it is read: a
    // vector read right after the byte Next stores waited for that store,
    // which took most of a short row's time.
    numbers_.Next();
    return at;
  }

 private:
  static RowCounter FirstNumber() {
    RowCounter first;
    first.Next();
    return first;
  }

  LineSink* sink_ = nullptr;
  NumberedLineSink* numbered_sink_ = nullptr;
  std::size_t capacity_;
  std::unique_ptr<char[]> data_;
  QUILLMARCH_NOINLINE void GrowNumbered() {
    numbered_.resize(std::max<std::size_t>(1024, 2 * numbered_.size()));
  }

  // A numbered sink's lines gathered since the last hand-over: the first
  // numbered_size_.
  std::vector<NumberedLine> numbered_;
  std::size_t numbered_size_ = 0;
  std::size_t size_ = 0;
  std::uint64_t lines_ = 0;  // lines gathered since the last hand-over
  std::uint64_t taken_ = 0;  // lines the sink took
  // For a numbered sink: the draws made, and those made at the last
  // hand-over.
  std::uint64_t drawn_ = 0;
  std::uint64_t handed_drawn_ = 0;
  RowCounter numbers_ = FirstNumber();  // the next line's number
};

// Writes the rolls at `at` as the list shows them; returns the end. Room
// for kRollBytes a roll, and 16 more.
inline char* WriteRolls(RollList list, const RollRecord& rolls, char* at) {
  switch (list) {
    case RollList::kNone:
      break;
    case RollList::kLabelled:
      at = WriteText(" [", at);
      for (std::size_t i = 0; i < rolls.size(); ++i) {
        if (i > 0) at = WriteText(", ", at);
        *at++ = 'd';
        at = WriteNumber(rolls[i].die, at);
        *at++ = ' ';
        at = WriteNumber(rolls[i].roll, at);
      }
      *at++ = ']';
      break;
    case RollList::kTabbed:
      *at++ = '\t';
      for (std::size_t i = 0; i < rolls.size(); ++i) {
        if (i > 0) *at++ = ',';
        at = WriteNumber(rolls[i].roll, at);
      }
      break;
    case RollList::kJson:
      at = WriteText(",\"rolls\":[", at);
      for (std::size_t i = 0; i < rolls.size(); ++i) {
        if (i > 0) *at++ = ',';
        at = WriteText("{\"die\":", at);
        at = WriteNumber(rolls[i].die, at);
        at = WriteText(",\"roll\":", at);
        at = WriteNumber(rolls[i].roll, at);
        *at++ = '}';
      }
      *at++ = ']';
      break;
    case RollList::kBlanked:
      *at++ = ',';
      for (std::size_t i = 0; i < rolls.size(); ++i) {
        if (i > 0) *at++ = ' ';
        at = WriteNumber(rolls[i].roll, at);
      }
      break;
  }
  return at;
}

// What a batch's lines hold besides the names: the layout, and the fixed
// translation escaped once when the layout escapes.
struct LinePlan {
  const LineLayout& layout;
  LayoutText start{layout.start};
  LayoutText between{layout.between};
  LayoutText after{layout.after};
  LayoutText end{layout.end};
  LayoutText number_text{layout.number_text};
  LayoutText number_again{layout.number_again};
  std::string_view escaped_translation;
  // For a race whose translation is fixed, what follows every name up to
  // its rolls (the text between, the translation and the text after), made
  // once for the batch and written with one copy; otherwise empty.
  std::string_view fixed_tail;
};

// The line's number at `at`, in the layout's place kWhere, with the text
// the layout writes beside it; returns the end.
template <LineNumber kWhere>
QUILLMARCH_INLINE char* PutLineNumber(LineBlock& block, const LinePlan& plan,
                                      char* at) {
  if constexpr (kWhere == LineNumber::kAfterStart) {
    return plan.number_text.Write(block.PutNumber(at, plan.number_again));
  } else {
    return block.PutNumber(plan.number_text.Write(at), plan.number_again);
  }
}

template <LineNumber kWhere>
QUILLMARCH_NOINLINE char* PutLineNumberOutOfLine(LineBlock& block,
                                                 const LinePlan& plan,
                                                 char* at) {
  return PutLineNumber<kWhere>(block, plan, at);
}

// The same where the layout says, if anywhere: inlined in a numbered
// batch's own loop, and out of line in the browser page's one loop, out of
// its every copy. Returns the end.
template <LineNumber kWhere, bool kNumbered>
QUILLMARCH_INLINE char* PutLineNumberIfAsked(LineBlock& block,
                                             const LinePlan& plan, char* at) {
  if constexpr (kNumbered) {
    if (plan.layout.number == kWhere)
      at = PutLineNumber<kWhere>(block, plan, at);
  } else if constexpr (!kNumberedLoops) {
    if (plan.layout.number == kWhere) [[unlikely]] {
      at = PutLineNumberOutOfLine<kWhere>(block, plan, at);
    }
  }
  return at;
}

// The sizes of a line WriteLine wrote, and of its name and translation.
struct WrittenLine {
  std::size_t size;
  std::size_t name_size;
  std::size_t translation_size;
};

// One name's line at the block's end in the plan's layout: the name written
// in place after the line's start; with kTranslation, the translation built
// beside it and copied in; with kKept, the rolls the source kept; with
// kNumbered (or without kNumberedLoops), the line's number where the
// layout says. Whether there is one is a constant of the line's code, as a
// test of it on every line took registers from the walk.
template <bool kTranslation, bool kEscaped, bool kKept, bool kNumbered,
          typename Rolls, typename Steps>
QUILLMARCH_INLINE WrittenLine WriteLine(Rolls& rolls, RollRecord& kept,
                                        LineBlock& block, char* translation,
                                        const LinePlan& plan, Steps& steps) {
  using Builder = NameBuilder<kTranslation, kEscaped>;
  const LineLayout& layout = plan.layout;
  if constexpr (kKept) kept.Clear();
  char* line = block.end();
  char* name = plan.start.Write(line);
  name = PutLineNumberIfAsked<LineNumber::kAfterStart, kNumbered>(block, plan,
                                                                  name);
  Builder builder(name, translation);
  if constexpr (kEscaped) {
    builder.SetEscapedTranslation(plan.escaped_translation);
  }
  steps(rolls, builder);
  char* end = name + builder.name_size();
  if constexpr (kTranslation) {
    if (!plan.fixed_tail.empty()) {
      end = WriteText(plan.fixed_tail, end);
    } else {
      end = plan.between.Write(end);
      end = WriteText(builder.translation(), end);
      end = plan.after.Write(end);
    }
  }
  if constexpr (kKept) {
    const std::ptrdiff_t written = end - line;
    end = block.Reserve(end, kept.size() * kRollBytes + 16 + layout.end.size() +
                                 LayoutText::kWidth + 1);
    line = end - written;
    end = WriteRolls(layout.rolls, kept, end);
  }
  end =
      PutLineNumberIfAsked<LineNumber::kBeforeEnd, kNumbered>(block, plan, end);
  end = plan.end.Write(end);
  *end++ = '\n';
  return {static_cast<std::size_t>(end - line), builder.name_size(),
          builder.translation_size()};
}

// One line per name, as WriteLine writes it.
template <bool kTranslation, bool kEscaped, bool kKept, bool kNumbered,
          typename Rolls, typename Steps>
void WriteLinesWith(Rolls& rolls, RollRecord& kept, std::uint64_t count,
                    LineBlock& block, char* translation, const LinePlan& plan,
                    Steps steps) {
  // The sizes a sink may want, kept for every line of a loop, take
  // registers from its walk: the batches whose sinks want none have a loop
  // that keeps none (kSizedLoops).
  const bool sized = block.wants_sizes();
  const auto add = [&](const WrittenLine& line, std::uint64_t i) {
    return sized ? block.AddSized(line.size, line.name_size,
                                  line.translation_size, i)
                 : block.Add(line.size);
  };
  if constexpr (kSizedLoops || kNumbered) {
    if (!sized) {
      for (std::uint64_t i = 0; i < count; ++i) {
        const WrittenLine line =
            WriteLine<kTranslation, kEscaped, kKept, kNumbered>(
                rolls, kept, block, translation, plan, steps);
        if (!block.Add(line.size)) return;
      }
      return;
    }
  }
  // A numbered batch's sink wants no sizes (WriteLines).
  if constexpr (!kNumbered) {
    for (std::uint64_t i = 0; i < count; ++i) {
      const WrittenLine line = WriteLine<kTranslation, kEscaped, kKept, false>(
          rolls, kept, block, translation, plan, steps);
      if (!add(line, i)) return;
    }
  }
}

// Draws walked without their names, a chunk at a time: the number of
// each, and what its rolls came from: the engine's state at its start, for
// the library's own engine, whose rolls follow from it, or else every roll
// it took.
struct DrawChunk {
  static constexpr std::size_t kSize = 32;

  std::uint64_t first = 0;  // the batch's index of its first draw
  std::size_t size = 0;
  std::uint64_t numbers[kSize];
  RandomSource starts[kSize];
  std::size_t notes_at[kSize];  // where each draw's rolls start in notes
  RollNotes notes;
};

// Walks up to DrawChunk::kSize draws from `first` on, but no more than
// `count` in all, without writing their names; loads the bit of each
// draw's number in `seen`, if any, to be tested once the next chunk is
// walked. A source that throws leaves the draws before it in the chunk.
template <typename Rolls, typename Steps>
QUILLMARCH_NOINLINE void WalkChunk(Rolls& rolls, const DrawNumbers* numbers,
                                   std::span<const std::uint64_t> seen,
                                   std::uint64_t first, std::uint64_t count,
                                   DrawChunk& chunk, Steps& steps) {
  chunk.first = first;
  chunk.notes.Clear();
  const auto n = static_cast<std::size_t>(
      std::min<std::uint64_t>(DrawChunk::kSize, count - first));
  const DrawNumbers& numbering =
      numbers != nullptr ? *numbers : DrawNumbers::None();
  constexpr bool kFromStarts = std::is_same_v<Rolls, DirectRolls>;
  const auto walk = [&](auto& name_rolls) QUILLMARCH_LAMBDA_INLINE {
    NumberedRolls<std::remove_reference_t<decltype(name_rolls)>,
                  !std::is_same_v<Rolls, DirectRolls>>
        numbered(name_rolls, numbering, chunk.notes);
    SilentBuilder builder;
    steps(numbered, builder);
    return numbered.Finish();
  };
  std::size_t k = 0;
  try {
    for (; k < n; ++k) {
      std::uint64_t number;
      if constexpr (kFromStarts) {
        chunk.starts[k] = rolls.engine();
        // The engine's state copied in for the name, as Walk does.
        DirectRolls name_rolls(rolls.engine());
        number = walk(name_rolls);
      } else {
        chunk.notes_at[k] = chunk.notes.size();
        number = walk(rolls);
      }
      if (!seen.empty()) {
        __builtin_prefetch(&seen[static_cast<std::size_t>(number >> 6)]);
      }
      chunk.numbers[k] = number;
    }
  } catch (...) {
    chunk.size = k;
    throw;
  }
  chunk.size = n;
}

// Tests the chunk's draws in order against `seen` (with no bits, every
// draw is new), and writes the line of each new one, walking it again on
// the same rolls: from the engine's state at its start (kFromStarts) or
// over its noted rolls, so the same name as a walk that wrote it the first
// time. False when the sink stopped the batch.
template <bool kTranslation, bool kEscaped, bool kKept, bool kFromStarts,
          typename Steps>
bool WriteNewOfChunk(const DrawChunk& chunk, std::span<std::uint64_t> seen,
                     RollRecord& kept, LineBlock& block, char* translation,
                     const LinePlan& plan, Steps& steps) {
  for (std::size_t k = 0; k < chunk.size; ++k) {
    const std::uint64_t number = chunk.numbers[k];
    if (!seen.empty()) {
      std::uint64_t& word = seen[static_cast<std::size_t>(number >> 6)];
      const std::uint64_t bit = std::uint64_t{1} << (number & 63);
      if ((word & bit) != 0) continue;
      word |= bit;
    }
    const auto write = [&](auto& replay) {
      if constexpr (kKept) {
        KeptRolls<std::remove_reference_t<decltype(replay)>> keeping(replay,
                                                                     kept);
        return WriteLine<kTranslation, kEscaped, true, false>(
            keeping, kept, block, translation, plan, steps);
      } else {
        return WriteLine<kTranslation, kEscaped, false, false>(
            replay, kept, block, translation, plan, steps);
      }
    };
    WrittenLine line;
    if constexpr (kFromStarts) {
      RandomSource start = chunk.starts[k];
      DirectRolls replay(start);
      line = write(replay);
    } else {
      ReplayedRolls replay(chunk.notes.data() + chunk.notes_at[k]);
      line = write(replay);
    }
    if (!block.Add(
            line.size,
            {number, chunk.first + k, static_cast<std::uint32_t>(line.size),
             static_cast<std::uint32_t>(line.name_size),
             static_cast<std::uint32_t>(line.translation_size)})) {
      return false;
    }
  }
  return block.Drew(chunk.first + chunk.size);
}

// The lines of the new draws alone, each numbered: a draw whose number's
// bit in `seen` is set is a repeat and writes nothing; a new one sets its
// bit. Each draw is walked first without its name, and each new one again
// for its line. A chunk's bits are tested once the next chunk is walked,
// so each one has been loaded by then. With no bits every draw is new:
// every draw's line, numbered.
template <bool kTranslation, bool kEscaped, bool kKept, typename Rolls,
          typename Steps>
void WriteNewLinesWith(Rolls& rolls, const DrawNumbers* numbers,
                       std::span<std::uint64_t> seen, RollRecord& kept,
                       std::uint64_t count, LineBlock& block, char* translation,
                       const LinePlan& plan, Steps steps) {
  DrawChunk chunks[2];
  DrawChunk* walked = &chunks[0];
  DrawChunk* next = &chunks[1];
  const auto write = [&](const DrawChunk& chunk) {
    return WriteNewOfChunk<kTranslation, kEscaped, kKept,
                           std::is_same_v<Rolls, DirectRolls>>(
        chunk, seen, kept, block, translation, plan, steps);
  };
  std::uint64_t first = 0;
  walked->size = 0;
  while (first < count) {
    try {
      WalkChunk(rolls, numbers, seen, first, count, *next, steps);
    } catch (...) {
      // The draws before the failed roll count, unless the batch would have
      // stopped before it.
      if (write(*walked) && write(*next)) throw;
      return;
    }
    if (!write(*walked)) return;
    first += next->size;
    std::swap(walked, next);
  }
  write(*walked);
}

// The layouts of the two plain formats.
inline constexpr LineLayout kNameLayout{};
inline constexpr LineLayout kTsvLayout{.translation = true, .between = "\t"};

inline const LineLayout& LayoutOf(LineFormat format) {
  return format == LineFormat::kName ? kNameLayout : kTsvLayout;
}

// Into a LineSink, or into a NumberedLineSink with each draw numbered by
// `numbers`: every draw's line, or with `seen` not empty (and `numbers`
// given) the lines of the new draws alone. Without kAnySource the source
// must be a RandomSource.
template <typename Sink, typename Steps, bool kAnySource = true>
std::uint64_t WriteLines(const RaceDescription& race, RollSource& source,
                         std::uint64_t count, const LineLayout& layout,
                         const DrawNumbers* numbers,
                         std::span<std::uint64_t> seen, Sink& sink, Room room,
                         Steps steps) {
  const bool keep = layout.rolls != RollList::kNone;
  std::string escaped_translation;
  if (layout.json_escaped) {
    escaped_translation.resize(JsonEscapedSize(race.fixed_translation));
    WriteJsonEscaped(race.fixed_translation, escaped_translation.data());
  }
  std::string fixed_tail;
  if (layout.translation && !race.fixed_translation.empty()) {
    fixed_tail.append(layout.between);
    fixed_tail.append(layout.json_escaped
                          ? std::string_view(escaped_translation)
                          : race.fixed_translation);
    fixed_tail.append(layout.after);
  }
  const LinePlan plan{.layout = layout,
                      .escaped_translation = escaped_translation,
                      .fixed_tail = fixed_tail};
  // A number takes RowCounter::kMostDigits bytes, and its copy 16 more.
  const std::size_t number_room =
      layout.number == LineNumber::kNone
          ? 0
          : layout.number_text.size() + layout.number_again.size() +
                2 * (RowCounter::kMostDigits + LayoutText::kWidth);
  LineBlock block(sink, layout.start.size() + room.name +
                            layout.between.size() + room.translation +
                            layout.after.size() + layout.end.size() +
                            number_room + LayoutText::kWidth + 1);
  const bool numbered = layout.number != LineNumber::kNone;
  // The rows of a table want no more: the other batches keep their one set
  // of loops.
  if (numbered &&
      (keep || layout.json_escaped || std::is_same_v<Sink, NumberedLineSink> ||
       block.wants_sizes())) {
    throw std::invalid_argument(
        "a numbered line layout takes no rolls, escapes, draw numbers or "
        "sizes");
  }
  const std::unique_ptr<char[]> translation(new char[room.translation]);
  RollRecord kept;
  const auto write = [&]<bool kTranslation, bool kEscaped>(auto& rolls) {
    using Rolls = std::remove_reference_t<decltype(rolls)>;
    if constexpr (std::is_same_v<Sink, NumberedLineSink>) {
      // A numbered batch walks each draw without its name first; the rolls
      // are kept as the new draws' names are walked again.
      if (keep) {
        WriteNewLinesWith<kTranslation, kEscaped, true>(
            rolls, numbers, seen, kept, count, block, translation.get(), plan,
            steps);
      } else {
        WriteNewLinesWith<kTranslation, kEscaped, false>(
            rolls, numbers, seen, kept, count, block, translation.get(), plan,
            steps);
      }
    } else if (kNumberedLoops && numbered) {
      if constexpr (kNumberedLoops && !kEscaped) {
        WriteLinesWith<kTranslation, false, false, true>(
            rolls, kept, count, block, translation.get(), plan, steps);
      }
    } else if (keep) {
      KeptRolls<Rolls> keeping(rolls, kept);
      WriteLinesWith<kTranslation, kEscaped, true, false>(
          keeping, kept, count, block, translation.get(), plan, steps);
    } else {
      WriteLinesWith<kTranslation, kEscaped, false, false>(
          rolls, kept, count, block, translation.get(), plan, steps);
    }
  };
  const auto run = [&](auto& rolls) {
    if (!layout.translation) {
      write.template operator()<false, false>(rolls);
    } else if (layout.json_escaped) {
      write.template operator()<true, true>(rolls);
    } else {
      write.template operator()<true, false>(rolls);
    }
  };
  try {
    if constexpr (kAnySource) {
      WithRolls(source, run);
    } else {
      DirectRolls rolls(static_cast<RandomSource&>(source));
      run(rolls);
    }
  } catch (...) {
    // The names made before the failed roll still go out.
    block.Hand();
    throw;
  }
  block.Hand();
  return block.taken();
}

template <const RaceDescription& kRace>
void GenerateCompiled(RollSource& source, GeneratedName& out) {
  static constexpr Room kRoom = RoomFor(kRace);
  char name[kRoom.name];
  char translation[kRoom.translation];
  WithRolls(source, [&](auto& rolls) {
    NameBuilder<true> builder(name, translation);
    Walk(CompiledRace<kRace>(), rolls, builder);
    out.name.assign(name, builder.name_size());
    out.translation.assign(builder.translation());
  });
}

// The same, into a fresh result.
template <const RaceDescription& kRace>
GeneratedName GenerateCompiled(RollSource& source) {
  GeneratedName result;
  GenerateCompiled<kRace>(source, result);
  return result;
}

// A numbered batch's source must be a RandomSource: other sources take the
// run-time walk, which spares each race a second numbered walk.
template <const RaceDescription& kRace, typename Sink>
std::uint64_t WriteCompiledLines(RollSource& source, std::uint64_t count,
                                 const LineLayout& layout,
                                 const DrawNumbers* numbers,
                                 std::span<std::uint64_t> seen, Sink& sink) {
  const auto steps = [](auto& rolls, auto& builder) QUILLMARCH_LAMBDA_INLINE {
    Walk(CompiledRace<kRace>(), rolls, builder);
  };
  return WriteLines<Sink, decltype(steps),
                    !std::is_same_v<Sink, NumberedLineSink>>(
      kRace, source, count, layout, numbers, seen, sink, RoomFor(kRace), steps);
}

template <const RaceDescription& kRace>
std::uint64_t WriteLinesCompiled(RollSource& source, std::uint64_t count,
                                 const LineLayout& layout, LineSink& sink) {
  return WriteCompiledLines<kRace>(source, count, layout, nullptr, {}, sink);
}

}  // namespace quillmarch::internal

namespace quillmarch {

struct BuiltInSteps {
  const RaceDescription* made_from;
  void (*generate)(RollSource&, GeneratedName&);
  std::uint64_t (*write_lines)(RollSource&, std::uint64_t, const LineLayout&,
                               LineSink&);
  // For a RandomSource alone.
  std::uint64_t (*write_numbered_lines)(RollSource&, std::uint64_t,
                                        const LineLayout&, const DrawNumbers*,
                                        std::span<std::uint64_t>,
                                        NumberedLineSink&);
};

namespace internal {

// The engine specialised for a constant description, which points at them.
template <const RaceDescription& kRace>
consteval BuiltInSteps Compile() {
  return {&kRace, &GenerateCompiled<kRace>, &WriteLinesCompiled<kRace>,
          &WriteCompiledLines<kRace, NumberedLineSink>};
}

}  // namespace internal
}  // namespace quillmarch

#endif  // QUILLMARCH_GENERATION_ENGINE_H_
