// The merged readers and the thumbnail reader of psd_reader.h.

#include <algorithm>
#include <vector>

#include "engine/imageio/psd_merged_rows.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_resource.h"
#include "engine/imageio/psd_util.h"
#include "engine/raster/bit_row.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// The merged image begins after the layer section.
bool MergedStart(const CByteSource& src, const TPSDHeader& header, TPSDResources* res, uint64_t* offset) {
  // The layer section begins with its 32-bit length, which must fit in the source; the merged data
  // starts right after that many bytes.
  if (!ReadPSDResources(src, header, res)) return false;
  CPSDCursor c(src, res->layerSection);
  const uint32_t length = c.U32();
  if (!c.Ok() || length > c.Left()) return false;
  *offset = c.Pos() + length;
  return true;
}

// Bits run most significant first: x = 10 reads byte 1 with mask 0x20.
bool BitSet(const uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// The composite's colours are stored laid over white where they are not opaque;
// the white comes off again here.
TBpp32 UnmatteWhite(TBpp32 p) {
  if (p.a == 255) return p;
  if (p.a == 0) return TBpp32();
  const auto lift = [&](int c) {
    // Inverts stored = colour * a / 255 + (255 - a), rounding: with a = 128 and stored 191, ((191
    // - 127) * 255 + 64) / 128 = 128; the clamp catches stored values below the white share.
    return static_cast<uint8_t>(std::clamp(((c - (255 - p.a)) * 255 + p.a / 2) / p.a, 0, 255));
  };
  return TBpp32(lift(p.b), lift(p.g), lift(p.r), p.a);
}

bool ReadMerged(const CByteSource& src, CImage32* image) {
  TPSDHeader h;
  TPSDResources res;
  uint64_t offset = 0;
  // Only modes 0 to 3 are read here.
  if (!image || !CPSDUtil::ReadHeader(src, &h) || h.mode > 3) return false;
  CPSDMergedRows rows;
  if (!MergedStart(src, h, &res, &offset) || !rows.Open(src, h, offset)) return false;
  // The size is checked after Resize too, so an image that did not take the header's size fails
  // the read.
  if (!image->Resize(h.width, h.height) || image->width != h.width || image->height != h.height) return false;
  const int w = h.width;
  const int depth = h.DepthClass();
  // Colour channels of the mode, then the merged transparency when there is one.
  int channels = 1;
  // One plane is read except at depth class 32, where mode 3 takes up to four planes (the fourth
  // as alpha) and mode 1 up to two; mode 3 with fewer than three planes is refused.
  if (depth == 32) {
    if (h.mode == 3) channels = std::min(h.channels, 4);
    if (h.mode == 1) channels = std::min(h.channels, 2);
    if (h.mode == 3 && channels < 3) return false;
  }
  // Each plane holds the longer of a stored row and the width, so a bitmap row of (w + 7) / 8
  // bytes fits and reading p0[x] for any x below w stays inside the buffer.
  std::vector<uint8_t> planes(std::max(rows.RowBytes(), size_t(w)) * channels);
  const size_t stride = std::max(rows.RowBytes(), size_t(w));
  for (int y = 0; y < h.height; ++y) {
    for (int ch = 0; ch < channels; ++ch) {
      if (!rows.Row(ch, y, planes.data() + ch * stride)) return false;
    }
    TBpp32* out = image->PixelAddress(0, y);
    const uint8_t* p0 = planes.data();
    for (int x = 0; x < w; ++x) {
      // Starts as opaque white, which a clear bitmap bit keeps; a set bit turns it black.
      TBpp32 p(0xFF, 0xFF, 0xFF, 0xFF);
      if (depth == 1) {
        if (BitSet(p0, x)) p = TBpp32(0, 0, 0, 0xFF);
      } else if (h.mode == 3) {
        // Without a fourth plane the pixel is opaque.
        p = UnmatteWhite(
            TBpp32(p0[2 * stride + x], p0[stride + x], p0[x], channels > 3 ? p0[3 * stride + x] : 0xFF));
      } else if (h.mode == 2) {
        // The palette is read as 256 entries per component, so value 5 looks up entries 5, 261 and
        // 517; entries past its end give 0.
        const auto pal = [&](size_t i) { return i < res.palette.size() ? res.palette[i] : uint8_t(0); };
        p = TBpp32(pal(512 + p0[x]), pal(256 + p0[x]), pal(p0[x]), 0xFF);
      } else if (h.mode == 1) {
        p = UnmatteWhite(TBpp32(p0[x], p0[x], p0[x], channels > 1 ? p0[stride + x] : 0xFF));
      }
      out[x] = p;
    }
  }
  return true;
}

bool ReadMerged(const CByteSource& src, CImage8* image8, CImage1* image1) {
  TPSDHeader h;
  TPSDResources res;
  uint64_t offset = 0;
  // Only one-channel files of modes 0 and 1 are read; mode 0 fills image1 and mode 1 fills image8,
  // so only that pointer must be non-null.
  if (!CPSDUtil::ReadHeader(src, &h) || h.channels != 1 || h.mode > 1) return false;
  CImageBase* target = h.mode == 0 ? static_cast<CImageBase*>(image1) : static_cast<CImageBase*>(image8);
  if (!target) return false;
  CPSDMergedRows rows;
  if (!MergedStart(src, h, &res, &offset) || !rows.Open(src, h, offset)) return false;
  if (h.mode == 0) {
    if (!image1->Resize(h.width, h.height) || image1->width != h.width || image1->height != h.height)
      return false;
  } else if (!image8->Resize(h.width, h.height) || image8->width != h.width || image8->height != h.height) {
    return false;
  }
  std::vector<uint8_t> row(rows.RowBytes());
  for (int y = 0; y < h.height; ++y) {
    if (!rows.Row(0, y, row.data())) return false;
    if (h.mode == 0) {
      for (int x = 0; x < h.width; ++x) image1->PixelSet(x, y, TBpp1(BitSet(row.data(), x) ? 1 : 0));
    } else {
      TBpp8* out = image8->PixelAddress(0, y);
      // Values are inverted: a stored 0 becomes 255.
      for (int x = 0; x < h.width; ++x) out[x].v = static_cast<uint8_t>(255 - row[size_t(x)]);
    }
  }
  return true;
}

bool ReadThumb(const CByteSource& src, CImage32* image, int* width, int* height, TPSDJpegDecoder decodeJpeg) {
  TPSDHeader h;
  TPSDResources res;
  bool decoded = false;
  if (CPSDUtil::ReadHeader(src, &h)) {
    if (width) *width = h.width;
    if (height) *height = h.height;
    // The resource must hold at least its 28-byte head, of which format, width, height and row
    // bytes are read as big-endian fields.
    if (image && ReadPSDResources(src, h, &res) && res.thumbSize >= 28) {
      uint8_t head[28];
      if (src.ReadAt(res.thumbOffset, head, sizeof head)) {
        const uint32_t format = GetBE32(head);
        const uint32_t w = GetBE32(head + 4);
        const uint32_t th = GetBE32(head + 8);
        const uint32_t rowBytes = GetBE32(head + 12);
        // This cannot wrap, as thumbSize is at least 28 here.
        const uint32_t data = res.thumbSize - 28;
        std::vector<uint8_t> bytes(data);
        if (data > 0 && src.ReadAt(res.thumbOffset + 28, bytes.data(), data)) {
          if (format == 1 && decodeJpeg) {
            decoded = decodeJpeg(image, bytes.data(), bytes.size());
          } else if (format == 0 && w >= 1 && th >= 1 && w <= 1024 && th <= 1024 && rowBytes >= w * 3 &&
                     uint64_t(rowBytes) * th <= data && image->Resize(int(w), int(th)) &&
                     image->width == int(w)) {
            for (uint32_t y = 0; y < th; ++y) {
              const uint8_t* s = bytes.data() + size_t(y) * rowBytes;
              TBpp32* out = image->PixelAddress(0, int(y));
              for (uint32_t x = 0; x < w; ++x) out[x] = TBpp32(s[x * 3], s[x * 3 + 1], s[x * 3 + 2], 0xFF);
            }
            decoded = true;
          }
        }
      }
    }
  }
  // When nothing decoded, a 128 × 128 checkerboard of 16-pixel squares is drawn, yet false is
  // still returned.
  if (!decoded && image && image->Resize(128, 128) && image->width == 128) {
    for (int y = 0; y < 128; ++y) {
      TBpp32* out = image->PixelAddress(0, y);
      for (int x = 0; x < 128; ++x) {
        out[x] = TBpp32(((x / 16 + y / 16) & 1) ? 0xFFD0D0D0u : 0xFFF0F0F0u);
      }
    }
  }
  return decoded;
}

}  // namespace

// A shortage thrown while reading is noted and fails the read: the caller tells
// "Not enough memory" rather than a damaged file, and nothing is thrown past here.
bool OpenPSD(const CByteSource& src, CImage32* image) {
  return ShortageSafe([&] { return ReadMerged(src, image); });
}

bool OpenPSD(const CByteSource& src, CImage8* image8, CImage1* image1) {
  return ShortageSafe([&] { return ReadMerged(src, image8, image1); });
}

bool OpenPSDThumb(const CByteSource& src, CImage32* image, int* width, int* height,
                  TPSDJpegDecoder decodeJpeg) {
  return ShortageSafe([&] { return ReadThumb(src, image, width, height, decodeJpeg); });
}

bool OpenPSD(const std::u16string& path, CImage32* image) {
  return ShortageSafe([&] {
    // The source is opened inside the wrapper, so a shortage while opening is caught as well.
    CByteSource src;
    return src.OpenFile(path) && ReadMerged(src, image);
  });
}

bool OpenPSD(const std::u16string& path, CImage8* image8, CImage1* image1) {
  return ShortageSafe([&] {
    CByteSource src;
    return src.OpenFile(path) && ReadMerged(src, image8, image1);
  });
}

bool OpenPSDThumb(const std::u16string& path, CImage32* image, int* width, int* height,
                  TPSDJpegDecoder decodeJpeg) {
  return ShortageSafe([&] {
    CByteSource src;
    if (!src.OpenFile(path)) {
      // Still the checkerboard, so that the preview shows something.
      CByteSource empty;
      // An empty source fails the header read, so ReadThumb goes straight to the checkerboard and
      // leaves width and height unset.
      empty.OpenMem(nullptr, 0);
      return ReadThumb(empty, image, width, height, decodeJpeg);
    }
    return ReadThumb(src, image, width, height, decodeJpeg);
  });
}

}  // namespace sarn
