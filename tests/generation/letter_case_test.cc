// The case mapping against Unicode's own answers, letter by letter: the
// scripts race files hold, the letters whose title case is not their
// capital or is several letters, and text that is not UTF-8.
#include "quillmarch/letter_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/roll_source.h"
#include "quillmarch/tables.h"
#include "tests/support/line_collector.h"
#include "tests/support/scripted_source.h"

namespace quillmarch {
namespace {

struct CaseCase {
  std::string_view text;
  std::string_view capitalized;  // CapitalizedFirst
  std::string_view lowered;      // LowerCased
};

const CaseCase kCases[] = {
    {"a", "A", "a"},
    {"Zed", "Zed", "zed"},
    {"élan", "Élan", "élan"},
    {"ôr", "Ôr", "ôr"},
    {"ÿs", "Ÿs", "ÿs"},
    {"ąk", "Ąk", "ąk"},
    {"őr", "Őr", "őr"},
    {"ṡa", "Ṡa", "ṡa"},
    {"ÉLAN", "ÉLAN", "élan"},
    {"ÖLÜM Name", "ÖLÜM Name", "ölüm name"},
    // Title case is not the capital: the digraphs take their first letter's.
    {"ǆemal", "ǅemal", "ǆemal"},
    {"Ǆemal", "ǅemal", "ǆemal"},
    {"ǉa", "ǈa", "ǉa"},
    // Several letters, as SpecialCasing gives them.
    {"ßar", "Ssar", "ßar"},
    {"ẞar", "ẞar", "ßar"},
    {"ŉa", "ʼNa", "ŉa"},
    {"ﬁn", "Fin", "ﬁn"},
    {"ΐα", "\u0399\u0308\u0301α", "ΐα"},  // I, diaeresis, acute
    {"İz", "İz", "i̇z"},
    // Dotless i has the capital I, in every locale alike.
    {"ıl", "Il", "ıl"},
    // Greek and Cyrillic, with accents; no final sigma.
    {"άλφα", "Άλφα", "άλφα"},
    {"ΩΜΕΓΑΣ", "ΩΜΕΓΑΣ", "ωμεγασ"},
    {"ᾳ", "ᾼ", "ᾳ"},
    {"жук", "Жук", "жук"},
    {"ёж", "Ёж", "ёж"},
    {"ґава", "Ґава", "ґава"},
    {"ДРУГ", "ДРУГ", "друг"},
    {"ԁ", "Ԁ", "ԁ"},
    // Armenian and Georgian (whose title case is itself).
    {"արև", "Արև", "արև"},
    {"ქარი", "ქარი", "ქარი"},
    // Nothing to change, and what is not UTF-8 stays as it is.
    {"", "", ""},
    {"'n", "'n", "'n"},
    {"1a", "1a", "1a"},
    {"\xff"
     "a",
     "\xff"
     "a",
     "\xff"
     "a"},
    {"\xc3", "\xc3", "\xc3"},
    {"\xc3\x28", "\xc3\x28", "\xc3\x28"},
    {"\xed\xa0\x80", "\xed\xa0\x80", "\xed\xa0\x80"},  // a surrogate
};

TEST(LetterCaseTest, CapitalizesTheFirstLetterAndLowersAll) {
  for (const CaseCase& c : kCases) {
    EXPECT_EQ(CapitalizedFirst(c.text), c.capitalized) << c.text;
    EXPECT_EQ(LowerCased(c.text), c.lowered) << c.text;
  }
  EXPECT_TRUE(SameIgnoringCase("Élan-Folk", "élan-FOLK"));
  EXPECT_FALSE(SameIgnoringCase("élan", "elan"));
}

// In place, the text's tail and what follows it move with a capital that
// is longer or shorter than its letter.
TEST(LetterCaseTest, CapitalizesInPlaceMovingWhatFollows) {
  struct InPlace {
    std::string_view text;
    std::string_view tail;
    std::string_view capitalized;
    std::ptrdiff_t grown;
  };
  for (const InPlace& c : {
           InPlace{"ΐα", " = m", "\u0399\u0308\u0301α", 4},
           InPlace{"ıl", " = m", "Il", -1},
           InPlace{"ša", "", "Ša", 0},
           InPlace{"\xc3", " = m", "\xc3", 0},
       }) {
    std::string buffer = std::string(c.text) + std::string(c.tail);
    buffer.resize(buffer.size() + internal::kMaxCapitalGrowth, '#');
    const std::ptrdiff_t grown = internal::CapitalizeInPlace(
        buffer.data(), c.text.size(), c.tail.size());
    EXPECT_EQ(grown, c.grown) << c.text;
    const std::size_t size = static_cast<std::size_t>(
        static_cast<std::ptrdiff_t>(c.text.size() + c.tail.size()) + grown);
    EXPECT_EQ(buffer.substr(0, size),
              std::string(c.capitalized) + std::string(c.tail))
        << c.text;
  }
}

// The engine writes every capital beyond ASCII, longer or shorter than its
// letter, into the name and the translation alike, one name at a time and
// in batches, with its texts copied in blocks or exactly (a text too long
// for a block).
TEST(LetterCaseTest, NamesTakeCapitalsOfEveryLength) {
  const std::string long_text(90, 'x');
  const std::vector<RangeRow> rows = {
      {1, 1, "ßar", "s"},  {2, 2, "ıl", "i"},         {3, 3, "ΐα", "g"},
      {4, 4, "élan", "e"}, {5, 5, "ǆemal", "d"},      {6, 6, "'ŉa", "n"},
      {7, 7, "жук", "z"},  {8, 8, long_text, "long"},
  };
  const OwnedTable short_texts(7, {rows.begin(), rows.begin() + 7});
  const OwnedTable all_texts(8, rows);
  for (const OwnedTable* table : {&short_texts, &all_texts}) {
    const RaceTable tables[] = {{&table->table(), "Letters", "Letter"}};
    const Piece pieces[] = {Piece::Word(table->table(), "first"),
                            Piece::Word(table->table(), "second")
                                .WithCapital(Capital::kFirstPastApostrophe)};
    const Shape shapes[] = {{0, 0, pieces}};
    const RaceDescription race{"letters", "Letters", tables, 0, shapes, {}};
    ASSERT_EQ(CheckDescription(race), "");

    GeneratedName name;
    testing::ScriptedSource one("1 3");
    GenerateName(race, one, name);
    EXPECT_EQ(name.name, "Ssar \u0399\u0308\u0301α");
    EXPECT_EQ(name.translation, "Ssar = s. \u0399\u0308\u0301α = g");
    testing::ScriptedSource two("2 6");
    GenerateName(race, two, name);
    EXPECT_EQ(name.name, "Il '\u02bcNa");
    EXPECT_EQ(name.translation, "Il = i. '\u02bcNa = n");
    testing::ScriptedSource three("5 7");
    GenerateName(race, three, name);
    EXPECT_EQ(name.name, "ǅemal Жук");

    RandomSource source(3);
    std::string lines;
    for (int i = 0; i < 300; ++i) {
      GenerateName(race, source, name);
      lines += name.name + '\t' + name.translation + '\n';
    }
    RandomSource batch_source(3);
    testing::LineCollector batch;
    WriteNameLines(race, batch_source, 300, LineFormat::kNameTabTranslation,
                   batch);
    EXPECT_EQ(batch.text, lines);
  }
}

}  // namespace
}  // namespace quillmarch
