/*
 * Converts between packed bitmap blocks and Qt: BmpFileOfDib puts a file header before the block,
 * with a pixel offset derived from header size, masks and colour table; ImageOfDib checks each
 * size against the block before reading and builds a QImage that PngOfDib encodes; DibOfImage
 * writes a 32-bit bottom-up block back. Fields are read and written little-endian byte by byte, so
 * host byte order and alignment do not matter.
 */
#include "platform/qt/dib_qimage.h"

#include <QBuffer>

#include <cstring>

namespace sarn {
namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutLe32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// Where the pixels of a packed bitmap start, for the file header's offset field:
// header, masks after a 40-byte header with bit fields, then the colour table.
uint32_t PixelOffset(const std::vector<uint8_t>& dib) {
  if (dib.size() < 16) return 0;
  const uint32_t headerSize = Le32(dib.data());
  uint64_t entries = 0;
  uint64_t entryBytes = 4;
  uint64_t masks = 0;
  if (headerSize == 12) {
    const int bits = Le16(dib.data() + 10);
    // Core 12-byte header: bit count at offset 10 and three-byte table entries, so 8 bits give 256
    // entries, 768 bytes.
    entries = bits <= 8 ? (uint64_t(1) << bits) : 0;
    entryBytes = 3;
  } else if (dib.size() >= 40) {
    const int bits = Le16(dib.data() + 14);
    const uint32_t compression = Le32(dib.data() + 16);
    const uint32_t used = Le32(dib.data() + 32);
    // A used count of zero means a full table up to 8 bits; a 40-byte header, 8 bits, none used
    // gives 14 + 40 + 256 × 4 = 1078.
    entries = used ? used : (bits <= 8 ? (uint64_t(1) << bits) : 0);
    if (headerSize == 40 && compression == kBiBitfields) masks = 12;
  }
  const uint64_t offset = 14 + uint64_t(headerSize) + masks + entries * entryBytes;
  // The 64-bit sum keeps a huge used count from wrapping; an offset beyond 32 bits is written as
  // 0.
  return offset > UINT32_MAX ? 0 : static_cast<uint32_t>(offset);
}

// The shift of a byte-wide mask (0xFF << 8k), or -1 for any other mask.
int ByteShift(uint32_t mask) {
  for (int k = 0; k < 4; ++k)
    if (mask == (0xFFu << (8 * k))) return 8 * k;
  return -1;
}

}  // namespace

QByteArray BmpFileOfDib(const std::vector<uint8_t>& dib) {
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  const uint64_t size = 14 + uint64_t(dib.size());
  // A file beyond 4 GiB cannot state its size, so that field gets 0.
  PutLe32(file.data() + 2, size > UINT32_MAX ? 0 : static_cast<uint32_t>(size));
  PutLe32(file.data() + 10, PixelOffset(dib));
  file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
  return file;
}

QImage ImageOfDib(const std::vector<uint8_t>& dib) {
  const size_t size = dib.size();
  if (size < 40) return {};
  const uint8_t* d = dib.data();
  const uint32_t headerSize = Le32(d);
  // The header must fit in the block, since masks and table are read after it.
  if (headerSize < 40 || headerSize > size) return {};
  const int64_t width = static_cast<int32_t>(Le32(d + 4));
  int64_t height = static_cast<int32_t>(Le32(d + 8));
  const bool topDown = height < 0;
  if (topDown) height = -height;
  const int bits = Le16(d + 14);
  const uint32_t compression = Le32(d + 16);
  // QImage's own limits; a side this long is no picture to hand on anyway.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return {};
  if (bits != 1 && bits != 8 && bits != 32) return {};
  if (compression != kBiRgb && !(bits == 32 && compression == kBiBitfields)) return {};

  uint64_t pos = headerSize;
  // Without masks the word is read as B, G, R, A bytes, so red sits in bits 16 to 23.
  int shift[4] = {16, 8, 0, 24};  // red, green, blue, alpha of B, G, R, A bytes
  if (compression == kBiBitfields) {
    if (headerSize == 40) {
      // A 40-byte header keeps its three masks right after it, needing 52 bytes and moving the
      // pixels 12 bytes on; larger headers hold the masks inside.
      if (size < 52) return {};
      pos += 12;
    }
    for (int i = 0; i < 3; ++i) shift[i] = ByteShift(Le32(d + 40 + 4 * i));
    // -2 marks no alpha (a header too short for it or a zero mask); -1 marks a mask that is not
    // byte-wide, which rejects the bitmap.
    shift[3] = headerSize >= 56 && Le32(d + 52) != 0 ? ByteShift(Le32(d + 52)) : -2;
    if (shift[0] < 0 || shift[1] < 0 || shift[2] < 0 || shift[3] == -1) return {};
  }
  uint64_t entries = 0;
  if (bits <= 8) {
    const uint32_t used = Le32(d + 32);
    entries = used ? used : (uint64_t(1) << bits);
    if (entries > 256) return {};
  }
  // pos never exceeds size here, so comparing against size - pos keeps these bounds tests from
  // overflowing.
  if (entries * 4 > size - pos) return {};
  const uint8_t* table = d + pos;
  pos += entries * 4;
  // Rows are padded to 4 bytes: a 1-bit row 33 pixels wide takes 8.
  const uint64_t rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
  if (rowBytes * uint64_t(height) > size - pos) return {};
  const uint8_t* rows = d + pos;
  // Bottom-up blocks store the last row first, so picture row y is stored row height - 1 - y.
  auto row = [&](int y) { return rows + rowBytes * uint64_t(topDown ? y : height - 1 - y); };
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  if (bits == 32) {
    QImage img(w, h, shift[3] == -2 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (img.isNull()) return {};
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = row(y);
      auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x, s += 4) {
        const uint32_t v = Le32(s);
        const int a = shift[3] == -2 ? 255 : int((v >> shift[3]) & 0xFF);
        out[x] = qRgba(int((v >> shift[0]) & 0xFF), int((v >> shift[1]) & 0xFF), int((v >> shift[2]) & 0xFF), a);
      }
    }
    return img;
  }
  // 1 bit: most significant bit first, as QImage's Mono; 8 bits an index a byte.
  QImage img(w, h, bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
  if (img.isNull()) return {};
  // Entries past those given stay black; the table has 2 or 256 slots so any index in the rows has
  // a colour.
  QList<QRgb> colours(static_cast<qsizetype>(uint64_t(1) << bits), qRgb(0, 0, 0));
  for (uint64_t k = 0; k < entries; ++k) {
    const uint8_t* e = table + 4 * k;
    colours[static_cast<qsizetype>(k)] = qRgb(e[2], e[1], e[0]);
  }
  img.setColorTable(colours);
  // Only the bytes holding pixels are copied; the block's row padding is dropped, as QImage pads
  // rows its own way.
  const size_t used = static_cast<size_t>((uint64_t(w) * bits + 7) / 8);
  for (int y = 0; y < h; ++y) std::memcpy(img.scanLine(y), row(y), used);
  return img;
}

QByteArray PngOfDib(const std::vector<uint8_t>& dib) {
  QImage img = ImageOfDib(dib);
  if (img.isNull()) return {};
  // An opaque picture goes without an alpha channel.
  if (img.format() == QImage::Format_ARGB32) {
    bool opaque = true;
    for (int y = 0; y < img.height() && opaque; ++y) {
      const auto* p = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(p[x]) != 255) {
          opaque = false;
          break;
        }
    }
    // Format_RGB32 makes the PNG writer leave out the alpha channel.
    if (opaque) img = img.convertToFormat(QImage::Format_RGB32);
  }
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  // Quick deflate: a whole page is made while another program waits for it.
  if (!img.save(&buffer, "PNG", 80)) return {};
  return png;
}

std::vector<uint8_t> DibOfImage(const QImage& source) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  if (img.isNull()) return {};
  const int w = img.width(), h = img.height();
  // Zero-filled, so compression (uncompressed), resolution and colour counts stay 0.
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

}  // namespace sarn
