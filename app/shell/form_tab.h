#pragma once
// "Hide Window Settings": which palette windows the Tab key hides. The caller sets
// the twelve check boxes from its hide choices and copies them back after OK.

#include <QDialog>

#include <array>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QCheckBox;
class QPushButton;

namespace sarn {

class TFormTab : public QDialog {
  Q_OBJECT

 public:
  explicit TFormTab(QWidget* parent = nullptr);

  // In the order of the hide choices: navigator, layer, layer info, brush, brush
  // control, colour, palette, tool bar, tool option, snap, project, undo.
  std::array<QCheckBox*, 12> CheckBoxes{};
  QCheckBox* CheckBoxNavi = nullptr;
  QCheckBox* CheckBoxLayer = nullptr;
  QCheckBox* CheckBoxObject = nullptr;
  QCheckBox* CheckBoxBrush = nullptr;
  QCheckBox* CheckBoxBrushControl = nullptr;
  QCheckBox* CheckBoxColor = nullptr;
  QCheckBox* CheckBoxPalette = nullptr;
  QCheckBox* CheckBoxToolbar = nullptr;
  QCheckBox* CheckBoxControl = nullptr;
  QCheckBox* CheckBoxAlign = nullptr;
  QCheckBox* CheckBoxProject = nullptr;
  QCheckBox* CheckBoxUndo = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
