// quillmarch: the desktop program. Each race button of its window makes a
// name.
#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  quillmarch::Form1 window;
  window.show();
  return QApplication::exec();
}
