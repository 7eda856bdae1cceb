// The number of different names per race, worked out from the tables and
// the shapes of each race's names.
//
// Names are counted as strings. Where a race's shapes cannot give the same
// string (a one-word name never equals a two-word name, and only epithet
// names hold a comma), their counts add up; where they can, their words are
// gathered in one set so that a word two shapes both spell counts once.
// Every syllable, name and word of the tables is free of blanks and commas,
// so the blanks and the comma of a name split it back into its words.
#include "quillmarch/distinct_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/generation.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// The different texts that a roll of the table's die can give, in roll
// order: a row that later rows cover entirely gives nothing, and two rows
// with the same text would give one.
std::vector<std::string_view> Texts(const RangeTable& table) {
  std::vector<std::string_view> texts;
  for (int roll = 1; roll <= table.die(); ++roll) {
    const RangeRow* row = table.RowForRoll(roll);
    if (row != nullptr &&
        std::find(texts.begin(), texts.end(), row->text) == texts.end()) {
      texts.push_back(row->text);
    }
  }
  return texts;
}

// The text that begins a word, capitalised as the generator writes it.
std::string WordStart(std::string_view text, std::size_t capital_at = 0) {
  std::string word(text);
  if (capital_at < word.size() && word[capital_at] >= 'a' &&
      word[capital_at] <= 'z') {
    word[capital_at] = static_cast<char>(word[capital_at] - 32);
  }
  return word;
}

const RangeTable& TableOf(Race race, std::size_t i) {
  return *InfoFor(race).description().tables[i].table;
}

// Different words, each with a number from 0 up in the order first added.
// The words lie end to end in one buffer, and an open-addressing table
// finds them by hash: Dragon's one-word shapes add nearly a million.
class WordSet {
 public:
  // Adds `word` unless it is in the set; returns its number either way.
  std::size_t Add(std::string_view word) {
    if (2 * (words_.size() + 1) > slots_.size()) {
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

// Adds the words of one syllable from `firsts`.
void AddSingles(const std::vector<std::string_view>& firsts, WordSet& set) {
  for (const std::string_view a : firsts) set.Add(WordStart(a));
}

// Adds the words of a syllable from `firsts` and one from `syllables`; with
// `different`, only those whose second syllable is not the first.
void AddPairs(const std::vector<std::string_view>& firsts,
              const std::vector<std::string_view>& syllables, bool different,
              WordSet& set) {
  std::string word;
  for (const std::string_view a : firsts) {
    for (const std::string_view b : syllables) {
      if (different && b == a) continue;
      word = WordStart(a);
      word += b;
      set.Add(word);
    }
  }
}

// Adds the words of a syllable from `firsts` and two from `syllables`, each
// syllable different from those before it.
void AddTriples(const std::vector<std::string_view>& firsts,
                const std::vector<std::string_view>& syllables, WordSet& set) {
  std::string word;
  for (const std::string_view a : firsts) {
    const std::string start = WordStart(a);
    for (const std::string_view b : syllables) {
      if (b == a) continue;
      for (const std::string_view c : syllables) {
        if (c == a || c == b) continue;
        word = start;
        word += b;
        word += c;
        set.Add(word);
      }
    }
  }
}

// The number of different words of one to `longest` (at most three)
// syllables, no syllable of a word equal to another of the same word. Two
// words whose first syllables begin with different letters never match, so
// each first letter gets its own set, small enough to stay in the cache.
std::uint64_t CountWords(const std::vector<std::string_view>& syllables,
                         int longest) {
  std::uint64_t count = 0;
  std::vector<std::string_view> firsts;
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    const char letter = syllables[i].front();
    const auto same_letter = [letter](std::string_view s) {
      return s.front() == letter;
    };
    // Each letter once, at its first syllable.
    if (std::any_of(syllables.begin(), syllables.begin() + i, same_letter)) {
      continue;
    }
    firsts.clear();
    std::copy_if(syllables.begin() + i, syllables.end(),
                 std::back_inserter(firsts), same_letter);
    WordSet words;
    AddSingles(firsts, words);
    if (longest >= 2) AddPairs(firsts, syllables, /*different=*/true, words);
    if (longest >= 3) AddTriples(firsts, syllables, words);
    count += words.size();
  }
  return count;
}

// The number of different words of two syllables.
std::uint64_t CountPairs(const std::vector<std::string_view>& syllables,
                         bool different) {
  WordSet words;
  AddPairs(syllables, syllables, different, words);
  return words.size();
}

// Gnomish: pattern 1-4 one syllable, 5-7 two different syllables, 10 three
// different syllables, all of them one word with no comma, so these three
// shapes share one set of words. Pattern 8-9 is two syllables that may be
// the same, then ", " and an epithet: each such word with each epithet.
std::uint64_t CountGnomish() {
  const std::vector<std::string_view> syllables =
      Texts(TableOf(Race::kGnomish, 0));
  return CountWords(syllables, 3) +
         CountPairs(syllables, /*different=*/false) *
             Texts(TableOf(Race::kGnomish, 1)).size();
}

// Halfling: a word is one syllable (a single) or two different syllables (a
// pair). Pattern 1-3 is a single and 4-9 a pair, one word each. Pattern
// 10-13 is a single and a pair, 14-19 two pairs: the second word is always
// a pair, compared with nothing of the first word, so any first word goes
// with any pair. Pattern 20 is a pair, ", " and an epithet.
std::uint64_t CountHalfling() {
  const std::vector<std::string_view> syllables =
      Texts(TableOf(Race::kHalfling, 0));
  const std::uint64_t words = CountWords(syllables, 2);
  const std::uint64_t pairs = CountPairs(syllables, /*different=*/true);
  return words + words * pairs +
         pairs * Texts(TableOf(Race::kHalfling, 1)).size();
}

// Dragon: pattern 1 one syllable, 2-12 two different syllables, 13-18 three
// different syllables, all one word, so they share one set of words.
// Pattern 19-20 is two words of two different syllables each; the second
// word is compared with nothing of the first, so the two words go together
// freely: the number of such words, squared.
std::uint64_t CountDragon() {
  const std::vector<std::string_view> syllables =
      Texts(TableOf(Race::kDragon, 0));
  const std::uint64_t pairs = CountPairs(syllables, /*different=*/true);
  return CountWords(syllables, 3) + pairs * pairs;
}

// Sundrak: a given name, a kinship word and a father's name other than the
// given name, joined by blanks; every combination spells its own name.
std::uint64_t CountSundrak() {
  const std::uint64_t given = Texts(TableOf(Race::kSundrak, 0)).size();
  return given * Texts(TableOf(Race::kSundrak, 1)).size() * (given - 1);
}

// Eshk'Var: two different names of one table, joined by a blank.
std::uint64_t CountEshkVar() {
  const std::uint64_t names = Texts(TableOf(Race::kEshkVar, 0)).size();
  return names * (names - 1);
}

// Drow: F is a first syllable, s a second syllable, e a suffix, and a word
// starts capitalised as the generator starts it ("'n" takes its capital on
// the letter after the apostrophe). The one-word shapes, OneWord (F + s)
// and WithEpithet (F + s + e), share one set of words. The two-word shapes,
// ShortAndLong (F, then s + s) and TwoWords (F + s, then F + s, each
// syllable of the second word different from the one in its place in the
// first), are not independent words, so their names are counted as the set
// of different (first word, second word) pairs.
std::uint64_t CountDrow() {
  const std::vector<std::string_view> firsts = Texts(TableOf(Race::kDrow, 0));
  const std::vector<std::string_view> seconds = Texts(TableOf(Race::kDrow, 1));
  const std::vector<std::string_view> suffixes = Texts(TableOf(Race::kDrow, 2));
  const auto start = [](std::string_view text) {
    return WordStart(text, text.starts_with('\'') ? 1 : 0);
  };

  WordSet one_word;
  for (const std::string_view f : firsts) {
    for (const std::string_view s : seconds) {
      const std::string word = start(f) + std::string(s);
      one_word.Add(word);
      for (const std::string_view e : suffixes) {
        one_word.Add(word + std::string(e));
      }
    }
  }

  // Numbers for the words that can stand first and those that can stand
  // second; a pair of numbers is one two-word name.
  WordSet first_words;
  WordSet second_words;
  const std::size_t nf = firsts.size();
  const std::size_t ns = seconds.size();
  std::vector<std::size_t> single_first(nf);
  std::vector<std::size_t> pair_first(nf * ns);
  std::vector<std::size_t> pair_second(nf * ns);
  std::vector<std::size_t> seconds_second(ns * ns);
  for (std::size_t f = 0; f < nf; ++f) {
    single_first[f] = first_words.Add(start(firsts[f]));
    for (std::size_t s = 0; s < ns; ++s) {
      const std::string word = start(firsts[f]) + std::string(seconds[s]);
      pair_first[f * ns + s] = first_words.Add(word);
      pair_second[f * ns + s] = second_words.Add(word);
    }
  }
  for (std::size_t a = 0; a < ns; ++a) {
    for (std::size_t b = 0; b < ns; ++b) {
      seconds_second[a * ns + b] =
          second_words.Add(start(seconds[a]) + std::string(seconds[b]));
    }
  }

  std::vector<bool> seen(first_words.size() * second_words.size());
  std::uint64_t two_word = 0;
  const auto add = [&](std::size_t first, std::size_t second) {
    const std::size_t at = first * second_words.size() + second;
    if (!seen[at]) {
      seen[at] = true;
      ++two_word;
    }
  };
  for (std::size_t f = 0; f < nf; ++f) {
    for (std::size_t ss = 0; ss < ns * ns; ++ss) {
      add(single_first[f], seconds_second[ss]);
    }
  }
  for (std::size_t f1 = 0; f1 < nf; ++f1) {
    for (std::size_t s1 = 0; s1 < ns; ++s1) {
      for (std::size_t f2 = 0; f2 < nf; ++f2) {
        if (f2 == f1) continue;
        for (std::size_t s2 = 0; s2 < ns; ++s2) {
          if (s2 == s1) continue;
          add(pair_first[f1 * ns + s1], pair_second[f2 * ns + s2]);
        }
      }
    }
  }
  return one_word.size() + two_word;
}

}  // namespace

std::uint64_t DistinctNameCount(Race race) {
  // Each count is worked out on its first use only; the initialisation of a
  // function's static is thread-safe.
  switch (race) {
    case Race::kGnomish: {
      static const std::uint64_t count = CountGnomish();
      return count;
    }
    case Race::kHalfling: {
      static const std::uint64_t count = CountHalfling();
      return count;
    }
    case Race::kDragon: {
      static const std::uint64_t count = CountDragon();
      return count;
    }
    case Race::kSundrak: {
      static const std::uint64_t count = CountSundrak();
      return count;
    }
    case Race::kEshkVar: {
      static const std::uint64_t count = CountEshkVar();
      return count;
    }
    case Race::kDrow: {
      static const std::uint64_t count = CountDrow();
      return count;
    }
  }
  return 0;
}

}  // namespace quillmarch
