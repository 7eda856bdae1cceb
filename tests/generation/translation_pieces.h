// Reads a translation back into its pieces, for checks over many names.
#ifndef QUILLMARCH_TESTS_GENERATION_TRANSLATION_PIECES_H_
#define QUILLMARCH_TESTS_GENERATION_TRANSLATION_PIECES_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmarch::testing {

// The texts of a translation's pieces as written into the name, in order:
// "Arum = Great, hero. add = Ax, sharp" gives {"Arum", "add"}. A piece
// without " = " fails the test.
inline std::vector<std::string> PieceTexts(std::string_view translation) {
  std::vector<std::string> texts;
  while (!translation.empty()) {
    std::size_t end = translation.find(". ");
    if (end == translation.npos) end = translation.size();
    const std::string_view piece = translation.substr(0, end);
    translation.remove_prefix(end == translation.size() ? end : end + 2);
    const std::size_t equals = piece.find(" = ");
    EXPECT_NE(equals, piece.npos) << "a piece without its meaning: " << piece;
    texts.emplace_back(piece.substr(0, equals));
  }
  return texts;
}

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_GENERATION_TRANSLATION_PIECES_H_
