// A built-in race's table, found by the title its race gives it.
#ifndef QUILLMARCH_TESTS_SUPPORT_BUILT_IN_TABLE_H_
#define QUILLMARCH_TESTS_SUPPORT_BUILT_IN_TABLE_H_

#include <stdexcept>
#include <string>
#include <string_view>

#include "quillmarch/races.h"
#include "quillmarch/tables.h"

namespace quillmarch::testing {

inline const RangeTable* BuiltInTable(std::string_view title) {
  for (const RaceInfo& race : kRaces) {
    for (const RaceTable& table : race.description().tables) {
      if (table.title == title) return table.table;
    }
  }
  throw std::invalid_argument("no built-in table is called " +
                              std::string(title));
}

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_BUILT_IN_TABLE_H_
