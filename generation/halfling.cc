// Halfling names: one or two words of one or two syllables, one name in
// twenty with an epithet after a comma.
#include "line_writer.h"
#include "name_builder.h"
#include "quillmarch/generation.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// Halfling syllable rolls (d100) -> syllable, its glosses.
constexpr std::array<RangeRow, 40> kHalflingSyllableRows{{
    {1, 3, "arv", "Badger, fearless, fierce"},
    {4, 5, "baris", "Barley, bread, harvest, plenty"},
    {6, 8, "brand", "Ember, glowing, hearth, warm"},
    {9, 10, "bren", "Black, cold, dark, night"},
    {11, 13, "cal", "Song, cheerful, merry, voice"},
    {14, 15, "chen", "Chestnut, autumn, gatherer, thrifty"},
    {16, 18, "cyrr", "Defender, elder, strong"},
    {19, 20, "dair", "Milk, butter, cream, gentle"},
    {21, 23, "dal", "Dale, meadow, quiet, valley"},
    {24, 25, "deree", "Deer, fleet, shy"},
    {26, 28, "dric", "Lazy, mule, pony, stubborn"},
    {29, 30, "eere", "Ear, keen, listener, watchful"},
    {31, 33, "essel", "Arrow, bow, fleet, flying"},
    {34, 35, "fur", "Fox, cunning, russet, sly, winter"},
    {36, 38, "galan", "Burrow, earth, field, house"},
    {39, 40, "gen", "Kin, clan, family, forebear"},
    {41, 43, "gren", "Green, grass, growing, spring"},
    {44, 45, "ien", "Hope, evening, star, wish"},
    // The last matching row wins, so the rows "indy" to "lur" take 49-68
    // back from "illi", which keeps only 46-48. The overlap is the table's
    // own and stays.
    {46, 68, "illi", "Big, deity, greatest, power"},
    {49, 50, "indy", "Home, cosy, homebody, snug"},
    {51, 53, "iss", "Hush, quiet, secret, whisper"},
    {54, 56, "kal", "Pebble, sling, steady, stone"},
    {57, 58, "kep", "Keeper, careful, pantry, store"},
    {59, 61, "kin", "Cousin, friend, kinsman/kinswoman, loyal"},
    {62, 63, "li", "Little, light, nimble, small"},
    {64, 66, "llalee", "Lullaby, cradle, sweet"},
    {67, 68, "lur", "Lure, angler, patient, river"},
    {69, 71, "mel", "Lad/maiden, playful, wild"},
    {72, 73, "opee", "Open, generous, host/hostess, welcome"},
    {74, 76, "ped", "Cherry, red, copper"},
    {77, 79, "pery", "Pear, orchard, ripe, sweet"},
    {80, 82, "penel", "Quill, letter, scribe, story, tale"},
    {83, 85, "reen", "Reed, marsh, pipe, whistle"},
    {86, 88, "rill", "Farm, farmer, food, life"},
    {89, 90, "rorl", "Round, jolly, plump, rolling"},
    {91, 92, "sheel", "Shelter, haven, roof, safe"},
    {93, 95, "thea", "Tea, guest, kettle, kindly"},
    {96, 97, "ur", "Root, ancestor, ancient, deep"},
    {98, 99, "wort", "Brown, herb, silent, mushroom"},
    {100, 100, "yon", "Far, journey, traveller, yonder"},
}};

// Halfling epithet rolls (d20) -> epithet; never glossed.
constexpr std::array<RangeRow, 16> kHalflingEpithetRows{{
    {1, 1, "Bones", ""},
    {2, 3, "Caller", ""},
    {4, 4, "Cloak", ""},
    {5, 5, "Eye", ""},
    {6, 6, "Foot", ""},
    {7, 7, "Fox", ""},
    {8, 8, "Gold", ""},
    {9, 10, "Hand", ""},
    {11, 12, "Heart", ""},
    {13, 13, "Leaf", ""},
    {14, 14, "Man (Woman)", ""},
    {15, 15, "Skin", ""},
    {16, 16, "Strider", ""},
    {17, 18, "Wanderer", ""},
    {19, 19, "Will", ""},
    {20, 20, "Whisper", ""},
}};

}  // namespace

constexpr RangeTable HalflingSyllables{100, kHalflingSyllableRows};
constexpr RangeTable HalflingEpithets{20, kHalflingEpithetRows};

static_assert(HalflingSyllables.CoversEveryRoll() &&
              HalflingSyllables.RowsWithinDie());
static_assert(HalflingSyllables.TextsDistinct() &&
              HalflingSyllables.MeaningsNonEmpty());
static_assert(HalflingSyllables.RowForRoll(48)->text == "illi" &&
                  HalflingSyllables.RowForRoll(49)->text == "indy",
              "'illi' ends at 48, where the later rows take over");
static_assert(HalflingEpithets.CoversEveryRoll() &&
              HalflingEpithets.RowsWithinDie());
static_assert(HalflingEpithets.TextsDistinct());

namespace {

// The steps of one name, on any source of rolls and any name builder.
constexpr auto kHalflingSteps =
    [](auto& source, auto& builder) __attribute__((always_inline)) {
  Pick pick;
  const int p = source.RollDie(20);

  // A word's second syllable is compared with its first only; a second word
  // may begin with any syllable of the first.
  std::string_view saved;
  // Each step is inlined by force where it is used, like the builder's own
  // steps: out of line, the calls cost a good part of a name's time.
  const auto open_word = [&]() __attribute__((always_inline)) {
    HalflingSyllables.Lookup(source, pick);
    saved = pick.text;
    builder.StartWord(pick);
  };
  const auto extend_word = [&]() __attribute__((always_inline)) {
    do {
      HalflingSyllables.Lookup(source, pick);
    } while (internal::SameText(pick.text, saved));
    builder.ContinueWord(pick);
  };

  open_word();  // 1-3: one syllable
  if (p <= 3) return;
  if (p <= 9) {  // 4-9: one word of two syllables
    extend_word();
    return;
  }
  if (p <= 13) {  // 10-13: one syllable, then a word of two
    open_word();
    extend_word();
    return;
  }
  extend_word();  // 14-20: a word of two syllables, then...
  if (p <= 19) {  // ...14-19: a second such word
    open_word();
    extend_word();
    return;
  }
  HalflingEpithets.Lookup(source, pick);  // ...20: an epithet
  builder.AddEpithet(pick);
};

}  // namespace

void GenerateHalflingName(RandomSource& source, GeneratedName& out) {
  internal::Generate(source, out, kHalflingSteps);
}

GeneratedName GenerateHalflingName(RandomSource& source) {
  GeneratedName result;
  GenerateHalflingName(source, result);
  return result;
}

std::uint64_t internal::WriteHalflingLines(RandomSource& source,
                                           std::uint64_t count,
                                           LineFormat format, LineSink& sink) {
  return WriteLines(source, count, format, sink, kHalflingSteps);
}

}  // namespace quillmarch
