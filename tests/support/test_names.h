// Names of parameterised test cases, made from their data:
//
//   INSTANTIATE_TEST_SUITE_P(Examples, GnomishTest, ::testing::Values(...),
//                            testing::ByLabel());
//
// names each case by Label(case), found by argument-dependent lookup, made
// fit for a test name: "d10:3 d100:2" is "d10_3_d100_2". Where labels differ
// only in punctuation ("20,3" and "20 3"), ByNumberedLabel puts the case's
// number first: "0_20_3", "1_20_3". Names stay short, so that ctest's
// lines, padded to the longest name, fit a terminal.
#ifndef QUILLMARCH_TESTS_SUPPORT_TEST_NAMES_H_
#define QUILLMARCH_TESTS_SUPPORT_TEST_NAMES_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmarch::testing {

// Letters and digits as they are, each run of anything else one '_', none
// at the ends, at most kMaxLength characters; "empty" for a text with
// neither.
inline std::string TestName(std::string_view text) {
  constexpr std::size_t kMaxLength = 48;
  std::string name;
  bool gap = false;
  for (const char c : text) {
    if (name.size() >= kMaxLength) break;
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9');
    if (!keep) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  return name.empty() ? "empty" : name;
}

struct ByLabel {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return TestName(Label(info.param));
  }
};

struct ByNumberedLabel {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return std::to_string(info.index) + "_" + TestName(Label(info.param));
  }
};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_TEST_NAMES_H_
