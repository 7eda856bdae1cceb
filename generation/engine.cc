#include "engine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace internal {

std::string RollRange(int low, int high) {
  return low == high ? std::to_string(low)
                     : std::to_string(low) + "-" + std::to_string(high);
}

}  // namespace internal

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
          typename ShapeFinder>
internal::RunTimeRace<kCopies, kCapitals, ShapeFinder> AtRunTime(
    const RaceDescription& race, const ShapeFinder& shapes) {
  return internal::RunTimeRace<kCopies, kCapitals, ShapeFinder>(race, shapes);
}

// A run-time batch of copies kCopies, its capitals checked once.
template <internal::Copies kCopies>
std::uint64_t WriteRunTimeLines(const RaceDescription& race, RollSource& source,
                                std::uint64_t count, const LineLayout& layout,
                                LineSink& sink) {
  using internal::Capitals;
  const internal::ShapeForRollTable shapes(race);
  const internal::Room room = internal::RoomFor(race);
  if (internal::CapitalsOf(race) == Capitals::kAscii) {
    return internal::WriteLines(
        race, source, count, layout, sink, room,
        [&race, &shapes](auto& rolls, auto& builder) QUILLMARCH_LAMBDA_INLINE {
          internal::Walk(AtRunTime<kCopies, Capitals::kAscii>(race, shapes),
                         rolls, builder);
        });
  }
  return internal::WriteLines(
      race, source, count, layout, sink, room,
      [&race, &shapes](auto& rolls, auto& builder) QUILLMARCH_LAMBDA_INLINE {
        internal::Walk(AtRunTime<kCopies, Capitals::kAny>(race, shapes), rolls,
                       builder);
      });
}

std::string ShapeName(const RaceDescription& race, std::size_t s) {
  if (race.pattern_die == 0) return "the shape";
  return "shape " +
         internal::RollRange(race.shapes[s].low, race.shapes[s].high);
}

}  // namespace

// For each piece with a re-draw rule, a matching of the earlier pieces it
// must differ from to the texts its table gives: one that covers every text
// means that no draw could end the re-draw. The texts each table gives are
// worked out once for the shape, since a file's race may have many pieces
// of large tables.
std::size_t FirstStallingPiece(std::span<const Piece> pieces) {
  std::vector<std::pair<const RangeTable*, std::vector<std::string_view>>>
      texts_of;
  texts_of.reserve(pieces.size());  // no reallocation: references stay
  const auto texts_given =
      [&](const RangeTable* table) -> const std::vector<std::string_view>& {
    for (const auto& [known, texts] : texts_of) {
      if (known == table) return texts;
    }
    return texts_of
        .emplace_back(table, table != nullptr ? TextsGiven(*table)
                                              : std::vector<std::string_view>())
        .second;
  };
  for (std::size_t i = 0; i < pieces.size() && i < kMaxPieces; ++i) {
    const std::uint32_t earlier =
        pieces[i].differs_from & ((std::uint32_t{1} << i) - 1);
    if (earlier == 0 || pieces[i].table == nullptr) continue;
    const std::vector<std::string_view>& texts = texts_given(pieces[i].table);
    // Fewer earlier pieces than texts can never hold them all; there are
    // then at most 31 texts, one bit each.
    if (static_cast<std::size_t>(__builtin_popcount(earlier)) < texts.size()) {
      continue;
    }
    std::vector<std::uint32_t> can_hold;  // per earlier piece
    for (std::size_t j = 0; j < i; ++j) {
      if (((earlier >> j) & 1u) == 0) continue;
      const std::vector<std::string_view>& theirs =
          texts_given(pieces[j].table);
      std::uint32_t holds = 0;
      for (std::size_t t = 0; t < texts.size(); ++t) {
        if (std::binary_search(theirs.begin(), theirs.end(), texts[t])) {
          holds |= std::uint32_t{1} << t;
        }
      }
      can_hold.push_back(holds);
    }
    // Kuhn's augmenting paths: texts matched to earlier pieces.
    std::vector<int> holder(texts.size(), -1);
    std::vector<bool> seen;
    const auto augment = [&](auto& self, std::size_t p) -> bool {
      for (std::size_t t = 0; t < texts.size(); ++t) {
        if (((can_hold[p] >> t) & 1u) == 0 || seen[t]) continue;
        seen[t] = true;
        if (holder[t] < 0 || self(self, static_cast<std::size_t>(holder[t]))) {
          holder[t] = static_cast<int>(p);
          return true;
        }
      }
      return false;
    };
    std::size_t matched = 0;
    for (std::size_t p = 0; p < can_hold.size(); ++p) {
      seen.assign(texts.size(), false);
      if (augment(augment, p)) ++matched;
    }
    if (matched == texts.size()) return i;
  }
  return kNoPiece;
}

std::string CheckDescription(const RaceDescription& race) {
  if (race.id.empty()) return "the race has no id";
  if (race.title.empty()) return "the race has no title";
  if (race.shapes.empty()) return "the race has no shape";
  if (race.pattern_die == 0) {
    if (race.shapes.size() != 1) {
      return "a race without a pattern die has one shape";
    }
  } else {
    if (race.pattern_die < 1 || race.pattern_die > RangeTable::kMaxDie) {
      return "the pattern die d" + std::to_string(race.pattern_die) +
             " is not one of d1 to d" + std::to_string(RangeTable::kMaxDie);
    }
    int next = 1;
    for (const Shape& shape : race.shapes) {
      if (shape.low != next || shape.high < shape.low) {
        return "the shapes' pattern rolls must run from 1 up, each band "
               "after the one before: " +
               internal::RollRange(shape.low, shape.high) +
               " does not follow " +
               (next == 1 ? std::string("the start")
                          : std::to_string(next - 1));
      }
      next = shape.high + 1;
    }
    if (next != race.pattern_die + 1) {
      return "the shapes' pattern rolls end at " + std::to_string(next - 1) +
             ", not at the d" + std::to_string(race.pattern_die) + "'s " +
             std::to_string(race.pattern_die);
    }
  }
  for (std::size_t s = 0; s < race.shapes.size(); ++s) {
    const std::span<const Piece> pieces = race.shapes[s].pieces;
    const std::string shape = ShapeName(race, s);
    if (pieces.empty()) return shape + " has no pieces";
    if (pieces.size() > kMaxPieces) {
      return shape + " has " + std::to_string(pieces.size()) +
             " pieces; a shape has at most " + std::to_string(kMaxPieces);
    }
    if (pieces.front().join != Join::kWord) {
      return shape + ": its first piece must start a word";
    }
    const std::size_t stalls = FirstStallingPiece(pieces);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Piece& piece = pieces[i];
      const std::string which =
          shape + ", piece " + std::to_string(i + 1) +
          (piece.label.empty() ? "" : " (" + std::string(piece.label) + ")");
      const auto owned = std::find_if(
          race.tables.begin(), race.tables.end(),
          [&](const RaceTable& t) { return t.table == piece.table; });
      if (piece.table == nullptr || owned == race.tables.end()) {
        return which + ": its table is not one of the race's tables";
      }
      if (piece.differs_from >> i != 0) {
        return which + ": it can only differ from pieces before it";
      }
      if (piece.glossed && !race.fixed_translation.empty()) {
        return which +
               ": it is glossed, but the race has a fixed "
               "translation";
      }
      if (piece.glossed) {
        for (int r = 1; r <= piece.table->die(); ++r) {
          const RangeRow* row = piece.table->RowForRoll(r);
          if (row != nullptr && row->meaning.empty()) {
            return which + ": it is glossed, but \"" + std::string(row->text) +
                   "\" in " + std::string(owned->title) + " has no meaning";
          }
        }
      }
      if (i == stalls) {
        return which +
               ": it must differ from earlier pieces that can hold "
               "every text " +
               std::string(owned->title) +
               " gives, so it could be drawn again for ever";
      }
    }
  }
  return {};
}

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
    out.translation.assign(translation, builder.translation_size());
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
  out.translation.assign(buffer.data() + room.name, builder.translation_size());
}

std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, const LineLayout& layout,
                             LineSink& sink) {
  if (const BuiltInSteps* steps = StepsFor(race)) {
    return steps->write_lines(source, count, layout, sink);
  }
  if (internal::AllPiecesFitBlocks(race)) {
    return WriteRunTimeLines<internal::Copies::kBlocks>(race, source, count,
                                                        layout, sink);
  }
  return WriteRunTimeLines<internal::Copies::kExact>(race, source, count,
                                                     layout, sink);
}

std::uint64_t WriteNameLines(const RaceDescription& race, RollSource& source,
                             std::uint64_t count, LineFormat format,
                             LineSink& sink) {
  return WriteNameLines(race, source, count, internal::LayoutOf(format), sink);
}

}  // namespace quillmarch
