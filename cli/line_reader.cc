#include "cli/line_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "quillmarch/tables.h"

namespace quillmarch::cli {
namespace {

// A piece drawn again while it repeats is given ceil(kRunFactor / p)
// draws, p being the least share of its die's rolls that it can keep:
// a longer run is as unlikely as (1 - p)^(kRunFactor / p) < e^-50, under
// 10^-21, for each of a shape's at most 32 pieces.
constexpr double kRunFactor = 50;

// "d1000 1000, ": the most one roll of a die of `die` sides prints.
std::size_t RollBytes(int die) {
  const std::size_t digits = std::to_string(die).size();
  return 1 + digits + 1 + digits + 2;
}

// How many of the table's rolls give each of its texts.
std::unordered_map<std::string_view, int> RollsOfTexts(const RangeTable& t) {
  std::unordered_map<std::string_view, int> rolls;
  for (int roll = 1; roll <= t.die(); ++roll) {
    if (const RangeRow* row = t.RowForRoll(roll)) ++rolls[row->text];
  }
  return rolls;
}

}  // namespace

std::size_t LongestRollList(const RaceDescription& race) {
  std::size_t longest = 0;
  for (const Shape& shape : race.shapes) {
    std::size_t bytes = 2;  // the brackets
    if (race.pattern_die > 0) bytes += RollBytes(race.pattern_die);
    for (std::size_t i = 0; i < shape.pieces.size(); ++i) {
      const Piece& piece = shape.pieces[i];
      const RangeTable& table = *piece.table;
      double draws = 1;
      if (piece.differs_from != 0) {
        // At most the rolls of the texts that the earlier pieces could
        // hold, the likeliest of each piece's table, are drawn again.
        const auto rolls = RollsOfTexts(table);
        int again = 0;
        for (std::size_t j = 0; j < i; ++j) {
          if (((piece.differs_from >> j) & 1u) == 0) continue;
          int most = 0;
          for (const RangeRow& row : shape.pieces[j].table->rows()) {
            if (const auto found = rolls.find(row.text); found != rolls.end()) {
              most = std::max(most, found->second);
            }
          }
          again += most;
        }
        // A rule that can be met keeps at least one roll.
        const int kept = std::max(1, table.die() - again);
        draws = std::ceil(kRunFactor * table.die() / kept);
      }
      bytes += static_cast<std::size_t>(draws) * RollBytes(table.die());
    }
    longest = std::max(longest, bytes);
  }
  return longest;
}

LineReader::LineReader(std::FILE* in, std::size_t limit)
    : in_(in), limit_(std::max(limit, kMinLimit)) {}

LineReader::Result LineReader::Next() {
  buffer_.clear();
  ++number_;
  // Byte by byte from the FILE's buffer: a terminal's line comes as soon as
  // it is typed, and no byte past the limit is kept.
  for (;;) {
    const int c = getc_unlocked(in_);
    if (c == EOF) {
      if (std::ferror(in_)) return Result::kError;
      if (!buffer_.empty()) return Result::kLine;
      --number_;
      return Result::kEnd;
    }
    if (c == '\n') return Result::kLine;
    if (buffer_.size() == limit_) return Result::kTooLong;
    buffer_ += static_cast<char>(c);
  }
}

}  // namespace quillmarch::cli
