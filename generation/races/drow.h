// Drow names: one or two words of syllables from three tables, chosen by a
// d10 among four shapes; in the shape with an epithet, the last syllable's
// meaning is the epithet ("Almaerdyn", "dyn = the Vile").
#ifndef QUILLMARCH_GENERATION_RACES_DROW_H_
#define QUILLMARCH_GENERATION_RACES_DROW_H_

#include <array>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal::drow {

// Drow first-syllable rolls (d49) -> word-starting syllable, its glosses.
constexpr std::array<RangeRow, 49> kDrowFirstSyllableRows{{
    {1, 1, "alm", "Dark, safe, hidden, home"},
    {2, 2, "ant", "Any bladed weapon"},
    {3, 3, "ard", "Stone, cavern, deep"},
    {4, 4, "bel", "Found, seeker, hunter"},
    {5, 5, "dir", "Spider, weaver, patient"},
    {6, 6, "erg", "Slave, thrall, chained"},
    {7, 7, "gar", "Wealth, gold, greed, lust"},
    {8, 8, "hael", "Priest(ess), ruler, despot, cruel"},
    {9, 9, "ham", "House, clan, family, blood"},
    {10, 10, "ind", "Blind, unseen, veiled"},
    {11, 11, "krax", "Bone, skull, death"},
    {12, 12, "kri", "Scream, pain, torment"},
    {13, 13, "krol", "Any blunt weapon"},
    {14, 14, "li", "Silent, quiet, whisper"},
    {15, 15, "lod", "Stealth, creeping, sly"},
    {16, 16, "mal", "Shadow, darkness, black, night"},
    {17, 17, "mam", "Mother, matron, elder"},
    {18, 18, "man", "Male, servant, lesser"},
    {19, 19, "mar", "Deity, god/goddess, divine, wrath"},
    {20, 20, "mes", "Snare, trap, net, ambush"},
    {21, 21, "mour", "Mourning, grief, loss, tomb"},
    {22, 22, "nev", "Heartless, pitiless, merciless"},
    {23, 23, "nil", "Nothing, void, empty"},
    {24, 24, "org", "Orc, brute, enemy, savage"},
    {25, 25, "phaer", "Magic, spell, arcane, power"},
    {26, 26, "quer", "Queen, throne, command"},
    {27, 27, "rab", "Fang, bite, teeth"},
    {28, 28, "raun", "Mage, wizard, sorcerer/sorceress"},
    {29, 29, "rir", "Lizard, mount, rider"},
    {30, 30, "sab", "Silk, soft, smooth, fine"},
    {31, 31, "san", "Blood, bleeding, red"},
    {32, 32, "shar", "Secret, mystery, forgotten"},
    {33, 33, "shi", "Glow, faint light, lichen"},
    {34, 34, "shyl", "Elegant, graceful, beautiful"},
    {35, 35, "sor", "Spy, informant, eyes"},
    {36, 36, "sorr", "Assassin, murderer"},
    {37, 37, "t'", "Son/daughter, offspring, responsibility"},
    {38, 38, "tar", "Tower, fortress, stronghold"},
    {39, 39, "telg", "Ambition, rising, climb"},
    {40, 40, "tsal", "Thief, rogue, cutpurse"},
    {41, 41, "ul", "Below, beneath, lower"},
    {42, 42, "uld", "Ruin, fallen, broken, wreck"},
    {43, 43, "viind", "Vengeance, revenge, grudge, feud"},
    {44, 44, "waer", "Warrior, soldier, guard"},
    {45, 45, "wur", "Any distance weapon"},
    {46, 46, "zab", "Whip, scourge, lash"},
    {47, 47, "zer", "Cunning, clever, scheming"},
    {48, 48, "zin", "Perfect, flawless, pure"},
    {49, 49, "ziss", "Poison, acid, danger"},
}};

// Drow second-syllable rolls (d52) -> following syllable, its glosses.
constexpr std::array<RangeRow, 52> kDrowSecondSyllableRows{{
    {1, 1, "'n", "Heroic, great, mighty"},
    {2, 2, "aer", "Gold, treasure, jewel"},
    {3, 3, "am", "Mind, thought, will"},
    {4, 4, "an", "Lord/lady, noble, master"},
    {5, 5, "and", "Ally, pact, bond"},
    {6, 6, "ann", "Sister, kin, sibling"},
    {7, 7, "ara", "Fear, terror, dread"},
    {8, 8, "arr", "Rage, fury, anger"},
    {9, 9, "aste", "Haste, speed, quick"},
    {10, 10, "baer", "Beast, monster, horror"},
    {11, 11, "bohn", "Corpse, grave, burial"},
    {12, 12, "buria", "Buried, hidden, lost, forgotten"},
    {13, 13, "cia", "Sweet, honey, lure, charm"},
    {14, 14, "cour", "Council, court, intrigue"},
    {15, 15, "culr", "Cult, faith, worship, zeal"},
    {16, 16, "dil", "Stone, rock, cavern"},
    {17, 17, "draem", "Dream, nightmare, vision"},
    {18, 18, "drar", "Dragon, wyrm, scale"},
    {19, 19, "dri", "Cursed, shunned, fallen"},
    {20, 20, "eslae", "Song, music, voice"},
    {21, 21, "gar", "Merchant, shopkeep, trader, craftsman"},
    {22, 22, "gan", "Hand, grip, claw"},
    {23, 23, "il", "Lady, woman, she"},
    {24, 24, "ina", "Lake, water, dark pool"},
    {25, 25, "iss", "Hiss, snake, serpent"},
    {26, 26, "lae", "Light, glow, flame"},
    {27, 27, "le", "Leader, captain, chief"},
    {28, 28, "nar", "Gnaw, hunger, starving"},
    {29, 29, "nath", "Death, end, doom, fate"},
    {30, 30, "nin", "Ring, circle, coil"},
    {31, 31, "o", "Sword, knife, blade, edge"},
    {32, 32, "ra", "Sun, glare, bane"},
    {33, 33, "rae", "Star, spark, hope"},
    {34, 34, "raen", "Daughter/son, heir, offspring"},
    {35, 35, "ral", "Rule, law, order"},
    {36, 36, "rar", "Raid, war, battle, slaughter"},
    {37, 37, "ras", "Chaos, ruin, strife"},
    {38, 38, "rau", "Shield, ward, protection"},
    {39, 39, "re", "Return, again, reborn"},
    {40, 40, "reen", "Mushroom, spore, fungus"},
    {41, 41, "ren", "Walk, path, journey, tunnel"},
    {42, 42, "ril", "Rival, enemy, foe"},
    {43, 43, "rin", "Silver, moonlight, mithral"},
    {44, 44, "run", "Rune, glyph, writing, lore"},
    {45, 45, "ryld", "Mercenary, sellsword, hireling"},
    {46, 46, "ryn", "Dance, grace, motion"},
    {47, 47, "tra", "Traitor, betrayal, treachery"},
    {48, 48, "va", "Brutal, brutish, cruel, ferocious"},
    {49, 49, "var", "Web, silk, thread"},
    {50, 50, "vrar", "Hunt, prey, chase, quarry"},
    {51, 51, "yn", "Spirit, soul, ghost"},
    {52, 52, "ynd", "Violence, injury, damage, harm"},
}};

// Drow suffix rolls (d19) -> name-ending suffix, its epithet.
constexpr std::array<RangeRow, 19> kDrowEpithetSuffixRows{{
    {1, 1, "a", "the Warrior"},          {2, 2, "ar", "the Brave"},
    {3, 3, "ay", "the Worthy"},          {4, 4, "dyn", "the Vile"},
    {5, 5, "e", "the Courageous"},       {6, 6, "ia", "the Defiant"},
    {7, 7, "il", "the Arrogant"},        {8, 8, "im", "the Depraved"},
    {9, 9, "in", "the Violent"},         {10, 10, "irra", "the Outcast"},
    {11, 11, "le", "the Butcher"},       {12, 12, "na", "the Hated"},
    {13, 13, "nor", "the Praiseworthy"}, {14, 14, "rae", "the Esteemed"},
    {15, 15, "rar", "the Worshipped"},   {16, 16, "ras", "the Despised"},
    {17, 17, "tra", "the Feared"},       {18, 18, "va", "the Respected"},
    {19, 19, "yn", "the Honoured"},
}};
constexpr auto kFirstSyllableData = MakeTable<49, kDrowFirstSyllableRows>();
constexpr auto kSecondSyllableData = MakeTable<52, kDrowSecondSyllableRows>();
constexpr auto kSuffixData = MakeTable<19, kDrowEpithetSuffixRows>();
constexpr RangeTable DrowFirstSyllables = kFirstSyllableData.table();
constexpr RangeTable DrowSecondSyllables = kSecondSyllableData.table();
constexpr RangeTable DrowEpithetSuffixes = kSuffixData.table();

static_assert(DrowFirstSyllables.OneRowPerRoll() &&
              DrowFirstSyllables.TextsDistinct());
static_assert(DrowSecondSyllables.OneRowPerRoll() &&
              DrowSecondSyllables.TextsDistinct());
static_assert(DrowEpithetSuffixes.OneRowPerRoll() &&
              DrowEpithetSuffixes.TextsDistinct());

constexpr std::array<RaceTable, 3> kTables{{
    {&DrowFirstSyllables, "Drow first syllables", "Syllable"},
    {&DrowSecondSyllables, "Drow second syllables", "Syllable"},
    {&DrowEpithetSuffixes, "Drow epithet suffixes", "Suffix"},
}};

// A word starts with a capital. "'n" opens with an apostrophe, which has no
// capital: the letter after it takes the capital instead ("Alm 'Naer"), so
// the apostrophe is never turned into a control character by taking 32 off
// its code.
constexpr Piece kWordFirst = Piece::Word(DrowFirstSyllables, "first syllable")
                                 .WithCapital(Capital::kFirstPastApostrophe);
constexpr Piece kWordSecond =
    Piece::Word(DrowSecondSyllables, "second syllable")
        .WithCapital(Capital::kFirstPastApostrophe);
constexpr Piece kSecond =
    Piece::Continue(DrowSecondSyllables, "second syllable");
constexpr Piece kSuffix =
    Piece::Continue(DrowEpithetSuffixes, "epithet suffix");

constexpr std::array<Piece, 2> kOneWord{{kWordFirst, kSecond}};
// The second word is two second syllables, which may be the same.
constexpr std::array<Piece, 3> kShortAndLong{
    {kWordFirst, kWordSecond, kSecond}};
// Each syllable of the second word differs from the one in the same place
// of the first word; a first syllable may still equal the other word's
// second ("gar").
constexpr std::array<Piece, 4> kTwoWords{{
    kWordFirst,
    kSecond,
    kWordFirst.DiffersFrom({0}),
    kSecond.DiffersFrom({1}),
}};
// The suffix's meaning is the name's epithet ("dyn = the Vile").
constexpr std::array<Piece, 3> kWithEpithet{{kWordFirst, kSecond, kSuffix}};

// Pattern rolls (d10) -> shape.
constexpr std::array<Shape, 4> kShapes{{
    {1, 4, kOneWord},
    {5, 7, kShortAndLong},
    {8, 9, kTwoWords},
    {10, 10, kWithEpithet},
}};

constexpr RaceDescription kDescription{
    .id = "drow",
    .title = "Drow",
    .tables = kTables,
    .pattern_die = 10,
    .shapes = kShapes,
    .fixed_translation = {},  // the translation glosses the pieces
};

}  // namespace quillmarch::internal::drow

#endif  // QUILLMARCH_GENERATION_RACES_DROW_H_
