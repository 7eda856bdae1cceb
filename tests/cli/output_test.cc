#include "cli/output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "read_all.h"

namespace quillmarch::cli {
namespace {

TEST(OutputBufferTest, KeepsEveryByteInOrderAcrossBlockBoundaries) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string expected;
  {
    OutputBuffer out(file);
    // Pieces that end just short of, on and past a block's end, and one
    // longer than a whole block.
    const std::size_t sizes[] = {
        1, OutputBuffer::kCapacity - 2,     1, 1, OutputBuffer::kCapacity,
        3, 2 * OutputBuffer::kCapacity + 5, 7};
    char fill = 'a';
    for (std::size_t size : sizes) {
      const std::string piece(size, fill++);
      out.Append(piece);
      out.Put('\n');
      expected += piece;
      expected += '\n';
    }
    ASSERT_TRUE(out.Flush());
  }
  EXPECT_EQ(ReadAll(file), expected);
  std::fclose(file);
}

TEST(OutputBufferTest, ReportsTheFirstFailedWrite) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  OutputBuffer out(full);
  out.Append("Arum\n");  // small enough to fail only when flushed
  EXPECT_FALSE(out.failed());
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(out.error(), ENOSPC);
  std::fclose(full);
}

TEST(AppendNameTest, ShowsTheRollsInEachFormat) {
  const GeneratedName name{"Ix", "Ix = Courageous, iron, resolute, will"};
  const DieRoll rolls[] = {{20, 1}, {100, 44}};
  const struct {
    Format format;
    const char* line;
  } cases[] = {
      {Format::kText,
       "Ix: (Translation - Ix = Courageous, iron, resolute, will). "
       "[d20 1, d100 44]\n"},
      {Format::kName, "Ix [d20 1, d100 44]\n"},
      {Format::kTsv, "Ix\tIx = Courageous, iron, resolute, will\t1,44\n"},
      {Format::kJson,
       "{\"race\":\"dragon\",\"name\":\"Ix\",\"translation\":\"Ix = "
       "Courageous, iron, resolute, will\",\"rolls\":[{\"die\":20,\"roll\":"
       "1},{\"die\":100,\"roll\":44}]}\n"},
  };
  for (const auto& c : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
      OutputBuffer out(file);
      AppendName(out, c.format, "dragon", name, rolls);
      ASSERT_TRUE(out.Flush());
    }
    EXPECT_EQ(ReadAll(file), c.line);
    std::fclose(file);
  }
}

}  // namespace
}  // namespace quillmarch::cli
