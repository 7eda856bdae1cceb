// The main window: six race buttons that each make a name, the Name and
// Translation boxes that show it, the Clipboard, Clear and Quit commands and
// a Help menu with two messages. Its logic is thin: each handler runs one
// generator of the generation library or one small command.
#ifndef QUILLMARCH_APP_MAIN_WINDOW_H_
#define QUILLMARCH_APP_MAIN_WINDOW_H_

#include <QMainWindow>
#include <memory>

#include "quillmarch/generation.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace quillmarch {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The window owns the random source that every generator click reseeds
  // from the clock and draws from; without one it makes its own.
  explicit MainWindow(std::unique_ptr<RandomSource> source = nullptr,
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // Empties both boxes, then shows the name in the Name box and the
  // translation in the Translation box.
  void ShowResult(const GeneratedName& g);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Generator = GeneratedName (*)(RandomSource&);

  void CreateControls();
  void CreateMenu();
  void ConnectHandlers();

  void Command1_Click();
  void Command2_Click();
  void commando_Click();
  void Gothbut_Click();
  void Command6_Click();
  void Command7_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void instructmen_Click();
  void makemen_Click();

  // Reseeds the source from the clock, runs the generator and shows its
  // result.
  void GeneratorClick(Generator generate);
  void ShowMessage(const QString& prompt);

  std::unique_ptr<RandomSource> source_;

  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* commando = nullptr;
  QPushButton* Gothbut = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPlainTextEdit* Text2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QMenu* helpmen = nullptr;
  QAction* instructmen = nullptr;
  QAction* makemen = nullptr;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_MAIN_WINDOW_H_
