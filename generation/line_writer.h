// The batch path behind WriteNameLines: a race's steps run in one loop that
// writes each name straight into a block of output lines.
#ifndef QUILLMARCH_GENERATION_LINE_WRITER_H_
#define QUILLMARCH_GENERATION_LINE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "name_builder.h"
#include "quillmarch/generation.h"
#include "quillmarch/name_lines.h"

namespace quillmarch::internal {

// Lines are handed on once a block holds this many bytes.
inline constexpr std::size_t kLineBlockSize = 64 * 1024;

// Gathers whole lines and hands them to the sink block by block.
class LineBlock {
 public:
  // The most one line takes: the name, a tab, the translation, a newline.
  static constexpr std::size_t kLineRoom = NameBuilder<true>::kNameRoom + 1 +
                                           NameBuilder<true>::kTranslationRoom +
                                           1;

  explicit LineBlock(LineSink& sink)
      : sink_(sink), data_(new char[kLineBlockSize + kLineRoom]) {}

  // Where the next line goes, with room for kLineRoom bytes.
  char* end() { return data_.get() + size_; }
  // Counts the line just written at end(), `size` bytes. False when the
  // sink stopped the batch.
  bool Add(std::size_t size) {
    size_ += size;
    ++lines_;
    return size_ < kLineBlockSize || Hand();
  }
  // Hands what is gathered to the sink. False when it stopped the batch.
  // The block counts as handed over before the sink sees it, so that a
  // sink that throws is never given the same lines twice.
  bool Hand() {
    if (size_ == 0) return true;
    const std::string_view lines(data_.get(), size_);
    const std::uint64_t count = lines_;
    size_ = 0;
    lines_ = 0;
    if (!sink_.Write(lines)) return false;
    taken_ += count;
    return true;
  }
  std::uint64_t taken() const { return taken_; }

 private:
  LineSink& sink_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::uint64_t lines_ = 0;  // lines gathered since the last hand-over
  std::uint64_t taken_ = 0;  // lines the sink took
};

// One line per name: the name written where the line starts; with
// kTranslation, the translation built beside it and copied in after a tab.
template <bool kTranslation, typename Rolls, typename Steps>
void WriteLinesWith(Rolls& rolls, std::uint64_t count, LineBlock& block,
                    Steps steps) {
  using Builder = NameBuilder<kTranslation>;
  char translation[Builder::kTranslationRoom];
  for (std::uint64_t i = 0; i < count; ++i) {
    char* const line = block.end();
    Builder builder(line, translation);
    steps(rolls, builder);
    char* end = line + builder.name_size();
    if constexpr (kTranslation) {
      *end++ = '\t';
      std::memcpy(end, translation, builder.translation_size());
      end += builder.translation_size();
    }
    *end++ = '\n';
    if (!block.Add(static_cast<std::size_t>(end - line))) return;
  }
}

template <typename Steps>
std::uint64_t WriteLines(RandomSource& source, std::uint64_t count,
                         LineFormat format, LineSink& sink, Steps steps) {
  LineBlock block(sink);
  try {
    WithRolls(source, [&](auto& rolls) {
      if (format == LineFormat::kName) {
        WriteLinesWith<false>(rolls, count, block, steps);
      } else {
        WriteLinesWith<true>(rolls, count, block, steps);
      }
    });
  } catch (...) {
    // The names made before the failed roll still go out.
    block.Hand();
    throw;
  }
  block.Hand();
  return block.taken();
}

// Each race's batch, in that race's source.
std::uint64_t WriteGnomishLines(RandomSource& source, std::uint64_t count,
                                LineFormat format, LineSink& sink);
std::uint64_t WriteHalflingLines(RandomSource& source, std::uint64_t count,
                                 LineFormat format, LineSink& sink);
std::uint64_t WriteDragonLines(RandomSource& source, std::uint64_t count,
                               LineFormat format, LineSink& sink);
std::uint64_t WriteSundrakLines(RandomSource& source, std::uint64_t count,
                                LineFormat format, LineSink& sink);
std::uint64_t WriteEshkVarLines(RandomSource& source, std::uint64_t count,
                                LineFormat format, LineSink& sink);
std::uint64_t WriteDrowLines(RandomSource& source, std::uint64_t count,
                             LineFormat format, LineSink& sink);

}  // namespace quillmarch::internal

#endif  // QUILLMARCH_GENERATION_LINE_WRITER_H_
