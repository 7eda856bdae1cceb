// Builds a name and its translation piece by piece, in the one format all
// glossed races share: each piece as written into the name, " = ", its
// meaning; pieces joined by ". "; no full stop at the end.
#ifndef QUILLMARCH_GENERATION_NAME_BUILDER_H_
#define QUILLMARCH_GENERATION_NAME_BUILDER_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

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

// out.append(data, size), kept out of line so that the builder's steps,
// which may spill, stay small enough to be inlined into the generators.
void AppendOutOfLine(std::string& out, const char* data, std::size_t size);

// A fixed buffer in front of one of the output strings. Text is written
// into the buffer in fixed-size blocks, of which only the real length
// counts; the string gets the buffer's contents in one append when the
// buffer fills up or the builder is done. A std::string cannot take this
// itself: writing past its size() is not allowed, even within capacity().
template <std::size_t kCapacity>
class BlockBuffer {
 public:
  explicit BlockBuffer(std::string& out) : out_(out) { out_.clear(); }
  BlockBuffer(const BlockBuffer&) = delete;
  BlockBuffer& operator=(const BlockBuffer&) = delete;

  // Where a block of up to `block` bytes may be written, spilling the
  // buffer first when it has less room left.
  char* Room(std::size_t block) {
    static_assert(RangeTable::kPieceCopySize <= kCapacity);
    if (block > kCapacity - size_) Spill();
    return data_ + size_;
  }
  // Counts `n` bytes just written at Room() as text.
  void Advance(std::size_t n) { size_ += n; }
  // Bytes counted so far since the last spill.
  std::size_t size() const { return size_; }
  char* data() { return data_; }

  // The string with everything written so far, for text that takes the
  // ordinary way.
  std::string& Spilled() {
    Spill();
    return out_;
  }
  void Spill() {
    AppendOutOfLine(out_, data_, size_);
    size_ = 0;
  }

 private:
  std::string& out_;
  std::size_t size_ = 0;
  char data_[kCapacity];  // only the first size_ bytes count
};

// Picks from RangeTable::Lookup carry their row's translation piece, and
// the builder copies a piece, or the text at its start, in one fixed-size
// block and then moves on by the real length: no capacity check per append
// and no libc copy whose size dispatch mispredicts on random lengths. A
// pick without a piece is built the ordinary way.
class NameBuilder {
 public:
  // Empties `out`, keeping its buffers.
  explicit NameBuilder(GeneratedName& out)
      : name_(out.name), translation_(out.translation) {}
  NameBuilder(const NameBuilder&) = delete;
  NameBuilder& operator=(const NameBuilder&) = delete;

  // Hands what is still in the buffers over to `out`.
  void Finish() {
    name_.Spill();
    translation_.Spill();
  }

  // Starts a word with the pick's text, capitalised at `capital_at` (its
  // first character unless a race says otherwise), after one blank when the
  // name already holds a word; glosses it as written.
  //
  // Inlined by force: GCC's heuristics keep this step out of line, and the
  // call costs dragon names about a tenth of their time.
  [[gnu::always_inline]] void StartWord(const Pick& pick,
                                        std::size_t capital_at = 0) {
    if (pick.piece == nullptr) {
      StartWordOrdinarily(pick, capital_at);
      return;
    }
    char* const text = AddText(pick, has_text_);
    char* const written = AddPiece(pick);
    // As CapitalizeAt does, only where the text has a character.
    if (capital_at < pick.text.size()) {
      text[capital_at] = Capital(text[capital_at]);
      written[capital_at] = Capital(written[capital_at]);
    }
  }

  // Starts a word with a text that is already capitalised as stored.
  void StartWordAsStored(const Pick& pick) {
    if (pick.piece == nullptr) {
      StartWordOrdinarily(pick, pick.text.size());
      return;
    }
    AddText(pick, has_text_);
    AddPiece(pick);
  }

  // Continues the current word with the pick's text as stored.
  void ContinueWord(const Pick& pick) {
    if (pick.piece == nullptr) {
      ContinueWordOrdinarily(pick);
      return;
    }
    AddText(pick, false);
    AddPiece(pick);
  }

  // Appends ", " and an epithet that the translation does not gloss.
  void AddEpithet(std::string_view epithet);

 private:
  // Room for the longest name and translation the races make, several
  // times over; longer ones spill into the strings on the way.
  static constexpr std::size_t kNameCapacity = 128;
  static constexpr std::size_t kTranslationCapacity = 512;

  // The piece is ". text = meaning"; from its second byte it reads
  // " text", from its third "text". Returns where the text went.
  char* AddText(const Pick& pick, bool blank) {
    char* const at = name_.Room(RangeTable::kTextCopySize);
    const std::size_t lead = blank ? 1 : 0;
    std::memcpy(at, pick.piece + 2 - lead, RangeTable::kTextCopySize);
    name_.Advance(lead + pick.text.size());
    has_text_ = has_text_ || !pick.text.empty();
    return at + lead;
  }

  // Glosses the pick, after ". " unless it is the first piece. Returns
  // where the written text went.
  char* AddPiece(const Pick& pick) {
    char* const at = translation_.Room(RangeTable::kPieceCopySize);
    const std::size_t skip = has_piece_ ? 0 : RangeTable::kPieceLead.size();
    std::memcpy(at, pick.piece + skip, RangeTable::kPieceCopySize);
    translation_.Advance(RangeTable::kPieceLead.size() + pick.text.size() +
                         RangeTable::kGlossSeparator.size() +
                         pick.meaning.size() - skip);
    has_piece_ = true;
    return at + RangeTable::kPieceLead.size() - skip;
  }

  // The ordinary way, for picks without a piece; out of line, in
  // generation.cc, so that the fast path above stays small enough to inline.
  void StartWordOrdinarily(const Pick& pick, std::size_t capital_at);
  void ContinueWordOrdinarily(const Pick& pick);
  void AddPieceOrdinarily(std::string_view written, std::string_view meaning);

  BlockBuffer<kNameCapacity> name_;
  BlockBuffer<kTranslationCapacity> translation_;
  // Whether the name holds any text yet: a word then starts after a blank.
  bool has_text_ = false;
  // Whether the translation holds a piece: the next one follows ". ".
  bool has_piece_ = false;
};

// Runs a generator's steps, which may end at any of them, on a builder
// writing into `out`. When a step throws (a source that ran out of rolls)
// `out` is left empty or partly built.
template <typename Steps>
void BuildName(GeneratedName& out, Steps steps) {
  NameBuilder builder(out);
  steps(builder);
  builder.Finish();
}

}  // namespace quillmarch::internal

#endif  // QUILLMARCH_GENERATION_NAME_BUILDER_H_
