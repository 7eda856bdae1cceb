// Builds a name and its translation piece by piece, in the one format all
// glossed races share: each piece as written into the name, " = ", its
// meaning; pieces joined by ". "; no full stop at the end.
//
// Each race writes its steps once, as a generic lambda over a source of
// rolls and a builder; the library runs them for single names, into a
// GeneratedName, and for batches, straight into a block of output lines.
#ifndef QUILLMARCH_GENERATION_NAME_BUILDER_H_
#define QUILLMARCH_GENERATION_NAME_BUILDER_H_

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>

#include "quillmarch/generation.h"

namespace quillmarch::internal {

// Makes the character at `at` a capital when it is a-z.
inline void CapitalizeAt(std::string& s, std::size_t at) {
  if (at < s.size() && s[at] >= 'a' && s[at] <= 'z') {
    s[at] = static_cast<char>(s[at] - 32);
  }
}

// a-z made A-Z, without a branch: names capitalise a random letter, which a
// branch would mispredict.
inline char Capital(char c) {
  return static_cast<char>(c - ((c >= 'a' && c <= 'z') ? 32 : 0));
}

// Whether two texts of one table are the same text. A table's texts are
// distinct, so each is stored once, and the same text is the same
// characters: comparing where they are stored spares a call to memcmp in
// every re-roll check.
inline bool SameText(std::string_view a, std::string_view b) {
  return a.data() == b.data() && a.size() == b.size();
}

// The piece of a pick that no lookup made, padded like a table's pieces.
inline constexpr char kEmptyPiece[RangeTable::kPieceReadSize] = ".  = ";

// Writes a name into one character buffer and, when kTranslation, its
// translation into another. Picks carry their row's translation piece, and
// the builder copies a piece, or the text at its start, in one fixed-size
// block and then moves on by the real length: no capacity check per append
// and no libc copy whose size dispatch mispredicts on random lengths.
//
// A name takes at most kMaxSteps steps, so buffers of kNameRoom and
// kTranslationRoom bytes always hold it, the blocks' tails included.
template <bool kTranslation>
class NameBuilder {
 public:
  static constexpr std::size_t kMaxSteps = 4;
  // A step writes one text block, after a blank or ", ".
  static constexpr std::size_t kNameRoom =
      kMaxSteps * (RangeTable::kTextCopySize + 1);
  static constexpr std::size_t kTranslationRoom =
      kMaxSteps * RangeTable::kPieceCopySize;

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

  // Starts a word with the pick's text, capitalised at `capital_at` (its
  // first character unless a race says otherwise), after one blank when the
  // name already holds a word; glosses it as written.
  //
  // Inlined by force: GCC's heuristics keep this step out of line, and the
  // call costs dragon names about a tenth of their time.
  [[gnu::always_inline]] void StartWord(const Pick& pick,
                                        std::size_t capital_at = 0) {
    const char* const piece = PieceOf(pick);
    char* const text = AddText(pick, piece, has_text_);
    char* const written = AddPiece(pick, piece);
    // As CapitalizeAt does, only where the text has a character.
    if (capital_at < pick.text.size()) {
      text[capital_at] = Capital(text[capital_at]);
      if constexpr (kTranslation) {
        written[capital_at] = Capital(written[capital_at]);
      }
    }
  }

  // Starts a word with a text that is already capitalised as stored.
  void StartWordAsStored(const Pick& pick) {
    const char* const piece = PieceOf(pick);
    AddText(pick, piece, has_text_);
    AddPiece(pick, piece);
  }

  // Starts a word that the translation does not gloss.
  void StartUnglossedWord(const Pick& pick) {
    AddText(pick, PieceOf(pick), has_text_);
  }

  // Continues the current word with the pick's text as stored.
  void ContinueWord(const Pick& pick) {
    const char* const piece = PieceOf(pick);
    AddText(pick, piece, false);
    AddPiece(pick, piece);
  }

  // Appends ", " and an epithet that the translation does not gloss.
  void AddEpithet(const Pick& pick) {
    *name_++ = ',';
    AddText(pick, PieceOf(pick), true);
  }

  // The whole translation, one fixed text, for a race whose pieces carry no
  // meaning.
  void SetTranslation(std::string_view translation) {
    if constexpr (kTranslation) {
      std::memcpy(translation_start_, translation.data(), translation.size());
      translation_ = translation_start_ + translation.size();
    }
  }

 private:
  static const char* PieceOf(const Pick& pick) {
    return pick.piece != nullptr ? pick.piece : kEmptyPiece;
  }

  // The piece is ". text = meaning"; from its second byte it reads
  // " text", from its third "text". Returns where the text went.
  char* AddText(const Pick& pick, const char* piece, bool blank) {
    CountStep();
    const std::size_t lead = blank ? 1 : 0;
    std::memcpy(name_, piece + 2 - lead, RangeTable::kTextCopySize);
    char* const text = name_ + lead;
    name_ = text + pick.text.size();
    has_text_ = has_text_ || !pick.text.empty();
    return text;
  }

  // Glosses the pick, after ". " unless it is the first piece. Returns
  // where the written text went (nullptr without a translation).
  char* AddPiece(const Pick& pick, const char* piece) {
    if constexpr (!kTranslation) {
      return nullptr;
    } else {
      const std::size_t skip = has_piece_ ? 0 : RangeTable::kPieceLead.size();
      std::memcpy(translation_, piece + skip, RangeTable::kPieceCopySize);
      char* const written = translation_ + RangeTable::kPieceLead.size() - skip;
      translation_ = written + pick.text.size() +
                     RangeTable::kGlossSeparator.size() + pick.meaning.size();
      has_piece_ = true;
      return written;
    }
  }

  void CountStep() {
#ifndef NDEBUG
    assert(steps_ < kMaxSteps && "a name takes more steps than its room");
    ++steps_;
#endif
  }

  char* const name_start_;
  char* name_;
  char* const translation_start_;
  char* translation_;
  // Whether the name holds any text yet: a word then starts after a blank.
  bool has_text_ = false;
  // Whether the translation holds a piece: the next one follows ". ".
  bool has_piece_ = false;
#ifndef NDEBUG
  std::size_t steps_ = 0;
#endif
};

// A RandomSource's own rolls, made on a copy of its engine without the
// virtual call, for a source that is exactly a RandomSource: every roll is
// then inlined and the engine's state can stay in registers. The source
// gets the engine's state back at the end.
class DirectRolls {
 public:
  explicit DirectRolls(RandomSource& source)
      : source_(source), engine_(source) {}
  ~DirectRolls() { source_ = engine_; }
  DirectRolls(const DirectRolls&) = delete;
  DirectRolls& operator=(const DirectRolls&) = delete;

  int RollDie(int n) { return engine_.RandomSource::RollDie(n); }

 private:
  RandomSource& source_;
  RandomSource engine_;
};

// Runs `run` on the source's rolls: on DirectRolls when the source is a
// plain RandomSource, otherwise on the source itself, whose RollDie a
// subclass may replace.
template <typename Run>
decltype(auto) WithRolls(RandomSource& source, Run run) {
  if (typeid(source) == typeid(RandomSource)) {
    DirectRolls rolls(source);
    return run(rolls);
  }
  return run(source);
}

// Runs a race's steps for one name into `out`. When a roll throws (a
// source that ran out of rolls) `out` keeps what it held.
template <typename Steps>
void Generate(RandomSource& source, GeneratedName& out, Steps steps) {
  using Builder = NameBuilder<true>;
  char name[Builder::kNameRoom];
  char translation[Builder::kTranslationRoom];
  WithRolls(source, [&](auto& rolls) {
    Builder builder(name, translation);
    steps(rolls, builder);
    out.name.assign(name, builder.name_size());
    out.translation.assign(translation, builder.translation_size());
  });
}

}  // namespace quillmarch::internal

#endif  // QUILLMARCH_GENERATION_NAME_BUILDER_H_
