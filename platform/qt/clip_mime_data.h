#pragma once
// What this program puts on the system clipboard: the formats set as bytes (text, the
// private block) and one bitmap kept as the engine made it, offered to other programs
// as "image/bmp" and "image/png". Those two are made only when a program asks for
// them (a PNG of a whole page takes a while) and then kept.

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace sarn {

class CClipMimeData final : public QMimeData {
 public:
  static const QString kBmpMime;
  static const QString kPngMime;

  using Bitmap = std::shared_ptr<const std::vector<uint8_t>>;

  void SetBitmap(Bitmap dib);
  const Bitmap& GetBitmap() const { return dib_; }
  // The formats set as bytes, without those the bitmap gives.
  QStringList StoredFormats() const { return QMimeData::formats(); }

  QStringList formats() const override;
  bool hasFormat(const QString& mime) const override;

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override;

 private:
  Bitmap dib_;
  mutable QByteArray bmp_;
  mutable QByteArray png_;
};

}  // namespace sarn
