// The number of different names a race can make, worked out from its
// description alone.
//
// A name is counted as a string. When no text of the race's tables is
// empty or holds a blank or a comma, the blanks and commas of a name split
// it back into its words, and the separators between them (a blank, or ", "
// before an epithet) show which shapes can have spelt it: shapes with
// different separators never spell the same name, and their counts add up.
// Within shapes of the same separators, names are counted word by word as a
// tree: the different first words, and after each the different names that
// can follow it. What can follow a word depends only on which shapes can
// have spelt it and, for each, the texts that later pieces must differ from
// (Drow's second word differs syllable by syllable from its first); that
// state is remembered, so that after any of Dragon's ten thousand first
// words of its two-word shape the count of second words is worked out once.
//
// Tables whose texts may be empty or hold blanks or commas cannot be split
// that way: their names are written out whole, each once.
#include "quillmarch/distinct_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine.h"
#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// Different words held at once in one set; about 60 bytes each.
constexpr std::size_t kMaxWordsHeld = std::size_t{1} << 23;

// Thrown when the count cannot be worked out exactly within the limits.
struct CannotCount {};

std::uint64_t Add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw CannotCount{};
  return sum;
}

// Different words, each with a number from 0 up in the order first added.
// The words lie end to end in one buffer, and an open-addressing table
// finds them by hash: Dragon's one-word shapes add nearly a million.
class WordSet {
 public:
  // Adds `word` unless it is in the set; returns its number either way.
  std::size_t Add(std::string_view word) {
    if (2 * (words_.size() + 1) > slots_.size()) {
      if (words_.size() >= kMaxWordsHeld) throw CannotCount{};
      Rehash(std::max<std::size_t>(64, 2 * slots_.size()));
    }
    const std::uint64_t hash = std::hash<std::string_view>{}(word);
    const std::uint64_t tag = hash & ~kNumberMask;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots_[at];
      if (slot == 0) {
        slots_[at] = tag | (words_.size() + 1);
        words_.push_back({chars_.size(), word.size(), hash});
        chars_ += word;
        return words_.size() - 1;
      }
      const std::size_t number = (slot & kNumberMask) - 1;
      if ((slot & ~kNumberMask) == tag && WordAt(words_[number]) == word) {
        return number;
      }
    }
  }

  std::size_t size() const { return words_.size(); }

 private:
  // A slot holds the word's number + 1 in its low 32 bits (0: empty) and
  // the high bits of its hash above them.
  static constexpr std::uint64_t kNumberMask = 0xffffffffu;

  struct Word {
    std::size_t start;
    std::size_t length;
    std::uint64_t hash;
  };

  std::string_view WordAt(const Word& word) const {
    return std::string_view(chars_).substr(word.start, word.length);
  }

  void Rehash(std::size_t slots) {
    slots_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < words_.size(); ++i) {
      std::size_t at = words_[i].hash & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = (words_[i].hash & ~kNumberMask) | (i + 1);
    }
  }

  std::string chars_;
  std::vector<Word> words_;
  std::vector<std::uint64_t> slots_;
};

// One way a piece can come out: its text's number (equal texts of any
// table share one, as re-draws compare them) and the text as the piece
// writes it, capital included.
struct Option {
  std::uint32_t text;
  std::string written;
};

// A shape cut into words: part k is pieces starts[k] to starts[k + 1].
struct ShapeParts {
  const Piece* pieces = nullptr;
  std::vector<std::vector<Option>> options;  // per piece
  std::vector<std::size_t> starts;           // and the end, last
  // carry[k]: the pieces before part k that pieces of part k or later must
  // differ from. A name that enters part k carries their texts.
  std::vector<std::vector<std::size_t>> carry;
  // Per part: whether no text of its first piece is empty, so that the
  // first character of its word is that of its first piece.
  std::vector<bool> starts_with_text;
  // The separators before the parts: what tells shapes apart.
  std::string separators;

  std::size_t parts() const { return starts.size() - 1; }
};

struct VectorHash {
  std::size_t operator()(const std::vector<std::uint32_t>& v) const {
    std::uint64_t h = 1469598103934665603u;
    for (const std::uint32_t x : v) h = (h ^ x) * 1099511628211u;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

class Counter {
 public:
  // `split`: whether names are cut into words at their separators;
  // otherwise each shape is one part, written out whole.
  Counter(std::vector<ShapeParts> shapes, bool split)
      : shapes_(std::move(shapes)), split_(split) {}

  std::uint64_t CountAll() {
    // Shapes grouped by their separators, each group a tree of words.
    std::map<std::string, std::vector<std::uint32_t>> groups;
    for (std::size_t s = 0; s < shapes_.size(); ++s) {
      groups[shapes_[s].separators].push_back(static_cast<std::uint32_t>(s));
    }
    std::uint64_t total = 0;
    for (const auto& [separators, state] : groups) {
      total = Add(total, Count(0, state));
    }
    return total;
  }

 private:
  // A state is a sorted list of items, one for each way a name can stand
  // at the start of a part: a shape's number, then the texts that the
  // shape's carry for the part holds, in its order.
  using State = std::vector<std::uint32_t>;

  // The different ends of a name from part `part` on, for names in `state`.
  std::uint64_t Count(std::size_t part, const State& state) {
    const std::size_t parts = shapes_[state.front()].parts();
    if (part == parts) return 1;
    State key = state;
    key.push_back(static_cast<std::uint32_t>(part));
    if (const auto found = memo_.find(key); found != memo_.end()) {
      return found->second;
    }

    // Words that start with different characters differ, so each first
    // character gets its own set, small enough to stay in the cache. That
    // holds when every word's first piece writes some text.
    bool by_letter = true;
    std::array<bool, 256> letters{};
    ForEachItem(part, state, [&](const ShapeParts& shape, const std::uint32_t*) {
      const std::size_t first = shape.starts[part];
      if (!shape.starts_with_text[part]) by_letter = false;
      for (const Option& option : shape.options[first]) {
        if (!option.written.empty()) {
          letters[static_cast<unsigned char>(option.written[0])] = true;
        }
      }
    });

    std::uint64_t total = 0;
    for (int letter = by_letter ? 0 : -1; letter < 256; ++letter) {
      if (letter >= 0 && !letters[static_cast<std::size_t>(letter)]) continue;
      WordSet words;
      std::vector<State> next;  // per word: the items that can follow it
      ForEachItem(part, state,
                  [&](const ShapeParts& shape, const std::uint32_t* carried) {
                    Walk(shape, part, letter, carried, words, next);
                  });
      if (part + 1 == parts) {
        total = Add(total, words.size());
      } else {
        for (State& items : next) {
          SortItems(part + 1, items);
          total = Add(total, Count(part + 1, items));
        }
      }
      if (letter < 0) break;
    }
    memo_.emplace(std::move(key), total);
    return total;
  }

  template <typename Visit>
  void ForEachItem(std::size_t part, const State& state, Visit visit) const {
    for (std::size_t at = 0; at < state.size();) {
      const ShapeParts& shape = shapes_[state[at]];
      visit(shape, state.data() + at + 1);
      at += 1 + shape.carry[part].size();
    }
  }

  // Items in a fixed order, each once, so that equal states are equal.
  void SortItems(std::size_t part, State& items) const {
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // start, size
    for (std::size_t at = 0; at < items.size();) {
      const std::size_t size = 1 + shapes_[items[at]].carry[part].size();
      spans.emplace_back(at, size);
      at += size;
    }
    const auto item = [&](const std::pair<std::size_t, std::size_t>& span) {
      return std::vector<std::uint32_t>(
          items.begin() + static_cast<std::ptrdiff_t>(span.first),
          items.begin() + static_cast<std::ptrdiff_t>(span.first + span.second));
    };
    std::vector<std::vector<std::uint32_t>> sorted;
    sorted.reserve(spans.size());
    for (const auto& span : spans) sorted.push_back(item(span));
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    items.clear();
    for (const auto& one : sorted) items.insert(items.end(), one.begin(), one.end());
  }

  // Every word that `shape` can spell in `part`, given the carried texts,
  // starting with `letter` (or any, for -1): into `words`, and when a part
  // follows, the item that follows each into `next`.
  void Walk(const ShapeParts& shape, std::size_t part, int letter,
            const std::uint32_t* carried, WordSet& words,
            std::vector<State>& next) {
    std::array<std::uint32_t, kMaxPieces> texts{};
    for (std::size_t c = 0; c < shape.carry[part].size(); ++c) {
      texts[shape.carry[part][c]] = carried[c];
    }
    std::string word;
    const std::size_t begin = shape.starts[part];
    const std::size_t end = shape.starts[part + 1];
    const bool last = part + 1 == shape.parts();
    const std::uint32_t number = static_cast<std::uint32_t>(&shape - shapes_.data());
    const auto leaf = [&] {
      const std::size_t id = words.Add(word);
      if (last) return;
      if (id == next.size()) next.emplace_back();
      State& items = next[id];
      items.push_back(number);
      for (const std::size_t piece : shape.carry[part + 1]) {
        items.push_back(texts[piece]);
      }
    };
    const std::function<void(std::size_t, bool)> draw = [&](std::size_t i,
                                                             bool has_text) {
      if (++steps_ > kMaxCountingSteps) throw CannotCount{};
      if (i == end) {
        leaf();
        return;
      }
      const Piece& piece = shape.pieces[i];
      for (const Option& option : shape.options[i]) {
        if (i == begin && letter >= 0 &&
            static_cast<unsigned char>(option.written[0]) != letter) {
          continue;
        }
        bool repeats = false;
        for (std::uint32_t mask = piece.differs_from; mask != 0;
             mask &= mask - 1) {
          if (texts[static_cast<std::size_t>(__builtin_ctz(mask))] ==
              option.text) {
            repeats = true;
            break;
          }
        }
        if (repeats) continue;
        const std::size_t mark = word.size();
        // A part's own first separator is in the shape's separators.
        if (i != begin || !split_) {
          if (piece.join == Join::kWord && has_text) word += ' ';
          if (piece.join == Join::kEpithet) word += ", ";
        }
        word += option.written;
        texts[i] = option.text;
        draw(i + 1, has_text || !option.written.empty());
        word.resize(mark);
      }
    };
    draw(begin, false);
  }

  std::vector<ShapeParts> shapes_;
  bool split_;
  std::uint64_t steps_ = 0;
  std::unordered_map<State, std::uint64_t, VectorHash> memo_;
};

std::optional<std::uint64_t> Count(const RaceDescription& race) {
  if (!CheckDescription(race).empty()) return std::nullopt;

  // Each different text once, numbered across all tables.
  std::unordered_map<std::string_view, std::uint32_t> numbers;
  std::unordered_map<const RangeTable*, std::vector<std::string_view>> texts;
  bool split = true;
  for (const Shape& shape : race.shapes) {
    for (const Piece& piece : shape.pieces) {
      if (texts.contains(piece.table)) continue;
      if (!piece.table->CoversEveryRoll()) return std::nullopt;
      std::vector<std::string_view>& given = texts[piece.table];
      for (int roll = 1; roll <= piece.table->die(); ++roll) {
        const std::string_view text = piece.table->RowForRoll(roll)->text;
        if (std::find(given.begin(), given.end(), text) != given.end()) {
          continue;
        }
        given.push_back(text);
        numbers.emplace(text, static_cast<std::uint32_t>(numbers.size()));
        if (text.empty() || text.find_first_of(" ,") != std::string_view::npos) {
          split = false;
        }
      }
    }
  }

  std::vector<ShapeParts> parts;
  for (const Shape& shape : race.shapes) {
    ShapeParts& cut = parts.emplace_back();
    cut.pieces = shape.pieces.data();
    const std::size_t n = shape.pieces.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Piece& piece = shape.pieces[i];
      std::vector<Option>& options = cut.options.emplace_back();
      bool all_text = true;
      for (const std::string_view text : texts[piece.table]) {
        std::string written(text);
        const std::size_t at = internal::CapitalAt(piece.capital, text);
        if (at < written.size()) written[at] = internal::CapitalOf(written[at]);
        options.push_back({numbers.at(text), std::move(written)});
        all_text = all_text && !text.empty();
      }
      if (i == 0 || (split && piece.join != Join::kContinue)) {
        cut.starts.push_back(i);
        cut.starts_with_text.push_back(all_text);
        if (split) {
          cut.separators +=
              piece.join == Join::kEpithet ? ',' : (i == 0 ? '^' : ' ');
        }
      }
    }
    cut.starts.push_back(n);
    // An early refusal for a word that alone is too much to write out.
    for (std::size_t k = 0; k < cut.parts(); ++k) {
      double spellings = 1;
      for (std::size_t i = cut.starts[k]; i < cut.starts[k + 1]; ++i) {
        spellings *= static_cast<double>(cut.options[i].size());
      }
      if (spellings > static_cast<double>(kMaxCountingSteps)) {
        return std::nullopt;
      }
    }
    for (std::size_t k = 0; k <= cut.parts(); ++k) {
      std::vector<std::size_t>& carry = cut.carry.emplace_back();
      std::uint32_t needed = 0;
      for (std::size_t i = cut.starts[std::min(k, cut.parts())]; i < n; ++i) {
        needed |= shape.pieces[i].differs_from;
      }
      for (std::size_t j = 0; j < cut.starts[std::min(k, cut.parts())]; ++j) {
        if ((needed >> j) & 1u) carry.push_back(j);
      }
    }
  }

  try {
    return Counter(std::move(parts), split).CountAll();
  } catch (const CannotCount&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::uint64_t> DistinctNameCount(const RaceDescription& race) {
  return Count(race);
}

std::uint64_t DistinctNameCount(Race race) {
  const RaceInfo& info = InfoFor(race);
  const std::size_t index = static_cast<std::size_t>(&info - kRaces.data());
  // Each count is worked out on its first use only.
  static std::array<std::once_flag, kRaces.size()> once;
  static std::array<std::uint64_t, kRaces.size()> counts{};
  std::call_once(once[index], [&] {
    const std::optional<std::uint64_t> count = Count(info.description());
    if (!count) {
      throw std::logic_error("the names of " + std::string(info.title()) +
                             " cannot be counted");
    }
    counts[index] = *count;
  });
  return counts[index];
}

}  // namespace quillmarch
