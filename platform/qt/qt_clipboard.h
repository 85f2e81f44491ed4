#pragma once
// The system clipboard through QClipboard. A bitmap we copy is offered as "image/png"
// (what other programs on this platform read) and "image/bmp" (the packed bitmap
// behind a 14-byte file header), our private block under a MIME type of our own,
// text as plain text (UTF-8 bytes on our side). Changes made between Open and Close
// are collected and handed to the system at Close, all formats at once.

#include <QString>

#include <memory>

#include "platform/clipboard.h"

class QMimeData;

namespace sarn {

class CClipMimeData;

class CQtClipboard final : public IClipboard {
 public:
  static const QString kBmpMime;
  static const QString kPngMime;
  static const QString kPrivateMime;

  CQtClipboard();
  ~CQtClipboard() override;

  // Installs itself as the engine's clipboard; the destructor restores the default.
  void Install();

  // False without a running QGuiApplication.
  bool Open() override;
  void Close() override;
  bool Empty() override;
  bool SetData(TClipFormat format, const std::vector<uint8_t>& bytes) override;
  // A bitmap comes from "image/bmp" when offered, else from any image the clipboard
  // holds, converted to a 32-bit packed bitmap.
  bool GetData(TClipFormat format, std::vector<uint8_t>* bytes) override;
  bool HasFormat(TClipFormat format) override;

 private:
  const QMimeData* Current() const;

  std::unique_ptr<CClipMimeData> pending_;
  bool open_ = false;
  bool installed_ = false;
};

}  // namespace sarn
