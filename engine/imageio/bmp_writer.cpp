/*
 * Writes tiled images as uncompressed Windows bitmaps. Headers builds the file header, the 40-byte
 * information header and the colour table. WriteBitmap then streams the rows through a
 * CImageFileWriter, bottom row first, converting each with a callback for its depth and zeroing
 * the row padding. The three Save functions differ only in depth and conversion, and nothing
 * reaches the target until Commit succeeds.
 */
#include "engine/imageio/bmp_writer.h"

#include <cstring>

#include "engine/imageio/image_file_writer.h"
#include "engine/imageio/image_row_convert.h"
#include "engine/imageio/row_sink.h"
#include "engine/util/dib_header.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

// Little-endian, as the format stores every field.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// The headers and table of a bits-deep image of w x h at dpi.
std::vector<uint8_t> Headers(int w, int h, int bits, int dpi, uint64_t rowBytes) {
  // For 8 bits, offBits is 14 + 40 + 256 * 4 = 1078; for 1 bit it is 62; for 24 bits, with no
  // table, it is 54.
  const uint32_t entries = bits == 24 ? 0 : bits == 8 ? 256 : 2;
  const uint32_t offBits = 14 + 40 + entries * 4;
  std::vector<uint8_t> b(offBits, 0);
  b[0] = 'B';
  b[1] = 'M';
  // This can truncate, but WriteBitmap refuses any total past 32 bits before anything is written.
  Put32(&b[2], static_cast<uint32_t>(offBits + rowBytes * static_cast<uint64_t>(h)));
  Put32(&b[10], offBits);
  Put32(&b[14], 40);
  Put32(&b[18], static_cast<uint32_t>(w));
  // A positive height declares bottom-up rows, which is why the loop writes image row h - 1 - r
  // first.
  Put32(&b[22], static_cast<uint32_t>(h));
  Put16(&b[26], 1);
  Put16(&b[28], static_cast<uint32_t>(bits));
  Put32(&b[30], kBiRgb);
  // 1-bit files state no image size, as the system's own writer does.
  Put32(&b[34], bits == 1 ? 0 : static_cast<uint32_t>(rowBytes * static_cast<uint64_t>(h)));
  Put32(&b[38], static_cast<uint32_t>(dpi2PPM(dpi)));
  Put32(&b[42], static_cast<uint32_t>(dpi2PPM(dpi)));
  Put32(&b[46], entries);
  Put32(&b[50], entries);
  uint8_t* table = b.data() + 54;
  if (bits == 8) {
    // A grey ramp in which entry i is (i, i, i); the fourth, reserved byte stays 0.
    for (uint32_t i = 0; i < 256; ++i) std::memset(table + i * 4, static_cast<int>(i), 3);
  } else if (bits == 1) {
    std::memset(table + 4, 255, 3);  // entry 0 black, entry 1 white
  }
  return b;
}

template <class TTile, class TConvert>
bool WriteBitmap(const TTile& image, const std::u16string& path, int dpi, int bits, ProgressCallback progress,
                 TConvert convert) {
  const int w = image.Width();
  const int h = image.Height();
  if (w <= 0 || h <= 0) return false;
  const uint64_t rowBytes = static_cast<uint64_t>(DibRowBytes(w, bits));
  // Bytes the conversion fills, against the padded rowBytes: 24 bits at w = 10 gives 30, so 2
  // bytes of padding are zeroed.
  const uint64_t dataBytes = (static_cast<uint64_t>(w) * bits + 7) / 8;
  const std::vector<uint8_t> headers = Headers(w, h, bits, dpi, rowBytes);
  if (headers.size() + rowBytes * static_cast<uint64_t>(h) > 0xFFFFFFFFull) return false;
  CTileRowSource<TTile> rows(image);
  if (!rows.Ok()) return false;
  CImageFileWriter out;
  if (!out.Open(path)) return false;
  out.Put(headers.data(), headers.size());
  for (int r = 0; r < h; ++r) {
    uint8_t* d = out.Reserve(static_cast<size_t>(rowBytes));
    // Reserve returns null once any write failed, so Commit then returns false.
    if (!d) break;  // Commit reports the failure
    convert(rows.Row(h - 1 - r), d, w);
    std::memset(d + dataBytes, 0, static_cast<size_t>(rowBytes - dataBytes));
    CallbackPercent(progress, r, h);
  }
  return out.Commit();
}

}  // namespace

bool SaveBitmap24(const CImageTile32& image, const std::u16string& path, int dpi, ProgressCallback progress) {
  return WriteBitmap(image, path, dpi, 24, progress, [](const uint8_t* s, uint8_t* d, int w) {
    RowOverWhiteBgr(reinterpret_cast<const TBpp32*>(s), d, w);
  });
}

bool SaveBitmap8(const CImageTile8& image, const std::u16string& path, int dpi, ProgressCallback progress) {
  return WriteBitmap(image, path, dpi, 8, progress, [](const uint8_t* s, uint8_t* d, int w) {
    // Ink 0 becomes grey 255, the white table entry.
    for (int x = 0; x < w; ++x) d[x] = static_cast<uint8_t>(255 - s[x]);
  });
}

bool SaveBitmap1(const CImageTile1& image, const std::u16string& path, int dpi, ProgressCallback progress) {
  // Ink is written as 0 (black), paper as 1 (white).
  return WriteBitmap(image, path, dpi, 1, progress, [](const uint8_t* s, uint8_t* d, int w) {
    // With invert set, an ink bit becomes 0, which selects table entry 0 (black).
    RowBitsMsbFirst(s, d, w, true);
  });
}

}  // namespace sarn
