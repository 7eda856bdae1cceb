// Reads a generated name back into the table rows it was built from and
// checks it against its race's rules: well-formed UTF-8 text with single
// blanks, one translation piece per glossed piece of the name (each piece as
// written into the name, " = ", its row's meaning, joined by ". "), a shape
// the race can make, and no piece that the race's re-draws forbid.
//
// The fuzz targets abort on any complaint; the distribution test counts the
// shapes and first rows it reads.
//
// A name's form spells its shape with one letter per piece, naming the table
// the piece came from, a blank between words and ",E" for an epithet after a
// comma:
//
//   Gnomish   G  GG  GG,E  GGG          G = GnomishSyllables
//   Halfling  H  HH  H HH  HH HH  HH,E  H = HalflingSyllables
//   Dragon    D  DD  DDD  DD DD         D = DragonSyllables
//   Sundrak   N K N                     N = SundrakGivenNames, K = kinship
//   Eshk'Var  E E                       E = EshkVarNames (not glossed)
//   Drow      FS  F SS  FS FS  FSE      F, S = first, second syllables,
//                                       E = DrowEpithetSuffixes
#ifndef QUILLMARCH_TESTS_FUZZ_NAME_CHECK_H_
#define QUILLMARCH_TESTS_FUZZ_NAME_CHECK_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"

namespace quillmarch::testing {

struct NamePiece {
  std::string_view written;  // as it stands in the name
  const RangeTable* table;   // where its row is
  const RangeRow* row;
  int word;  // 0 for the first word of the name
  bool starts_word;
};

struct NameAnatomy {
  static constexpr std::size_t kMaxPieces = 8;

  std::array<NamePiece, kMaxPieces> pieces{};
  std::size_t piece_count = 0;
  const RangeRow* epithet = nullptr;  // after ", ", not glossed
  std::string form;                   // "HH HH", "GG,E"; see above
};

// Checks `generated` as a name of `race` and fills `anatomy`. Returns what is
// wrong with the name, or an empty text when nothing is.
std::string CheckName(Race race, const GeneratedName& generated,
                      NameAnatomy& anatomy);

// Strict UTF-8: no stray, overlong or truncated sequences, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_FUZZ_NAME_CHECK_H_
