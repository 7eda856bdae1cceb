// Placeholder until the Halfling tables land.
#include "quillmarch/generation.h"

namespace quillmarch {

void GenerateHalflingName(RandomSource& source, GeneratedName& out) {
  (void)source;
  out = {};
}

GeneratedName GenerateHalflingName(RandomSource& source) {
  GeneratedName result;
  GenerateHalflingName(source, result);
  return result;
}

}  // namespace quillmarch
