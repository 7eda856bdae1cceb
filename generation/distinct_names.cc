// The number of different names a race can make, worked out from its
// description alone.
//
// A name is counted as a string. When no text of the race's tables is
// empty or holds a comma, a name's commas are those before its epithets, and
// split it into stretches; a stretch splits further at its blanks into
// words when no text that can stand in it holds a blank. The separators so
// found (a blank, or ", " before an epithet) show which shapes can have
// spelt the name: shapes with different separators never spell the same
// name, and their counts add up. Within shapes of the same separators,
// names are counted word by word as a tree: the different first words, and
// after each the different names that can follow it. What can follow a
// word depends only on which shapes can have spelt it and, for each, the
// texts that later pieces must differ from (Drow's second word differs
// syllable by syllable from its first); that state is remembered, so that
// after any of Dragon's ten thousand first words of its two-word shape the
// count of second words is worked out once.
//
// A race with an empty text or a comma in a text cannot be split that way:
// its names are written out whole, each once.
#include "quillmarch/distinct_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine.h"
#include "quillmarch/letter_case.h"
#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// A part's words are gathered by first character beyond this many
// spellings; below it the passes cost more than they save.
constexpr double kManySpellings = 1 << 16;
// The numbers that kept spellings may take, of all shapes and parts: a
// spelling keeps a text per piece, its word's and those its rules compare.
constexpr double kMaxKeptNumbers = 1 << 22;

// Thrown when the count cannot be worked out exactly within the limits.
struct CannotCount {};

std::uint64_t Add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw CannotCount{};
  return sum;
}

// The work and memory a count may take. Every loop of the counter charges
// its steps, and everything it holds charges its bytes while it holds them
// (with the slack of a growing vector), so that neither limit can be passed
// by a part of the count that forgets to ask.
class Budget {
 public:
  void Work(std::uint64_t steps = 1) {
    steps_ += steps;
    if (steps_ > kMaxCountingSteps) throw CannotCount{};
  }
  void Hold(std::size_t bytes) {
    held_ += bytes;
    if (held_ > kMaxCountingBytes) throw CannotCount{};
  }
  void Free(std::size_t bytes) { held_ -= bytes; }

 private:
  std::uint64_t steps_ = 0;
  std::size_t held_ = 0;
};

// A word looked up in a set of words costs about as much as this many of the
// counter's other steps: it hashes the word and, in a large set, waits for
// memory.
constexpr std::uint64_t kLookUpSteps = 6;

// Bytes held for as long as it lives.
class Holding {
 public:
  explicit Holding(Budget& budget) : budget_(budget) {}
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;
  ~Holding() { budget_.Free(bytes_); }

  void Add(std::size_t bytes) {
    budget_.Hold(bytes);
    bytes_ += bytes;
  }

 private:
  Budget& budget_;
  std::size_t bytes_ = 0;
};

// What a vector element costs, twice over for the room a vector grows into.
template <typename T>
constexpr std::size_t kHeld = 2 * sizeof(T);
// What the allocator takes at least for a vector's first elements.
constexpr std::size_t kSmallBlock = 32;

// Different words, each with a number from 0 up in the order first added.
// The words lie end to end in one buffer, and an open-addressing table
// finds them by hash: Dragon's one-word shapes add nearly a million.
class WordSet {
 public:
  explicit WordSet(Budget& budget) : budget_(budget), held_(budget) {}

  // Adds `word` unless it is in the set; returns its number either way.
  std::size_t Add(std::string_view word) {
    budget_.Work(kLookUpSteps);
    if (2 * (words_.size() + 1) > slots_.size()) {
      const std::size_t slots = std::max<std::size_t>(64, 2 * slots_.size());
      // The old slots stay held: the next rehash frees them.
      held_.Add(slots * sizeof(std::uint64_t));
      Rehash(slots);
    }
    const std::uint64_t hash = std::hash<std::string_view>{}(word);
    const std::uint64_t tag = hash & ~kNumberMask;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint64_t slot = slots_[at];
      if (slot == 0) {
        if (words_.size() >= kNumberMask) throw CannotCount{};
        held_.Add(2 * word.size() + kHeld<Word>);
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

  Budget& budget_;
  Holding held_;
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

// The ways a table's pieces of one capital come out, made once for all the
// pieces that share them: a race of a hundred shapes of 32 pieces on
// thousand-row tables would otherwise write three million texts.
struct Options {
  std::vector<Option> options;
  // How many different texts they write, and whether all of one length.
  std::size_t written = 0;
  bool even = true;
};

// A shape cut into words: part k is pieces starts[k] to starts[k + 1].
struct ShapeParts {
  const Piece* pieces = nullptr;
  std::vector<const Options*> options;  // per piece
  std::vector<std::size_t> starts;      // and the end, last
  // carry[k]: the pieces before part k that pieces of part k or later must
  // differ from. A name that enters part k carries their texts.
  std::vector<std::vector<std::size_t>> carry;
  // Per part: whether no text of its first piece is empty, so that the
  // first character of its word is that of its first piece.
  std::vector<bool> starts_with_text;
  // Per part: the product of its pieces' numbers of texts.
  std::vector<double> spellings;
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
      : shapes_(std::move(shapes)), split_(split), kept_words_(budget_) {}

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
    budget_.Work(state.size());
    State key = state;
    key.push_back(static_cast<std::uint32_t>(part));
    if (const auto found = memo_.find(key); found != memo_.end()) {
      return found->second;
    }
    // The key is kept with its count, in a node of the map.
    budget_.Hold(key.size() * kHeld<std::uint32_t> + 128);

    // Words that start with different characters differ, so a part with
    // many spellings gives each first character its own set, small enough
    // to stay in the cache. That holds when every word's first piece writes
    // some text.
    bool by_letter = true;
    double spellings = 0;
    double to_keep = 0;  // about the numbers of the spellings not kept yet
    std::array<bool, 256> letters{};
    ForEachItem(
        part, state, [&](const ShapeParts& shape, const std::uint32_t*) {
          const std::size_t first = shape.starts[part];
          if (!shape.starts_with_text[part]) by_letter = false;
          spellings += shape.spellings[part];
          if (!kept_.contains({Number(shape), part})) {
            const std::size_t width =
                shape.starts[part + 1] - shape.starts[part];
            to_keep +=
                shape.spellings[part] * static_cast<double>(2 * width + 1);
          }
          for (const Option& option : shape.options[first]->options) {
            if (!option.written.empty()) {
              letters[static_cast<unsigned char>(option.written[0])] = true;
            }
          }
        });
    by_letter = by_letter && spellings > kManySpellings;

    std::uint64_t total = 0;
    if (spellings <= kManySpellings &&
        kept_numbers_ + to_keep <= kMaxKeptNumbers) {
      // Few enough to keep: each shape's spellings of the part are written
      // out once, and only their re-draw rules against earlier parts are
      // checked again for each state (Drow's second word after each first).
      std::vector<State> next;
      Holding next_held(budget_);
      const std::uint64_t words = CountKept(part, state, next, next_held);
      if (part + 1 == parts) {
        total = words;
      } else {
        for (State& items : next) {
          SortItems(part + 1, items);
          total = Add(total, Count(part + 1, items));
        }
      }
      memo_.emplace(std::move(key), total);
      return total;
    }
    for (int letter = by_letter ? 0 : -1; letter < 256; ++letter) {
      if (letter >= 0 && !letters[static_cast<std::size_t>(letter)]) continue;
      WordSet words(budget_);
      std::vector<State> next;  // per word: the items that can follow it
      Holding next_held(budget_);
      ForEachItem(part, state,
                  [&](const ShapeParts& shape, const std::uint32_t* carried) {
                    Walk(shape, part, letter, carried, words, next, next_held);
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

  // The spellings of one shape's part with the part's own re-draw rules
  // met: the texts of each, piece by piece, and its word's number in
  // kept_words_.
  struct Kept {
    std::size_t width = 0;
    std::vector<std::uint32_t> texts;  // `width` for each spelling
    std::vector<std::uint32_t> words;
    // The part's rules against earlier parts: {piece, earlier piece}.
    std::vector<std::pair<std::size_t, std::size_t>> rules;
    // For each spelling, the texts its rules compare, rule by rule.
    std::vector<std::uint32_t> ruled;
  };

  const Kept& KeptFor(const ShapeParts& shape, std::size_t part) {
    auto [at, added] = kept_.try_emplace({Number(shape), part});
    Kept& kept = at->second;
    if (!added) return kept;
    const std::size_t begin = shape.starts[part];
    const std::size_t end = shape.starts[part + 1];
    kept.width = end - begin;
    for (std::size_t i = begin; i < end; ++i) {
      for (std::size_t j = 0; j < begin; ++j) {
        if ((shape.pieces[i].differs_from >> j) & 1u)
          kept.rules.emplace_back(i, j);
      }
    }
    WordSet unused(budget_);
    std::vector<State> none;
    Holding none_held(budget_);
    Walker walker{shape, part, -1, unused, none, none_held, {}, {}, &kept};
    Draw(walker, begin, false);
    for (std::size_t k = 0; k < kept.words.size(); ++k) {
      budget_.Work(kept.rules.size());
      for (const auto& rule : kept.rules) {
        kept.ruled.push_back(kept.texts[k * kept.width + rule.first - begin]);
      }
    }
    budget_.Hold((kept.texts.size() + kept.words.size() + kept.ruled.size()) *
                     kHeld<std::uint32_t> +
                 sizeof(Kept) + 64);
    kept_numbers_ += static_cast<double>(kept.texts.size() + kept.words.size() +
                                         kept.ruled.size());
    return kept;
  }

  // The number of different words that the state's names can have in
  // `part`, by kept spellings; and when a part follows, into `next` the
  // items that follow each word.
  std::uint64_t CountKept(std::size_t part, const State& state,
                          std::vector<State>& next, Holding& next_held) {
    const bool last = part + 1 == shapes_[state.front()].parts();
    // In the last part, the items that no rule against earlier parts
    // touches spell the same words in every state they stand in (Drow's
    // one-syllable first word before two second syllables): those words
    // are gathered once, and each state only adds what the others spell
    // beyond them.
    std::vector<std::uint32_t> fixed_key;
    bool any_rules = false;
    ForEachItem(part, state,
                [&](const ShapeParts& shape, const std::uint32_t*) {
                  if (KeptFor(shape, part).rules.empty()) {
                    fixed_key.push_back(Number(shape));
                  } else {
                    any_rules = true;
                  }
                });
    const Fixed* fixed = nullptr;
    if (last && any_rules && !fixed_key.empty()) {
      fixed_key.push_back(static_cast<std::uint32_t>(part));
      auto [at, added] = fixed_.try_emplace(std::move(fixed_key));
      if (added) {
        Fixed& words = at->second;
        budget_.Hold(kept_words_.size() / 8 + 128);
        words.member.assign(kept_words_.size(), false);
        ForEachItem(part, state,
                    [&](const ShapeParts& shape, const std::uint32_t*) {
                      const Kept& kept = KeptFor(shape, part);
                      if (!kept.rules.empty()) return;
                      for (const std::uint32_t word : kept.words) {
                        if (!words.member[word]) ++words.count;
                        words.member[word] = true;
                      }
                    });
      }
      fixed = &at->second;
    }

    ++pass_;
    if (kept_words_.size() > seen_.size()) {
      budget_.Hold((kept_words_.size() - seen_.size()) *
                   (kHeld<std::uint64_t> + kHeld<std::uint32_t>));
    }
    seen_.resize(kept_words_.size(), 0);
    place_.resize(kept_words_.size(), 0);
    std::uint64_t words = fixed != nullptr ? fixed->count : 0;
    ForEachItem(part, state,
                [&](const ShapeParts& shape, const std::uint32_t* carried) {
                  const Kept& kept = KeptFor(shape, part);
                  if (fixed != nullptr && kept.rules.empty()) return;
                  std::array<std::uint32_t, kMaxPieces> texts{};
                  for (std::size_t c = 0; c < shape.carry[part].size(); ++c) {
                    texts[shape.carry[part][c]] = carried[c];
                  }
                  const std::size_t begin = shape.starts[part];
                  // The carried texts that the rules compare, rule by rule.
                  const std::size_t rules = kept.rules.size();
                  std::vector<std::uint32_t> against;
                  for (const auto& rule : kept.rules) {
                    against.push_back(texts[rule.second]);
                  }
                  for (std::size_t k = 0; k < kept.words.size(); ++k) {
                    budget_.Work();
                    const std::uint32_t* own =
                        kept.texts.data() + k * kept.width;
                    const std::uint32_t* ruled = kept.ruled.data() + k * rules;
                    bool repeats = false;
                    for (std::size_t r = 0; r < rules; ++r) {
                      repeats = repeats || ruled[r] == against[r];
                    }
                    if (repeats) continue;
                    const std::uint32_t word = kept.words[k];
                    if (fixed != nullptr && word < fixed->member.size() &&
                        fixed->member[word]) {
                      continue;
                    }
                    if (seen_[word] != pass_) {
                      seen_[word] = pass_;
                      place_[word] = static_cast<std::uint32_t>(words++);
                      if (!last) {
                        next_held.Add(kHeld<State> + kSmallBlock);
                        next.emplace_back();
                      }
                    }
                    if (last) continue;
                    next_held.Add((1 + shape.carry[part + 1].size()) *
                                  kHeld<std::uint32_t>);
                    State& items = next[place_[word]];
                    items.push_back(Number(shape));
                    for (const std::size_t piece : shape.carry[part + 1]) {
                      items.push_back(piece >= begin ? own[piece - begin]
                                                     : texts[piece]);
                    }
                  }
                });
    return words;
  }

  std::uint32_t Number(const ShapeParts& shape) const {
    return static_cast<std::uint32_t>(&shape - shapes_.data());
  }

  template <typename Visit>
  void ForEachItem(std::size_t part, const State& state, Visit visit) {
    for (std::size_t at = 0; at < state.size();) {
      budget_.Work();
      const ShapeParts& shape = shapes_[state[at]];
      visit(shape, state.data() + at + 1);
      at += 1 + shape.carry[part].size();
    }
  }

  // Items in a fixed order, each once, so that equal states are equal.
  void SortItems(std::size_t part, State& items) {
    budget_.Work(items.size());
    // The copies below, while they live.
    Holding copies(budget_);
    copies.Add(2 * items.size() * kHeld<std::uint32_t>);
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // start, size
    for (std::size_t at = 0; at < items.size();) {
      const std::size_t size = 1 + shapes_[items[at]].carry[part].size();
      spans.emplace_back(at, size);
      at += size;
    }
    const auto item = [&](const std::pair<std::size_t, std::size_t>& span) {
      return std::vector<std::uint32_t>(
          items.begin() + static_cast<std::ptrdiff_t>(span.first),
          items.begin() +
              static_cast<std::ptrdiff_t>(span.first + span.second));
    };
    std::vector<std::vector<std::uint32_t>> sorted;
    sorted.reserve(spans.size());
    copies.Add(spans.size() * (kHeld<std::vector<std::uint32_t>> +
                               kHeld<std::pair<std::size_t, std::size_t>>));
    for (const auto& span : spans) sorted.push_back(item(span));
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    items.clear();
    for (const auto& one : sorted)
      items.insert(items.end(), one.begin(), one.end());
  }

  // Every word that `shape` can spell in `part`, given the carried texts,
  // starting with `letter` (or any, for -1): into `words`, and when a part
  // follows, the item that follows each into `next`.
  void Walk(const ShapeParts& shape, std::size_t part, int letter,
            const std::uint32_t* carried, WordSet& words,
            std::vector<State>& next, Holding& next_held) {
    Walker walker{shape, part, letter, words, next, next_held, {}, {}};
    for (std::size_t c = 0; c < shape.carry[part].size(); ++c) {
      walker.texts[shape.carry[part][c]] = carried[c];
    }
    Draw(walker, shape.starts[part], false);
  }

  struct Walker {
    const ShapeParts& shape;
    std::size_t part;
    int letter;
    WordSet& words;
    std::vector<State>& next;
    Holding& next_held;
    std::array<std::uint32_t, kMaxPieces> texts;  // per piece drawn
    std::string word;
    // Where the spellings are kept, instead of counted; the part's rules
    // against earlier parts are then left to CountKept.
    Kept* kept = nullptr;
  };

  void Draw(Walker& w, std::size_t i, bool has_text) {
    budget_.Work();
    const ShapeParts& shape = w.shape;
    const std::size_t begin = shape.starts[w.part];
    if (i == shape.starts[w.part + 1]) {
      if (w.kept != nullptr) {
        budget_.Work(i - begin);
        w.kept->words.push_back(
            static_cast<std::uint32_t>(kept_words_.Add(w.word)));
        w.kept->texts.insert(w.kept->texts.end(), w.texts.begin() + begin,
                             w.texts.begin() + i);
        return;
      }
      const std::size_t id = w.words.Add(w.word);
      if (w.part + 1 == shape.parts()) return;
      if (id == w.next.size()) {
        w.next_held.Add(kHeld<State> + kSmallBlock);
        w.next.emplace_back();
      }
      w.next_held.Add((1 + shape.carry[w.part + 1].size()) *
                      kHeld<std::uint32_t>);
      State& items = w.next[id];
      items.push_back(Number(shape));
      for (const std::size_t piece : shape.carry[w.part + 1]) {
        items.push_back(w.texts[piece]);
      }
      return;
    }
    const Piece& piece = shape.pieces[i];
    const std::vector<Option>& options = shape.options[i]->options;
    if (i == begin && w.letter >= 0) budget_.Work(options.size());
    for (const Option& option : options) {
      if (i == begin && w.letter >= 0 &&
          static_cast<unsigned char>(option.written[0]) != w.letter) {
        continue;
      }
      bool repeats = false;
      const std::uint32_t rules =
          w.kept == nullptr
              ? piece.differs_from
              : piece.differs_from & ~((std::uint32_t{1} << begin) - 1);
      for (std::uint32_t mask = rules; mask != 0; mask &= mask - 1) {
        if (w.texts[static_cast<std::size_t>(__builtin_ctz(mask))] ==
            option.text) {
          repeats = true;
          break;
        }
      }
      if (repeats) continue;
      const std::size_t mark = w.word.size();
      // A part's own first separator is in the shape's separators.
      if (i != begin || !split_) {
        if (piece.join == Join::kWord && has_text) w.word += ' ';
        if (piece.join == Join::kEpithet) w.word += ", ";
      }
      w.word += option.written;
      w.texts[i] = option.text;
      Draw(w, i + 1, has_text || !option.written.empty());
      w.word.resize(mark);
    }
  }

  std::vector<ShapeParts> shapes_;
  bool split_;
  Budget budget_;
  std::unordered_map<State, std::uint64_t, VectorHash> memo_;
  std::map<std::pair<std::size_t, std::size_t>, Kept> kept_;  // shape, part
  WordSet kept_words_;
  // Per kept word: the last CountKept pass that met it, and its place in
  // that pass's `next`.
  std::vector<std::uint64_t> seen_;
  std::vector<std::uint32_t> place_;
  std::uint64_t pass_ = 0;
  // The words of a last part's items that no rule touches: keyed by their
  // shapes' numbers and the part.
  struct Fixed {
    std::vector<bool> member;  // per kept word
    std::uint64_t count = 0;
  };
  std::unordered_map<std::vector<std::uint32_t>, Fixed, VectorHash> fixed_;
  double kept_numbers_ = 0;
};

// `text` as a piece of capital `capital` writes it.
std::string Written(std::string_view text, Capital capital) {
  const std::size_t at = internal::CapitalAt(capital, text);
  if (at >= text.size()) return std::string(text);
  return std::string(text.substr(0, at)) + CapitalizedFirst(text.substr(at));
}

// The same capital as `capital` for these texts, the plainer one where two
// write every text alike: so that shapes that differ only there are seen to
// spell the same names.
Capital PlainestCapital(Capital capital,
                        const std::vector<std::string_view>& texts) {
  const auto writes_alike = [&](Capital other) {
    return std::all_of(texts.begin(), texts.end(), [&](std::string_view text) {
      return Written(text, capital) == Written(text, other);
    });
  };
  if (capital != Capital::kAsStored && writes_alike(Capital::kAsStored)) {
    return Capital::kAsStored;
  }
  if (capital == Capital::kFirstPastApostrophe &&
      writes_alike(Capital::kFirst)) {
    return Capital::kFirst;
  }
  return capital;
}

// At least how many different words a part of pieces `begin` to `end` has,
// whatever the texts carried into it: when all its pieces but one write
// texts of one length, a word can be read back into its texts in one way
// only, so that different texts make different words, and each piece has
// at least as many written forms as its table has, less one for each piece
// it must differ from. Otherwise 1.
double FewestWords(const ShapeParts& cut, std::size_t begin, std::size_t end) {
  int uneven = 0;
  double words = 1;
  for (std::size_t i = begin; i < end; ++i) {
    const Options& options = *cut.options[i];
    if (!options.even && ++uneven > 1) return 1;
    const int rules = __builtin_popcount(cut.pieces[i].differs_from);
    words *= std::max(1.0, static_cast<double>(options.written) - rules);
  }
  return words;
}

std::optional<std::uint64_t> Count(const RaceDescription& race) {
  if (!CheckDescription(race).empty()) return std::nullopt;

  // Each different text once, numbered across all tables; tables that give
  // the same texts are one table to the count.
  std::unordered_map<std::string_view, std::uint32_t> numbers;
  std::unordered_map<const RangeTable*, std::vector<std::string_view>> texts;
  std::unordered_map<const RangeTable*, const RangeTable*> same_as;
  std::map<std::vector<std::string_view>, const RangeTable*> by_texts;
  std::unordered_map<const RangeTable*, bool> has_blank;
  bool split = true;
  for (const Shape& shape : race.shapes) {
    for (const Piece& piece : shape.pieces) {
      if (texts.contains(piece.table)) continue;
      if (!piece.table->CoversEveryRoll()) return std::nullopt;
      std::vector<std::string_view>& given = texts[piece.table];
      std::unordered_set<std::string_view> seen;
      for (int roll = 1; roll <= piece.table->die(); ++roll) {
        const std::string_view text = piece.table->RowForRoll(roll)->text;
        if (!seen.insert(text).second) continue;
        given.push_back(text);
        numbers.emplace(text, static_cast<std::uint32_t>(numbers.size()));
        if (text.empty() || text.find(',') != std::string_view::npos) {
          split = false;
        }
        if (text.find(' ') != std::string_view::npos) {
          has_blank[piece.table] = true;
        }
      }
      std::vector<std::string_view> sorted = given;
      std::sort(sorted.begin(), sorted.end());
      same_as[piece.table] =
          by_texts.try_emplace(std::move(sorted), piece.table).first->second;
    }
  }

  // The shapes as the count sees them, each once: a piece by its table's
  // texts, its join, the capital it writes and its re-draw rules (its gloss
  // and label do not change the name).
  std::vector<std::vector<Piece>> shapes;
  {
    using PieceKey =
        std::tuple<const RangeTable*, Join, Capital, std::uint32_t>;
    std::set<std::vector<PieceKey>> seen;
    for (const Shape& shape : race.shapes) {
      std::vector<Piece> pieces;
      std::vector<PieceKey> key;
      for (const Piece& given : shape.pieces) {
        Piece piece = given;
        piece.table = same_as.at(given.table);
        piece.capital = PlainestCapital(given.capital, texts[piece.table]);
        piece.label = {};
        key.emplace_back(piece.table, piece.join, piece.capital,
                         piece.differs_from);
        pieces.push_back(piece);
      }
      if (seen.insert(std::move(key)).second) {
        shapes.push_back(std::move(pieces));
      }
    }
  }

  // With no text empty or holding a comma, a name's commas are its
  // epithets' and split it into stretches. A stretch splits at its blanks
  // into words when no piece that stands in it, in any shape of as many
  // commas, has a text with a blank (Halfling's epithet "Man (Woman)" keeps
  // its stretch whole): keyed by commas and stretch, whether it cannot.
  const auto epithets = [](const std::vector<Piece>& pieces) {
    return std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) {
      return p.join == Join::kEpithet;
    });
  };
  std::map<std::pair<std::ptrdiff_t, int>, bool> whole;
  for (const std::vector<Piece>& shape : shapes) {
    int stretch = 0;
    for (const Piece& piece : shape) {
      if (piece.join == Join::kEpithet) ++stretch;
      if (has_blank[piece.table]) whole[{epithets(shape), stretch}] = true;
    }
  }

  std::map<std::pair<const RangeTable*, Capital>, Options> options_of;
  const auto options_for = [&](const Piece& piece) {
    auto [at, added] = options_of.try_emplace({piece.table, piece.capital});
    Options& made = at->second;
    if (!added) return &made;
    for (const std::string_view text : texts[piece.table]) {
      made.options.push_back({numbers.at(text), Written(text, piece.capital)});
    }
    std::unordered_set<std::string_view> written;
    for (const Option& option : made.options) {
      written.insert(option.written);
      made.even = made.even &&
                  option.written.size() == made.options.front().written.size();
    }
    made.written = written.size();
    return &made;
  };

  std::vector<ShapeParts> parts;
  for (const std::vector<Piece>& shape : shapes) {
    ShapeParts& cut = parts.emplace_back();
    cut.pieces = shape.data();
    const std::size_t n = shape.size();
    int stretch = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Piece& piece = shape[i];
      if (piece.join == Join::kEpithet) ++stretch;
      cut.options.push_back(options_for(piece));
      const bool all_text =
          std::none_of(texts[piece.table].begin(), texts[piece.table].end(),
                       [](std::string_view text) { return text.empty(); });
      const bool cuts =
          split &&
          (piece.join == Join::kEpithet ||
           (piece.join == Join::kWord && !whole[{epithets(shape), stretch}]));
      if (i == 0 || cuts) {
        cut.starts.push_back(i);
        cut.starts_with_text.push_back(all_text);
        if (split) {
          cut.separators +=
              piece.join == Join::kEpithet ? ',' : (i == 0 ? '^' : ' ');
        }
      }
    }
    cut.starts.push_back(n);
    // Names whose parts can be told apart, each part read back one way
    // only, are at least as many as their parts' words multiplied: past
    // 64 bits, the count stops here.
    if (split) {
      double fewest = 1;
      for (std::size_t k = 0; k < cut.parts(); ++k) {
        fewest *= FewestWords(cut, cut.starts[k], cut.starts[k + 1]);
      }
      if (fewest >= 0x1p64) return std::nullopt;
    }
    for (std::size_t k = 0; k < cut.parts(); ++k) {
      double spellings = 1;
      for (std::size_t i = cut.starts[k]; i < cut.starts[k + 1]; ++i) {
        spellings *= static_cast<double>(cut.options[i]->options.size());
      }
      // An early refusal for a word that alone is too much to write out.
      if (spellings > static_cast<double>(kMaxCountingSteps)) {
        return std::nullopt;
      }
      cut.spellings.push_back(spellings);
    }
    for (std::size_t k = 0; k <= cut.parts(); ++k) {
      std::vector<std::size_t>& carry = cut.carry.emplace_back();
      std::uint32_t needed = 0;
      for (std::size_t i = cut.starts[k]; i < n; ++i) {
        needed |= shape[i].differs_from;
      }
      for (std::size_t j = 0; j < cut.starts[k]; ++j) {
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
