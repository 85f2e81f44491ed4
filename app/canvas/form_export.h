#pragma once
// The export settings dialog: whether transparency is written and the JPEG quality
// (5 to 95, its value label red below 80), with the picture size in the status line.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QStatusBar;

namespace sarn {

class TFormExport : public QDialog {
  Q_OBJECT

 public:
  explicit TFormExport(QWidget* parent = nullptr);
  // The picture size (width, height) in the status line.
  void UpdateCaption();

  int width = 1;
  int height = 1;
  QLabel* LabelJpeg = nullptr;
  QSlider* TrackBarJpeg = nullptr;
  QLabel* LabelJpegValue = nullptr;
  QCheckBox* CheckBoxAlpha = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void QualityChanged();

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
