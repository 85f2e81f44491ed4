#pragma once
// The binarization settings dialog: how 8-bit tones become dots in gradients and
// patterns, and the halftone line count.

#include <QDialog>

#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace sarn {

class CDither;

class TFormDither : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDither(QWidget* parent = nullptr);
  // The application's dither follows the chosen style at the document's dpi.
  bool DitherUpdate(CDither* dither, int documentDpi, bool force);
  static std::u16string Str(int id);

  QComboBox* ComboBoxStyle = nullptr;
  QComboBox* ComboBoxHalftoneLine = nullptr;
  QLabel* LabelLine = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 private:
  void StyleChanged();

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
