#include "quillmarch/distinct_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "quillmarch/generation.h"
#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"
#include "tests/support/made_up_race.h"

namespace quillmarch {
namespace {

using testing::MadeUpRace;

// Hands out the rolls of a list, the pattern roll and one for each piece.
// A piece that is drawn again needs a roll more than the list holds, so the
// list runs out (or hands a later piece's roll to a smaller die first):
// such a list spells no name of its own.
class ListedRolls : public RollSource {
 public:
  struct RanOut {};

  ListedRolls(const int* rolls, std::size_t count)
      : rolls_(rolls), count_(count) {}

  int RollDie(int n) override {
    if (next_ == count_ || rolls_[next_] > n) throw RanOut{};
    return rolls_[next_++];
  }
  bool all_used() const { return next_ == count_; }

 private:
  const int* rolls_;
  std::size_t count_;
  std::size_t next_ = 0;
};

// One roll for each different text of a table: every other roll only
// repeats a name that one of these already gives.
std::vector<int> OneRollPerText(const RangeTable& table) {
  std::vector<int> rolls;
  std::set<std::string_view> texts;
  for (int roll = 1; roll <= table.die(); ++roll) {
    const RangeRow* row = table.RowForRoll(roll);
    if (row != nullptr && texts.insert(row->text).second) {
      rolls.push_back(roll);
    }
  }
  return rolls;
}

// The roll lists BruteForceCount makes for the race.
double RollLists(const RaceDescription& race) {
  double lists = 0;
  for (const Shape& shape : race.shapes) {
    double product = 1;
    for (const Piece& piece : shape.pieces) {
      product *= static_cast<double>(OneRollPerText(*piece.table).size());
    }
    lists += product;
  }
  return lists;
}

// The different names of every roll list through the engine: for each
// shape, one pattern roll and every list of one roll per text for each
// piece, leaving out the lists that call for a re-draw. Names are kept as
// 64-bit hashes to hold millions in little memory: a collision (about one
// chance in a million for Drow's) would show as a count one short, the
// same on every run.
std::uint64_t BruteForceCount(const RaceDescription& race) {
  std::vector<std::uint64_t> hashes;
  GeneratedName name;
  for (const Shape& shape : race.shapes) {
    std::vector<std::vector<int>> choices;
    for (const Piece& piece : shape.pieces) {
      choices.push_back(OneRollPerText(*piece.table));
    }
    std::vector<int> rolls;
    if (race.pattern_die != 0) rolls.push_back(shape.low);
    const std::size_t first = rolls.size();
    rolls.resize(first + choices.size());
    const std::function<void(std::size_t)> roll = [&](std::size_t i) {
      if (i == choices.size()) {
        ListedRolls source(rolls.data(), rolls.size());
        try {
          GenerateName(race, source, name);
        } catch (const ListedRolls::RanOut&) {
          return;
        }
        ASSERT_TRUE(source.all_used());
        hashes.push_back(std::hash<std::string>{}(name.name));
        return;
      }
      for (const int r : choices[i]) {
        rolls[first + i] = r;
        roll(i + 1);
      }
    };
    roll(0);
  }
  std::sort(hashes.begin(), hashes.end());
  return static_cast<std::uint64_t>(std::unique(hashes.begin(), hashes.end()) -
                                    hashes.begin());
}

// Every race of the registry whose roll lists can be run in test time
// (all but Dragon's hundred million).
TEST(DistinctNameCountTest, BuiltInRacesMatchEveryRollList) {
  std::size_t checked = 0;
  for (const RaceInfo& race : kRaces) {
    if (RollLists(race.description()) > 2e7) continue;
    ++checked;
    const std::uint64_t names = BruteForceCount(race.description());
    EXPECT_EQ(DistinctNameCount(race.race), names) << race.id();
    EXPECT_EQ(DistinctNameCount(race.description()), names) << race.id();
  }
  EXPECT_GE(checked + 1, kRaces.size());
}

// Dragon, by reasoning. With S the syllables and a word written with its
// first syllable capitalised, the one-word shapes give the words of one,
// two or three different syllables, gathered in one set because a word of
// two can equal one of three. The two-word shape's words are two different
// syllables each, compared with nothing of the other word, and the blank
// splits a name back into them: |pairs| x |pairs| names.
TEST(DistinctNameCountTest, DragonFollowsFromItsWordSets) {
  const RangeTable& table = *testing::BuiltInTable("Dragon syllables");
  std::vector<std::string> syllables;
  for (const int roll : OneRollPerText(table)) {
    syllables.emplace_back(table.RowForRoll(roll)->text);
  }
  std::unordered_set<std::string> words;
  std::unordered_set<std::string> pairs;
  for (const std::string& a : syllables) {
    std::string first = a;
    first[0] = static_cast<char>(first[0] - 'a' + 'A');
    words.insert(first);
    for (const std::string& b : syllables) {
      if (b == a) continue;
      pairs.insert(first + b);
      for (const std::string& c : syllables) {
        if (c != a && c != b) words.insert(first + b + c);
      }
    }
  }
  words.insert(pairs.begin(), pairs.end());
  const std::optional<Race> dragon = ParseRace("dragon");
  ASSERT_TRUE(dragon.has_value());
  EXPECT_EQ(DistinctNameCount(*dragon),
            words.size() + pairs.size() * pairs.size());
}

struct MadeUpCase {
  const char* name;
  std::uint64_t names;  // worked out by hand
  std::function<const RaceDescription&(MadeUpRace&)> make;
};

void PrintTo(const MadeUpCase& c, std::ostream* os) { *os << c.name; }

class MadeUpRaceTest : public ::testing::TestWithParam<MadeUpCase> {};

TEST_P(MadeUpRaceTest, MatchesRollListsAndHand) {
  MadeUpRace made;
  const RaceDescription& race = GetParam().make(made);
  ASSERT_EQ(CheckDescription(race), "");
  EXPECT_EQ(BruteForceCount(race), GetParam().names);
  EXPECT_EQ(DistinctNameCount(race), GetParam().names);
}

const MadeUpCase kMadeUpCases[] = {
    // One syllable gives A Ab B Ba; two give 16 spellings of which
    // "Aba" and "Bab" come twice and "Ab" and "Ba" are one-syllable
    // names too: 4 + 14 - 2.
    MadeUpCase{"SyllablesRunTogetherAcrossShapes", 16,
               [](MadeUpRace& m) -> const RaceDescription& {
                 const RangeTable& t = m.Texts({"a", "ab", "b", "ba"});
                 return m.Shape(1, 1, {Piece::Word(t, "syllable")})
                     .Shape(2, 2,
                            {Piece::Word(t, "syllable"),
                             Piece::Continue(t, "syllable")})
                     .Finish(2);
               }},
    // Drow's way: a two-word shape whose second word differs syllable
    // by syllable from the first, beside one that cuts its words
    // elsewhere. With syllables a and b, shape 1 gives Aa Bb, Ab Ba,
    // Ba Ab, Bb Aa; shape 2 gives A or B, then Aa, Ab, Ba or Bb: 4 + 8.
    MadeUpCase{"RedrawRulesAcrossWords", 12,
               [](MadeUpRace& m) -> const RaceDescription& {
                 const RangeTable& t = m.Texts({"a", "b"});
                 return m
                     .Shape(
                         1, 1,
                         {Piece::Word(t, "first"), Piece::Continue(t, "second"),
                          Piece::Word(t, "first").DiffersFrom({0}),
                          Piece::Continue(t, "second").DiffersFrom({1})})
                     .Shape(2, 2,
                            {Piece::Word(t, "first"), Piece::Word(t, "second"),
                             Piece::Continue(t, "second")})
                     .Finish(2);
               }},
    // The third word differs from the first across the second, from a
    // table that shares only "y" with the first's: after X it is Y or Z,
    // after Y only Z, each with P or Q: (2 + 1) x 2.
    MadeUpCase{"RuleOverAWordBetween", 6,
               [](MadeUpRace& m) -> const RaceDescription& {
                 const RangeTable& t = m.Texts({"x", "y"});
                 const RangeTable& u = m.Texts({"p", "q"});
                 const RangeTable& v = m.Texts({"y", "z"});
                 return m
                     .Shape(0, 0,
                            {Piece::Word(t, "name"), Piece::Word(u, "kin"),
                             Piece::Word(v, "name").DiffersFrom({0})})
                     .Finish(0);
               }},
    // Rows 1-4 "ka", 3-5 "ri" (taking 3-4 back), 6 "ka" again: two
    // texts. Epithets "the Bold" (blank inside) and "Fox". Shape 1:
    // Ka|Ri with either epithet; shape 2: Kari|Rika with either: 8.
    MadeUpCase{
        "EpithetsAndRepeatedOverlappingRows", 8,
        [](MadeUpRace& m) -> const RaceDescription& {
          const RangeTable& t = m.Rows(
              6, {{1, 4, "ka", "m"}, {3, 5, "ri", "m"}, {6, 6, "ka", "m"}});
          const RangeTable& e = m.Texts({"the Bold", "Fox"});
          return m
              .Shape(1, 1,
                     {Piece::Word(t, "syllable"), Piece::Epithet(e, "epithet")})
              .Shape(2, 2,
                     {Piece::Word(t, "syllable"),
                      Piece::Continue(t, "syllable").DiffersFrom({0}),
                      Piece::Epithet(e, "epithet")})
              .Finish(2);
        }},
    // "a" then "b c" as stored is the name "a b c", which three
    // one-letter words also spell: 1 + 4 - 1.
    MadeUpCase{"ATextWithABlankSpellsSeveralWords", 4,
               [](MadeUpRace& m) -> const RaceDescription& {
                 const RangeTable& a = m.Texts({"a"});
                 const RangeTable& bc = m.Texts({"b c"});
                 const RangeTable& f = m.Texts({"b", "c"});
                 const auto word = [](const RangeTable& t) {
                   return Piece::Word(t, "word").WithCapital(
                       Capital::kAsStored);
                 };
                 return m.Shape(1, 1, {word(a), word(bc)})
                     .Shape(2, 2, {word(a), word(f), word(f)})
                     .Finish(2);
               }},
    // Capitals: "a" and "A" are both written "A"; "'n" takes its
    // capital past the apostrophe ("'N"), and "n" is "N": 1 + 2.
    MadeUpCase{"CapitalsMergeTexts", 3,
               [](MadeUpRace& m) -> const RaceDescription& {
                 const RangeTable& t = m.Texts({"a", "A"});
                 const RangeTable& n = m.Texts({"'n", "n"});
                 return m.Shape(1, 1, {Piece::Word(t, "syllable")})
                     .Shape(2, 2,
                            {Piece::Word(n, "syllable")
                                 .WithCapital(Capital::kFirstPastApostrophe)})
                     .Finish(2);
               }},
    // Capitals beyond ASCII, of other lengths than their letters, merge
    // texts as the engine writes them: Ssar, Il, Élan.
    MadeUpCase{"CapitalsBeyondAsciiMergeTexts", 3,
               [](MadeUpRace& m) -> const RaceDescription& {
                 const RangeTable& t =
                     m.Texts({"ßar", "ssar", "ıl", "il", "élan", "Élan"});
                 return m.Shape(0, 0, {Piece::Word(t, "syllable")}).Finish(0);
               }},
    // Eshk'Var's way: two different names, one fixed translation.
    MadeUpCase{
        "FixedTranslation", 6, [](MadeUpRace& m) -> const RaceDescription& {
          const RangeTable& t = m.Texts({"ash", "bel", "cor"});
          return m
              .Shape(0, 0,
                     {Piece::Word(t, "name").Unglossed(),
                      Piece::Word(t, "name").Unglossed().DiffersFrom({0})})
              .Finish(0, "These names mean nothing.");
        }}};

INSTANTIATE_TEST_SUITE_P(HardCases, MadeUpRaceTest,
                         ::testing::ValuesIn(kMadeUpCases),
                         [](const ::testing::TestParamInfo<MadeUpCase>& param) {
                           return std::string(param.param.name);
                         });

// Texts "t0" to "t999" for a d1000 table.
std::vector<std::string> Thousand() {
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) texts.push_back("t" + std::to_string(i));
  return texts;
}

MadeUpRace& Words(MadeUpRace& made, const RangeTable& table, int words,
                  Join then) {
  std::vector<Piece> pieces;
  for (int i = 0; i < words; ++i) {
    pieces.push_back(
        i == 0 ? Piece::Word(table, "name")
               : Piece{&table, then, Capital::kFirst, true, 0, "name"});
  }
  return made.Shape(0, 0, pieces);
}

// Independent words multiply without being written out; what cannot be
// counted exactly is reported, never a wrong number.
TEST(DistinctNameCountTest, LargeRacesCountOrSayTheyCannot) {
  const std::vector<std::string> thousand = Thousand();
  const std::vector<std::string_view> texts(thousand.begin(), thousand.end());
  struct Case {
    int words;
    Join then;
    std::optional<std::uint64_t> names;
  };
  for (const Case& c : {
           Case{6, Join::kWord, 1'000'000'000'000'000'000u},
           Case{2, Join::kContinue, 1'000'000u},
           Case{7, Join::kWord, std::nullopt},      // over 64 bits
           Case{3, Join::kContinue, std::nullopt},  // 10^9 spellings
       }) {
    MadeUpRace made;
    const RaceDescription& race =
        Words(made, made.Texts(texts), c.words, c.then).Finish(0);
    EXPECT_EQ(DistinctNameCount(race), c.names) << c.words << " pieces";
  }

  MadeUpRace uncovered;  // roll 3 gives no row
  const RangeTable& gap = uncovered.Rows(3, {{1, 2, "a", "m"}});
  EXPECT_EQ(DistinctNameCount(
                uncovered.Shape(0, 0, {Piece::Word(gap, "name")}).Finish(0)),
            std::nullopt);
}

// Seeded names never outnumber the count: catches a count that leaves out
// a shape.
TEST(DistinctNameCountTest, SeededNamesOfEveryRaceStayWithinTheCount) {
  for (const RaceInfo& race : kRaces) {
    RandomSource source(11);
    GeneratedName name;
    std::unordered_set<std::string> names;
    for (int i = 0; i < 200000; ++i) {
      race.generate(source, name);
      names.insert(name.name);
    }
    EXPECT_LE(names.size(), DistinctNameCount(race.race)) << race.id();
  }
}

}  // namespace
}  // namespace quillmarch
