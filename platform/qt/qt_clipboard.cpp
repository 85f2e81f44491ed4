/*
 * Backs the engine's clipboard interface with QClipboard. Open starts a session; the first change
 * in a session copies what the system clipboard holds into a pending MIME object, later changes
 * edit that object, and Close hands it to the system in one call. Reads in a session see the
 * pending object when there is one, else the system's data.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <utility>

#include "platform/qt/clip_mime_data.h"
#include "platform/qt/dib_qimage.h"

namespace sarn {
namespace {

QClipboard* SystemClipboard() {
  // Without a QGuiApplication there is no clipboard, so Open fails and no session starts.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

const QString CQtClipboard::kBmpMime = CClipMimeData::kBmpMime;
const QString CQtClipboard::kPngMime = CClipMimeData::kPngMime;
const QString CQtClipboard::kPrivateMime = QStringLiteral("application/x-tavrik-sarn");

CQtClipboard::CQtClipboard() = default;

CQtClipboard::~CQtClipboard() {
  // Only undoes its own Install; an instance never installed leaves the engine's clipboard as it
  // is.
  if (installed_) SetClipboardService(nullptr);
}

void CQtClipboard::Install() {
  SetClipboardService(this);
  installed_ = true;
}

bool CQtClipboard::Open() {
  // A second Open before Close is refused rather than nested.
  if (open_ || !SystemClipboard()) return false;
  open_ = true;
  pending_.reset();
  return true;
}

void CQtClipboard::Close() {
  if (!open_) return;
  open_ = false;
  if (pending_) {
    // release hands ownership of the object to QClipboard, so the member must not delete it as
    // well.
    if (QClipboard* clip = SystemClipboard()) clip->setMimeData(pending_.release());
    pending_.reset();
  }
}

const QMimeData* CQtClipboard::Current() const {
  // Preferring the pending object lets a read between Open and Close see changes not yet handed to
  // the system.
  if (pending_) return pending_.get();
  QClipboard* clip = SystemClipboard();
  return clip ? clip->mimeData() : nullptr;
}

bool CQtClipboard::Empty() {
  if (!open_) return false;
  // Starting from an empty object means a later SetData in this session finds pending_ set and
  // skips copying the old contents.
  pending_ = std::make_unique<CClipMimeData>();
  return true;
}

bool CQtClipboard::SetData(TClipFormat format, const std::vector<uint8_t>& bytes) {
  if (!open_) return false;
  if (!pending_) {
    // Keep what is on the clipboard: copy every format it offers; our own bitmap
    // is shared as it is, its other forms still made only when asked for.
    auto copy = std::make_unique<CClipMimeData>();
    if (const QMimeData* now = Current()) {
      if (const auto* own = dynamic_cast<const CClipMimeData*>(now)) {
        copy->SetBitmap(own->GetBitmap());
        for (const QString& f : own->StoredFormats()) copy->setData(f, own->data(f));
      } else {
        for (const QString& f : now->formats()) copy->setData(f, now->data(f));
      }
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
      // The stored BMP and PNG forms belong to the old bitmap, so they are dropped before the new
      // bitmap replaces it.
      pending_->removeFormat(kBmpMime);
      pending_->removeFormat(kPngMime);
      pending_->SetBitmap(std::make_shared<const std::vector<uint8_t>>(bytes));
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
      // The engine's text comes back zero-terminated, the reverse of what SetData strips.
      out.push_back(0);
      break;
    }
    case TClipFormat::Dib: {
      const auto* own = dynamic_cast<const CClipMimeData*>(mime);
      if (own && own->GetBitmap()) {
        out = *own->GetBitmap();
        break;
      }
      const QByteArray file = mime->hasFormat(kBmpMime) ? mime->data(kBmpMime) : QByteArray();
      // A BMP file holds the packed bitmap after its 14-byte file header, which is cut off;
      // shorter data or data without the "BM" mark falls through to the image path.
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
  // A null bytes pointer lets a caller only test whether the format can be read.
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
