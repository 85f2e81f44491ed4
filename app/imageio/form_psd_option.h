#pragma once
// The options of a PSD export: PackBits, the layers merged or kept (the choice kept
// in the settings), the merged depth, layer colours forced to black or white,
// halftones and text objects ignored, and the page range of a project export.

#include <QDialog>

#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/ops/psd_export.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace sarn {

class CConfigFile;
class CMangaEngine;

class TFormPSDOption : public QDialog {
  Q_OBJECT

 public:
  // config (may be null) gives the stored merge choice now and takes it in SaveConfig.
  explicit TFormPSDOption(CConfigFile* config = nullptr, QWidget* parent = nullptr);

  // The document the dialog is about; without one UpdateControl does nothing.
  void SetDocument(const CMangaEngine* engine) { engine_ = engine; }
  // While merging: the depth and ignore-text are offered and the depth follows the
  // colours in use; otherwise they are not. Halftone only with a halftone layer.
  void UpdateControl();
  void EnableRange(bool on);
  void SaveConfig();
  // Prepares the controls for the save road's choice; reads them back into it.
  void Prepare(const CMangaEngine* engine, const TPSDSaveChoice& choice);
  void Read(TPSDSaveChoice* choice) const;
  static std::u16string Str(int i);
  static QString NStr(int i);

  QCheckBox* CheckBoxCompress = nullptr;
  QCheckBox* CheckBoxCombine = nullptr;
  QLabel* LabelDepth = nullptr;
  QComboBox* ComboBoxBpp = nullptr;
  QCheckBox* CheckBoxColor = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QCheckBox* CheckBoxIgnoreText = nullptr;
  QGroupBox* GroupBoxRange = nullptr;
  QSpinBox* UpDownBegin = nullptr;
  QLineEdit* EditBegin = nullptr;
  QLabel* LabelKara = nullptr;
  QSpinBox* UpDownTo = nullptr;
  QLineEdit* EditTo = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CConfigFile* config_ = nullptr;
  const CMangaEngine* engine_ = nullptr;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
