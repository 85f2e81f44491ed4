#pragma once
// "Shortcut Key Settings": takes one key with its modifiers from the keyboard,
// names it, and says when another command has it already (Overwrite then takes it
// from that command).

#include <QDialog>

#include <memory>
#include <string>

#include "app/l10n/translate/registered_window.h"
#include "app/settings/tavrik_shortcut.h"

class QLabel;
class QPushButton;

namespace sarn {

class TFormShortcutInput : public QDialog {
  Q_OBJECT

 public:
  // Checks captured keys against `table` (not owned), which Overwrite changes.
  explicit TFormShortcutInput(CTavrikShortcut* table, QWidget* parent = nullptr);
  ~TFormShortcutInput() override;

  static std::u16string Str(int id);
  static QString NStr(int id);

  // The binding being captured: the editor puts the chosen command's entry here;
  // a capture changes its key and modifiers only.
  CShortcutPattern Pattern;
  // Key presses since the dialog was shown or since the last key release.
  int KeyCount = 0;

  void FormShow();
  // A key press: `keyText` is the key's name (empty for a key that cannot be
  // bound), the flags the modifiers held.
  void FormKeyDown(const std::u16string& keyText, bool ctrl, bool shift, bool alt);
  void FormKeyUp();
  void ButtonOverClick();

  QLabel* LabelInput = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QPushButton* ButtonOver = nullptr;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  CTavrikShortcut* table_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
