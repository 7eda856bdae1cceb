// Names in bulk, as lines of text, for programs that print many of them.
//
// WriteNameLines makes the same names, in the same order, as as many calls
// of GenerateName on the same source would, and writes them as lines:
// "name\n", or "name\ttranslation\n", or in a LineLayout of the caller's,
// JSON Lines for one, with the rolls of each name if asked. The lines reach a
// sink in large blocks of whole lines, and no name allocates anything on the
// way; with a plain RandomSource the engine's rolls are inlined into the
// generator.
//
//   class Stdout : public quillmarch::LineSink {
//     bool Write(std::string_view block) override {
//       return std::fwrite(block.data(), 1, block.size(), stdout) ==
//              block.size();
//     }
//   };
//   quillmarch::RandomSource source(1);
//   Stdout out;
//   quillmarch::WriteNameLines(quillmarch::Race::kDragon, source, 1000,
//                              quillmarch::LineFormat::kName, out);
#ifndef QUILLMARCH_NAME_LINES_H_
#define QUILLMARCH_NAME_LINES_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/roll_source.h"

namespace quillmarch {

enum class Race;  // races.h

enum class LineFormat {
  kName,                // the name
  kNameTabTranslation,  // the name, a tab, its translation
};

// How a line shows the rolls that made its name, after its texts.
enum class RollList : std::uint8_t {
  kNone,
  kLabelled,  // " [d20 20, d100 3]"
  kTabbed,    // "\t20,3"
  kJson,      // ,"rolls":[{"die":20,"roll":20},{"die":100,"roll":3}]
  kBlanked,   // ",20 3", a csv field that needs no quotes
};

// Where a line writes its number in the batch, the first line's 1: the
// row of a table whose rows are the lines.
enum class LineNumber : std::uint8_t {
  kNone,
  kAfterStart,  // `start`, the number, `number_text`, the name, ...
  kBeforeEnd,   // ..., the rolls, `number_text`, the number, `end`
};

// A line in any layout: `start`, the name, and with `translation` then
// `between`, the translation and `after`; the rolls; `end` and "\n". With
// `json_escaped` the name and translation are written as the contents of
// JSON strings (the quotation mark, the backslash and the control
// characters escaped). A JSON Lines layout:
//   {.start = "{\"name\":\"", .translation = true,
//    .between = "\",\"translation\":\"", .after = "\"",
//    .rolls = RollList::kJson, .end = "}", .json_escaped = true}
// With `number`, the line's number too, where it says, and with
// `number_again` not empty, that text and the number once more after it.
// An HTML table's rows:
//   {.start = "<tr><td>", .translation = true, .between = "</td><td>",
//    .after = "</td></tr>", .number = LineNumber::kAfterStart,
//    .number_text = "</td><td>"}
// The texts of a layout may hold newlines of their own.
struct LineLayout {
  std::string_view start = {};
  bool translation = false;
  std::string_view between = {};
  std::string_view after = {};
  RollList rolls = RollList::kNone;
  std::string_view end = {};
  bool json_escaped = false;
  LineNumber number = LineNumber::kNone;
  std::string_view number_text = {};
  std::string_view number_again = {};
};

class NumberedLineSink;  // below

// Where WriteNameLines puts its lines.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // Takes one block of whole lines, each ending in "\n". Returns false to
  // stop the batch, as when the block could not be written.
  virtual bool Write(std::string_view block) = 0;
  // A sink that wants to know where each line's name and translation are
  // returns the sink that takes the blocks instead, each with its lines'
  // NumberedLines (every draw numbered 0); otherwise nullptr.
  virtual NumberedLineSink* WithSizes() { return nullptr; }
};

// A line of a numbered batch: the number of its name's draw
// (draw_numbers.h), the draw's place in the batch (the first is 0), the
// line's bytes with its newline, and the bytes of its name and translation
// as the line writes them (the name right after the layout's start, the
// translation after the name and the layout's `between`).
struct NumberedLine {
  std::uint64_t draw;
  std::uint64_t index;
  std::uint32_t size;
  std::uint32_t name_size;
  std::uint32_t translation_size;
};

// Where a numbered batch puts its lines: a block of whole lines, as a
// LineSink takes them, with one NumberedLine for each, in order, and the
// number of draws the batch has made so far, those of the lines among
// them. A batch that writes only some draws' lines hands a block, empty or
// not, at least every 65,536 draws.
class NumberedLineSink {
 public:
  virtual ~NumberedLineSink() = default;
  // Returns false to stop the batch.
  virtual bool Write(std::string_view block,
                     std::span<const NumberedLine> lines,
                     std::uint64_t drawn) = 0;
};

class DrawNumbers;  // draw_numbers.h

// Makes `count` names of `race` from `source` and writes them to `sink` as
// lines in `format`. Returns how many lines the sink took: `count`, unless
// the sink stopped the batch. A source that throws ends the batch with its
// exception; the lines of the names before it have been written.
std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, LineFormat format,
                             LineSink& sink);
std::uint64_t WriteNameLines(Race race, RollSource& source, std::uint64_t count,
                             LineFormat format, LineSink& sink);

// The same in any layout of line.
std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, const LineLayout& layout,
                             LineSink& sink);

// The same names and lines, each with its draw's number by `numbers`, which
// must be the numbering of `race`; with `numbers` nullptr every draw is
// numbered 0.
std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, const LineLayout& layout,
                             const DrawNumbers* numbers,
                             NumberedLineSink& sink);

// The lines of the same batch whose draws are new: `seen` holds a bit for
// each of the numbers of `numbers` (number k is bit k % 64 of word k / 64);
// a draw whose bit is set writes nothing, a new one sets its bit and writes
// its line, the same line as above. Much faster where most draws are
// repeats, as a repeat's name is never written. Up to 64 draws past the
// last one the sink takes may have been rolled from `source` when the sink
// stops the batch. Throws std::invalid_argument when `seen` is too short.
std::uint64_t WriteNewNameLines(const RaceDescription& race, RollSource& source,
                                std::uint64_t count, const LineLayout& layout,
                                const DrawNumbers& numbers,
                                std::span<std::uint64_t> seen,
                                NumberedLineSink& sink);

}  // namespace quillmarch

#endif  // QUILLMARCH_NAME_LINES_H_
