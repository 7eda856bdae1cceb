// Dragon names: one word of one to three syllables, or two words of two
// syllables each, every syllable drawn from one table of 100.
#ifndef QUILLMARCH_GENERATION_RACES_DRAGON_H_
#define QUILLMARCH_GENERATION_RACES_DRAGON_H_

#include <array>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal::dragon {

// Dragon syllable rolls (d100) -> syllable, its glosses; roll k gives row k.
constexpr std::array<RangeRow, 100> kDragonSyllableRows{{
    {1, 1, "aeros", "Breath, fire, firey, life"},
    {2, 2, "agha", "Any colour or metal"},
    {3, 3, "agyrt", "Ancient, elder, first, old"},
    {4, 4, "akkan", "Feral, rend, savage, wild"},
    {5, 5, "alae", "Agile, bright, quick, lightning"},
    {6, 6, "aly", "Air, flight, sky, wing"},
    {7, 7, "anda", "Epic, great, royal, vast"},
    {8, 8, "andusk", "Dusk, evening, gloaming, twilight"},
    {9, 9, "angkar", "Anger, fury, rage, wrath"},
    {10, 10, "anthar", "Hoard, keep, treasure, vault"},
    {11, 11, "aradace", "Arcane, magic, sorcerer/sorceress, spell(s)"},
    {12, 12, "arauth", "Burnished, brass, gleaming, shining"},
    {13, 13, "ardul", "Endurance, patient, stubborn, tireless"},
    {14, 14, "arveia", "Forest, green, grove, verdant"},
    {15, 15, "aryz", "Any gemstone or jewel"},
    {16, 16, "atar", "Fang, feed, gnaw, tooth"},
    {17, 17, "auntyr", "Hunt, hunter, prey, stalk(er)"},
    {18, 18, "aurak", "Aura, gleam, glory, radiance"},
    {19, 19, "auth", "Authority, command, law, order"},
    {20, 20, "bahaor", "Bold, brave, daring, heroic"},
    {21, 21, "bane", "Bane, blight, curse, doom"},
    {22, 22, "bala", "Balance, justice, scale(s), weigh"},
    {23, 23, "calaun", "Calm, cloud, mist, still"},
    {24, 24, "ciym", "Any beast or creature"},
    {25, 25, "claug", "Cave, den, lair, mountain"},
    {26, 26, "daerev", "Darkness, gloom, night, shade"},
    {27, 27, "dalagh", "Dale, lowland, river, valley"},
    {28, 28, "darrh", "Dread, fear, terror, threat"},
    {29, 29, "durg", "Enduring, hard, stone, unyielding"},
    {30, 30, "deszeld", "Ambitious, dragon, fierce, lord/lady"},
    {31, 31, "eir", "Eye, gaze, sight, watch(er)"},
    {32, 32, "elden", "Aged, grey, patriarch/matriarch, venerable"},
    {33, 33, "ethar", "Celestial, ether, heavens, star(ry)"},
    {34, 34, "endeem", "Dream, sleep, slumber, vision"},
    {35, 35, "endor", "Death, end, final, last"},
    {36, 36, "eroese", "Historic, legend(ary), mythic"},
    {37, 37, "fel", "Cruel, deadly, fell, ruthless"},
    {38, 38, "gahl", "Gale, storm, tempest, whirlwind"},
    {39, 39, "gaul", "Colossal, giant, huge, mighty"},
    {40, 40, "golos", "Gold, greed(y), riches, wealth"},
    {41, 41, "guth", "Devour, gluttony, hunger, maw"},
    {42, 42, "harn", "Call, herald, horn, summon"},
    {43, 43, "ingeir", "Ingenious, learned, scholar, wisdom"},
    {44, 44, "ix", "Courageous, iron, resolute, will"},
    {45, 45, "iyliam", "Illusion, mirage, trick(ery), veil"},
    {46, 46, "jalan", "Emerald, green, jade, precious"},
    {47, 47, "jhar", "Bite, crush, grind, jaw"},
    {48, 48, "kerin", "Blade, edge, keen, sharp"},
    {49, 49, "klauth", "Claw, grasp, grip, seize"},
    {50, 50, "lham", "Coast, endless, sea, vast, west"},
    {51, 51, "lothtor", "Overlord, master/mistress, sovereign, tyrant"},
    {52, 52, "malae", "Evil, malice, spite, wicked"},
    {53, 53, "marun", "Deep, depths, tide, wave"},
    {54, 54, "maugh", "Brute, maul, power, strength"},
    {55, 55, "mere", "Lake, marsh, mere, pool"},
    {56, 56, "miir", "Mirror, reflection, silver, twin"},
    {57, 57, "morn", "Dawn, east, morning, rising"},
    {58, 58, "murh", "Murky, mud, stagnant, swamp"},
    {59, 59, "nabal", "Fate, fortune, lucky"},
    {60, 60, "nym", "Any name or title"},
    {61, 61, "nur", "Blaze, burn, flame, inferno"},
    {62, 62, "oloth", "Ash, cinder, smoke, soot"},
    {63, 63, "ontor", "Above, high, peak, summit"},
    {64, 64, "osk", "Bone, skeleton, skull"},
    {65, 65, "othim", "Exile, foreign, outsider, stranger"},
    {66, 66, "palar", "Frost, pale, snow, white"},
    {67, 67, "quirin", "Changeable, mercurial, quicksilver, restless"},
    {68, 68, "raali", "Rain, river, stream, water"},
    {69, 69, "ragoth", "Conquer, ravage, ruin, war(like)"},
    {70, 70, "razylym", "Cut, razor, scar, slash"},
    {71, 71, "rithux", "Priest/priestess, rite, ritual, worship"},
    {72, 72, "ru", "Friend, kin, good, morale"},
    {73, 73, "rysear", "Ascend, climb, rise, soar"},
    {74, 74, "saryx", "Armour, hide, scale(d), shell"},
    {75, 75, "ser", "Cold, ice, winter"},
    {76, 76, "sygax", "Hidden, lore, riddle, secret"},
    {77, 77, "skad", "Battle, blood, wound, warrior"},
    {78, 78, "surr", "Heat, south, summer, sun"},
    {79, 79, "thalu", "Born in/of, history, memory"},
    {80, 80, "thanach", "Boom, roar, rumble, thunder"},
    {81, 81, "thot", "Cunning, mind, reason, thought"},
    {82, 82, "thrax", "Crown, king/queen, reign, throne"},
    {83, 83, "thriin", "Third, three, thrice, trinity"},
    {84, 84, "treori", "Bark, oak, root, tree"},
    {85, 85, "tostyn", "Anything of value"},
    {86, 86, "traint", "Ambush, lure, snare, trap"},
    {87, 87, "turac", "Bastion, fortress, tower, wall"},
    {88, 88, "ualin", "Honour(able), noble, pure, true"},
    {89, 89, "umer", "Below, buried, earth, underground"},
    {90, 90, "uryte", "Acid, poison, sting, venom"},
    {91, 91, "uxin", "Bull, charge, horn, stampede"},
    {92, 92, "vaer", "Distant, far, roaming, wanderer"},
    {93, 93, "vala", "Triumph, valour, victory"},
    {94, 94, "valos", "Ancestry, blood, brood, lineage"},
    {95, 95, "vinc", "Crush, defeat, overcome, vanquish"},
    {96, 96, "voar", "Abyss, chasm, gulf, void"},
    {97, 97, "vureem", "Esteemed, revered, sage, wise"},
    {98, 98, "wyr", "Clever, serpent, sly"},
    {99, 99, "zunda", "Quake, shaking, tremor, upheaval"},
    {100, 100, "zyreph", "Breeze, gentle, whisper, zephyr"},
}};

// Built from the rows at compile time. The first argument, 100, goes with the rows above, which
// cover rolls 1 to 100. Pieces drawn from this table are glossed, so a new or changed row needs a
// meaning as well as a text; CheckRace reports a glossed row without one.
constexpr auto kSyllableData = MakeTable<100, kDragonSyllableRows>();
// kTables keeps the address of this object, so it must have static storage, which a constant at
// namespace scope has.
constexpr RangeTable DragonSyllables = kSyllableData.table();

// One row per roll means that a roll leads straight to its row: roll 37 gives the row at index 36,
// "fel". Distinct texts matter for the re-draw rules, because SameText compares where two texts
// are stored and not their characters; the same syllable entered in two rows would count as two
// different texts.
static_assert(DragonSyllables.OneRowPerRoll() &&
              DragonSyllables.TextsDistinct());

// Lists the tables that the pieces may draw from. A piece whose table is not listed here is
// reported as kTableNotTheRaces, so a second table has to be added here as well as used in a
// piece.
constexpr std::array<RaceTable, 1> kTables{{
    {&DragonSyllables, "Dragon syllables", "Syllable"},
}};

// Opens a word, which the first piece of a shape has to do. It carries no rule about other pieces,
// so it can also open the second word of a name.
constexpr Piece kFirst = Piece::Word(DragonSyllables, "syllable");
// Adds a syllable to the word already begun. It has no re-draw rule of its own; the shapes below
// attach one with DiffersFrom, whose numbers are positions of earlier pieces in the same shape,
// counted from 0.
constexpr Piece kNext = Piece::Continue(DragonSyllables, "syllable");

// In two words, the second word's first syllable is compared with nothing
// and may repeat either syllable of the first word; its second syllable is
// compared with its first only.
constexpr std::array<Piece, 1> kOneSyllable{{kFirst}};
// The second syllable is drawn again while it equals the first. If the first roll is 37 ("fel")
// and the second is 37 too, that second draw is dropped; a following 98 gives "wyr", and the word
// is made of "fel" and "wyr".
constexpr std::array<Piece, 2> kTwoSyllables{{kFirst, kNext.DiffersFrom({0})}};
// The third syllable needs both positions in its rule. With {1} alone, "fel", "wyr", "fel" would
// pass, since the last syllable would be compared only with "wyr". Two different syllables are
// taken by then, which leaves 98 of the 100 rows open to the third draw.
constexpr std::array<Piece, 3> kThreeSyllables{
    {kFirst, kNext.DiffersFrom({0}), kNext.DiffersFrom({0, 1})}};
// Positions run on across the blank between the words: the second word consists of pieces 2 and 3,
// so its rule names 2, not 0. "fel" + "wyr", "fel" + "ix" is therefore allowed, while "ix"
// followed by "ix" within the second word is drawn again. These four pieces use up the four steps
// for which NameBuilder sizes its buffers, so a longer shape would need a larger kMaxSteps too.
constexpr std::array<Piece, 4> kTwoWords{
    {kFirst, kNext.DiffersFrom({0}), kFirst, kNext.DiffersFrom({2})}};

// Pattern rolls (d20) -> shape.
constexpr std::array<Shape, 4> kShapes{{
    {1, 1, kOneSyllable},
    {2, 12, kTwoSyllables},
    {13, 18, kThreeSyllables},
    {19, 20, kTwoWords},
}};

// The pattern die has to agree with the bands in kShapes, which must run from 1 to 20 without a
// gap. They hold 1, 11, 6 and 2 rolls, so out of 20 equally likely rolls 5% give one syllable, 55%
// two, 30% three and 10% two words; a pattern roll of 14, for example, falls in 13 to 18 and gives
// three syllables. To change a band, move its neighbour's limit with it, or the static_assert in
// races.cc stops the build. The compiled steps are not set here; the registry adds them to its own
// copy.
constexpr RaceDescription kDescription{
    .id = "dragon",
    .title = "Dragon",
    .tables = kTables,
    .pattern_die = 20,
    .shapes = kShapes,
    .fixed_translation = {},  // the translation glosses the pieces
};

}  // namespace quillmarch::internal::dragon

#endif  // QUILLMARCH_GENERATION_RACES_DRAGON_H_
