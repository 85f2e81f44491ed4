#pragma once
// The area of a palette whose list the engine draws: it paints the list's image and
// hands the pointer, in the list's own coordinates, to the palette.

#include <QPoint>
#include <QScrollBar>
#include <QWidget>

#include <functional>

#include "engine/raster/image32.h"
#include "engine/util/scroll_bar_fit.h"

namespace sarn {

// Puts the list view's scroll state on its bar without the bar signalling back.
void ApplyScrollBarState(QScrollBar* bar, const TScrollBarState& state);

// The engine's button code of a Qt button (left, right or middle).
int EngineButtonOf(Qt::MouseButton button);

struct TEngineListHandlers {
  std::function<CImage32*()> image;  // null paints nothing
  // Added to the area's y: the list may start above the area (a scrolled list).
  std::function<int()> top;
  std::function<void(int x, int y, int button)> press;
  std::function<void(int x, int y)> move;
  std::function<void(int x, int y, int button, QPoint global)> release;
  // Before the second press of a double click, which follows as a press.
  std::function<void()> doubleClick;
  std::function<void()> leave;
};

class TEngineListArea : public QWidget {
 public:
  TEngineListArea(QWidget* parent, TEngineListHandlers handlers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPoint ListPoint(const QMouseEvent* event) const;
  TEngineListHandlers on_;
};

}  // namespace sarn
