// quillmarch: the desktop program. It opens with a splash window; a click
// on it opens the main window, where each race button makes a name.
#include "startup.h"

int main(int argc, char* argv[]) {
  return quillmarch::RunDesktopProgram(argc, argv);
}
