// Every way a race's walk can end, numbered: for telling a draw already
// made from a new one by a number instead of by its name.
//
// A draw is known by the shape its pattern roll gave and, for each piece,
// which of its table's different texts the piece holds once its re-draws
// are done. Those determine the name, so two draws of one number spell the
// same name; two numbers can spell one name too, where two shapes or two
// sets of texts run together into the same letters. A shape's numbers
// follow those of the shapes before it, each piece's text a digit of them.
//
//   std::optional<quillmarch::DrawNumbers> numbers =
//       quillmarch::DrawNumbers::Of(race);
//   // numbers->count() bits tell every draw of a batch (name_lines.h)
//   // from the draws before it.
#ifndef QUILLMARCH_DRAW_NUMBERS_H_
#define QUILLMARCH_DRAW_NUMBERS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "quillmarch/race.h"

namespace quillmarch {

class DrawNumbers {
 public:
  // The numbering of `race`'s draws, or nothing when the race has a table
  // with a roll that no row covers (such a roll keeps the piece before's
  // text), a fault that CheckDescription finds, or 2^64 numbers or more.
  static std::optional<DrawNumbers> Of(const RaceDescription& race);

  // Moved, not copied: the shapes point into the numbering's own digits.
  DrawNumbers(DrawNumbers&&) = default;
  DrawNumbers& operator=(DrawNumbers&&) = default;
  DrawNumbers(const DrawNumbers&) = delete;
  DrawNumbers& operator=(const DrawNumbers&) = delete;

  // A numbering of every draw of any race as 0.
  static const DrawNumbers& None();

  // Every draw's number is below this.
  std::uint64_t count() const { return count_; }

  // How a piece adds to its draw's number: `digit_of_roll[r]` is the text
  // that the roll r gives, numbered among its table's different texts,
  // and the number grows by that times `weight`.
  struct PieceDigit {
    const std::uint32_t* digit_of_roll;
    std::uint64_t weight;
  };
  // A shape's numbers: its first, and its pieces' digits in draw order.
  struct ShapeDigits {
    std::uint64_t first;
    const PieceDigit* pieces;
  };
  // What the engine reads while it walks: the shape that a pattern roll
  // gives (the race's one shape, for a race without a pattern die, at 0).
  const ShapeDigits& shape_of_roll(int pattern_roll) const {
    return *shape_of_roll_[static_cast<std::size_t>(pattern_roll)];
  }

 private:
  DrawNumbers() = default;

  std::uint64_t count_ = 0;
  // Each table's digits, one vector per table of the race.
  std::vector<std::vector<std::uint32_t>> digits_;
  std::vector<PieceDigit> pieces_;
  std::vector<ShapeDigits> shapes_;
  // Pattern roll to shape; one entry, for roll 0, without a pattern die.
  std::vector<const ShapeDigits*> shape_of_roll_;
};

// How many different numbers the draws of `race` can really come to: only
// those whose texts meet every re-draw rule, so that where this equals
// DistinctNameCount each name has one number. Nothing when the race has no
// numbering or counting would take too long.
std::optional<std::uint64_t> ReachableDrawCount(const RaceDescription& race);

}  // namespace quillmarch

#endif  // QUILLMARCH_DRAW_NUMBERS_H_
