#pragma once
// The flattening options asked before a document is merged or rendered: colour or
// grey, layer colours forced to black or white, halftones ignored, and an optional
// box the result is fitted into.

#include <QDialog>

#include "app/l10n/translate/registered_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

struct TRenderRequest;

class TFormRasterizeOption : public QDialog {
  Q_OBJECT

 public:
  explicit TFormRasterizeOption(QWidget* parent = nullptr);
  // The request of the fields; false when the depth index is neither 0 nor 1.
  // A box size that is not an integer leaves the result at its rendered size.
  bool Request(TRenderRequest* request) const;

  QComboBox* ComboBoxBpp = nullptr;
  QCheckBox* CheckBoxColor = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QCheckBox* CheckBoxResize = nullptr;
  QLineEdit* EditWidth = nullptr;
  QLineEdit* EditHeight = nullptr;
  QLabel* LabelDepth = nullptr;
  QGroupBox* GroupBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 private:
  CRegisteredWindow registered_{"FormRasterizeOption", this};
};

}  // namespace sarn
