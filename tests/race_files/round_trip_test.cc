// Every built-in race, written as a race file and loaded back under another
// id, is the same race: the same names, translations and rolls from every
// seed, one at a time and in batches, and the same tables, titles and
// labels for the dice sheet and the replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"
#include "quillmarch/recording_source.h"
#include "tests/support/line_collector.h"

namespace quillmarch {
namespace {

// Holds the race under test twice for the parameterised tests below: the built-in description, and
// the copy loaded from its exported text.
class RoundTripTest : public ::testing::TestWithParam<RaceInfo> {
 protected:
  void SetUp() override {
    exported_ = ExportRace(GetParam().description());
    RaceFileResult loaded = LoadRaceText(exported_, "copy");
    // gtest skips the test body after a fatal failure in SetUp, so the bodies may call loaded(),
    // which dereferences loaded_ unchecked.
    ASSERT_TRUE(loaded) << loaded.error.ToString() << "\n" << exported_;
    loaded_.emplace(std::move(*loaded.race));
  }
  const RaceDescription& built_in() const { return GetParam().description(); }
  const RaceDescription& loaded() const { return loaded_->description(); }

  std::string exported_;
  std::optional<LoadedRace> loaded_;
};

TEST_P(RoundTripTest, SameNamesAndRollsForEverySeed) {
  EXPECT_EQ(CheckDescription(loaded()), "");
  EXPECT_EQ(loaded().id, "copy");
  GeneratedName a;
  GeneratedName b;
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    // Two generators of the same seed, one a side. Both live through the 40 names, so a roll too
    // many in one name would also shift the names after it.
    RandomSource inner_a(seed);
    RandomSource inner_b(seed);
    RecordingSource source_a(inner_a);
    RecordingSource source_b(inner_b);
    for (int i = 0; i < 40; ++i) {
      GenerateName(built_in(), source_a, a);
      GenerateName(loaded(), source_b, b);
      ASSERT_EQ(a, b) << "seed " << seed << ", name " << i + 1;
      // The four-iterator std::equal compares lengths too, so a copy that reaches the same name
      // with one roll more still fails.
      ASSERT_TRUE(std::equal(source_a.rolls().begin(), source_a.rolls().end(),
                             source_b.rolls().begin(), source_b.rolls().end()))
          << "seed " << seed << ", name " << i + 1 << ": " << a.name;
      source_a.Clear();
      source_b.Clear();
    }
  }
}

TEST_P(RoundTripTest, SameBatchLines) {
  for (const LineFormat format :
       {LineFormat::kName, LineFormat::kNameTabTranslation}) {
    for (std::uint64_t seed : {1u, 42u, 9001u}) {
      RandomSource source_a(seed);
      RandomSource source_b(seed);
      testing::LineCollector a;
      testing::LineCollector b;
      // LineCollector answers true to each block, so the sink gives the batch no reason to stop
      // short of 20000.
      EXPECT_EQ(WriteNameLines(built_in(), source_a, 20000, format, a), 20000u);
      EXPECT_EQ(WriteNameLines(loaded(), source_b, 20000, format, b), 20000u);
      ASSERT_EQ(a.text, b.text) << "seed " << seed;
      // Both sources stand where the same names leave them.
      EXPECT_EQ(source_a.RollDie(1000), source_b.RollDie(1000));
    }
  }
}

TEST_P(RoundTripTest, SameTablesTitlesAndLabels) {
  ASSERT_EQ(loaded().title, built_in().title);
  ASSERT_EQ(loaded().pattern_die, built_in().pattern_die);
  ASSERT_EQ(loaded().fixed_translation, built_in().fixed_translation);
  // The size checks are ASSERTs because the loops index both sides by the built-in's count; going
  // on after a mismatch could read past the end of the copy.
  ASSERT_EQ(loaded().tables.size(), built_in().tables.size());
  for (std::size_t t = 0; t < built_in().tables.size(); ++t) {
    const RaceTable& x = built_in().tables[t];
    const RaceTable& y = loaded().tables[t];
    EXPECT_EQ(y.title, x.title);
    EXPECT_EQ(y.holds, x.holds);
    ASSERT_EQ(y.table->die(), x.table->die());
    ASSERT_EQ(y.table->rows().size(), x.table->rows().size());
    for (std::size_t r = 0; r < x.table->rows().size(); ++r) {
      const RangeRow& row = x.table->rows()[r];
      const RangeRow& copy = y.table->rows()[r];
      EXPECT_EQ(copy.low, row.low);
      EXPECT_EQ(copy.high, row.high);
      EXPECT_EQ(copy.text, row.text);
      EXPECT_EQ(copy.meaning, row.meaning);
    }
  }
  ASSERT_EQ(loaded().shapes.size(), built_in().shapes.size());
  for (std::size_t s = 0; s < built_in().shapes.size(); ++s) {
    const Shape& x = built_in().shapes[s];
    const Shape& y = loaded().shapes[s];
    EXPECT_EQ(y.low, x.low);
    EXPECT_EQ(y.high, x.high);
    ASSERT_EQ(y.pieces.size(), x.pieces.size());
    for (std::size_t i = 0; i < x.pieces.size(); ++i) {
      const Piece& p = x.pieces[i];
      const Piece& q = y.pieces[i];
      EXPECT_EQ(q.join, p.join) << "shape " << s + 1 << ", piece " << i + 1;
      EXPECT_EQ(q.capital, p.capital);
      EXPECT_EQ(q.glossed, p.glossed);
      // A bit mask of earlier pieces, bit j for the piece at index j: 5 means the text must differ
      // from those of the first and third pieces.
      EXPECT_EQ(q.differs_from, p.differs_from);
      EXPECT_EQ(q.label, p.label);
      // The copy's pieces point at tables of its own, so the pointers cannot be compared. The text
      // of the first row is compared instead, which needs a table with at least one row.
      EXPECT_EQ(q.table->rows().data()->text, p.table->rows().data()->text);
    }
  }
}

TEST_P(RoundTripTest, ExportsTheSameFile) {
  // Under its own id, the copy writes itself out exactly as the original.
  RaceFileResult again = LoadRaceText(exported_, built_in().id);
  ASSERT_TRUE(again) << again.error.ToString();
  EXPECT_EQ(ExportRace(again.race->description()), exported_);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, RoundTripTest, ::testing::ValuesIn(kRaces),
                         [](const auto& race) {
                           // gtest appends this to the test's name, so the ids have to be unique
                           // and made of letters, digits and underscores.
                           return std::string(race.param.id());
                         });

// The longest title and table name a file may have give a table title
// longer than either; the export writes it, and loads back.
TEST(RoundTripTest, LongestNamesSurviveExport) {
  const std::string title(kMaxTextBytes, 'T');
  const std::string key(kMaxTextBytes, 'k');
  // A very small race around the two long names: one shape of one piece, drawn from a table whose
  // d1 has a single row.
  const std::string file =
      "title = \"" + title + "\"\n[[shapes]]\npieces = [ { table = \"" + key +
      "\" } ]\n[tables." + key + "]\ndie = 1\nrows = [ [1, \"x\", \"X\"] ]\n";
  const RaceFileResult loaded = LoadRaceText(file, "long");
  ASSERT_TRUE(loaded) << loaded.error.ToString();
  const std::string exported = ExportRace(loaded.race->description());
  const RaceFileResult again = LoadRaceText(exported, "long");
  ASSERT_TRUE(again) << again.error.ToString() << "\n" << exported;
  EXPECT_EQ(again.race->description().tables[0].title,
            loaded.race->description().tables[0].title);
  EXPECT_EQ(ExportRace(again.race->description()), exported);
}

// A description a program made, not a file, may hold control characters:
// its export writes them escaped, never raw.
TEST(RoundTripTest, ExportEscapesControlCharacters) {
  const RaceFileResult loaded =
      LoadRaceText(ExportRace(InfoFor(Race::kDrow).description()), "d");
  ASSERT_TRUE(loaded);
  // Copying the description does not copy the tables, which it reaches by pointer, so `loaded` has
  // to outlive `race`.
  RaceDescription race = loaded.race->description();
  const std::string title =
      "Dr\xc2\x85o\xe2\x80\xae"
      "w\x1b\xef\xbb\xbf";
  race.title = title;
  const std::string exported = ExportRace(race);
  EXPECT_NE(exported.find("title = \"Dr\\u0085o\\u202Ew\\u001B\\uFEFF\"\n"),
            std::string::npos)
      << exported.substr(0, 200);
  for (std::size_t i = 0; i < exported.size(); ++i) {
    if (exported[i] != '\n') {
      ASSERT_EQ(ControlCharacterAt(exported, i), 0u) << i;
    }
  }
}

TEST(RoundTripTest, MovedRaceKeepsItsDescription) {
  RaceFileResult loaded =
      LoadRaceText(ExportRace(InfoFor(Race::kDrow).description()), "d");
  ASSERT_TRUE(loaded);
  const RaceDescription* before = &loaded.race->description();
  LoadedRace moved = std::move(*loaded.race);
  // Destroying the moved-from race first makes sure the checks below lean on nothing it still
  // held.
  loaded.race.reset();
  // The same address means that a pointer to the description taken before a move stays good after
  // it.
  EXPECT_EQ(&moved.description(), before);
  RandomSource a(5);
  RandomSource b(5);
  GeneratedName x;
  GeneratedName y;
  GenerateName(moved.description(), a, x);
  GenerateName(InfoFor(Race::kDrow).description(), b, y);
  EXPECT_EQ(x, y);
}

}  // namespace
}  // namespace quillmarch
