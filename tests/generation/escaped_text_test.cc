#include "quillmarch/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

// The names tool's quoting is checked with its messages (tests/cli); here,
// the style the desktop program quotes with, against the default.
namespace quillmarch {
namespace {

constexpr EscapeStyle kDesktop{.upper_case_hex = true,
                               .escape_counts_as_one = true};

struct StyleCase {
  std::string text;
  std::string tool;     // Quoted(text)
  std::string desktop;  // Quoted(text, kDesktop)
};

class QuotedStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(QuotedStyleTest, WritesAndCutsEachWay) {
  EXPECT_EQ(Quoted(GetParam().text), GetParam().tool);
  EXPECT_EQ(Quoted(GetParam().text, kDesktop), GetParam().desktop);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedStyleTest,
    ::testing::Values(
        StyleCase{":9\x1b[31m\xc2\x9b\xe2\x80\xae\xfe",
                  "':9\\x1b[31m\\u009b\\u202e\\xfe'",
                  "':9\\x1B[31m\\u009B\\u202E\\xFE'"},
        // 39 characters and an escape: the tool counts the escape as
        // written, the desktop program as one character.
        StyleCase{std::string(39, 'x') + "\t",
                  "'" + std::string(39, 'x') + "...'",
                  "'" + std::string(39, 'x') + "\\t'"},
        StyleCase{std::string(39, 'x') + "\t!",
                  "'" + std::string(39, 'x') + "...'",
                  "'" + std::string(39, 'x') + "\\t...'"},
        StyleCase{std::string(40, '\x01'),
                  "'\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01...'",
                  "'" +
                      [] {
                        std::string s;
                        for (int i = 0; i < 40; ++i) s += "\\x01";
                        return s;
                      }() +
                      "'"}));

}  // namespace
}  // namespace quillmarch
