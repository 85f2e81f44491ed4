#include "platform/qt/qt_view_surface.h"

#include <QEvent>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <new>

namespace sarn {
namespace {

const char kCanvasName[] = "sarnViewWindowCanvas";

// A block of a source of srcW x srcH clipped to the source, moving the target
// position with the clipped-off part. False when nothing is left.
struct TBlock {
  int x, y, sx, sy, w, h;
};

bool ClipToSource(TBlock* b, int srcW, int srcH) {
  int64_t x = b->x, y = b->y, sx = b->sx, sy = b->sy, w = b->w, h = b->h;
  if (sx < 0) {
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min<int64_t>(w, srcW - sx);
  h = std::min<int64_t>(h, srcH - sy);
  if (w <= 0 || h <= 0) return false;
  *b = TBlock{static_cast<int>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
              static_cast<int>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), static_cast<int>(sx),
              static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// The same block clipped to a target of dstW x dstH as well.
bool ClipToBoth(TBlock* b, int srcW, int srcH, int dstW, int dstH) {
  if (!ClipToSource(b, srcW, srcH)) return false;
  TBlock t{b->sx, b->sy, b->x, b->y, b->w, b->h};  // the target seen as the source
  if (!ClipToSource(&t, dstW, dstH)) return false;
  *b = TBlock{t.sx, t.sy, t.x, t.y, t.w, t.h};
  return true;
}

// Copies rows of 32-bit pixels, making the fourth byte 0xFF: RGB32 images must
// hold 0xFF there, and the engine leaves its alpha in that byte.
void CopyOpaque(const QImage& src, int sx, int sy, QImage* dst, int x, int y, int w, int h) {
  for (int row = 0; row < h; ++row) {
    const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(sy + row)) + sx;
    auto* d = reinterpret_cast<uint32_t*>(dst->scanLine(y + row)) + x;
    for (int i = 0; i < w; ++i) d[i] = s[i] | 0xFF000000u;
  }
}

// What a widget shows from copies to it: kept until the next copy and painted at
// every paint event, under whatever the widget paints itself.
class CWindowCanvas final : public QObject {
 public:
  explicit CWindowCanvas(QWidget* widget) : QObject(widget), widget_(widget) {
    setObjectName(QLatin1String(kCanvasName));
    widget->installEventFilter(this);
  }

  static CWindowCanvas* Find(QWidget* widget) {
    for (QObject* child : widget->children()) {
      if (child->objectName() == QLatin1String(kCanvasName)) return dynamic_cast<CWindowCanvas*>(child);
    }
    return nullptr;
  }

  // The retained image at the widget's current size, keeping what it held.
  QImage& Image() {
    const QSize size = widget_->size().expandedTo(QSize(1, 1));
    if (image_.size() != size) {
      QImage grown(size, QImage::Format_RGB32);
      grown.fill(Qt::black);
      if (!image_.isNull()) {
        const int w = std::min(size.width(), image_.width());
        const int h = std::min(size.height(), image_.height());
        CopyOpaque(image_, 0, 0, &grown, 0, 0, w, h);
      }
      image_ = grown;
    }
    return image_;
  }
  const QImage& Retained() const { return image_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint && !image_.isNull()) {
      auto* paint = static_cast<QPaintEvent*>(event);
      QPainter painter(widget_);
      painter.setClipRegion(paint->region());
      painter.drawImage(0, 0, image_);
    }
    return false;
  }

 private:
  QWidget* widget_;
  QImage image_;
};

// The pixels of the device a painter draws on, as RGB32; null when unreadable.
QImage DeviceImage(QPainter* painter) {
  QPaintDevice* device = painter ? painter->device() : nullptr;
  if (!device) return QImage();
  switch (device->devType()) {
    case QInternal::Image: return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    case QInternal::Pixmap: return static_cast<QPixmap*>(device)->toImage().convertToFormat(QImage::Format_RGB32);
    case QInternal::Widget: {
      // A widget being painted cannot be grabbed again; what was copied to it stands in.
      CWindowCanvas* canvas = CWindowCanvas::Find(static_cast<QWidget*>(device));
      return canvas ? canvas->Retained() : QImage();
    }
    default: return QImage();
  }
}

}  // namespace

QImage CQtBitmapModule::Load(uint16_t id) const {
  for (const char* ext : {".png", ".bmp"}) {
    const QString path = folder_ + QLatin1Char('/') + QString::number(id) + QLatin1String(ext);
    if (!QFileInfo::exists(path)) continue;
    QImage image(path);
    if (!image.isNull()) return image;
  }
  return QImage();
}

CQtViewSurface::CQtViewSurface(int w, int h, std::unique_ptr<uint8_t[]> bits)
    : bits_(std::move(bits)), image_(bits_.get(), w, h, w * 4, QImage::Format_RGB32) {}

CQtViewSurface::~CQtViewSurface() = default;

void CQtViewSurface::CopyToWindow(ViewWindow window, int x, int y, int sx, int sy, int w, int h) {
  QWidget* widget = FromViewWindow(window);
  if (!widget) return;
  CWindowCanvas* canvas = CWindowCanvas::Find(widget);
  if (!canvas) canvas = new CWindowCanvas(widget);  // owned by the widget
  QImage& target = canvas->Image();
  TBlock b{x, y, sx, sy, w, h};
  if (!ClipToBoth(&b, image_.width(), image_.height(), target.width(), target.height())) return;
  CopyOpaque(image_, b.sx, b.sy, &target, b.x, b.y, b.w, b.h);
  widget->update(QRect(b.x, b.y, b.w, b.h));
}

void CQtViewSurface::CopyToDevice(ViewDevice device, int x, int y, int sx, int sy, int w, int h) {
  QPainter* painter = FromViewDevice(device);
  if (!painter || !painter->isActive()) return;
  TBlock b{x, y, sx, sy, w, h};
  if (!ClipToSource(&b, image_.width(), image_.height())) return;
  QImage block(b.w, b.h, QImage::Format_RGB32);
  if (block.isNull()) return;
  CopyOpaque(image_, b.sx, b.sy, &block, 0, 0, b.w, b.h);
  painter->drawImage(QPoint(b.x, b.y), block);
}

void CQtViewSurface::CopyFromDevice(ViewDevice device, int sx, int sy, int w, int h) {
  QImage source = DeviceImage(FromViewDevice(device));
  // Only the part of the buffer that the block covers is written.
  const int bw = std::clamp(w, 0, image_.width());
  const int bh = std::clamp(h, 0, image_.height());
  for (int row = 0; row < bh; ++row) std::memset(image_.scanLine(row), 0, static_cast<size_t>(bw) * 4);
  if (source.isNull()) return;
  // The device block at (sx, sy) lands at (0, 0): clip it as a copy from the device.
  TBlock b{0, 0, sx, sy, bw, bh};
  if (!ClipToSource(&b, source.width(), source.height())) return;
  CopyOpaque(source, b.sx, b.sy, &image_, b.x, b.y, b.w, b.h);
}

bool CQtViewSurface::LoadBitmap(ViewModule module, uint16_t id) {
  static const CQtBitmapModule kResources(QStringLiteral(":/bitmaps"));
  const CQtBitmapModule* from = module ? FromViewModule(module) : &kResources;
  QImage picture = from->Load(id);
  if (picture.isNull()) return false;
  picture = picture.scaled(image_.width(), image_.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
  if (picture.size() != image_.size()) return false;
  CopyOpaque(picture, 0, 0, &image_, 0, 0, image_.width(), image_.height());
  return true;
}

CQtViewSurfaceProvider::CQtViewSurfaceProvider() = default;

CQtViewSurfaceProvider::~CQtViewSurfaceProvider() {
  if (installed_ && &ViewSurfaces() == this) SetViewSurfaces(nullptr);
}

void CQtViewSurfaceProvider::Install() {
  SetViewSurfaces(this);
  installed_ = true;
}

std::unique_ptr<IViewSurface> CQtViewSurfaceProvider::CreateSurface(int w, int h) {
  if (w < 1 || h < 1) return nullptr;
  const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4u;
  if (bytes > kViewSurfaceMaxBytes) return nullptr;
  std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
  if (!bits) return nullptr;
  std::unique_ptr<CQtViewSurface> surface(new (std::nothrow) CQtViewSurface(w, h, std::move(bits)));
  if (!surface || surface->Image().isNull()) return nullptr;
  return surface;
}

QImage ViewWindowImage(QWidget* widget) {
  CWindowCanvas* canvas = widget ? CWindowCanvas::Find(widget) : nullptr;
  return canvas ? canvas->Retained() : QImage();
}

}  // namespace sarn
