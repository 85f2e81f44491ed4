#pragma once
// The options of the project's export for the web: the size box the pages are fitted
// into (each side at most 5000 pixels, optionally kept equal), colour depth and file
// format (JPEG only in colour), the page range, the cut to the finished frame, page
// numbers, halftones and layer colours. The two sizes and the equal-size choice are
// kept in the settings between runs.

#include <QDialog>

#include <memory>
#include <string>

#include "app/l10n/translate/registered_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace sarn {

class CConfigFile;

class TFormProjectWeb : public QDialog {
  Q_OBJECT

 public:
  // config (may be null) gives the stored sizes now and takes them in SaveConfig.
  explicit TFormProjectWeb(CConfigFile* config = nullptr, QWidget* parent = nullptr);
  ~TFormProjectWeb() override;

  // A size typed or chosen: above 5000 it becomes 5000; with equal sizes the other
  // field follows. A text that is no whole number is left as typed.
  void WidthChanged();
  void HeightChanged();
  void CheckBoxAspectClick();
  // JPEG is written in colour only: the depth list follows the format.
  void ComboBoxFormatSelect();
  void UpdateControl();
  // Stores both sizes when both read as whole numbers, and the equal-size choice.
  void SaveConfig();
  static std::u16string Str(int id);
  static QString NStr(int id);

  QLabel* LabelWidth = nullptr;
  QComboBox* ComboBoxWidth = nullptr;
  QLabel* LabelWidth2 = nullptr;
  QLabel* LabelHeight = nullptr;
  QComboBox* ComboBoxHeight = nullptr;
  QLabel* LabelHeight2 = nullptr;
  QCheckBox* CheckBoxAspect = nullptr;
  QLabel* LabelDepth = nullptr;
  QComboBox* ComboBoxBpp = nullptr;
  QLabel* LabelFormat = nullptr;
  QComboBox* ComboBoxFormat = nullptr;
  QGroupBox* GroupBoxRange = nullptr;
  QSpinBox* UpDownBegin = nullptr;
  QLineEdit* EditBegin = nullptr;
  QLabel* LabelKara = nullptr;
  QSpinBox* UpDownTo = nullptr;
  QLineEdit* EditTo = nullptr;
  QCheckBox* CheckBoxCut = nullptr;
  QCheckBox* CheckBoxNombre = nullptr;
  QCheckBox* CheckBoxIgnoreHalftone = nullptr;
  QCheckBox* CheckBoxIgnoreLayercolor = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CConfigFile* config_ = nullptr;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
