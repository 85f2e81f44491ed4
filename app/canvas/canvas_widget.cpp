#include "app/canvas/canvas_widget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QTabletEvent>
#include <QWheelEvent>

#include <algorithm>
#include <set>

#include "app/canvas/mdi_child.h"
#include "app/canvas/mouse_button.h"
#include "app/canvas/rubber_band_painter.h"
#include "engine/view/manga_view.h"
#include "platform/qt/key_map.h"

namespace sarn {
namespace {

std::set<const void*>& Live() {
  static std::set<const void*> live;
  return live;
}

}  // namespace

CCanvasWidget::CCanvasWidget(TMDIChild* owner, CMangaView* view, QWidget* parent)
    : QWidget(parent), owner_(owner), view_(view) {
  setObjectName(QStringLiteral("Canvas"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_TabletTracking);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Input-method editing stays off: keys are tool keys here.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  Live().insert(this);
}

CCanvasWidget::~CCanvasWidget() { Live().erase(this); }

CCanvasWidget* CCanvasWidget::Find(const void* address) {
  if (!address) return nullptr;
  // Looked up by address only: a handle that is no canvas is never dereferenced.
  return Live().count(address) ? static_cast<CCanvasWidget*>(const_cast<void*>(address)) : nullptr;
}

const CImageViewWin32* CCanvasWidget::Source() const {
  if (source_ && (source_ == view_->displayBuffer.get() || source_ == view_->savedViewBuffer.get())) {
    return source_;
  }
  return view_->displayBuffer.get();
}

void CCanvasWidget::Present(CImageViewWin32* image, const QRect& r) {
  source_ = image;
  if (painting_) return;
  const QRect area = r.intersected(rect());
  if (area.isEmpty()) return;
  const QRect covered = area.intersected(marksRect_);
  if (!covered.isEmpty()) {
    QPainter clear(&marks_);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    clear.fillRect(covered, Qt::transparent);
    if (covered == marksRect_) marksRect_ = QRect();
  }
  repaint(area);
}

void CCanvasWidget::SetMarks(const std::vector<TWindowPixel>& pixels) {
  if (pixels.empty() && marksRect_.isEmpty()) return;
  const QRect old = marksRect_;
  if (marks_.size() != size()) {
    marks_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    marks_.fill(Qt::transparent);
  } else if (!old.isEmpty()) {
    QPainter clear(&marks_);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    clear.fillRect(old, Qt::transparent);
  }
  int left = width(), top = height(), right = -1, bottom = -1;
  for (const TWindowPixel& p : pixels) {
    if (p.x < 0 || p.y < 0 || p.x >= marks_.width() || p.y >= marks_.height()) continue;
    // The window colour is 0x00BBGGRR.
    const QRgb c = qRgb(static_cast<int>(p.colour & 0xFF), static_cast<int>((p.colour >> 8) & 0xFF),
                        static_cast<int>((p.colour >> 16) & 0xFF));
    reinterpret_cast<QRgb*>(marks_.scanLine(p.y))[p.x] = c;
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  marksRect_ = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
  if (painting_) return;
  const QRegion area = QRegion(old).united(QRegion(marksRect_));
  if (!area.isEmpty()) repaint(area);
}

void CCanvasWidget::paintEvent(QPaintEvent* event) {
  painting_ = true;
  // A picture that could not be drawn for want of memory is drawn now if it can;
  // then the whole canvas shows it, not only the part this paint exposes.
  if (view_->RedrawPending() && owner_->DrawPendingPicture()) {
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
  }
  QPainter painter(this);
  const CImageViewWin32* src = Source();
  const QRect exposed = event->rect();
  if (src && src->pixels && src->width > 0 && src->height > 0) {
    // The buffer's rows are blue, green, red and an ignored byte, width x 4 apart.
    const QImage picture(reinterpret_cast<const uchar*>(src->pixels), src->width, src->height,
                         static_cast<qsizetype>(src->width) * 4, QImage::Format_RGB32);
    const QRect part = exposed.intersected(picture.rect());
    if (!part.isEmpty()) painter.drawImage(part.topLeft(), picture, part);
    // Beyond the buffer (a resize not yet composed) the outside colour shows.
    const QRegion rest = QRegion(exposed).subtracted(QRegion(picture.rect()));
    for (const QRect& r : rest) painter.fillRect(r, QColor::fromRgb(CMangaView::kOutsideColor));
  } else {
    painter.fillRect(exposed, QColor::fromRgb(CMangaView::kOutsideColor));
  }
  const QRect marked = exposed.intersected(marksRect_);
  if (!marked.isEmpty()) painter.drawImage(marked.topLeft(), marks_, marked);
  if (!rubberBand.empty()) CRubberBandPainter::Paint(painter, rubberBand);
  if (markShown) {
    // Half-transparent red through the point, with a white line one pixel below and
    // to the right so that it shows on red too.
    const int x = markAt.x();
    const int y = markAt.y();
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 0, 0, 128), 0));
    painter.drawLine(0, y, right, y);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLine(0, y + 1, right, y + 1);
    painter.setPen(QPen(QColor(255, 0, 0, 128), 0));
    painter.drawLine(x, 0, x, bottom);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLine(x + 1, 0, x + 1, bottom);
  }
  if (paintHook) paintHook(painter);
  painting_ = false;
}

void CCanvasWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The marks were placed for the old size; the next ants tick draws them again.
  marks_ = QImage();
  marksRect_ = QRect();
  owner_->FormResize();
}

void CCanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  owner_->FormMouseDown(MouseButtonCode(event->button()), p.x(), p.y());
}

void CCanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  owner_->FormMouseMove(p.x(), p.y());
}

void CCanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  owner_->FormMouseUp(MouseButtonCode(event->button()), p.x(), p.y());
}

void CCanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The double click first, then the press of the second click, as on the first one.
  owner_->FormDblClick();
  mousePressEvent(event);
}

void CCanvasWidget::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if (dy == 0) {
    event->ignore();
    return;
  }
  const QPoint p = event->position().toPoint();
  owner_->CheckCursorInside(p.x(), p.y());
  if (dy < 0) {
    owner_->FormMouseWheelDown();
  } else {
    owner_->FormMouseWheelUp();
  }
  event->accept();
}

void CCanvasWidget::keyPressEvent(QKeyEvent* event) {
  const int vk = QtKeyToVirtualKey(event->key(), event->modifiers());
  if (vk == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  owner_->FormKeyDown(vk);
}

void CCanvasWidget::keyReleaseEvent(QKeyEvent* event) {
  const int vk = QtKeyToVirtualKey(event->key(), event->modifiers());
  if (vk == 0 || event->isAutoRepeat()) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  owner_->FormKeyUp(vk);
}

void CCanvasWidget::tabletEvent(QTabletEvent* event) { owner_->FormTablet(event); }

void CCanvasWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  const QPoint p = mapFromGlobal(QCursor::pos());
  owner_->CheckCursorInside(p.x(), p.y());
}

}  // namespace sarn
