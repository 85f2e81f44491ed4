#pragma once
// The preferences dialog: saving options (thumbnails, text, backups), the swatch
// slots' names, the layer-name suggestions, panel division gaps, file locking, the
// pen tail, the view's rotation step and drag zoom. Made once; each opening fills
// it from the settings, and only OK hands its values back.

#include <QDialog>

#include <array>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/settings/env_values.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace sarn {

class TFormEnv : public QDialog {
  Q_OBJECT

 public:
  explicit TFormEnv(QWidget* parent = nullptr);

  // Every control that stands for a setting shows `values`; the lock controls can be
  // changed only while `lockEditable` (no document open).
  void Fill(const TEnvValues& values, bool lockEditable);
  // The controls' values written over `values`. A size that is not a number keeps
  // the old size; a list or a gap box that still shows a stored value it cannot
  // show (a tail mode of 5, a gap of 150) keeps that value.
  void Store(TEnvValues* values) const;

  // The enable rules and the folder-name check.
  void UpdateControl();

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheetSave = nullptr;
  QWidget* TabSheetGroup = nullptr;
  QWidget* TabSheetLayer = nullptr;
  QWidget* TabSheetOther = nullptr;
  QWidget* TabSheetOther2 = nullptr;

  QGroupBox* GroupBoxThumb = nullptr;
  QCheckBox* CheckBoxThumb = nullptr;
  QCheckBox* CheckBoxThumbFolder = nullptr;
  QLabel* LabelFolder = nullptr;
  QLineEdit* EditFolderThumb = nullptr;
  QLabel* LabelLong = nullptr;
  QComboBox* ComboBoxLong = nullptr;
  QLabel* LabelPixel = nullptr;
  QGroupBox* GroupBoxText = nullptr;
  QCheckBox* CheckBoxText = nullptr;
  QGroupBox* GroupBoxBackup = nullptr;
  QCheckBox* CheckBoxBackup = nullptr;
  QLabel* LabelFolderBackup = nullptr;
  QLineEdit* EditFolderBackup = nullptr;

  QLabel* LabelPalette = nullptr;
  std::array<QLabel*, 6> LabelBrush{};        // LabelBrush__, LabelBrushA .. LabelBrushE
  std::array<QLineEdit*, 6> EditPalette{};    // EditPalette__, EditPaletteA .. EditPaletteE
  QPushButton* ButtonLabelInit = nullptr;

  QGroupBox* GroupBoxLayer = nullptr;
  std::array<QLineEdit*, 14> EditLayer{};     // EditLayer1 .. EditLayer14

  QLabel* LabelFrame = nullptr;
  QLabel* LabelLeftRight = nullptr;
  QSpinBox* UpDownFrameMarginX = nullptr;     // its edit is EditFrameMarginX
  QLabel* LabelUpDown = nullptr;
  QSpinBox* UpDownFrameMarginY = nullptr;     // its edit is EditFrameMarginY
  QLabel* LabelUnit = nullptr;
  QComboBox* ComboBoxFrameMarginUnit = nullptr;
  QCheckBox* CheckBoxSkipGrid = nullptr;
  QCheckBox* CheckBoxNavi = nullptr;
  QCheckBox* CheckBoxLock = nullptr;
  QLabel* LabelLockUser = nullptr;
  QLineEdit* EditLockUser = nullptr;

  QLabel* LabelTail = nullptr;
  QComboBox* ComboBoxTail = nullptr;
  QLabel* LabelRotDeg = nullptr;
  QComboBox* ComboBoxRotDeg = nullptr;
  QLabel* LabelDeg = nullptr;
  QLabel* LabelDragZoom = nullptr;
  QComboBox* ComboBoxDragType = nullptr;
  QComboBox* ComboBoxDragDir = nullptr;
  QCheckBox* CheckBoxRightSpoit = nullptr;

  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void CheckBoxThumbFolderClick();
  void ButtonLabelInitClick();

  // The gaps as filled: a stored gap outside the box's range shows at the nearest
  // end and is kept while the box still shows that.
  int32_t frameMarginX_ = 2;
  int32_t frameMarginY_ = 6;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
