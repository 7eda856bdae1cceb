#include "cli/output.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "quillmarch/name_lines.h"
#include "quillmarch/recording_source.h"
#include "quillmarch/roll_source.h"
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

// Gathers the library's blocks of lines.
class Collect : public LineSink {
 public:
  bool Write(std::string_view block) override {
    lines.append(block);
    return true;
  }
  std::string lines;
};

// The library's batch lines in every format's layout are the lines
// AppendName writes of the same names one by one (which JSON-escapes them
// with nlohmann-json), rolls and all. The texts hold every byte a JSON
// string escapes, UTF-8, a capital behind an apostrophe and behind a quote,
// so the escaped pieces made with the table are checked against the JSON
// writer; one race's texts all fit the builder's blocks, one's do not, and
// one has a fixed translation that needs escapes. A race built at run time
// is the path of race files; the built-in races' are the fingerprints'.
TEST(BatchLayoutTest, WritesTheLinesAppendNameWrites) {
  std::string controls;
  for (char c = 1; c < 0x20; ++c) controls += c;
  const std::string long_text(40, 'y');
  const OwnedTable syllables(8, {{1, 1, "'al", "Say \"hi\""},
                                 {2, 2, "b\\c", "back\\slash\x7f"},
                                 {3, 3, "\"q", "quote first"},
                                 {4, 4, "\xc3\xa9lan", "\xe2\x98\x83 snow"},
                                 {5, 5, "'\"x", "apostrophe, quote"},
                                 {6, 6, "t\x01", "a \x1f and a \t"},
                                 {7, 7, "n\n", "\b\f\r"},
                                 {8, 8, "z", controls.substr(0, 20)}});
  const OwnedTable long_ones(2,
                             {{1, 1, long_text, controls}, {2, 2, "o", "O"}});
  const OwnedTable epithets(2, {{1, 1, "the \"Bold\"", ""}, {2, 2, "\\", ""}});
  const std::array<RaceTable, 3> tables{{{&syllables.table(), "S", "Syllable"},
                                         {&long_ones.table(), "L", "Long"},
                                         {&epithets.table(), "E", "Epithet"}}};
  const std::array<Piece, 3> word{
      {Piece::Word(syllables.table(), "first")
           .WithCapital(Capital::kFirstPastApostrophe),
       Piece::Continue(syllables.table(), "next").DiffersFrom({0}),
       Piece::Epithet(epithets.table(), "epithet")}};
  const std::array<Piece, 2> two_words{
      {Piece::Word(syllables.table(), "first"),
       Piece::Word(long_ones.table(), "second")}};
  const std::array<Piece, 2> unglossed{
      {Piece::Word(syllables.table(), "first").Unglossed(),
       Piece::Word(syllables.table(), "second").Unglossed()}};
  const std::array<Shape, 1> fitting_shapes{{{0, 0, word}}};
  const std::array<Shape, 2> long_shapes{{{1, 2, word}, {3, 4, two_words}}};
  const std::array<Shape, 1> fixed_shapes{{{0, 0, unglossed}}};
  const RaceDescription races[] = {
      {.id = "fits",
       .title = "Fits",
       .tables = tables,
       .shapes = fitting_shapes,
       .fixed_translation = {}},
      {.id = "long",
       .title = "Long",
       .tables = tables,
       .pattern_die = 4,
       .shapes = long_shapes,
       .fixed_translation = {}},
      {.id = "fixed",
       .title = "Fixed",
       .tables = tables,
       .shapes = fixed_shapes,
       .fixed_translation = "One \"fixed\" \\ sentence\t."},
  };
  for (const RaceDescription& race : races) {
    ASSERT_EQ(CheckDescription(race), "") << race.id;
    for (const Format format :
         {Format::kText, Format::kName, Format::kTsv, Format::kJson}) {
      for (const bool show_rolls : {false, true}) {
        SCOPED_TRACE(std::string(race.id) + " format " +
                     std::to_string(static_cast<int>(format)) +
                     (show_rolls ? " with rolls" : ""));
        constexpr std::uint64_t kCount = 3000;
        RandomSource batch_source(11);
        Collect batch;
        const BatchLayout layout(format, race.id, show_rolls);
        ASSERT_EQ(
            WriteNameLines(race, batch_source, kCount, layout.layout(), batch),
            kCount);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        {
          OutputBuffer out(file);
          RandomSource seeded(11);
          RecordingSource recording(seeded);
          GeneratedName name;
          for (std::uint64_t i = 0; i < kCount; ++i) {
            recording.Clear();
            GenerateName(race, recording, name);
            if (show_rolls) {
              AppendName(out, format, race.id, name, recording.rolls());
            } else {
              AppendName(out, format, race.id, name);
            }
          }
          ASSERT_TRUE(out.Flush());
        }
        EXPECT_EQ(batch.lines, ReadAll(file));
        std::fclose(file);
      }
    }
  }
}

}  // namespace
}  // namespace quillmarch::cli
