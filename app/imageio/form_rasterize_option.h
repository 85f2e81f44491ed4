#pragma once
// The flattening options asked before a document is merged or rendered: colour or
// grey, layer colours forced to black or white, halftones ignored, and an optional
// box the result is fitted into, whose size is kept in the settings.

#include <QDialog>

#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CConfigFile;

class TFormRasterizeOption : public QDialog {
  Q_OBJECT

 public:
  // config (may be null) gives the stored box size now and takes it on every close.
  explicit TFormRasterizeOption(CConfigFile* config = nullptr, QWidget* parent = nullptr);

  // The box and its labels follow CheckBoxResize.
  void UpdateControl();
  // Writes the box size; nothing when either edit is not a whole number.
  void SaveConfig();
  // The depth texts of the language of the run.
  static std::u16string Str(int i);
  static QString NStr(int i);

  QComboBox* ComboBoxBpp = nullptr;
  QCheckBox* CheckBoxColor = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QCheckBox* CheckBoxResize = nullptr;
  QLineEdit* EditWidth = nullptr;
  QLineEdit* EditHeight = nullptr;
  QLabel* LabelDepth = nullptr;
  QLabel* LabelWidth = nullptr;
  QLabel* LabelHeight = nullptr;
  QLabel* LabelWidthPx = nullptr;
  QLabel* LabelHeightPx = nullptr;
  QGroupBox* GroupBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  CConfigFile* config_ = nullptr;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
