#pragma once
// The export settings dialog: the transparency check box and the JPEG quality slider
// (5 to 95) with its value label, red below 80, and the picture size in the status
// line.

#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;

namespace sarn {

class TFormExport : public QDialog {
  Q_OBJECT

 public:
  explicit TFormExport(QWidget* parent = nullptr);
  void UpdateCaption();

  int width = 1;
  int height = 1;
  QCheckBox* CheckBoxAlpha = nullptr;
  QLabel* LabelJpeg = nullptr;
  QLabel* LabelQuality = nullptr;
  QSlider* TrackBarQuality = nullptr;
  QLabel* StatusBar = nullptr;
};

}  // namespace sarn
