#pragma once
// The tone curve dialog: the curve editor bends the combined "RGB" curve or one
// channel's curve of the active 8-bit or 32-bit layer; each release on the editor
// previews on the canvas, and OK applies the curves under one undo record
// "Filter (Tonecurve)".

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/filters/tone_curve.h"
#include "engine/ops/filter_road.h"
#include "engine/raster/image32.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace sarn {

class TFormFilterTonecurve : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterTonecurve(QWidget* parent = nullptr);

  // Every curve back to the identity, "RGB" chosen; the channel list only for a
  // layer of this type that has channels.
  void Initialize(int layerType);
  void ComboBoxChSelect();
  // Draws the editor into its image and shows it.
  void UpdateView();
  void AdaptRGB();
  // The curves on the canvas's work copy over the visible area.
  void UpdateChild();
  // Applies the curves to the active layer.
  void Filter();
  // The filter as it runs on each layer kind, with the curves as they stand.
  TFilterRun Run() const;

  // Pointer events in client coordinates; button 1 left, 2 right or middle.
  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y, bool leftHeld);
  void FormMouseUp(int x, int y);

  QLabel* LabelEdit = nullptr;
  QComboBox* ComboBoxCh = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

  CToneCurve toneCurve;
  CImage32 curveImage;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

// The one tone curve dialog of the run, made at its first use.
TFormFilterTonecurve* FormFilterTonecurve();

// Opens the tone curve dialog on the active canvas.
void FilterTonecurveExecute();

}  // namespace sarn
