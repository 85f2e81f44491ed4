#include "engine/raster/clipboard_image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "engine/raster/bit_row.h"
#include "engine/raster/dib.h"
#include "engine/util/clipboard.h"
#include "engine/util/dib_header.h"
#include "platform/clipboard.h"

namespace sarn {
namespace {

constexpr int kTile = 128;

void PutLE16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLE32(uint8_t* p, uint32_t v) {
  PutLE16(p, v);
  PutLE16(p + 2, v >> 16);
}

// Header, table and zeroed rows of a w x h bitmap; empty when too large to be a
// bitmap or to be had. *bits receives the offset of the first row. A 32-bit bitmap
// gets a version 5 header whose masks name the fourth byte as alpha: readers of a
// plain 32-bit bitmap ignore that byte, and our straight-alpha ink would show to
// them as a black box.
std::vector<uint8_t> MakeBlock(int w, int h, int bitCount, int colours, size_t* bits) {
  const bool withAlpha = bitCount == 32;
  const uint32_t headerSize = withAlpha ? kBitmapV5HeaderSize : kBitmapInfoHeaderSize;
  const int64_t rowBytes = DibRowBytes(w, bitCount);
  const int64_t image = rowBytes * h;
  const int64_t total = headerSize + int64_t(colours) * 4 + image;
  if (total > INT32_MAX) return {};
  std::vector<uint8_t> block;
  try {
    block.assign(static_cast<size_t>(total), 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  uint8_t* p = block.data();
  PutLE32(p, headerSize);
  PutLE32(p + 4, static_cast<uint32_t>(w));
  PutLE32(p + 8, static_cast<uint32_t>(h));
  PutLE16(p + 12, 1);
  PutLE16(p + 14, static_cast<uint32_t>(bitCount));
  PutLE32(p + 16, withAlpha ? kBiBitfields : kBiRgb);
  PutLE32(p + 20, static_cast<uint32_t>(image));
  PutLE32(p + 32, static_cast<uint32_t>(colours));
  PutLE32(p + 36, static_cast<uint32_t>(colours));
  if (withAlpha) {
    // The TBpp32 bytes B, G, R, A as they are stored.
    PutLE32(p + 40, 0x00FF0000u);
    PutLE32(p + 44, 0x0000FF00u);
    PutLE32(p + 48, 0x000000FFu);
    PutLE32(p + 52, 0xFF000000u);
    PutLE32(p + 56, kLcsSrgb);
    PutLE32(p + 108, kLcsGmImages);
  }
  *bits = headerSize + static_cast<size_t>(colours) * 4;
  return block;
}

// The tile-row bytes that hold image row y in tile column col, or null.
template <class Tile>
const uint8_t* TileRow(const Tile* image, int col, int y) {
  const unsigned char* bits = image->TileBits(col, y / kTile);
  return bits ? bits + static_cast<size_t>(y % kTile) * Tile::kRowBytes : nullptr;
}

// Copies the stored bytes of every row, bottom row first (32 and 8 bits).
template <class Tile>
std::vector<uint8_t> PackedBytes(const Tile* image, int bitCount, int colours) {
  const int w = image ? std::max(image->Width(), 0) : 0;
  const int h = image ? std::max(image->Height(), 0) : 0;
  size_t bits = 0;
  std::vector<uint8_t> block = MakeBlock(w, h, bitCount, colours, &bits);
  if (block.empty() || w == 0 || h == 0) return block;
  const size_t bytesPerPixel = static_cast<size_t>(bitCount / 8);
  const size_t rowBytes = static_cast<size_t>(DibRowBytes(w, bitCount));
  for (int y = 0; y < h; ++y) {
    uint8_t* out = block.data() + bits + static_cast<size_t>(h - 1 - y) * rowBytes;
    for (int col = 0; col * kTile < w; ++col) {
      const int n = std::min(kTile, w - col * kTile);
      if (const uint8_t* src = TileRow(image, col, y)) {
        std::memcpy(out + static_cast<size_t>(col) * kTile * bytesPerPixel, src, n * bytesPerPixel);
      }
    }
  }
  return block;
}

bool PutBitmap(const std::vector<uint8_t>& dib) {
  if (dib.empty()) return false;
  IClipboard& clip = ClipboardService();
  if (!clip.Open()) return false;
  clip.Empty();
  const bool accepted = clip.SetData(TClipFormat::Dib, dib);
  if (accepted) {
    const std::vector<uint8_t> own = {'S', 'A', 'R', 'N', 0x00, 0x00, 0xFF, 0x00, 0, 0, 0, 0};
    clip.SetData(TClipFormat::Dif, own);
  }
  clip.Close();
  return accepted;
}

}  // namespace

std::vector<uint8_t> GetGlobalHandle32(const CImageTile32* image) { return PackedBytes(image, 32, 0); }

std::vector<uint8_t> GetGlobalHandle8(const CImageTile8* image) {
  std::vector<uint8_t> block = PackedBytes(image, 8, 256);
  if (block.empty()) return block;
  for (int k = 0; k < 256; ++k) {
    uint8_t* e = block.data() + kBitmapInfoHeaderSize + k * 4;
    e[0] = e[1] = e[2] = static_cast<uint8_t>(255 - k);
  }
  return block;
}

std::vector<uint8_t> GetGlobalHandle1(const CImageTile1* image) {
  const int w = image ? std::max(image->Width(), 0) : 0;
  const int h = image ? std::max(image->Height(), 0) : 0;
  size_t bits = 0;
  std::vector<uint8_t> block = MakeBlock(w, h, 1, 2, &bits);
  if (block.empty()) return block;
  // Entry 0 black, entry 1 white.
  block[44] = block[45] = block[46] = 255;
  const size_t rowBytes = static_cast<size_t>(DibRowBytes(w, 1));
  const int usedBytes = (w + 7) / 8;
  constexpr int kTileBytes = kTile / 8;
  for (int y = 0; y < h; ++y) {
    uint8_t* out = block.data() + bits + static_cast<size_t>(h - 1 - y) * rowBytes;
    for (int k = 0; k < usedBytes; ++k) {
      const uint8_t* src = TileRow(image, k / kTileBytes, y);
      unsigned char b = src ? src[k % kTileBytes] : 0;
      BitUpsideDown8(&b);
      b = static_cast<unsigned char>(~b);
      // Positions past the right edge are white, whatever the tile holds there.
      const int valid = std::min(8, w - k * 8);
      if (valid < 8) b |= static_cast<unsigned char>(0xFF >> valid);
      out[k] = b;
    }
  }
  return block;
}

bool SetClipboard(const CImageTile32* image) { return PutBitmap(GetGlobalHandle32(image)); }
bool SetClipboard(const CImageTile8* image) { return PutBitmap(GetGlobalHandle8(image)); }
bool SetClipboard(const CImageTile1* image) { return PutBitmap(GetGlobalHandle1(image)); }

bool GetClipImage(CImage32* image32, CImage8* image8, CImage1* image1, int* bpp) {
  std::vector<uint8_t> block;
  {
    IClipboard& clip = ClipboardService();
    if (!clip.Open()) return false;
    const bool got = clip.GetData(TClipFormat::Dib, &block);
    clip.Close();
    if (!got) return false;
  }
  const CDIB dib(std::move(block));
  if (!dib.IsValid()) return false;
  switch (dib.bpp) {
    case 1:
      if (bpp) *bpp = 1;
      if (image1) {
        if (!image1->Resize(dib.width, dib.height)) return false;
        dib.Blt(image1);
      }
      return true;
    case 8:
      if (bpp) *bpp = 8;
      if (image8) {
        if (!image8->Resize(dib.width, dib.height)) return false;
        dib.Blt(image8);
      }
      return true;
    case 16:
    case 24:
    case 32:
      if (bpp) *bpp = 32;
      // 16 and 24 bits come out opaque from Blt already.
      if (image32) {
        if (!image32->Resize(dib.width, dib.height)) return false;
        dib.Blt(image32);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace sarn
