/*
 * Builds a fixed block of TIFF header, directory and values in memory, then streams the image rows
 * after it as one strip. Headers places the 8-byte header, an 11-entry directory at offset 8 and
 * the out-of-line values, whose offsets depend only on whether the image is RGB. WriteTiff sizes
 * the strip, writes that block, then converts every row from a tile source straight into space
 * reserved by the file writer. The three Save functions differ only in bit depth and row
 * conversion.
 */
#include "engine/imageio/tiff_writer.h"

#include <cstring>
#include <vector>

#include "engine/imageio/image_file_writer.h"
#include "engine/imageio/image_row_convert.h"
#include "engine/imageio/row_sink.h"

namespace sarn {
namespace {

// TIFF field types SHORT, LONG and RATIONAL (two LONGs).
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeRational = 5;

// Little-endian stores, matching the "II" byte order.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// Header, directory and value data of a w x h image of `bits` (24, 8 or 1); the
// pixels follow at the returned block's end.
std::vector<uint8_t> Headers(int w, int h, int bits, int dpi, uint32_t stripBytes) {
  const bool rgb = bits == 24;
  // The directory count sits at 8, 11 entries of 12 bytes span 10 to 142 and the next-directory
  // offset 142 to 146, so value data starts at 146. RGB needs 6 bytes there for three
  // BitsPerSample shorts, which moves XResolution to 152.
  const uint32_t valueData = 146;
  const uint32_t xRes = rgb ? 152 : 146;
  const uint32_t yRes = xRes + 8;
  const uint32_t pixels = yRes + 8;  // 168 for RGB, 162 otherwise
  std::vector<uint8_t> b(pixels, 0);
  b[0] = 'I';
  b[1] = 'I';
  Put16(&b[2], 42);
  Put32(&b[4], 8);
  Put16(&b[8], 11);
  uint8_t* e = &b[10];
  // A SHORT value written with Put32 lands in the entry's first two bytes, where an inline value
  // belongs; entries are added in ascending tag order.
  auto entry = [&e](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    Put16(e, tag);
    Put16(e + 2, type);
    Put32(e + 4, count);
    Put32(e + 8, value);
    e += 12;
  };
  entry(256, kTypeLong, 1, static_cast<uint32_t>(w));
  entry(257, kTypeLong, 1, static_cast<uint32_t>(h));
  // Three BitsPerSample shorts do not fit in the entry, so RGB points at valueData; one sample
  // keeps its bit count inline.
  entry(258, kTypeShort, rgb ? 3 : 1, rgb ? valueData : static_cast<uint32_t>(bits));
  entry(259, kTypeShort, 1, 1);                       // no compression
  entry(262, kTypeShort, 1, rgb ? 2 : 0);              // RGB, or WhiteIsZero for ink
  // The single strip starts right after the block; with no RowsPerStrip tag the whole image is one
  // strip.
  entry(273, kTypeLong, 1, pixels);
  entry(277, kTypeShort, 1, rgb ? 3 : 1);
  entry(279, kTypeLong, 1, stripBytes);
  entry(282, kTypeRational, 1, xRes);
  entry(283, kTypeRational, 1, yRes);
  entry(296, kTypeShort, 1, 2);                        // inches
  Put32(&b[142], 0);                               // no further directory
  if (rgb)
    for (int i = 0; i < 3; ++i) Put16(&b[valueData + 2 * i], 8);
  // Both resolutions are the rational dpi / 1.
  Put32(&b[xRes], static_cast<uint32_t>(dpi));
  Put32(&b[xRes + 4], 1);
  Put32(&b[yRes], static_cast<uint32_t>(dpi));
  Put32(&b[yRes + 4], 1);
  return b;
}

template <class TTile, class TConvert>
bool WriteTiff(const TTile& image, int dpi, const std::u16string& path, int bits, ProgressCallback progress,
               TConvert convert) {
  const int w = image.Width();
  const int h = image.Height();
  if (w <= 0 || h <= 0) return false;
  const uint64_t rowBytes = bits == 24 ? uint64_t(w) * 3 : bits == 8 ? uint64_t(w) : (uint64_t(w) + 7) / 8;
  const uint64_t stripBytes = rowBytes * static_cast<uint64_t>(h);
  // 168 is the larger block size, so every offset and the byte count fit in 32 bits: a 30000 by
  // 20000 RGB strip of 1.8e9 bytes passes, a 40000 by 40000 one of 4.8e9 does not.
  if (stripBytes + 168 > 0xFFFFFFFFull) return false;
  const std::vector<uint8_t> headers = Headers(w, h, bits, dpi, static_cast<uint32_t>(stripBytes));
  CTileRowSource<TTile> rows(image);
  // Checked before Open, so a bad tile source leaves the file untouched.
  if (!rows.Ok()) return false;
  CImageFileWriter out;
  if (!out.Open(path)) return false;
  out.Put(headers.data(), headers.size());
  for (int y = 0; y < h; ++y) {
    // Rows are converted straight into the writer's buffer, with no intermediate copy.
    uint8_t* d = out.Reserve(static_cast<size_t>(rowBytes));
    if (!d) break;  // Commit reports the failure
    convert(rows.Row(y), d, w);
    CallbackPercent(progress, y, h);
  }
  return out.Commit();
}

}  // namespace

bool SaveTiff24(const CImageTile32& image, int dpi, const std::u16string& path, ProgressCallback progress) {
  return WriteTiff(image, dpi, path, 24, progress, [](const uint8_t* s, uint8_t* d, int w) {
    // Three bytes per pixel, each laid over white, so alpha is not kept.
    RowOverWhiteRgb(reinterpret_cast<const TBpp32*>(s), d, w);
  });
}

bool SaveTiff8(const CImageTile8& image, int dpi, const std::u16string& path, ProgressCallback progress) {
  return WriteTiff(image, dpi, path, 8, progress,
                   [](const uint8_t* s, uint8_t* d, int w) { std::memcpy(d, s, static_cast<size_t>(w)); });
}

bool SaveTiff1(const CImageTile1& image, int dpi, const std::u16string& path, ProgressCallback progress) {
  return WriteTiff(image, dpi, path, 1, progress,
                   [](const uint8_t* s, uint8_t* d, int w) { RowBitsMsbFirst(s, d, w, false); });
}

}  // namespace sarn
