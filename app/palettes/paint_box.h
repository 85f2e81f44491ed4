#pragma once
// A box that shows an engine-drawn picture: the window paints it through a handler.

#include <QPainter>
#include <QWidget>

#include <functional>

namespace sarn {

class TPaintBox : public QWidget {
 public:
  using PaintHandler = std::function<void(QPainter* painter)>;
  using PointerHandler = std::function<void(int x, int y, int phase)>;

  explicit TPaintBox(QWidget* parent) : QWidget(parent) {}
  PaintHandler onPaint;
  // phase 0 press, 1 move, 2 release.
  PointerHandler onPointer;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!onPaint) return;
    QPainter painter(this);
    onPaint(&painter);
  }
  void mousePressEvent(QMouseEvent* e) override { Forward(e, 0); }
  void mouseMoveEvent(QMouseEvent* e) override { Forward(e, 1); }
  void mouseReleaseEvent(QMouseEvent* e) override { Forward(e, 2); }

 private:
  void Forward(QMouseEvent* e, int phase);
};

}  // namespace sarn
