/*
 * Routes a batch of name lines to the writer of the chosen race and returns that writer's count of
 * lines the sink took; a value that matches none of the cases falls through to the last return, so
 * nothing is rolled or written and the result is 0.
 */
#include "quillmarch/name_lines.h"

#include "line_writer.h"

namespace quillmarch {

std::uint64_t WriteNameLines(Race race, RandomSource& source,
                             std::uint64_t count, LineFormat format,
                             LineSink& sink) {
  switch (race) {
    case Race::kGnomish:
      return internal::WriteGnomishLines(source, count, format, sink);
    case Race::kHalfling:
      return internal::WriteHalflingLines(source, count, format, sink);
    case Race::kDragon:
      return internal::WriteDragonLines(source, count, format, sink);
    case Race::kSundrak:
      return internal::WriteSundrakLines(source, count, format, sink);
    case Race::kEshkVar:
      return internal::WriteEshkVarLines(source, count, format, sink);
    case Race::kDrow:
      return internal::WriteDrowLines(source, count, format, sink);
  }
  return 0;
}

}  // namespace quillmarch
