// Placeholder until the Sundrak tables land.
#include "quillmarch/generation.h"

namespace quillmarch {

void GenerateSundrakName(RandomSource& source, GeneratedName& out) {
  (void)source;
  out = {};
}

GeneratedName GenerateSundrakName(RandomSource& source) {
  GeneratedName result;
  GenerateSundrakName(source, result);
  return result;
}

}  // namespace quillmarch
