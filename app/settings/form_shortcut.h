#pragma once
// "Shortcut Settings": the commands of one category with their keys, changed one at
// a time through the key-capture dialog, cleared, or reset to the defaults. It works
// on the live key-binding table; the main window keeps a copy for a close without
// OK and gives its actions the keys after OK.
//
// The command names, the category names and the giving of keys to actions need no
// window: they are static, for the main window's start-up.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/l10n/translate/registered_window.h"
#include "app/settings/tavrik_shortcut.h"

class QAction;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace sarn {

class TFormShortcutInput;

class TFormShortcut : public QDialog {
  Q_OBJECT

 public:
  // Works on `table` (not owned), capturing keys with `input` (not owned). Fills the
  // category list and names every command of the table in the language of the run.
  TFormShortcut(CTavrikShortcut* table, TFormShortcutInput* input, QWidget* parent = nullptr);
  ~TFormShortcut() override;

  // The category name of index 0-9 in the language of the run.
  static std::u16string MS(int id);
  // The name of tool `index` (0-25) as the tool bar shows it.
  static std::u16string TS(int index);
  // The editor's question texts.
  static std::u16string Str(int id);
  static QString NStr(int id);

  // The command names of each category by their index in it (Tool names come from
  // TS); English, or Japanese while the language of the run is Japanese; empty
  // outside the category.
  static std::u16string FileStr(int index);
  static std::u16string EditStr(int index);
  static std::u16string SelectStr(int index);
  static std::u16string FilterStr(int index);
  static std::u16string ViewStr(int index);
  static std::u16string SnapStr(int index);
  static std::u16string ColorStr(int index);
  static std::u16string LayerStr(int index);
  static std::u16string BrushStr(int index);

  // Gives every command of the table its display name and category text.
  static void Translate(CTavrikShortcut& table);
  // Sets the action's shortcut from the table's binding of the command `id`; none
  // for an unbound command or a key this program does not know.
  static void Apply(const CTavrikShortcut& table, QAction* action, const std::u16string& id);
  // The same for every catalogued command whose action `actionOf` finds by name. Of
  // two commands bound to one key only the first in catalogue order gets it, since
  // a key that two actions share triggers neither; the table keeps both.
  static void Apply(const CTavrikShortcut& table, const std::function<QAction*(const char*)>& actionOf);

  // The entries of the selected category, appended to out.
  void GetCurrentList(std::vector<CShortcutPattern>& out) const;
  void UpdateList();
  void UpdateButton();

  void FormActivate();
  void ListBoxMenuClick();
  void ListViewClick();
  void ButtonEditClick();
  void ButtonClearClick();
  void ButtonInitClick();

  QListWidget* ListBoxMenu = nullptr;
  QTreeWidget* ListView = nullptr;
  QPushButton* ButtonEdit = nullptr;
  QPushButton* ButtonClear = nullptr;
  QPushButton* ButtonInit = nullptr;
  QPushButton* BitBtnOk = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The selected row of the list, or -1.
  int SelectedRow() const;

  CTavrikShortcut* table_;
  TFormShortcutInput* input_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
