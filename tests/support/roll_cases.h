// Worked examples of a race: rolls in draw order and the name they give,
// checked through the race's built-in steps and through the engine that
// walks its description at run time.
#ifndef QUILLMARCH_TESTS_SUPPORT_ROLL_CASES_H_
#define QUILLMARCH_TESTS_SUPPORT_ROLL_CASES_H_

#include <gtest/gtest.h>

#include <exception>
#include <ostream>
#include <string>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"
#include "tests/support/engine_path.h"
#include "tests/support/scripted_source.h"
#include "tests/support/test_names.h"

namespace quillmarch::testing {

// A script of rolls (see scripted_source.h) and what it must give.
struct RollCase {
  std::string rolls;
  std::string name;
  std::string translation;
};

inline std::string Label(const RollCase& c) { return c.rolls; }
inline void PrintTo(const RollCase& c, std::ostream* os) { *os << c.rolls; }

// Both ways through the engine give the case, with every roll used.
inline void ExpectCase(Race race, const RollCase& c) {
  const RaceInfo& info = InfoFor(race);
  for (const EnginePath path : kEnginePaths) {
    SCOPED_TRACE(Label(path));
    ScriptedSource source(c.rolls);
    GeneratedName result;
    try {
      Generate(info, path, source, result);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_EQ(result.name, c.name);
    EXPECT_EQ(result.translation, c.translation);
    EXPECT_EQ(source.unused(), 0u) << "rolls left unused";
  }
}

// A roll of a built-in table, named by its title, and the row it must give:
// its text, and its meaning where the case names one.
struct TableRoll {
  std::string_view table;
  int roll;
  std::string_view text;
  std::string_view meaning = {};
};

inline std::string Label(const TableRoll& c) {
  return std::to_string(c.roll) + " " + std::string(c.text);
}
inline void PrintTo(const TableRoll& c, std::ostream* os) {
  *os << c.table << ": roll " << c.roll << " -> " << c.text;
}

// The races instantiate it with their tables' border rolls.
class TableRollTest : public ::testing::TestWithParam<TableRoll> {};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_ROLL_CASES_H_
