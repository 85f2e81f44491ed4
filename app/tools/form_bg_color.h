#pragma once
// The paper colour dialog: a colour picker that writes the picked colour straight
// into the active document's paper, so the canvas previews it, and puts the colour
// it was given back when cancelled.

#include <QDialog>

#include "engine/palettes/color_palette.h"

class QLabel;
class QPushButton;

namespace sarn {

class CRegisteredWindow;
class IPaletteHost;
class TMDIChild;

class TFormBgColor : public QDialog {
  Q_OBJECT

 public:
  TFormBgColor(IPaletteHost* host, QWidget* parent);
  ~TFormBgColor() override;

  CColorPalette picker;
  CImage32 swatch;
  TBpp32 savedColor;

  QLabel* LabelColor = nullptr;
  QLabel* LabelR = nullptr;
  QLabel* LabelG = nullptr;
  QLabel* LabelB = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  QRect PaintBoxGrad() const { return QRect(72, 8, 145, 128); }
  QRect PaintBox() const { return QRect(12, 30, 32, 32); }

  void InitColor(TBpp32 c);
  void RevertColor();
  void UpdateColor();
  void UpdateView();
  // Pointer handling in dialog coordinates.
  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y, bool buttonHeld);
  void FormMouseUp(int x, int y, int button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TMDIChild* Child() const;
  IPaletteHost* host_;
  CRegisteredWindow* registered_ = nullptr;
};

}  // namespace sarn
