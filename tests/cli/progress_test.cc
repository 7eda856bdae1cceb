#include "cli/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "read_all.h"

namespace quillmarch::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What a batch's progress writes while a fake clock moves on by the given
// steps, one Update after each.
std::string Written(bool enabled, std::initializer_list<int> steps_ms) {
  std::FILE* err = std::tmpfile();
  steady_clock::time_point now{};
  {
    Progress progress(err, enabled, 1000, [&] { return now; });
    std::uint64_t found = 0;
    for (const int step : steps_ms) {
      now += milliseconds(step);
      found += 100;
      progress.Update(found, found * 3);
    }
  }
  std::string text = ReadAll(err);
  std::fclose(err);
  return text;
}

TEST(ProgressTest, OnlyOnATerminalAndOnlyAfterASecond) {
  EXPECT_EQ(Written(true, {300, 300, 300}), "");
  EXPECT_EQ(Written(false, {800, 800, 800}), "");
  EXPECT_EQ(Written(true, {600, 600, 100, 400}),
            "\rquillmarch-names: 200 of 1000 names found, 600 drawn, 1 s\033[K"
            "\rquillmarch-names: 400 of 1000 names found, 1200 drawn, 1 s\033[K"
            // Cleared at the end.
            "\r\033[K");
}

}  // namespace
}  // namespace quillmarch::cli
