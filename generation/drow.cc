// Placeholder until the Drow tables land.
#include "quillmarch/generation.h"

namespace quillmarch {

void GenerateDrowName(RandomSource& source, GeneratedName& out) {
  (void)source;
  out = {};
}

GeneratedName GenerateDrowName(RandomSource& source) {
  GeneratedName result;
  GenerateDrowName(source, result);
  return result;
}

}  // namespace quillmarch
