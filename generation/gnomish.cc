// Gnomish names: one word of one to three syllables, one name in five with
// an epithet after a comma.
#include "line_writer.h"
#include "name_builder.h"
#include "quillmarch/generation.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// Gnomish syllable rolls (d100) -> syllable, its glosses.
constexpr std::array<RangeRow, 40> kGnomishSyllableRows{{
    {1, 3, "arum", "Great, hero, heroic, mighty"},
    {4, 5, "add", "Ax, sharp, sword"},
    {6, 8, "baer", "Bear, brave, strong, tough"},
    {9, 11, "bar", "Disguised, false, hidden, shadow"},
    {12, 14, "callad", "Cousin, friendly, kin, related"},
    {15, 16, "chik", "Chirp, little, quick, small"},
    {17, 19, "dal", "Skill, skilled, master/mistress, useful"},
    {20, 22, "din", "Noise, loud, bell, clang"},
    {23, 25, "eaus", "Water, river, flowing, clear"},
    {26, 27, "erf", "Earth, ground, stone"},
    {28, 29, "enn", "Wise, old, learned, sage"},
    {30, 31, "faer", "Blue, cool, ice, sapphire"},
    {32, 34, "flan", "Flame, bright, spark, flicker"},
    {35, 36, "fen", "Marsh, green, damp, moss"},
    {37, 39, "gaer", "Gem, jewel, precious, rare"},
    {40, 42, "gar", "Father/mother, first, honoured"},
    {43, 44, "hed", "Head, chief, leader, elder"},
    {45, 46, "herl", "Hill, burrow, home, hearth"},
    {47, 48, "ien", "Dream, sleep, night, star"},
    {49, 51, "jan", "Joke, jest, merry, trickster"},
    {52, 53, "kaer", "Fire, hot, red, ruby"},
    {54, 56, "len", "Long, tall, far"},
    {57, 59, "lun", "Moon, silver, pale, silent"},
    {60, 61, "mikk", "Tinker, gear, clever, inventor"},
    {62, 64, "neb", "Child, innocent, new, young"},
    {65, 66, "oaen", "Oak, tree, forest, old/ancient"},
    {67, 68, "ow", "Owl, watcher, wise, wary"},
    {69, 70, "pall", "Friend, pal, companion, ally"},
    {71, 72, "pin", "Needle, point, sharp, tiny"},
    {73, 74, "raer", "Roar, fierce, storm, thunder"},
    {75, 76, "ras", "Rascal, rogue, thief, sly"},
    {77, 78, "seg", "Sage, seer, prophet, teacher"},
    {79, 81, "skor", "Score, count, number, reckoning"},
    {82, 84, "tikk", "Clock, tick, time, patient"},
    {85, 87, "uran", "Armoured, guardian, keeper, supportive"},
    {88, 90, "urd", "Deep, mine, tunnel, dark"},
    {91, 93, "van", "Wind, swift, traveller, wanderer, free"},
    {94, 96, "var", "Gold, wealth"},
    {97, 98, "wann", "Pale, white, bright, snow"},
    {99, 100, "wed", "Diamond, hard, powerful, white"},
}};

// Gnomish epithet rolls (d20) -> epithet word; never glossed.
constexpr std::array<RangeRow, 17> kGnomishEpithetRows{{
    {1, 1, "Earth", ""},
    {2, 3, "Fast", ""},
    {4, 4, "Glitter", ""},
    {5, 5, "Gold/warm", ""},
    {6, 6, "Honour", ""},
    {7, 7, "Iron/laughing", ""},
    {8, 8, "Lightning", ""},
    {9, 9, "Moon", ""},
    {10, 11, "Shadow", ""},
    {12, 12, "Silver", ""},
    {13, 14, "Sly", ""},
    {15, 15, "Small/little", ""},
    {16, 16, "Steel/smooth", ""},
    {17, 17, "Stone/stout", ""},
    {18, 18, "Sun", ""},
    {19, 19, "Swift", ""},
    {20, 20, "Wild", ""},
}};

}  // namespace

// The rows run from 1 to 100 without gaps or overlaps, so a roll picks exactly one: 37, 38 and 39
// all give "gaer". A row's width is therefore its weight, two or three chances in a hundred.
constexpr RangeTable GnomishSyllables{100, kGnomishSyllableRows};
constexpr RangeTable GnomishEpithets{20, kGnomishEpithetRows};

// These checks run at compile time, so an edit that leaves a roll without a row, or runs past the
// die, stops the build.
static_assert(GnomishSyllables.CoversEveryRoll() &&
              GnomishSyllables.RowsWithinDie());
// The steps below tell syllables apart by their text, so two rows with the same spelling would be
// refused together when one of them repeats.
static_assert(GnomishSyllables.TextsDistinct() &&
              GnomishSyllables.MeaningsNonEmpty());
static_assert(GnomishEpithets.CoversEveryRoll() &&
              GnomishEpithets.RowsWithinDie());
// The epithet rows all have empty meanings, so the check for meanings made on the syllables is
// left out here.
static_assert(GnomishEpithets.TextsDistinct());

namespace {

// The steps of one name, on any source of rolls and any name builder.
constexpr auto kGnomishSteps =
    [](auto& source, auto& builder) __attribute__((always_inline)) {
  Pick pick;
  // One d10 fixes the shape before any syllable is rolled: 1-4 is one syllable, 5-7 two, 8-9 two
  // and an epithet, 10 three. Each shape leaves by an early return once it is complete. The order
  // of the rolls matters, since moving or adding one changes the names that a given seed yields.
  const int p = source.RollDie(10);

  GnomishSyllables.Lookup(source, pick);
  // The later lookups overwrite pick, so the text is kept apart for the comparisons.
  const std::string_view first = pick.text;
  builder.StartWord(pick);
  if (p <= 4) return;

  // Shapes 5-7 and 10 keep the second syllable from repeating the first;
  // shape 8-9 lets it.
  const bool guarded = p <= 7 || p == 10;
  // A refused syllable costs another roll, so names of the same shape may use different numbers of
  // rolls. With p = 5 and "dal" first, a roll of 18 gives "dal" again and is refused; a following
  // 21 gives "din", and the word becomes "dal" plus "din". With p = 8 the loop body runs once and
  // "dal" may follow "dal".
  do {
    GnomishSyllables.Lookup(source, pick);
  } while (guarded && internal::SameText(pick.text, first));
  const std::string_view second = pick.text;
  builder.ContinueWord(pick);
  if (p <= 7) return;

  if (p <= 9) {
    GnomishEpithets.Lookup(source, pick);
    builder.AddEpithet(pick);
    return;
  }

  // Only p = 10 gets here. The second syllable was already held apart from the first, so all three
  // end up different. The two refused rows cover at most 6 of the 100 rolls, so a retry is rare.
  do {
    GnomishSyllables.Lookup(source, pick);
  } while (internal::SameText(pick.text, first) ||
           internal::SameText(pick.text, second));
  builder.ContinueWord(pick);
};

}  // namespace

void GenerateGnomishName(RandomSource& source, GeneratedName& out) {
  internal::Generate(source, out, kGnomishSteps);
}

GeneratedName GenerateGnomishName(RandomSource& source) {
  GeneratedName result;
  GenerateGnomishName(source, result);
  return result;
}

// Passes on the same steps as GenerateGnomishName, so a change to the shapes or their order
// reaches written lines and single names alike.
std::uint64_t internal::WriteGnomishLines(RandomSource& source,
                                          std::uint64_t count,
                                          LineFormat format, LineSink& sink) {
  return WriteLines(source, count, format, sink, kGnomishSteps);
}

}  // namespace quillmarch
