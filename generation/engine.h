// The engine: walks a race's description and builds each name and its
// translation, for single names and for batches of lines.
//
// One walk (Walk) makes every name: the shape rule (ShapeIndexForRoll)
// picks the shape, each piece is drawn by DrawPiece under the one re-draw
// rule (RepeatsEarlier) and written by the NameBuilder. A description known
// only at run time is walked with its pieces in a loop (RunTimeRace). A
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
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "quillmarch/internal/config.h"
#include "quillmarch/internal/table_layout.h"
#include "quillmarch/letter_case.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/roll_source.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal {

// "12", or "12-15" for the rolls 12 to 15.
std::string RollRange(int low, int high);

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

// The piece of a pick that no lookup made, padded like a table's pieces.
inline constexpr char kEmptyPiece[kPieceReadSize] = ".  = ";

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
        translation += piece.table->longest_piece() + growth;
      }
    }
    room.name = std::max(room.name, name);
    room.translation = std::max(room.translation, translation);
  }
  room.name += kTextCopySize;
  room.translation += kPieceReadSize + race.fixed_translation.size();
  return room;
}

// Writes a name into one character buffer and, when kTranslation, its
// translation into another, each with room for RoomFor's bytes. Picks carry
// their row's translation piece; for a table whose rows fit (kBlocks) the
// builder copies a piece, or the text at its start, in one fixed-size block
// and moves on by the real length: no capacity check per append and no libc
// copy whose size dispatch mispredicts on random lengths. Other tables'
// texts are copied exactly.
template <bool kTranslation>
class NameBuilder {
 public:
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
  std::size_t translation_size() const {
    return static_cast<std::size_t>(translation_ - translation_start_);
  }

  // Writes the pick's text into the name as the piece says and, when the
  // piece is glossed, its translation piece.
  template <bool kBlocks, Capitals kCapitals>
  QUILLMARCH_INLINE void Add(const BuiltPick& pick, const Piece& piece) {
    const char* const from = pick.piece != nullptr ? pick.piece : kEmptyPiece;
    // Without branches, which a run-time description's mix of pieces would
    // mispredict: the comma is always stored and only kept for an epithet,
    // the text written after it otherwise.
    const bool epithet = piece.join == Join::kEpithet;
    const bool blank = epithet || (piece.join == Join::kWord && has_text_);
    *name_ = ',';
    name_ += epithet;
    char* const text = AddText<kBlocks>(pick, from, blank);
    char* const written = piece.glossed ? AddPiece<kBlocks>(pick, from) : text;
    if (piece.capital == Capital::kAsStored) return;
    const std::size_t at = CapitalAt(piece.capital, pick.text);
    if (at < pick.text.size()) {
      if constexpr (kCapitals == Capitals::kAny) {
        if (static_cast<unsigned char>(text[at]) >= 0x80) {
          // The rest of the text, and in the translation its meaning, move
          // with a capital of other bytes than its letter.
          const std::size_t size = pick.text.size() - at;
          name_ += CapitalizeInPlace(text + at, size, 0);
          if constexpr (kTranslation) {
            if (piece.glossed) {
              translation_ += CapitalizeInPlace(
                  written + at, size,
                  kGlossSeparator.size() + pick.meaning.size());
            }
          }
          return;
        }
      }
      text[at] = CapitalOf(text[at]);
      if constexpr (kTranslation) {
        if (piece.glossed) written[at] = CapitalOf(written[at]);
      }
    }
  }

  // The whole translation, one fixed text.
  void SetTranslation(std::string_view translation) {
    if constexpr (kTranslation) {
      std::memcpy(translation_start_, translation.data(), translation.size());
      translation_ = translation_start_ + translation.size();
    }
  }

 private:
  // The piece is ". text = meaning"; from its second byte it reads
  // " text", from its third "text". Returns where the text went.
  template <bool kBlocks>
  QUILLMARCH_INLINE char* AddText(const BuiltPick& pick, const char* piece,
                                  bool blank) {
    const std::size_t lead = blank ? 1 : 0;
    char* text;
    if constexpr (kBlocks) {
      std::memcpy(name_, piece + 2 - lead, kTextCopySize);
      text = name_ + lead;
    } else {
      if (blank) *name_++ = ' ';
      text = name_;
      std::memcpy(text, pick.text.data(), pick.text.size());
    }
    name_ = text + pick.text.size();
    has_text_ = has_text_ || !pick.text.empty();
    return text;
  }

  // Glosses the pick, after ". " unless it is the first piece. Returns
  // where the written text went (nullptr without a translation).
  template <bool kBlocks>
  QUILLMARCH_INLINE char* AddPiece(const BuiltPick& pick, const char* piece) {
    if constexpr (!kTranslation) {
      return nullptr;
    } else {
      const std::size_t skip = has_piece_ ? 0 : kPieceLead.size();
      char* const written = translation_ + kPieceLead.size() - skip;
      const std::size_t size =
          pick.text.size() + kGlossSeparator.size() + pick.meaning.size();
      if constexpr (kBlocks) {
        std::memcpy(translation_, piece + skip, kPieceCopySize);
      } else {
        std::memcpy(translation_, kPieceLead.data(), kPieceLead.size() - skip);
        char* at = written;
        std::memcpy(at, pick.text.data(), pick.text.size());
        at += pick.text.size();
        std::memcpy(at, kGlossSeparator.data(), kGlossSeparator.size());
        at += kGlossSeparator.size();
        std::memcpy(at, pick.meaning.data(), pick.meaning.size());
      }
      translation_ = written + size;
      has_piece_ = true;
      return written;
    }
  }

  char* const name_start_;
  char* name_;
  char* const translation_start_;
  char* translation_;
  // Whether the name holds any text yet: a word then starts after a blank.
  bool has_text_ = false;
  // Whether the translation holds a piece: the next one follows ". ".
  bool has_piece_ = false;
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

 private:
  RandomSource& source_;
  RandomSource engine_;
};

// Whether a source's rolls are known to lie on their die.
template <typename Rolls>
inline constexpr bool kTrustedRolls = std::is_same_v<Rolls, DirectRolls>;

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

// Whether two picks' texts are the same text. Equal texts of one table are
// stored once, so there the same text is the same characters: comparing
// where they are stored spares a memcmp in every re-draw check.
QUILLMARCH_INLINE bool SameText(const RangeTable* a, const RangeTable* b,
                                std::string_view x, std::string_view y) {
  if (a == b && a->texts_stored_once()) {
    return x.data() == y.data() && x.size() == y.size();
  }
  return x == y;
}

// The pattern roll, and the shape it gives.
template <typename Rolls>
QUILLMARCH_INLINE int PatternRoll(Rolls& rolls, int die) {
  if constexpr (requires { rolls.Drawing(nullptr); }) rolls.Drawing(nullptr);
  const int roll = rolls.RollDie(die);
  if constexpr (!kTrustedRolls<Rolls>) {
    if (static_cast<unsigned>(roll) - 1u >= static_cast<unsigned>(die)) {
      ThrowRollOutOfRange(roll, die);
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
// known at run time. Any(same) asks `same(j)` of each of them.
struct EarlierPieces {
  // The check is kept out of the loop of pieces, which only few pieces'
  // rules bring to it.
  static constexpr bool kOutOfLine = true;

  std::uint32_t mask;

  template <typename Same>
  QUILLMARCH_INLINE bool Any(const Same& same) const {
    for (std::uint32_t m = mask; m != 0; m &= m - 1) {
      if (same(static_cast<std::size_t>(__builtin_ctz(m)))) return true;
    }
    return false;
  }
};

// The same, as a mask known when the library is compiled: unrolled, each
// earlier piece's table and place constant.
template <std::uint32_t kMask>
struct ConstantEarlierPieces {
  static constexpr bool kOutOfLine = false;

  template <typename Same>
  QUILLMARCH_INLINE static bool Any(const Same& same) {
    return [&]<std::size_t... J>(std::index_sequence<J...>)
        QUILLMARCH_LAMBDA_INLINE {
      return ((((kMask >> J) & 1u) != 0 && same(J)) || ...);
    }
    (std::make_index_sequence<std::bit_width(kMask)>{});
  }
};

// The re-draw rule: whether `text`, drawn for `piece` of `pieces`, repeats
// one of the `earlier` pieces that it must differ from.
template <typename Earlier, typename Texts>
QUILLMARCH_INLINE bool TextRepeats(const Piece& piece, const Earlier& earlier,
                                   std::span<const Piece> pieces,
                                   const Texts& texts, std::string_view text) {
  return earlier.Any([&](std::size_t j) QUILLMARCH_LAMBDA_INLINE {
    return SameText(piece.table, pieces[j].table, text, texts[j]);
  });
}

template <typename Texts>
QUILLMARCH_NOINLINE bool TextRepeatsOutOfLine(const Piece& piece,
                                              std::uint32_t mask,
                                              std::span<const Piece> pieces,
                                              const Texts& texts,
                                              std::string_view text) {
  return TextRepeats(piece, EarlierPieces{mask}, pieces, texts, text);
}

// The rule where the earlier pieces want it: in line, or out of line
// behind a check of the mask.
template <typename Earlier, typename Texts>
QUILLMARCH_INLINE bool RepeatsEarlier(const Piece& piece,
                                      const Earlier& earlier,
                                      std::span<const Piece> pieces,
                                      const Texts& texts,
                                      std::string_view text) {
  if constexpr (Earlier::kOutOfLine) {
    return earlier.mask != 0 &&
           TextRepeatsOutOfLine(piece, earlier.mask, pieces, texts, text);
  } else {
    return TextRepeats(piece, earlier, pieces, texts, text);
  }
}

// Draws piece `i` of `pieces` into the pick, again while it repeats an
// earlier piece that it must differ from, remembers its text in texts[i]
// and writes it.
template <bool kBlocks, Capitals kCapitals, typename Earlier, typename Rolls,
          typename Builder, typename Texts>
QUILLMARCH_INLINE void DrawPiece(std::span<const Piece> pieces, std::size_t i,
                                 const Piece& piece, const Earlier& earlier,
                                 Rolls& rolls, Builder& builder,
                                 BuiltPick& pick, Texts& texts) {
  // A source that wants to know what its rolls are for (a replay that
  // names the draw in its messages) is told before the piece's first roll.
  if constexpr (requires { rolls.Drawing(&piece); }) rolls.Drawing(&piece);
  do {
    piece.table->template Lookup<kTrustedRolls<Rolls>>(rolls, pick);
  } while (RepeatsEarlier(piece, earlier, pieces, texts, pick.text));
  texts.Set(i, pick.text);
  builder.template Add<kBlocks, kCapitals>(pick, piece);
}

// The walk of one name: the pattern roll, when the race has a pattern die,
// picks the shape; its pieces are drawn in order; a fixed translation is
// the whole translation. `Race` is one of the two views below: a
// description known at run time, or a constant one whose steps are
// specialised for it.
template <typename Race, typename Rolls, typename Builder>
QUILLMARCH_INLINE void Walk(const Race& race, Rolls& rolls, Builder& builder) {
  const RaceDescription& description = race.description();
  const int roll = description.pattern_die != 0
                       ? PatternRoll(rolls, description.pattern_die)
                       : 0;
  race.WalkShape(roll, rolls, builder);
  if (!description.fixed_translation.empty()) {
    builder.SetTranslation(description.fixed_translation);
  }
}

// The shape of each pattern roll of a race known at run time, worked out
// once for a batch: a search through the bands for every name would cost
// it a mispredicted branch or two.
class ShapeForRollTable {
 public:
  explicit ShapeForRollTable(const RaceDescription& race)
      : shapes_(static_cast<std::size_t>(race.pattern_die) + 1, nullptr) {
    for (int roll = 1; roll <= race.pattern_die; ++roll) {
      shapes_[static_cast<std::size_t>(roll)] = ShapeForRoll(race, roll);
    }
  }
  const Shape* operator()(int roll) const {
    return shapes_[static_cast<std::size_t>(roll)];
  }

 private:
  std::vector<const Shape*> shapes_;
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

// A description known at run time: its pieces in a loop.
// `shape_for_roll(p)` gives the shape of a pattern roll p, on the die.
template <Copies kCopies, Capitals kCapitals, typename ShapeFinder>
class RunTimeRace {
 public:
  RunTimeRace(const RaceDescription& race, const ShapeFinder& shape_for_roll)
      : race_(race), shape_for_roll_(shape_for_roll) {}

  const RaceDescription& description() const { return race_; }

  template <typename Rolls, typename Builder>
  QUILLMARCH_INLINE void WalkShape(int roll, Rolls& rolls,
                                   Builder& builder) const {
    const Shape* shape =
        race_.pattern_die != 0 ? shape_for_roll_(roll) : &race_.shapes.front();
    BuiltPick pick;
    // Left uninitialised: a piece's text is stored before a later piece
    // reads it, and zeroing room for the longest shape would cost every
    // name.
    RememberedTexts<kMaxPieces> texts;
    const std::span<const Piece> pieces = shape->pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Piece& piece = pieces[i];
      const EarlierPieces earlier{piece.differs_from};
      if (kCopies == Copies::kBlocks ||
          (kCopies == Copies::kAsTableAllows && piece.table->fits_blocks())) {
        DrawPiece<true, kCapitals>(pieces, i, piece, earlier, rolls, builder,
                                   pick, texts);
      } else {
        DrawPiece<false, kCapitals>(pieces, i, piece, earlier, rolls, builder,
                                    pick, texts);
      }
    }
  }

 private:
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
                                       BuiltPick& pick, Texts& texts) {
      static constexpr Piece kThis = kPieces[kPiece];
      DrawPiece<kThis.table->fits_blocks(), CapitalsOf(kThis)>(
          kPieces, kPiece, kThis, ConstantEarlierPieces<kThis.differs_from>{},
          rolls, builder, pick, texts);
    }

    template <typename Rolls, typename Builder>
    QUILLMARCH_INLINE static void Walk(Rolls& rolls, Builder& builder) {
      BuiltPick pick;
      RememberedTexts<kPieces.size()> texts;
      [&]<std::size_t... I>(std::index_sequence<I...>)
          QUILLMARCH_LAMBDA_INLINE {
        (Draw<I>(rolls, builder, pick, texts), ...);
      }
      (std::make_index_sequence<kPieces.size()>{});
    }
  };
};

// Gathers whole lines and hands them to the sink block by block.
class LineBlock {
 public:
  // Lines are handed on once a block holds this many bytes.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // `line_room`: the most one line takes.
  LineBlock(LineSink& sink, std::size_t line_room)
      : sink_(sink), data_(new char[kBlockSize + line_room]) {}

  // Where the next line goes, with room for one line.
  char* end() { return data_.get() + size_; }
  // Counts the line just written at end(), `size` bytes. False when the
  // sink stopped the batch.
  bool Add(std::size_t size) {
    size_ += size;
    ++lines_;
    return size_ < kBlockSize || Hand();
  }
  // Hands what is gathered to the sink. False when it stopped the batch.
  // The block counts as handed over before the sink sees it, so that a
  // sink that throws is never given the same lines twice.
  bool Hand() {
    if (size_ == 0) return true;
    const std::string_view lines(data_.get(), size_);
    const std::uint64_t count = lines_;
    size_ = 0;
    lines_ = 0;
    if (!sink_.Write(lines)) return false;
    taken_ += count;
    return true;
  }
  std::uint64_t taken() const { return taken_; }

 private:
  LineSink& sink_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::uint64_t lines_ = 0;  // lines gathered since the last hand-over
  std::uint64_t taken_ = 0;  // lines the sink took
};

// One line per name: the name written where the line starts; with
// kTranslation, the translation built beside it and copied in after a tab.
template <bool kTranslation, typename Rolls, typename Steps>
void WriteLinesWith(Rolls& rolls, std::uint64_t count, LineBlock& block,
                    char* translation, Steps steps) {
  using Builder = NameBuilder<kTranslation>;
  for (std::uint64_t i = 0; i < count; ++i) {
    char* const line = block.end();
    Builder builder(line, translation);
    steps(rolls, builder);
    char* end = line + builder.name_size();
    if constexpr (kTranslation) {
      *end++ = '\t';
      std::memcpy(end, translation, builder.translation_size());
      end += builder.translation_size();
    }
    *end++ = '\n';
    if (!block.Add(static_cast<std::size_t>(end - line))) return;
  }
}

template <typename Steps>
std::uint64_t WriteLines(RollSource& source, std::uint64_t count,
                         LineFormat format, LineSink& sink, Room room,
                         Steps steps) {
  LineBlock block(sink, room.name + 1 + room.translation + 1);
  const std::unique_ptr<char[]> translation(new char[room.translation]);
  try {
    WithRolls(source, [&](auto& rolls) {
      if (format == LineFormat::kName) {
        WriteLinesWith<false>(rolls, count, block, translation.get(), steps);
      } else {
        WriteLinesWith<true>(rolls, count, block, translation.get(), steps);
      }
    });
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
    out.translation.assign(translation, builder.translation_size());
  });
}

// The same, into a fresh result.
template <const RaceDescription& kRace>
GeneratedName GenerateCompiled(RollSource& source) {
  GeneratedName result;
  GenerateCompiled<kRace>(source, result);
  return result;
}

template <const RaceDescription& kRace>
std::uint64_t WriteLinesCompiled(RollSource& source, std::uint64_t count,
                                 LineFormat format, LineSink& sink) {
  return WriteLines(source, count, format, sink, RoomFor(kRace),
                    [](auto& rolls, auto& builder) QUILLMARCH_LAMBDA_INLINE {
                      Walk(CompiledRace<kRace>(), rolls, builder);
                    });
}

}  // namespace quillmarch::internal

namespace quillmarch {

struct BuiltInSteps {
  const RaceDescription* made_from;
  void (*generate)(RollSource&, GeneratedName&);
  std::uint64_t (*write_lines)(RollSource&, std::uint64_t, LineFormat,
                               LineSink&);
};

namespace internal {

// The engine specialised for a constant description, which points at them.
template <const RaceDescription& kRace>
consteval BuiltInSteps Compile() {
  return {&kRace, &GenerateCompiled<kRace>, &WriteLinesCompiled<kRace>};
}

}  // namespace internal
}  // namespace quillmarch

#endif  // QUILLMARCH_GENERATION_ENGINE_H_
