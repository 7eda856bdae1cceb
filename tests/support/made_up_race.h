// A race made at run time, as a race file makes one, for tests that need a
// race of their own shapes and tables:
//
//   MadeUpRace made;
//   const RangeTable& a = made.Texts({"a", "ab"});
//   const RaceDescription& race =
//       made.Shape(0, 0, {Piece::Word(a, "first")}).Finish(0);
#ifndef QUILLMARCH_TESTS_SUPPORT_MADE_UP_RACE_H_
#define QUILLMARCH_TESTS_SUPPORT_MADE_UP_RACE_H_

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::testing {

class MadeUpRace {
 public:
  // A table of `die` whose rows are the texts, roll 1 up, one roll each.
  const RangeTable& Texts(std::vector<std::string_view> texts) {
    std::vector<RangeRow> rows;
    for (const std::string_view text : texts) {
      const int roll = static_cast<int>(rows.size()) + 1;
      rows.push_back({roll, roll, text, "meaning"});
    }
    return Rows(static_cast<int>(rows.size()), rows);
  }
  const RangeTable& Rows(int die, const std::vector<RangeRow>& rows) {
    owned_.push_back(std::make_unique<OwnedTable>(die, rows));
    tables_.push_back({&owned_.back()->table(), "Made-up", "Text"});
    return owned_.back()->table();
  }
  MadeUpRace& Shape(int low, int high, std::vector<Piece> pieces) {
    pieces_.push_back(std::move(pieces));
    shapes_.push_back({low, high, {}});
    return *this;
  }
  const RaceDescription& Finish(int pattern_die,
                                std::string_view fixed_translation = {}) {
    for (std::size_t s = 0; s < shapes_.size(); ++s) {
      shapes_[s].pieces = pieces_[s];
    }
    race_ = {"madeup",    "Made-up", tables_,
             pattern_die, shapes_,   fixed_translation};
    return race_;
  }

 private:
  std::vector<std::unique_ptr<OwnedTable>> owned_;
  std::vector<RaceTable> tables_;
  std::vector<std::vector<Piece>> pieces_;
  std::vector<quillmarch::Shape> shapes_;
  RaceDescription race_;
};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_MADE_UP_RACE_H_
