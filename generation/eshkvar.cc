// Placeholder until the EshkVar tables land.
#include "quillmarch/generation.h"

namespace quillmarch {

void GenerateEshkVarName(RandomSource& source, GeneratedName& out) {
  (void)source;
  out = {};
}

GeneratedName GenerateEshkVarName(RandomSource& source) {
  GeneratedName result;
  GenerateEshkVarName(source, result);
  return result;
}

}  // namespace quillmarch
