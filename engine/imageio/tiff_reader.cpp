/*
 * Decodes the first directory of an uncompressed little-endian TIFF into one of three image types,
 * chosen by its pixel kind. ReadTiff reads the directory, Kind classifies it as 24, 8, 1 or 0 and
 * sets the alpha flags, and CheckLayout validates sides and strip extents against the file length
 * while completing the TLayout. Only after those checks pass does Decode size the image through a
 * row sink. Decode walks the strips in order, reads them in chunks of about a megabyte, converts
 * every row with CTiffRowConverter and reports progress. The resolution is derived last, so dpi is
 * left alone on any failure.
 */
#include "engine/imageio/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/imageio/image_row_convert.h"
#include "engine/imageio/row_sink.h"
#include "engine/imageio/tiff_dir.h"
#include "engine/raster/ink_grey.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

// Rows are read a megabyte at a time.
constexpr uint64_t kChunkBytes = 1 << 20;

// Photometric values as the directory stores them; any other stated value yields kind 0.
enum TPhotometric { kWhiteIsZero = 0, kBlackIsZero = 1, kRgb = 2 };

// What the directory says about the pixels, checked.
struct TLayout {
  // Set by Kind before CheckLayout runs, because CheckLayout sizes rowBytes from it.
  int kind = 0;  // 24, 8, 1 or 0
  int width = 0;
  int height = 0;
  int samples = 1;
  bool alpha = false;
  bool premultiplied = false;
  // Bytes per stored row: width times samples for kind 24 (a 100-pixel RGBA row is 400), width for
  // 8, and width rounded up to whole bytes for 1 (10 pixels take 2).
  uint64_t rowBytes = 0;
  // Clamped to the height by CheckLayout, so the default 0xFFFFFFFF becomes a single strip.
  int rowsPerStrip = 0;
};

// Returns 0 for anything it does not decode, including a bitsPerSample of 0 from samples that
// disagree. A missing photometric tag is taken as grey for one sample and as RGB for three or
// more.
int Kind(const TTiffDir& d, TLayout* l) {
  const bool grey = d.samplesPerPixel == 1 && (d.photometric < 0 || d.photometric == kWhiteIsZero ||
                                               d.photometric == kBlackIsZero);
  if (grey && d.bitsPerSample == 8) return 8;
  if (grey && d.bitsPerSample == 1) return 1;
  // Colour with three samples, and a fourth one kept as alpha when it says so.
  if (d.bitsPerSample == 8 && d.samplesPerPixel >= 3 && d.samplesPerPixel <= 16 &&
      (d.photometric == kRgb || d.photometric < 0)) {
    // Alpha comes only from a fourth sample marked 1 or 2; with ExtraSamples 0 or missing, the
    // extra samples are skipped and the pixel is opaque.
    l->alpha = d.samplesPerPixel >= 4 && (d.extraSample == 1 || d.extraSample == 2);
    l->premultiplied = l->alpha && d.extraSample == 1;
    return 24;
  }
  return 0;
}

// Checks everything before a byte of pixels is read or an image sized.
bool CheckLayout(const TTiffDir& d, uint64_t fileSize, TLayout* l) {
  // Compressed data, missing strip offsets and planar multi-sample layouts are refused before any
  // size is computed.
  if (d.compression != 1 || !d.hasStripOffsets) return false;
  if (d.samplesPerPixel > 1 && d.planar != 1) return false;
  // Bounded sides keep the int casts below and rowBytes times height far from overflow.
  if (d.width < 1 || d.width > kTiffMaxSide || d.height < 1 || d.height > kTiffMaxSide) return false;
  if (d.rowsPerStrip == 0) return false;
  l->width = static_cast<int>(d.width);
  l->height = static_cast<int>(d.height);
  l->samples = static_cast<int>(d.samplesPerPixel);
  l->rowBytes = l->kind == 24 ? uint64_t(d.width) * d.samplesPerPixel
                : l->kind == 8 ? uint64_t(d.width)
                               : (uint64_t(d.width) + 7) / 8;
  l->rowsPerStrip = static_cast<int>(std::min<uint32_t>(d.rowsPerStrip, d.height));
  // Ceiling division: height 100 with 30 rows per strip gives 4 strips.
  const size_t strips = static_cast<size_t>((l->height + l->rowsPerStrip - 1) / l->rowsPerStrip);
  if (d.stripOffsets.size() < strips) return false;
  // Strips do not overlap, so together they fit in the file: a small forged file
  // cannot ask for a large image by pointing every strip at the same bytes.
  if (l->rowBytes * l->height > fileSize) return false;
  for (size_t s = 0; s < strips; ++s) {
    // The last strip may be short: in that example strip 3 holds min(30, 100 - 90) = 10 rows.
    const int rows = std::min(l->rowsPerStrip, l->height - static_cast<int>(s) * l->rowsPerStrip);
    const uint64_t need = uint64_t(rows) * l->rowBytes;
    const uint64_t at = d.stripOffsets[s];
    // Written as a subtraction so at + need cannot overflow; the first test guarantees fileSize -
    // at does not wrap.
    if (at > fileSize || need > fileSize - at) return false;
    // Byte counts are optional: a missing entry is not checked, while a present one must cover the
    // strip's rows.
    if (s < d.stripByteCounts.size() && d.stripByteCounts[s] < need) return false;
  }
  return true;
}

// The resolution the directory states, in dots per inch, or -1.
int Resolution(const TTiffDir& d) {
  // Unit 2 is inches and 3 centimetres.
  if (d.resolutionUnit != 2 && d.resolutionUnit != 3) return -1;  // 1: no absolute unit
  int dpi = -1;
  // Every usable entry overwrites dpi, so the later resolution tag in directory order decides.
  for (const TTiffResolution& r : d.resolutions) {
    if (r.denominator == 0) continue;
    const double perUnit = static_cast<double>(r.numerator) / r.denominator;
    // Centimetres become inches: 118 per cm times 2.54 is 299.72, which RoundHalfAway turns into
    // 300.
    const double v = d.resolutionUnit == 3 ? perUnit * 2.54 : perUnit;
    if (v > 1e6) continue;
    // Inches keep the integer quotient, so 601/2 gives 300 by truncation; the 1e6 cap keeps the
    // rounded centimetre value inside int.
    dpi = d.resolutionUnit == 3 ? RoundHalfAway(v) : static_cast<int>(r.numerator / r.denominator);
  }
  return dpi;
}

// Turns one stored row into the image's row format; it holds its own copy of the layout for use
// across all rows of Decode.
class CTiffRowConverter {
 public:
  CTiffRowConverter(const TLayout& l, const TTiffDir& d)
      : l_(l), invert_(d.photometric == kBlackIsZero), reverse_(d.fillOrder != 2) {}

  void Convert(const uint8_t* s, uint8_t* d) const {
    const int w = l_.width;
    if (l_.kind == 8) {
      if (invert_) {
        for (int x = 0; x < w; ++x) d[x] = static_cast<uint8_t>(255 - s[x]);
      } else {
        std::memcpy(d, s, static_cast<size_t>(w));
      }
    } else if (l_.kind == 1) {
      const int n = (w + 7) / 8;
      // FillOrder 1 puts the leftmost pixel in the high bit; the images keep it low.
      if (reverse_) {
        ReverseBitsInBytes(s, d, static_cast<size_t>(n), invert_);
      } else {
        for (int i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(invert_ ? ~s[i] : s[i]);
      }
      // Clears the padding bits past the width: for w 10, w & 7 is 2 and the last byte is masked
      // with 3, keeping its two low pixels.
      if (w & 7) d[n - 1] &= static_cast<uint8_t>((1u << (w & 7)) - 1);
    } else if (l_.samples == 3) {
      RowRgbToBpp32(s, reinterpret_cast<TBpp32*>(d), w);
    } else {
      auto* p = reinterpret_cast<TBpp32*>(d);
      const int n = l_.samples;
      // s advances by the full sample count, so samples beyond the fourth are skipped.
      for (int x = 0; x < w; ++x, s += n) {
        const uint8_t a = l_.alpha ? s[3] : 255;
        if (l_.premultiplied && a != 255) {
          auto un = [a](uint8_t c) -> uint8_t {
            // Undoes premultiplication with rounding: c 64 at a 128 gives (16320 + 64) / 128 =
            // 128; min caps a colour above its alpha, and an alpha of 0 gives 0.
            return a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
          };
          // Both branches hand the samples to TBpp32 in reverse order, s[2] first.
          p[x] = TBpp32(un(s[2]), un(s[1]), un(s[0]), a);
        } else {
          p[x] = TBpp32(s[2], s[1], s[0], a);
        }
      }
    }
  }

 private:
  TLayout l_;
  bool invert_;
  bool reverse_;
};

// Returns false for a null image, a failed Begin, a failed allocation or a failed read.
template <class TImg>
bool Decode(TImg* image, const TLayout& l, const TTiffDir& d, const CByteSource& src, ProgressCallback progress) {
  if (!image) return false;
  CRowSink<TImg> sink(image);
  if (!sink.Begin(l.width, l.height)) return false;
  const CTiffRowConverter convert(l, d);
  // Rows per read: kChunkBytes over the row size, at least 1 and at most the height; a 1000-pixel
  // RGB row of 3000 bytes gives 349 rows.
  const int chunkRows = static_cast<int>(std::clamp<uint64_t>(kChunkBytes / l.rowBytes, 1, uint64_t(l.height)));
  std::vector<uint8_t> chunk;
  // An allocation failure is reported through NoteMemoryShortage and turns into false instead of
  // an exception.
  try {
    chunk.resize(static_cast<size_t>(uint64_t(chunkRows) * l.rowBytes));
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    return false;
  }
  int y = 0;
  // Strips hold consecutive rows, so strip s begins at row s times rowsPerStrip; CheckLayout
  // guaranteed an offset for every strip reached.
  for (size_t s = 0; y < l.height; ++s) {
    const int stripEnd = std::min(l.height, y + l.rowsPerStrip);
    uint64_t at = d.stripOffsets[s];
    while (y < stripEnd) {
      // A chunk never crosses a strip's end, since the next strip may lie elsewhere in the file.
      const int n = std::min(chunkRows, stripEnd - y);
      if (!src.ReadAt(at, chunk.data(), static_cast<size_t>(uint64_t(n) * l.rowBytes))) return false;
      at += uint64_t(n) * l.rowBytes;
      for (int i = 0; i < n; ++i, ++y) {
        convert.Convert(chunk.data() + uint64_t(i) * l.rowBytes, sink.Row(y));
        // End follows each filled row in increasing y.
        sink.End(y);
        CallbackPercent(progress, y, l.height);
      }
    }
  }
  return true;
}

template <class T32, class T8, class T1>
bool ReadTiff(T32* image32, T8* image8, T1* image1, int* dpi, int* bpp, const CByteSource& src,
              ProgressCallback progress) {
  // Cleared first so a directory that fails to read reports 0.
  if (bpp) *bpp = 0;
  TTiffDir d;
  if (ReadTiffDir(src, &d) != TTiffDirResult::kOk) return false;
  TLayout l;
  l.kind = Kind(d, &l);
  // The kind is reported even if the layout check or decoding fails afterwards.
  if (bpp) *bpp = l.kind;
  if (l.kind == 0 || !CheckLayout(d, src.Size(), &l)) return false;
  bool ok = false;
  // Only the image of the file's kind is passed on; the other two are not touched.
  if (l.kind == 24) ok = Decode(image32, l, d, src, progress);
  if (l.kind == 8) ok = Decode(image8, l, d, src, progress);
  if (l.kind == 1) ok = Decode(image1, l, d, src, progress);
  if (!ok) return false;
  const int resolution = Resolution(d);
  if (dpi && resolution >= 0) *dpi = resolution;
  return true;
}

template <class T32, class T8, class T1>
bool ReadTiffFile(T32* image32, T8* image8, T1* image1, int* dpi, int* bpp, const std::u16string& path,
                  ProgressCallback progress) {
  if (bpp) *bpp = 0;
  CByteSource src;
  if (!src.OpenFile(path)) return false;
  return ReadTiff(image32, image8, image1, dpi, bpp, src, progress);
}

}  // namespace

bool OpenTiff(CImage32* image32, CImage8* image8, CImage1* image1, int* dpi, int* bpp, const std::u16string& path,
              ProgressCallback progress) {
  return ReadTiffFile(image32, image8, image1, dpi, bpp, path, progress);
}

bool OpenTiff(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* dpi, int* bpp,
              const std::u16string& path, ProgressCallback progress) {
  return ReadTiffFile(image32, image8, image1, dpi, bpp, path, progress);
}

bool OpenTiff(CImage32* image32, CImage8* image8, CImage1* image1, int* dpi, int* bpp, const CByteSource& src,
              ProgressCallback progress) {
  return ReadTiff(image32, image8, image1, dpi, bpp, src, progress);
}

bool OpenTiff(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* dpi, int* bpp,
              const CByteSource& src, ProgressCallback progress) {
  return ReadTiff(image32, image8, image1, dpi, bpp, src, progress);
}

// Colour goes straight into image; grey and bilevel files are decoded into locals and converted by
// InkToGrey32.
bool LoadTiff32(CImage32* image, const std::u16string& path, int* dpi) {
  if (!image) return false;
  CImage8 grey;
  CImage1 bilevel;
  int bpp = 0;
  if (!OpenTiff(image, &grey, &bilevel, dpi, &bpp, path, nullptr)) return false;
  if (bpp == 8) return InkToGrey32(grey, image);
  if (bpp == 1) return InkToGrey32(bilevel, image);
  // Reached for bpp 24, when image already holds the pixels.
  return true;
}

}  // namespace sarn
