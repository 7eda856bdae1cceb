#include "quillmarch/plain_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmarch {
namespace {

struct Signs {
  static constexpr std::string_view kBytes = "&<'";
  static constexpr bool kControls = false;
  static constexpr char kDoubled = 0;
};
struct SignsAndControls {
  static constexpr std::string_view kBytes = "\"\\";
  static constexpr bool kControls = true;
  static constexpr char kDoubled = 0;
};
struct SignsAndPairs {
  static constexpr std::string_view kBytes = "|";
  static constexpr bool kControls = false;
  static constexpr char kDoubled = '=';
};

// Both tests, the second on a copy with room after it that holds what a
// row's padding may: the escaped byte itself.
template <typename Set>
void ExpectHoldsNone(const std::string& text, bool none) {
  EXPECT_EQ(HoldsNone<Set>(text), none) << '"' << text << '"';
  std::string padded = text + std::string(kPlainPadding, 'x');
  EXPECT_EQ(HoldsNoneOfPadded<Set>(padded.data(), text.size()), none)
      << '"' << text << "\" padded";
}

// Every length across two blocks and a tail, with the byte at every place:
// a block or a tail left unlooked at, or a mask off by one, misses it.
TEST(PlainTextTest, FindsAnEscapedByteWhereverItStands) {
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string plain(size, 'a');
    ExpectHoldsNone<Signs>(plain, true);
    ExpectHoldsNone<SignsAndControls>(plain, true);
    ExpectHoldsNone<SignsAndPairs>(plain, true);
    for (std::size_t at = 0; at < size; ++at) {
      for (const char c : {'&', '<', '\''}) {
        std::string text = plain;
        text[at] = c;
        ExpectHoldsNone<Signs>(text, false);
        ExpectHoldsNone<SignsAndControls>(text, true);
      }
      for (const char c : {'"', '\\', '\0', '\n', '\x1f'}) {
        std::string text = plain;
        text[at] = c;
        ExpectHoldsNone<SignsAndControls>(text, false);
        ExpectHoldsNone<Signs>(text, true);
      }
      // Blanks, bytes of UTF-8 and DEL are no controls.
      for (const char c : {' ', '\x7f', '\xc3', '\xff'}) {
        std::string text = plain;
        text[at] = c;
        ExpectHoldsNone<SignsAndControls>(text, true);
      }
      std::string text = plain;
      text[at] = '|';
      ExpectHoldsNone<SignsAndPairs>(text, false);
      // One "=" alone is plain; two side by side are not, across the end
      // of a block too.
      text[at] = '=';
      ExpectHoldsNone<SignsAndPairs>(text, true);
      if (at + 1 < size) {
        text[at + 1] = '=';
        ExpectHoldsNone<SignsAndPairs>(text, false);
      }
    }
  }
}

// Bytes past the text are not the text's: an escaped byte in the padding
// is no reason to escape.
TEST(PlainTextTest, LooksNoFurtherThanTheText) {
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string padded =
        std::string(size, 'a') + std::string(kPlainPadding, '<');
    EXPECT_TRUE(HoldsNoneOfPadded<Signs>(padded.data(), size)) << size;
  }
}

}  // namespace
}  // namespace quillmarch
