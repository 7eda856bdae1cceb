// The main window: six race buttons that each make a name, the Name and
// Translation boxes that show it, the Clipboard, Clear and Quit commands and
// a Help menu with two messages. Its logic is thin: each handler runs one
// generator of the generation library or one small command.
#ifndef QUILLMARCH_APP_MAIN_WINDOW_H_
#define QUILLMARCH_APP_MAIN_WINDOW_H_

#include <QMainWindow>
#include <memory>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace quillmarch {

class Announcer;
class CommandButton;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Every generator click reseeds the window's random source from the clock
  // and draws from it, or from `rolls` when given (a test's script).
  explicit MainWindow(std::unique_ptr<RollSource> rolls = nullptr,
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // Empties both boxes, then shows the name in the Name box and the
  // translation in the Translation box.
  void ShowResult(const GeneratedName& g);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void ConnectHandlers();

  // Reseeds the source from the clock, runs the race's generator and shows
  // its result.
  void MakeName(Race race);
  void CopyToClipboard();
  void ClearBoxes();
  void Quit();
  void ShowInstructions();
  void ShowMakingAName();
  void ShowMessage(const QString& prompt);
  // What a screen reader says of the name shown: the name, then its
  // translation.
  QString SpokenResult() const;

  RandomSource source_;
  std::unique_ptr<RollSource> rolls_;

  CommandButton* clipboard_button_ = nullptr;
  CommandButton* clear_button_ = nullptr;
  CommandButton* quit_button_ = nullptr;
  QPlainTextEdit* name_box_ = nullptr;
  QPlainTextEdit* translation_box_ = nullptr;
  Announcer* announcer_ = nullptr;
  QMenu* help_menu_ = nullptr;
  QAction* instructions_action_ = nullptr;
  QAction* making_a_name_action_ = nullptr;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_MAIN_WINDOW_H_
