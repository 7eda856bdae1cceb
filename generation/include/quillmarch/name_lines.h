// Names in bulk, as lines of text, for programs that print many of them.
//
// WriteNameLines makes the same names, in the same order, as as many calls
// of GenerateName on the same source would, and writes them as lines:
// "name\n", or "name\ttranslation\n". The lines reach a sink in large
// blocks of whole lines, and no name allocates anything on the way; with a
// plain RandomSource the engine's rolls are inlined into the generator.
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
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/roll_source.h"

namespace quillmarch {

enum class Race;  // races.h

enum class LineFormat {
  kName,                // the name
  kNameTabTranslation,  // the name, a tab, its translation
};

// Where WriteNameLines puts its lines.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // Takes one block of whole lines, each ending in "\n". Returns false to
  // stop the batch, as when the block could not be written.
  virtual bool Write(std::string_view block) = 0;
};

// Makes `count` names of `race` from `source` and writes them to `sink` as
// lines in `format`. Returns how many lines the sink took: `count`, unless
// the sink stopped the batch. A source that throws ends the batch with its
// exception; the lines of the names before it have been written.
std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, LineFormat format,
                             LineSink& sink);
std::uint64_t WriteNameLines(Race race, RollSource& source, std::uint64_t count,
                             LineFormat format, LineSink& sink);

}  // namespace quillmarch

#endif  // QUILLMARCH_NAME_LINES_H_
