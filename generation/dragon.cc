// Placeholder until the Dragon tables land.
#include "quillmarch/generation.h"

namespace quillmarch {

void GenerateDragonName(RandomSource& source, GeneratedName& out) {
  (void)source;
  out = {};
}

GeneratedName GenerateDragonName(RandomSource& source) {
  GeneratedName result;
  GenerateDragonName(source, result);
  return result;
}

}  // namespace quillmarch
