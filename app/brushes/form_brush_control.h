#pragma once
// The brush control window: the current brush's size on screen, sliders for size,
// minimum width and opacity, and its parameters. Changes go straight into the
// brush; a click on the preview puts back the saved width and opens the size
// picker.

#include <QWidget>

#include <memory>
#include <string>

#include "app/palettes/palette_form.h"
#include "engine/palettes/manga_brush_control_view.h"

class QLabel;
class QTimer;

namespace sarn {

class CMangaControl;
class TFormBrush;
class TFormBrushControl;

// The size picker: the size candidates as a grid of discs; a press picks the
// cell under the pointer.
class TFormBrushSize : public QWidget {
  Q_OBJECT

 public:
  explicit TFormBrushSize(QWidget* parent);
  int hoverIndex = -1;
  const std::vector<double>* sizes = nullptr;
  void DoResize();
  // The cell index of a point in client coordinates (-1 outside).
  int IndexAt(int x, int y) const;
  void SetHover(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

// The client area: paints the view's image and hands it the pointer.
class TBrushControlArea : public QWidget {
  Q_OBJECT

 public:
  explicit TBrushControlArea(TFormBrushControl* form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TFormBrushControl* form_;
};

class TFormBrushControl : public TPaletteForm {
  Q_OBJECT

 public:
  TFormBrushControl(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control, TFormBrush* brush);
  ~TFormBrushControl() override;

  TBrushControlArea* Area = nullptr;
  QLabel* StatusBar = nullptr;
  TFormBrushSize* SizePicker = nullptr;
  CMangaBrushControlView view;
  int captionKind = 0;
  uint64_t resetTick = 0;
  bool cursorInside = false;

  // The brush shown: the palette's current brush, or the eraser or stamp brush
  // while those tools are active.
  void InitBrush();
  void UpdateView();
  void UpdateCaption(int kind);
  void UpdateCaption() { UpdateCaption(captionKind); }
  void FormResize();
  void CheckCursorInside();
  void InitWindowPos() override;
  void SaveConfig() override;
  void OnResize();
  QString StatusText() const;

  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, int button);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetStatus(const std::u16string& text);
  CMangaControl* control_;
  TFormBrush* brush_;
};

}  // namespace sarn
