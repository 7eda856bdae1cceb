// The version of Quillmarch, for programs that embed the library:
//
//   #include "quillmarch/version.h"
//   std::printf("Quillmarch %s\n", QUILLMARCH_VERSION);  // "1.1.0"
//
// The build reads the version from here too, so this is its one home.
#ifndef QUILLMARCH_VERSION_H_
#define QUILLMARCH_VERSION_H_

#define QUILLMARCH_VERSION_MAJOR 1
#define QUILLMARCH_VERSION_MINOR 1
#define QUILLMARCH_VERSION_PATCH 0

#define QUILLMARCH_VERSION_TEXT_(x) #x
#define QUILLMARCH_VERSION_TEXT(x) QUILLMARCH_VERSION_TEXT_(x)
// "MAJOR.MINOR.PATCH".
#define QUILLMARCH_VERSION                          \
  QUILLMARCH_VERSION_TEXT(QUILLMARCH_VERSION_MAJOR) \
  "." QUILLMARCH_VERSION_TEXT(                      \
      QUILLMARCH_VERSION_MINOR) "." QUILLMARCH_VERSION_TEXT(QUILLMARCH_VERSION_PATCH)

#endif  // QUILLMARCH_VERSION_H_
