/*
 * Serves the held bitmap as BMP and PNG beside the byte formats QMimeData stores, converting each
 * only on request.
 */
#include "platform/qt/clip_mime_data.h"

#include <utility>

#include "platform/qt/dib_qimage.h"

namespace sarn {

const QString CClipMimeData::kBmpMime = QStringLiteral("image/bmp");
const QString CClipMimeData::kPngMime = QStringLiteral("image/png");

void CClipMimeData::SetBitmap(Bitmap dib) {
  dib_ = std::move(dib);
  // Clearing both caches makes the next request convert the new bitmap instead of returning the
  // old one's bytes.
  bmp_.clear();
  png_.clear();
}

QStringList CClipMimeData::formats() const {
  QStringList list = QMimeData::formats();
  if (dib_) {
    // PNG first: what programs on this platform look for.
    list.removeAll(kPngMime);
    list.removeAll(kBmpMime);
    list.prepend(kBmpMime);
    list.prepend(kPngMime);
  }
  return list;
}

bool CClipMimeData::hasFormat(const QString& mime) const {
  return (dib_ && (mime == kPngMime || mime == kBmpMime)) || QMimeData::hasFormat(mime);
}

QVariant CClipMimeData::retrieveData(const QString& mime, QMetaType type) const {
  if (dib_ && mime == kBmpMime) {
    // An empty cache means not made yet; a failed conversion also stays empty, so it is tried
    // again on each request.
    if (bmp_.isEmpty()) bmp_ = BmpFileOfDib(*dib_);
    return bmp_;
  }
  if (dib_ && mime == kPngMime) {
    if (png_.isEmpty()) png_ = PngOfDib(*dib_);
    return png_;
  }
  return QMimeData::retrieveData(mime, type);
}

}  // namespace sarn
