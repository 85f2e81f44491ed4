#pragma once
// The drawing surface of a canvas window. It shows the view's display buffer through
// a QImage over the buffer's own pixels (no copy), lets an optional painter draw over
// the last composed picture (rubber bands), and hands every pointer, pen, wheel and key
// event to its window.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

#include "engine/input/rubber_band.h"
#include "engine/view/view_presenter.h"

class QPainter;

namespace sarn {

class CImageViewWin32;
class CMangaView;
class TMDIChild;

class CCanvasWidget final : public QWidget {
  Q_OBJECT

 public:
  CCanvasWidget(TMDIChild* owner, CMangaView* view, QWidget* parent);
  ~CCanvasWidget() override;

  // Shows rectangle r of image now: a synchronous repaint, so that a dab appears on
  // the pointer move that made it. Inside a paint only the source is noted. The marks
  // inside r go: the picture shown there is new.
  void Present(CImageViewWin32* image, const QRect& r);
  // Pixels drawn over the picture (the marching ants), in place of the marks before;
  // repainted at once. They stay until a picture is presented at their place.
  void SetMarks(const std::vector<TWindowPixel>& pixels);
  // The live canvas widget at this address, or null (no pointer is followed).
  static CCanvasWidget* Find(const void* address);

  // The outline of the drag under way, drawn over the last composed image on every
  // paint until it is cleared (client pixels).
  TRubberBand rubberBand;
  // The scripted brush's crosshair through a client point, drawn after the band
  // while markShown is set.
  QPoint markAt;
  bool markShown = false;
  // Drawn after the picture and the band on every paint.
  std::function<void(QPainter&)> paintHook;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The image to paint from: the last one shown when it is still one of the view's
  // buffers, else the display buffer.
  const CImageViewWin32* Source() const;

  TMDIChild* owner_;
  CMangaView* view_;
  CImageViewWin32* source_ = nullptr;
  bool painting_ = false;
  // Widget-sized, transparent but for the marks; marksRect_ bounds what may be set.
  QImage marks_;
  QRect marksRect_;
};

}  // namespace sarn
