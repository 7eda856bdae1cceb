#include "cli/kept_size.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "quillmarch/tables.h"

namespace quillmarch::cli {
namespace {

// What a shape is taken to be: its share of the draws, and as many names
// as its pieces' texts make together, each of the same mean size and
// drawn as often as another. Re-draw rules and names that two shapes or
// two sets of texts both spell are left out: they change little.
struct ShapeNames {
  double share = 0;
  double names = 1;
  double size = 0;
};

// A table's different texts: how many, and their mean size.
struct Texts {
  double count = 0;
  double size = 0;
};

Texts TextsOf(const RangeTable& table) {
  std::set<std::string_view> texts;
  for (int roll = 1; roll <= table.die(); ++roll) {
    if (const RangeRow* row = table.RowForRoll(roll)) texts.insert(row->text);
  }
  Texts result;
  for (const std::string_view text : texts) {
    result.size += static_cast<double>(text.size());
  }
  result.count = static_cast<double>(texts.size());
  if (result.count > 0) result.size /= result.count;
  return result;
}

// `texts(table)` gives a table's Texts.
template <typename TextsFor>
ShapeNames NamesOf(const RaceDescription& race, const Shape& shape,
                   const TextsFor& texts) {
  ShapeNames result;
  result.share =
      race.pattern_die == 0
          ? 1.0
          : static_cast<double>(shape.high - shape.low + 1) / race.pattern_die;
  bool first = true;
  for (const Piece& piece : shape.pieces) {
    const Texts& table = texts(piece.table);
    if (table.count > 0) result.names *= table.count;
    result.size += table.size;
    if (piece.join == Join::kEpithet) result.size += 2;  // ", "
    if (piece.join == Join::kWord && !first) result.size += 1;
    first = false;
  }
  return result;
}

// The names of each shape a batch has after `draws` draws.
double Kept(const ShapeNames& shape, double draws) {
  return shape.names * -std::expm1(-draws * shape.share / shape.names);
}

}  // namespace

std::size_t KeptNameSize(const RaceDescription& race, std::uint64_t count) {
  // Each table once: a race may have a hundred shapes of 32 pieces.
  std::map<const RangeTable*, Texts> tables;
  const auto texts = [&tables](const RangeTable* table) -> const Texts& {
    auto [at, added] = tables.try_emplace(table);
    if (added) at->second = TextsOf(*table);
    return at->second;
  };
  std::vector<ShapeNames> shapes;
  double all = 0;
  for (const Shape& shape : race.shapes) {
    shapes.push_back(NamesOf(race, shape, texts));
    if (shapes.back().share > 0) all += shapes.back().names;
  }
  // The draws that keep `count` names, found by halving: more draws keep
  // more names.
  const double wanted = std::min(static_cast<double>(count), all);
  double low = 0;
  double high = 1;
  const auto kept_after = [&](double draws) {
    double kept = 0;
    for (const ShapeNames& shape : shapes) kept += Kept(shape, draws);
    return kept;
  };
  while (kept_after(high) < wanted * 0.999 && high < 1e30) high *= 2;
  for (int i = 0; i < 100 && high - low > 1; ++i) {
    const double mid = (low + high) / 2;
    (kept_after(mid) < wanted ? low : high) = mid;
  }
  double kept = 0;
  double bytes = 0;
  for (const ShapeNames& shape : shapes) {
    const double n = Kept(shape, high);
    kept += n;
    bytes += n * shape.size;
  }
  if (kept <= 0) return 1;
  return static_cast<std::size_t>(std::ceil(bytes / kept));
}

}  // namespace quillmarch::cli
