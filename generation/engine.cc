#include "engine.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// The steps specialised for `race`, or nullptr to walk it as data: a race
// without them, or a copy of a built-in race whose shapes, pattern die or
// translation are no longer those the steps were made from.
const BuiltInSteps* StepsFor(const RaceDescription& race) {
  const BuiltInSteps* const steps = race.built_in_steps;
  if (steps == nullptr) return nullptr;
  const RaceDescription& made_from = *steps->made_from;
  const bool same =
      race.shapes.data() == made_from.shapes.data() &&
      race.shapes.size() == made_from.shapes.size() &&
      race.pattern_die == made_from.pattern_die &&
      race.fixed_translation.data() == made_from.fixed_translation.data() &&
      race.fixed_translation.size() == made_from.fixed_translation.size();
  return same ? steps : nullptr;
}

// A race known at run time, its shapes found by `shapes`.
template <internal::Copies kCopies = internal::Copies::kAsTableAllows,
          internal::Capitals kCapitals = internal::Capitals::kAny,
          internal::RunTimeTraits kTraits = internal::RunTimeTraits{},
          typename ShapeFinder>
internal::RunTimeRace<kCopies, kCapitals, ShapeFinder, kTraits> AtRunTime(
    const RaceDescription& race, const ShapeFinder& shapes) {
  return internal::RunTimeRace<kCopies, kCapitals, ShapeFinder, kTraits>(
      race, shapes);
}

// What a race file's race most often is (RunTimeTraits).
constexpr internal::RunTimeTraits kCommon{true, true, true};

// A run-time batch of copies kCopies, its capitals checked once.
template <internal::Copies kCopies, typename Sink>
std::uint64_t WriteRunTimeLines(const RaceDescription& race, RollSource& source,
                                std::uint64_t count, const LineLayout& layout,
                                const DrawNumbers* numbers,
                                std::span<std::uint64_t> seen, Sink& sink) {
  using internal::Capitals;
  const internal::ShapeForRollTable shapes(race);
  const internal::Room room = internal::RoomFor(race);
  if (internal::CapitalsOf(race) == Capitals::kAscii) {
    // The common race, whose texts fit blocks, whose tables cover every
    // roll and whose re-draws compare by address, is walked knowing it.
    if constexpr (internal::kCommonRaceWalks &&
                  kCopies == internal::Copies::kBlocks) {
      if (internal::TraitsOf(race) == kCommon) {
        return internal::WriteLines(
            race, source, count, layout, numbers, seen, sink, room,
            [&race, &shapes](auto& rolls, auto& builder)
                QUILLMARCH_LAMBDA_INLINE {
                  internal::Walk(AtRunTime<kCopies, Capitals::kAscii, kCommon>(
                                     race, shapes),
                                 rolls, builder);
                });
      }
    }
    return internal::WriteLines(
        race, source, count, layout, numbers, seen, sink, room,
        [&race, &shapes](auto& rolls, auto& builder) QUILLMARCH_LAMBDA_INLINE {
          internal::Walk(AtRunTime<kCopies, Capitals::kAscii>(race, shapes),
                         rolls, builder);
        });
  }
  return internal::WriteLines(
      race, source, count, layout, numbers, seen, sink, room,
      [&race, &shapes](auto& rolls, auto& builder) QUILLMARCH_LAMBDA_INLINE {
        internal::Walk(AtRunTime<kCopies, Capitals::kAny>(race, shapes), rolls,
                       builder);
      });
}

}  // namespace

const Shape* ShapeForRoll(const RaceDescription& race, int roll) {
  const std::size_t s = internal::ShapeIndexForRoll(race, roll);
  return s == internal::kNoShape ? nullptr : &race.shapes[s];
}

void GenerateName(const RaceDescription& race, RollSource& source,
                  GeneratedName& out) {
  if (const BuiltInSteps* steps = StepsFor(race)) {
    steps->generate(source, out);
    return;
  }
  const internal::Room room = internal::RoomFor(race);
  // Most names fit on the stack; a race file's long texts may not.
  // The buffer is chosen before any pointer into it is formed: the
  // translation's start may lie past the stack buffer's end.
  char stack[1024];
  std::vector<char> heap;
  char* buffer = stack;
  if (room.name + room.translation > sizeof stack) {
    heap.resize(room.name + room.translation);
    buffer = heap.data();
  }
  char* const name = buffer;
  char* const translation = buffer + room.name;
  const auto shapes = [&race](int roll) { return ShapeForRoll(race, roll); };
  internal::WithRolls(source, [&](auto& rolls) {
    internal::NameBuilder<true> builder(name, translation);
    internal::Walk(AtRunTime(race, shapes), rolls, builder);
    out.name.assign(name, builder.name_size());
    out.translation.assign(builder.translation());
  });
}

namespace {

// A source's rolls, with the watcher told what they are for.
class WatchedRolls {
 public:
  WatchedRolls(RollSource& source, DrawWatcher& watcher)
      : source_(source), watcher_(watcher) {}
  int RollDie(int n) { return source_.RollDie(n); }
  void Drawing(const Piece* piece) { watcher_.Drawing(piece); }

 private:
  RollSource& source_;
  DrawWatcher& watcher_;
};

}  // namespace

void GenerateName(const RaceDescription& race, RollSource& source,
                  GeneratedName& out, DrawWatcher& watcher) {
  const internal::Room room = internal::RoomFor(race);
  std::vector<char> buffer(room.name + room.translation);
  WatchedRolls rolls(source, watcher);
  internal::NameBuilder<true> builder(buffer.data(), buffer.data() + room.name);
  const auto shapes = [&race](int roll) { return ShapeForRoll(race, roll); };
  internal::Walk(AtRunTime(race, shapes), rolls, builder);
  out.name.assign(buffer.data(), builder.name_size());
  out.translation.assign(builder.translation());
}

namespace {

// Every draw's line into either kind of sink; with `seen`, into a numbered
// one, the new draws' lines alone.
template <typename Sink>
std::uint64_t WriteAnyLines(const RaceDescription& race, RollSource& source,
                            std::uint64_t count, const LineLayout& layout,
                            const DrawNumbers* numbers,
                            std::span<std::uint64_t> seen, Sink& sink) {
  if (const BuiltInSteps* steps = StepsFor(race)) {
    if constexpr (std::is_same_v<Sink, NumberedLineSink>) {
      // The built-in steps number the library's own engine's draws only.
      if (typeid(source) == typeid(RandomSource)) {
        return steps->write_numbered_lines(source, count, layout, numbers, seen,
                                           sink);
      }
    } else {
      return steps->write_lines(source, count, layout, sink);
    }
  }
  if (internal::AllPiecesFitBlocks(race)) {
    return WriteRunTimeLines<internal::Copies::kBlocks>(
        race, source, count, layout, numbers, seen, sink);
  }
  return WriteRunTimeLines<internal::Copies::kExact>(
      race, source, count, layout, numbers, seen, sink);
}

}  // namespace

std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, const LineLayout& layout,
                             LineSink& sink) {
  return WriteAnyLines(race, source, count, layout, nullptr, {}, sink);
}

std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, const LineLayout& layout,
                             const DrawNumbers* numbers,
                             NumberedLineSink& sink) {
  return WriteAnyLines(race, source, count, layout, numbers, {}, sink);
}

std::uint64_t WriteNewNameLines(const RaceDescription& race, RollSource& source,
                                std::uint64_t count, const LineLayout& layout,
                                const DrawNumbers& numbers,
                                std::span<std::uint64_t> seen,
                                NumberedLineSink& sink) {
  if (seen.size() < (numbers.count() + 63) / 64) {
    throw std::invalid_argument("WriteNewNameLines: fewer bits than draws");
  }
  return WriteAnyLines(race, source, count, layout, &numbers, seen, sink);
}

std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, LineFormat format,
                             LineSink& sink) {
  return WriteNameLines(race, source, count, internal::LayoutOf(format), sink);
}

}  // namespace quillmarch
