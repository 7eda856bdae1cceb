// Builds a name and its translation piece by piece, in the one format all
// glossed races share: each piece as written into the name, " = ", its
// meaning; pieces joined by ". "; no full stop at the end.
#ifndef QUILLMARCH_GENERATION_NAME_BUILDER_H_
#define QUILLMARCH_GENERATION_NAME_BUILDER_H_

#include <cstddef>
#include <string_view>

#include "quillmarch/generation.h"

namespace quillmarch::internal {

// Makes the character at `at` a capital when it is a-z.
inline void CapitalizeAt(std::string& s, std::size_t at) {
  if (at < s.size() && s[at] >= 'a' && s[at] <= 'z') {
    s[at] = static_cast<char>(s[at] - 32);
  }
}

class NameBuilder {
 public:
  // Empties `out`, keeping its buffers.
  explicit NameBuilder(GeneratedName& out) : out_(out) {
    out_.name.clear();
    out_.translation.clear();
  }

  // Starts a word with the pick's text, capitalised at `capital_at` (its
  // first character unless a race says otherwise), after one blank when the
  // name already holds a word; glosses it as written.
  void StartWord(const Pick& pick, std::size_t capital_at = 0) {
    if (!out_.name.empty()) out_.name += ' ';
    const std::size_t start = out_.name.size();
    out_.name += pick.text;
    CapitalizeAt(out_.name, start + capital_at);
    AddPiece(std::string_view(out_.name).substr(start), pick.meaning);
  }

  // Starts a word with a text that is already capitalised as stored.
  void StartWordAsStored(const Pick& pick) {
    if (!out_.name.empty()) out_.name += ' ';
    out_.name += pick.text;
    AddPiece(pick.text, pick.meaning);
  }

  // Continues the current word with the pick's text as stored.
  void ContinueWord(const Pick& pick) {
    out_.name += pick.text;
    AddPiece(pick.text, pick.meaning);
  }

  // Appends ", " and an epithet that the translation does not gloss.
  void AddEpithet(std::string_view epithet) {
    out_.name += ", ";
    out_.name += epithet;
  }

 private:
  void AddPiece(std::string_view written, std::string_view meaning) {
    if (!out_.translation.empty()) out_.translation += ". ";
    out_.translation += written;
    out_.translation += " = ";
    out_.translation += meaning;
  }

  GeneratedName& out_;
};

}  // namespace quillmarch::internal

#endif  // QUILLMARCH_GENERATION_NAME_BUILDER_H_
