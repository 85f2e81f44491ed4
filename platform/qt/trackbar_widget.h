#pragma once
// A widget that hosts an owner-drawn slider: it forwards the mouse to the slider
// and paints the slider's picture. The slider itself (its drawing and its values)
// lives in the engine; AttachTrackBar wires any of the engine's sliders to the
// widget. The widget shows the slider at its own top-left corner and passes
// positions on in the slider's client coordinates (offset by the slider's rect).

#include <QWidget>

#include <functional>

#include "platform/qt/qt_view_surface.h"

namespace sarn {

class CTrackBarWidget : public QWidget {
  Q_OBJECT

 public:
  using PointerHandler = std::function<void(int x, int y)>;
  using PaintHandler = std::function<void(QPainter* painter)>;

  explicit CTrackBarWidget(QWidget* parent = nullptr);

  void SetHandlers(PointerHandler down, PointerHandler move, PointerHandler up, PaintHandler paint);

 signals:
  // After every forwarded press, move or release, once the slider has seen it.
  void Changed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Forward(const PointerHandler& handler, QMouseEvent* event);

  PointerHandler down_, move_, up_;
  PaintHandler paint_;
};

// Wires a slider of the engine (CMultiTrackBar, CSingleTrackBar, CStepTrackBar)
// to the widget and sizes the widget to the slider. The slider must outlive the
// widget's use of it.
template <class Bar>
void AttachTrackBar(CTrackBarWidget* widget, Bar* bar) {
  widget->SetHandlers([bar](int x, int y) { bar->OnMouseDown(x + bar->rect.x, y + bar->rect.y); },
                      [bar](int x, int y) { bar->OnMouseMove(x + bar->rect.x, y + bar->rect.y); },
                      [bar](int x, int y) { bar->OnMouseUp(x + bar->rect.x, y + bar->rect.y); },
                      [bar](QPainter* painter) {
                        bar->UpdateView();
                        bar->DisplayDC(ToViewDevice(painter), 0, 0);
                      });
  widget->setFixedSize(bar->rect.width, bar->rect.height);
}

}  // namespace sarn
