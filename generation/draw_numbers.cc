#include "quillmarch/draw_numbers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// Counting the reachable numbers stops after this many steps (about a
// second of work), as counting names does.
constexpr std::uint64_t kMaxReachSteps = 30'000'000;

// Thrown when a count passes 64 bits or its steps.
struct CannotCount {};

std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) throw CannotCount{};
  return product;
}

std::uint64_t Plus(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw CannotCount{};
  return sum;
}

// The draws of one shape that meet its re-draw rules, piece by piece: a
// piece that no later rule looks back at adds only how many of its texts
// its own rules allow, and what follows a piece depends only on the texts
// later rules look back at, so each such state is counted once.
class ShapeReach {
 public:
  // `texts[i]`: the numbers of piece i's different texts, sorted, equal
  // texts of any table numbered alike.
  ShapeReach(std::span<const Piece> pieces,
             std::vector<std::vector<std::uint32_t>> texts,
             std::uint64_t& steps)
      : pieces_(pieces), texts_(std::move(texts)), steps_(steps) {
    looked_back_.assign(pieces.size() + 1, 0);
    for (std::size_t i = pieces.size(); i-- > 0;) {
      looked_back_[i] = looked_back_[i + 1] | pieces[i].differs_from;
    }
  }

  std::uint64_t Count() { return From(0); }

 private:
  void Step(std::uint64_t n = 1) {
    steps_ += n;
    if (steps_ > kMaxReachSteps) throw CannotCount{};
  }

  bool Allowed(std::size_t i, std::uint32_t text) const {
    for (std::uint32_t m = pieces_[i].differs_from; m != 0; m &= m - 1) {
      if (drawn_[static_cast<std::size_t>(__builtin_ctz(m))] == text) {
        return false;
      }
    }
    return true;
  }

  std::uint64_t From(std::size_t i) {
    if (i == pieces_.size()) return 1;
    Step();
    std::vector<std::uint32_t> key{static_cast<std::uint32_t>(i)};
    const auto before = static_cast<std::uint32_t>(
        looked_back_[i] & ((std::uint64_t{1} << i) - 1));
    for (std::uint32_t m = before; m != 0; m &= m - 1) {
      key.push_back(drawn_[static_cast<std::size_t>(__builtin_ctz(m))]);
    }
    if (const auto found = memo_.find(key); found != memo_.end()) {
      return found->second;
    }
    const std::vector<std::uint32_t>& texts = texts_[i];
    std::uint64_t total = 0;
    if (((looked_back_[i + 1] >> i) & 1u) == 0) {
      // The texts its rules rule out, each once.
      std::uint64_t allowed = texts.size();
      std::array<std::uint32_t, kMaxPieces> out{};
      std::size_t outs = 0;
      for (std::uint32_t m = pieces_[i].differs_from; m != 0; m &= m - 1) {
        const std::uint32_t text =
            drawn_[static_cast<std::size_t>(__builtin_ctz(m))];
        if (std::find(out.begin(), out.begin() + outs, text) !=
            out.begin() + outs) {
          continue;
        }
        out[outs++] = text;
        if (std::binary_search(texts.begin(), texts.end(), text)) --allowed;
      }
      total = allowed == 0 ? 0 : Times(allowed, From(i + 1));
    } else {
      Step(texts.size());
      for (const std::uint32_t text : texts) {
        if (!Allowed(i, text)) continue;
        drawn_[i] = text;
        total = Plus(total, From(i + 1));
      }
    }
    memo_.emplace(std::move(key), total);
    return total;
  }

  std::span<const Piece> pieces_;
  std::vector<std::vector<std::uint32_t>> texts_;
  std::uint64_t& steps_;
  // Per piece: the earlier pieces that it or a later piece must differ
  // from.
  std::vector<std::uint32_t> looked_back_;
  std::array<std::uint32_t, kMaxPieces> drawn_{};
  std::map<std::vector<std::uint32_t>, std::uint64_t> memo_;
};

}  // namespace

std::optional<DrawNumbers> DrawNumbers::Of(const RaceDescription& race) {
  if (!CheckDescription(race).empty()) return std::nullopt;
  DrawNumbers numbers;
  // Each table's digits once, found by the table.
  std::vector<const RangeTable*> tables;
  std::vector<std::uint64_t> texts_of;  // per table: its different texts
  const auto digits_of = [&](const RangeTable* table) -> std::size_t {
    const auto known = std::find(tables.begin(), tables.end(), table);
    if (known != tables.end()) {
      return static_cast<std::size_t>(known - tables.begin());
    }
    const std::vector<std::string_view> texts = TextsGiven(*table);
    std::vector<std::uint32_t>& digits = numbers.digits_.emplace_back(
        static_cast<std::size_t>(table->die()) + 1, 0);
    for (int roll = 1; roll <= table->die(); ++roll) {
      const std::string_view text = table->RowForRoll(roll)->text;
      digits[static_cast<std::size_t>(roll)] = static_cast<std::uint32_t>(
          std::lower_bound(texts.begin(), texts.end(), text) - texts.begin());
    }
    tables.push_back(table);
    texts_of.push_back(texts.size());
    return tables.size() - 1;
  };
  std::size_t pieces = 0;
  for (const Shape& shape : race.shapes) {
    for (const Piece& piece : shape.pieces) {
      if (!piece.table->CoversEveryRoll()) return std::nullopt;
    }
    pieces += shape.pieces.size();
  }
  // Reserved, so that the shapes' pointers into it stay.
  numbers.pieces_.reserve(pieces);
  try {
    std::uint64_t first = 0;
    for (const Shape& shape : race.shapes) {
      numbers.shapes_.push_back(
          {first, numbers.pieces_.data() + numbers.pieces_.size()});
      std::uint64_t weight = 1;
      for (const Piece& piece : shape.pieces) {
        const std::size_t table = digits_of(piece.table);
        numbers.pieces_.push_back({numbers.digits_[table].data(), weight});
        weight = Times(weight, texts_of[table]);
      }
      first = Plus(first, weight);
    }
    numbers.count_ = first;
  } catch (const CannotCount&) {
    return std::nullopt;
  }
  // Roll 0 stands for no pattern roll; a race with a pattern die never
  // gives it, and its shape there is only a placeholder.
  numbers.shape_of_roll_.assign(static_cast<std::size_t>(race.pattern_die) + 1,
                                numbers.shapes_.data());
  for (int roll = 1; roll <= race.pattern_die; ++roll) {
    numbers.shape_of_roll_[static_cast<std::size_t>(roll)] =
        numbers.shapes_.data() +
        (ShapeForRoll(race, roll) - race.shapes.data());
  }
  return numbers;
}

const DrawNumbers& DrawNumbers::None() {
  static const DrawNumbers none = [] {
    DrawNumbers numbers;
    numbers.count_ = 1;
    numbers.digits_.emplace_back(std::size_t{RangeTable::kMaxDie} + 1, 0);
    numbers.pieces_.assign(kMaxPieces, {numbers.digits_[0].data(), 0});
    numbers.shapes_.push_back({0, numbers.pieces_.data()});
    numbers.shape_of_roll_.assign(std::size_t{RangeTable::kMaxDie} + 1,
                                  numbers.shapes_.data());
    return numbers;
  }();
  return none;
}

std::optional<std::uint64_t> ReachableDrawCount(const RaceDescription& race) {
  if (!DrawNumbers::Of(race)) return std::nullopt;
  // Equal texts numbered alike across tables, as the rules compare texts.
  std::unordered_map<std::string_view, std::uint32_t> numbers;
  std::map<const RangeTable*, std::vector<std::uint32_t>> texts_of;
  const auto texts = [&](const RangeTable* table) {
    auto [at, added] = texts_of.try_emplace(table);
    if (added) {
      for (const std::string_view text : TextsGiven(*table)) {
        at->second.push_back(
            numbers.emplace(text, static_cast<std::uint32_t>(numbers.size()))
                .first->second);
      }
      std::sort(at->second.begin(), at->second.end());
    }
    return at->second;
  };
  std::uint64_t steps = 0;
  std::uint64_t total = 0;
  try {
    for (const Shape& shape : race.shapes) {
      std::vector<std::vector<std::uint32_t>> pieces;
      for (const Piece& piece : shape.pieces) {
        pieces.push_back(texts(piece.table));
      }
      total = Plus(total,
                   ShapeReach(shape.pieces, std::move(pieces), steps).Count());
    }
  } catch (const CannotCount&) {
    return std::nullopt;
  }
  return total;
}

}  // namespace quillmarch
