#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <utility>

namespace sarn {
namespace {

uint32_t Le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

void PutLe32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}

// Where the pixels of a packed bitmap start, for the file header's offset field:
// header, masks after a 40-byte header with bit fields, then the colour table.
uint32_t PixelOffset(const std::vector<uint8_t>& dib) {
  if (dib.size() < 16) return 0;
  const char* p = reinterpret_cast<const char*>(dib.data());
  const uint32_t headerSize = Le32(p);
  uint64_t entries = 0;
  uint64_t entryBytes = 4;
  uint64_t masks = 0;
  if (headerSize == 12) {
    const int bits = dib[10] | (dib[11] << 8);
    entries = bits <= 8 ? (uint64_t(1) << bits) : 0;
    entryBytes = 3;
  } else if (dib.size() >= 40) {
    const int bits = dib[14] | (dib[15] << 8);
    const uint32_t compression = Le32(p + 16);
    const uint32_t used = Le32(p + 32);
    entries = used ? used : (bits <= 8 ? (uint64_t(1) << bits) : 0);
    if (headerSize == 40 && compression == 3) masks = 12;
  }
  const uint64_t offset = 14 + uint64_t(headerSize) + masks + entries * entryBytes;
  return offset > UINT32_MAX ? 0 : static_cast<uint32_t>(offset);
}

QByteArray BmpFile(const std::vector<uint8_t>& dib) {
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  const uint64_t size = 14 + uint64_t(dib.size());
  PutLe32(file.data() + 2, size > UINT32_MAX ? 0 : static_cast<uint32_t>(size));
  PutLe32(file.data() + 10, PixelOffset(dib));
  file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
  return file;
}

// A 32-bit bottom-up packed bitmap of a foreign image (straight alpha).
std::vector<uint8_t> DibOfImage(const QImage& source) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  if (img.isNull()) return {};
  const int w = img.width(), h = img.height();
  std::vector<uint8_t> dib(40 + size_t(w) * 4 * size_t(h), 0);
  char* p = reinterpret_cast<char*>(dib.data());
  PutLe32(p, 40);
  PutLe32(p + 4, static_cast<uint32_t>(w));
  PutLe32(p + 8, static_cast<uint32_t>(h));
  dib[12] = 1;
  dib[14] = 32;
  PutLe32(p + 20, static_cast<uint32_t>(size_t(w) * 4 * size_t(h)));
  for (int y = 0; y < h; ++y) {
    // Format_ARGB32 rows are 0xAARRGGBB words: bytes B, G, R, A in memory.
    std::memcpy(dib.data() + 40 + size_t(h - 1 - y) * w * 4, img.constScanLine(y), size_t(w) * 4);
  }
  return dib;
}

QClipboard* SystemClipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

const QString CQtClipboard::kBmpMime = QStringLiteral("image/bmp");
const QString CQtClipboard::kPrivateMime = QStringLiteral("application/x-tavrik-sarn");

CQtClipboard::CQtClipboard() = default;

CQtClipboard::~CQtClipboard() {
  if (installed_) SetClipboardService(nullptr);
}

void CQtClipboard::Install() {
  SetClipboardService(this);
  installed_ = true;
}

bool CQtClipboard::Open() {
  if (open_ || !SystemClipboard()) return false;
  open_ = true;
  pending_.reset();
  return true;
}

void CQtClipboard::Close() {
  if (!open_) return;
  open_ = false;
  if (pending_) {
    if (QClipboard* clip = SystemClipboard()) clip->setMimeData(pending_.release());
    pending_.reset();
  }
}

const QMimeData* CQtClipboard::Current() const {
  if (pending_) return pending_.get();
  QClipboard* clip = SystemClipboard();
  return clip ? clip->mimeData() : nullptr;
}

bool CQtClipboard::Empty() {
  if (!open_) return false;
  pending_ = std::make_unique<QMimeData>();
  return true;
}

bool CQtClipboard::SetData(TClipFormat format, const std::vector<uint8_t>& bytes) {
  if (!open_) return false;
  if (!pending_) {
    // Keep what is on the clipboard: copy every format it offers.
    auto copy = std::make_unique<QMimeData>();
    if (const QMimeData* now = Current()) {
      for (const QString& f : now->formats()) copy->setData(f, now->data(f));
    }
    pending_ = std::move(copy);
  }
  switch (format) {
    case TClipFormat::Text: {
      qsizetype n = static_cast<qsizetype>(bytes.size());
      while (n > 0 && bytes[static_cast<size_t>(n - 1)] == 0) --n;
      pending_->setText(QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), n));
      return true;
    }
    case TClipFormat::Dib:
      pending_->setData(kBmpMime, BmpFile(bytes));
      return true;
    case TClipFormat::Dif:
      pending_->setData(kPrivateMime,
                        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
      return true;
  }
  return false;
}

bool CQtClipboard::GetData(TClipFormat format, std::vector<uint8_t>* bytes) {
  if (!open_) return false;
  const QMimeData* mime = Current();
  if (!mime) return false;
  std::vector<uint8_t> out;
  switch (format) {
    case TClipFormat::Text: {
      if (!mime->hasText()) return false;
      const QByteArray utf8 = mime->text().toUtf8();
      out.assign(utf8.begin(), utf8.end());
      out.push_back(0);
      break;
    }
    case TClipFormat::Dib: {
      const QByteArray file = mime->hasFormat(kBmpMime) ? mime->data(kBmpMime) : QByteArray();
      if (file.size() > 14 && file[0] == 'B' && file[1] == 'M') {
        out.assign(file.begin() + 14, file.end());
      } else if (mime->hasImage()) {
        out = DibOfImage(qvariant_cast<QImage>(mime->imageData()));
        if (out.empty()) return false;
      } else {
        return false;
      }
      break;
    }
    case TClipFormat::Dif: {
      if (!mime->hasFormat(kPrivateMime)) return false;
      const QByteArray data = mime->data(kPrivateMime);
      out.assign(data.begin(), data.end());
      break;
    }
  }
  if (bytes) *bytes = std::move(out);
  return true;
}

bool CQtClipboard::HasFormat(TClipFormat format) {
  if (!open_) return false;
  const QMimeData* mime = Current();
  if (!mime) return false;
  switch (format) {
    case TClipFormat::Text: return mime->hasText();
    case TClipFormat::Dib: return mime->hasFormat(kBmpMime) || mime->hasImage();
    case TClipFormat::Dif: return mime->hasFormat(kPrivateMime);
  }
  return false;
}

}  // namespace sarn
