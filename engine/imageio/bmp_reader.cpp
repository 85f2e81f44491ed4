/*
 * Streams uncompressed 24-, 8- and 1-bit bitmap files into images a block of rows at a time.
 * ReadBitmap checks the headers through ReadBmpHeader and requires the bit depth of the requested
 * kind. It then reads chunks of whole file rows into one buffer and hands each row to
 * CRowConverter, which writes it into the line the sink gives. The public entry points differ only
 * in the image type, the kind and whether they open a path or take a byte source;
 * CheckBitmapHeader reports a file's depth and palette without reading any rows.
 */
#include "engine/imageio/bmp_reader.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/imageio/bmp_header.h"
#include "engine/imageio/image_row_convert.h"
#include "engine/imageio/row_sink.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

enum class TKind { k24, k8Color, k8, k1 };

// Reading a megabyte at a time keeps the calls few and the buffer small.
constexpr uint64_t kChunkBytes = 1 << 20;

// k8Color and k8 both need 8-bit files; they differ only in how the converter maps each index.
int KindBits(TKind kind) { return kind == TKind::k24 ? 24 : kind == TKind::k1 ? 1 : 8; }

// Turns file rows into image rows for one kind of reader.
class CRowConverter {
 public:
  CRowConverter(TKind kind, const TBmpFile& f) : kind_(kind), width_(f.width) {
    if (kind == TKind::k8Color) std::copy(f.palette, f.palette + 256, colour_);
    // Each entry becomes 255 minus its ARGB2Y2 value, so the mapping is worked out once per entry
    // rather than once per pixel.
    if (kind == TKind::k8)
      for (int i = 0; i < 256; ++i) ink_[i] = static_cast<uint8_t>(255 - ARGB2Y2(f.palette[i]));
    // The set pixel is the darker colour: when entry 0 is darker, bit 0 is ink.
    if (kind == TKind::k1) invert_ = ARGB2Y(f.palette[0]) < ARGB2Y(f.palette[1]);
  }

  void Convert(const uint8_t* s, uint8_t* d) const {
    switch (kind_) {
      case TKind::k24: {
        auto* p = reinterpret_cast<TBpp32*>(d);
        for (int x = 0; x < width_; ++x, s += 3) p[x] = TBpp32(s[0], s[1], s[2], 255);
        break;
      }
      case TKind::k8Color: {
        auto* p = reinterpret_cast<TBpp32*>(d);
        for (int x = 0; x < width_; ++x) p[x] = colour_[s[x]];
        break;
      }
      case TKind::k8:
        for (int x = 0; x < width_; ++x) d[x] = ink_[s[x]];
        break;
      case TKind::k1: {
        // With width 10, n is 2 bytes and the mask 0b11 keeps only the two low bits of the second
        // byte, the pixels that lie inside the width.
        const int n = (width_ + 7) / 8;
        ReverseBitsInBytes(s, d, static_cast<size_t>(n), invert_);
        // The spare bits past the width stay clear.
        if (width_ & 7) d[n - 1] &= static_cast<uint8_t>((1u << (width_ & 7)) - 1);
        break;
      }
    }
  }

 private:
  TKind kind_;
  int width_;
  TBpp32 colour_[256];
  uint8_t ink_[256] = {};
  bool invert_ = false;
};

template <class TImg>
bool ReadBitmap(TImg& image, const CByteSource& src, TKind kind, int* dpi, ProgressCallback progress) {
  // The dpi is 96 when the header cannot be read, and the file's own value once it can, even if
  // the depth then does not match.
  if (dpi) *dpi = 96;
  TBmpFile f;
  if (ReadBmpHeader(src, &f) != TBmpHeader::kOk) return false;
  if (dpi) *dpi = PPM2dpi(f.xPelsPerMeter);
  if (f.bitCount != KindBits(kind)) return false;

  CRowSink<TImg> sink(&image);
  if (!sink.Begin(f.width, f.height)) return false;
  const CRowConverter convert(kind, f);
  // With width 4000 at 24 bits a row takes 12000 bytes, so a chunk holds 87 rows. A row above 1
  // MiB still gets a chunk of one row, and a chunk never holds more rows than the image has.
  const uint64_t chunkRows = std::clamp<uint64_t>(kChunkBytes / f.rowBytes, 1, static_cast<uint64_t>(f.height));
  std::vector<uint8_t> chunk;
  try {
    chunk.resize(static_cast<size_t>(chunkRows * f.rowBytes));
  } catch (const std::bad_alloc&) {
    // The read ends with false after the sink has already begun.
    NoteMemoryShortage();
    return false;
  }
  for (int r0 = 0; r0 < f.height; r0 += static_cast<int>(chunkRows)) {
    const int n = std::min(static_cast<int>(chunkRows), f.height - r0);
    const uint64_t offset = f.bitsOffset + static_cast<uint64_t>(r0) * f.rowBytes;
    // Only the last row of the file may lack its padding.
    const uint64_t bytes = std::min<uint64_t>(static_cast<uint64_t>(n) * f.rowBytes, src.Size() - offset);
    if (!src.ReadAt(offset, chunk.data(), static_cast<size_t>(bytes))) return false;
    for (int i = 0; i < n; ++i) {
      const int r = r0 + i;
      const int y = f.topDown ? r : f.height - 1 - r;
      convert.Convert(chunk.data() + static_cast<size_t>(i) * f.rowBytes, sink.Row(y));
      sink.End(y);
      CallbackPercent(progress, r, f.height);
    }
  }
  return true;
}

template <class TImg>
bool ReadBitmapFile(TImg& image, const std::u16string& path, TKind kind, int* dpi, ProgressCallback progress) {
  if (dpi) *dpi = 96;
  CByteSource src;
  if (!src.OpenFile(path)) return false;
  return ReadBitmap(image, src, kind, dpi, progress);
}

}  // namespace

bool CheckBitmapHeader(const std::u16string& path, int* bits, bool* compressed, bool* colourPalette) {
  CByteSource src;
  if (!src.OpenFile(path)) return false;
  return CheckBitmapHeader(src, bits, compressed, colourPalette);
}

bool CheckBitmapHeader(const CByteSource& src, int* bits, bool* compressed, bool* colourPalette) {
  TBmpFile f;
  const TBmpHeader result = ReadBmpHeader(src, &f);
  // A refused bitmap still reports its bit count and compression, then returns false.
  if (result == TBmpHeader::kNotBitmap) return false;
  if (bits) *bits = f.bitCount;
  if (compressed) *compressed = f.compression != 0;
  if (result != TBmpHeader::kOk) return false;
  if (colourPalette) {
    *colourPalette = false;
    // Only an 8-bit table is examined, so 1- and 24-bit files report false; one entry whose three
    // channels differ is enough to report true.
    if (f.bitCount == 8) {
      for (int i = 0; i < f.paletteCount; ++i) {
        const TBpp32 c = f.palette[i];
        if (c.g != c.r || c.g != c.b) *colourPalette = true;
      }
    }
  }
  return true;
}

// Each overload picks only the image type and the kind; the reading itself is shared.
bool OpenBitmap24(CImage32& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k24, dpi, progress);
}
bool OpenBitmap24(CImageTile32& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k24, dpi, progress);
}
bool OpenBitmap8Color(CImage32& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k8Color, dpi, progress);
}
bool OpenBitmap8Color(CImageTile32& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k8Color, dpi, progress);
}
bool OpenBitmap8(CImage8& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k8, dpi, progress);
}
bool OpenBitmap8(CImageTile8& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k8, dpi, progress);
}
bool OpenBitmap1(CImage1& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k1, dpi, progress);
}
bool OpenBitmap1(CImageTile1& image, const std::u16string& path, int* dpi, ProgressCallback progress) {
  return ReadBitmapFile(image, path, TKind::k1, dpi, progress);
}

bool OpenBitmap24(CImage32& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k24, dpi, progress);
}
bool OpenBitmap24(CImageTile32& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k24, dpi, progress);
}
bool OpenBitmap8Color(CImage32& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k8Color, dpi, progress);
}
bool OpenBitmap8Color(CImageTile32& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k8Color, dpi, progress);
}
bool OpenBitmap8(CImage8& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k8, dpi, progress);
}
bool OpenBitmap8(CImageTile8& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k8, dpi, progress);
}
bool OpenBitmap1(CImage1& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k1, dpi, progress);
}
bool OpenBitmap1(CImageTile1& image, const CByteSource& src, int* dpi, ProgressCallback progress) {
  return ReadBitmap(image, src, TKind::k1, dpi, progress);
}

}  // namespace sarn
