/*
 * Runs Progress against a clock the test moves by hand and a temporary file in place of the
 * terminal, then compares the bytes written, escape codes included. Each Progress lives in an
 * inner block, because the sequence that clears the line is written when the object goes away and
 * has to be in the file before it is read back.
 */
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdint>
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
  // At 900 ms no line has been shown yet, so nothing is cleared at the end either.
  EXPECT_EQ(Written(true, {300, 300, 300}), "");
  EXPECT_EQ(Written(false, {800, 800, 800}), "");
  // Updates fall at 600, 1200, 1300 and 1700 ms. The one at 1300 comes too soon after the last
  // line and is skipped; 1700 ms still shows as 1 s, cut and not rounded.
  EXPECT_EQ(
      Written(true, {600, 600, 100, 400}),
      "\rquillmarch-names: 200 of 1,000 names found, 600 drawn, 1 s\033[K"
      "\rquillmarch-names: 400 of 1,000 names found, 1,200 drawn, 1 s\033[K"
      // Cleared at the end.
      "\r\033[K");
}

TEST(ProgressTest, GroupsThousandsInTheCLocale) {
  // This locale has no thousands separator, so the expected commas cannot come from it.
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  struct Case {
    std::uint64_t found, drawn;
    const char* line;
  };
  const Case cases[] = {
      {0, 999, "0 of 2,522,560 names found, 999 drawn"},
      {1000, 999999, "1,000 of 2,522,560 names found, 999,999 drawn"},
      {2379649, 1000000, "2,379,649 of 2,522,560 names found, 1,000,000 drawn"},
      {12345, 18446744073709551615u,
       "12,345 of 2,522,560 names found, 18,446,744,073,709,551,615 drawn"},
  };
  for (const Case& c : cases) {
    std::FILE* err = std::tmpfile();
    steady_clock::time_point now{};
    {
      Progress progress(err, true, 2522560, [&] { return now; });
      now += std::chrono::seconds(1234);
      progress.Update(c.found, c.drawn);
    }
    EXPECT_EQ(ReadAll(err), std::string("\rquillmarch-names: ") + c.line +
                                ", 1,234 s\033[K\r\033[K");
    std::fclose(err);
  }
}

}  // namespace
}  // namespace quillmarch::cli
