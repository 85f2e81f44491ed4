#pragma once
// The pattern fill panel: pastes the current pattern into the active layer, over the
// selection or the whole layer, with zoom, angle, density and hue, moved by dragging
// in its preview box, and a live preview on the canvas while it is open.

#include <QDialog>

#include <functional>
#include <string>

#include "engine/filters/filter_texture.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/trackbar/multi_track_bar.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CCurrentTexture;
class TMDIChild;
class TPaintBox;
class TUpDown;

class TFormTextureProperty : public QDialog {
  Q_OBJECT

 public:
  TFormTextureProperty(QWidget* parent, CCurrentTexture* texture);
  ~TFormTextureProperty() override;

  TPaintBox* PaintBox = nullptr;
  QLabel* StatusBar = nullptr;
  QComboBox* ComboBoxZoom = nullptr;
  TPaintBox* PaintBoxZoom = nullptr;
  TPaintBox* PaintBoxDeg = nullptr;
  QLineEdit* EditDeg = nullptr;
  TUpDown* UpDownDeg = nullptr;
  QLabel* LabelDeg = nullptr;
  QPushButton* ButtonResetRad = nullptr;
  TPaintBox* PaintBoxFillAlpha = nullptr;
  QLineEdit* EditFillAlpha = nullptr;
  TUpDown* UpDownFillAlpha = nullptr;
  QLabel* LabelHue = nullptr;
  TPaintBox* PaintBoxColor = nullptr;
  QLabel* LabelColor = nullptr;
  QLabel* LabelX = nullptr;
  QLabel* LabelY = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QCheckBox* CheckBoxSelect = nullptr;

  CImageViewWin32 paintImage;
  CImageViewWin32 previewImage;
  double posX = 0, posY = 0;
  int lastX = 0, lastY = 0;
  bool panning = false;
  CImageViewWin32 zoomSlider;
  bool zoomDragging = false;
  int zoomPercent = 100;
  CImageViewWin32 degSlider;
  bool degDragging = false;
  int angle = 0;
  CMultiTrackBar densityBar;
  CMultiTrackBar hueBar;

  // The active canvas, or none; set by the palette.
  std::function<TMDIChild*()> canvas;

  int Alpha() const;
  double Zoom() const;
  void Initialize();
  void UpdateCaption();
  void UpdateView();
  // The preview box's picture of the current pattern.
  void UpdatePreviewImage();
  // The live preview on the canvas (nearest sampling while fast).
  void UpdateChildView(bool fast);
  // The paste parameters for the current pattern at the mipmap scale g.
  CFilterTextureInfo PasteInfo(double g) const;
  // Pastes into the active layer of c; false when nothing was pasted.
  bool Paste(TMDIChild* c);
  // Asks whether to paste over a large area; tests answer.
  std::function<bool(const std::u16string& text)> askLarge;

  // ---- handlers, also driven by tests
  void ZoomComboChanged();
  void ZoomSliderAt(int x, bool done);
  void DegSliderAt(int x, bool done);
  void EditDegKeyUp();
  void EditFillAlphaKeyUp();
  void Pan(int x, int y, int phase);
  void ResetAll();

 private:
  // Widens the right column and the dialog for the longest captions.
  void FitRightColumn(QGroupBox* group);
  void DrawSlider(CImageViewWin32* slider, int position);
  void RedrawBars();

  CCurrentTexture* texture_;
};

}  // namespace sarn
