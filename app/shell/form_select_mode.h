#pragma once
// The selection display dialog: colour and opacity of the emphasis of the unselected
// area, and of the quick mask the selection pen draws.

#include <QDialog>

#include <functional>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/raster/pixel.h"

class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class TFormSelectMode : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSelectMode(QWidget* parent = nullptr);
  void UpdateView();
  // A swatch clicked: the colour chooser's answer (alpha forced to 0xFF), unchanged
  // when it is cancelled.
  void PickEmphasis();
  void PickQuickMask();

  TBpp32 emphasisColor = TBpp32(0xFF, 0xFF, 0xFF, 0xFF);
  TBpp32 quickMaskColor = TBpp32(0xFF, 0xFF, 0xFF, 0xFF);
  // The colour chooser (the system colour dialog unless a test answers it); false
  // when cancelled.
  std::function<bool(TBpp32* colour)> chooseColor;

  QSlider* emphasisBar = nullptr;
  QSlider* quickMaskBar = nullptr;
  QPushButton* PaintBox = nullptr;
  QPushButton* PaintBox2 = nullptr;
  QLabel* LabelAlpha = nullptr;
  QLabel* LabelAlpha2 = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
