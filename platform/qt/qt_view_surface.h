#pragma once
// The Qt side of the window-backed image: surfaces whose buffer a QImage of
// Format_RGB32 wraps without copying (its byte order is the engine's blue, green,
// red, fourth byte), copied to widgets and painters in one block transfer.
//
// The opaque handles of the display layer stand for:
//   ViewWindow  a QWidget*. A copy lands in a retained image kept for the widget
//               and painted at its next paint event, as a window keeps what was
//               drawn on it.
//   ViewDevice  a QPainter* that is active: copies go through it; captures read
//               the painter's device (a QImage, a QPixmap or a QWidget).
//   ViewModule  a CQtBitmapModule*: the folder where bitmap number id is found as
//               "<id>.png" or "<id>.bmp"; null means the resource folder ":/bitmaps".

#include <QImage>
#include <QString>

#include <memory>

#include "platform/view_surface.h"

class QPainter;
class QWidget;

namespace sarn {

class CQtBitmapModule {
 public:
  explicit CQtBitmapModule(QString folder) : folder_(std::move(folder)) {}
  // The picture of bitmap number id; a null image when there is none.
  QImage Load(uint16_t id) const;
  const QString& Folder() const { return folder_; }

 private:
  QString folder_;
};

inline ViewWindow ToViewWindow(QWidget* widget) { return reinterpret_cast<ViewWindow>(widget); }
inline QWidget* FromViewWindow(ViewWindow window) { return reinterpret_cast<QWidget*>(window); }
inline ViewDevice ToViewDevice(QPainter* painter) { return reinterpret_cast<ViewDevice>(painter); }
inline QPainter* FromViewDevice(ViewDevice device) { return reinterpret_cast<QPainter*>(device); }
inline ViewModule ToViewModule(const CQtBitmapModule* module) {
  return reinterpret_cast<ViewModule>(const_cast<CQtBitmapModule*>(module));
}
inline const CQtBitmapModule* FromViewModule(ViewModule module) {
  return reinterpret_cast<const CQtBitmapModule*>(module);
}

class CQtViewSurface final : public IViewSurface {
 public:
  // Takes ownership of a buffer of w x h x 4 bytes.
  CQtViewSurface(int w, int h, std::unique_ptr<uint8_t[]> bits);
  ~CQtViewSurface() override;

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  uint8_t* Bits() override { return bits_.get(); }
  void CopyToWindow(ViewWindow window, int x, int y, int sx, int sy, int w, int h) override;
  void CopyToDevice(ViewDevice device, int x, int y, int sx, int sy, int w, int h) override;
  void CopyFromDevice(ViewDevice device, int sx, int sy, int w, int h) override;
  bool LoadBitmap(ViewModule module, uint16_t id) override;

  // The QImage over the buffer (shares the memory, never detached by us).
  const QImage& Image() const { return image_; }

 private:
  std::unique_ptr<uint8_t[]> bits_;
  QImage image_;
};

class CQtViewSurfaceProvider final : public IViewSurfaceProvider {
 public:
  CQtViewSurfaceProvider();
  // Restores the headless provider when it is the installed one.
  ~CQtViewSurfaceProvider() override;

  // Makes this the engine's provider.
  void Install();

  std::unique_ptr<IViewSurface> CreateSurface(int w, int h) override;
  bool CanDisplay() const override { return true; }

 private:
  bool installed_ = false;
};

// The image a widget shows from copies to it, or a null image when nothing was
// copied to it yet (for tests and for owners that repaint it themselves).
QImage ViewWindowImage(QWidget* widget);

}  // namespace sarn
