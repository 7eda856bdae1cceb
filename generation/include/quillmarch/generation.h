// Quillmarch name generation: everything a program that makes names needs.
//
//   roll_source.h  RollSource, the roll interface, and RandomSource, the
//                  seeded engine
//   tables.h       RangeTable: rows {low, high, text, meaning} looked up
//                  with one roll of the table's die, the last matching row
//                  winning
//   race.h         a race as data, and GenerateName
//   name_lines.h   WriteNameLines, names in bulk as lines of text
//   races.h        the built-in races and their generators
//   version.h      QUILLMARCH_VERSION, "1.1.0" (included on its own)
//
//   quillmarch::RandomSource source(42);
//   quillmarch::GeneratedName g = quillmarch::GenerateDragonName(source);
//   // g.name == "...", g.translation == "..."
//
// The translation glosses every glossed piece: its text as the name writes
// it, " = " and its meaning, the pieces joined by ". ", with no full stop
// at the end: "Arum = Great, hero. add = Ax".
#ifndef QUILLMARCH_GENERATION_H_
#define QUILLMARCH_GENERATION_H_

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/roll_source.h"
#include "quillmarch/tables.h"

#endif  // QUILLMARCH_GENERATION_H_
