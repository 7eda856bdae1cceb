// The races' dice tables, in roll order, as the generators read them.
#ifndef QUILLMARCH_TABLES_H_
#define QUILLMARCH_TABLES_H_

#include <string_view>

#include "quillmarch/generation.h"

namespace quillmarch {

extern const RangeTable GnomishSyllables;     // d100: syllable, glosses
extern const RangeTable GnomishEpithets;      // d20: epithet word
extern const RangeTable HalflingSyllables;    // d100: syllable, glosses
extern const RangeTable HalflingEpithets;     // d20: epithet word
extern const RangeTable DragonSyllables;      // d100: syllable, glosses
extern const RangeTable SundrakGivenNames;    // d100: given name, meaning
extern const RangeTable SundrakKinship;       // d11: kinship word, meaning
extern const RangeTable EshkVarNames;         // d100: whole name
extern const RangeTable DrowFirstSyllables;   // d49: word-starting syllable
extern const RangeTable DrowSecondSyllables;  // d52: following syllable
extern const RangeTable DrowEpithetSuffixes;  // d19: suffix, its epithet

// The one translation every Eshk'Var name has.
inline constexpr std::string_view kEshkVarTranslation =
    "Eshk'Varian names have no particular meanings.";

// The four shapes of a Drow name, chosen by one d10.
enum class DrowPattern { OneWord, ShortAndLong, TwoWords, WithEpithet };

}  // namespace quillmarch

#endif  // QUILLMARCH_TABLES_H_
