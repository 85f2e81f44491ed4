#pragma once
// The export settings dialog: JPEG quality and whether transparency is written.

#include <QDialog>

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
  // The active document's size in the status line; kept without one.
  void UpdateCaption();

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
};

}  // namespace sarn
