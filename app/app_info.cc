/*
 * Turns the build's version macros into a struct, and that struct into dotted text.
 */
#include "app_info.h"

#include "quillmarch/version.h"

namespace quillmarch {

Version ProgramVersion() {
  return {QUILLMARCH_VERSION_MAJOR, QUILLMARCH_VERSION_MINOR,
          QUILLMARCH_VERSION_PATCH};
}

QString VersionNumbers() {
  const Version v = ProgramVersion();
  // No padding or locale: 1, 10, 0 gives "1.10.0".
  return QString::number(v.major) + u'.' + QString::number(v.minor) + u'.' +
         QString::number(v.revision);
}

}  // namespace quillmarch
