/*
 * Writes and reads row blobs through the image's shared row buffer. GetPackedTile pulls each row
 * that crosses an allocated tile into the buffer with CachePush and appends the row's number and
 * bytes. ExtractPackedTile copies each entry into the same buffer and hands it back with CachePop.
 * Both sides size rows with RowBlobRowBytes, so they agree only when the image widths match.
 */
#include "engine/files/row_blob.h"

#include <cstring>

#include "engine/files/le_word.h"

namespace sarn {

template <class TTile>
int RowBlobRowBytes(int width) {
  if (width <= 0) return 0;
  // Width 100 rounds up to 128 and width 64 stays 64; int64 keeps the rounding from overflowing
  // near INT_MAX.
  const int64_t w64 = (int64_t(width) + 63) / 64 * 64;
  // A tile row segment is kRowBytes for 128 pixels; the same ratio holds for 64.
  return static_cast<int>(w64 * TTile::kRowBytes / TTile::kTileSize);
}

template <class TTile>
int64_t RowBlobLimit(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // Each entry is the 4-byte row number plus the row bytes. int64 keeps height times row size from
  // overflowing.
  return int64_t(height) * (4 + int64_t(RowBlobRowBytes<TTile>(width)));
}

template <class TTile>
bool GetPackedTile(const TTile& image, CBitStream* stream) {
  if (!stream) return false;
  const int width = image.Width();
  const int rowBytes = RowBlobRowBytes<TTile>(width);
  typename TTile::PixelType* buffer = image.SharedBuffer();
  // An image with nothing to write adds nothing and still counts as success.
  if (rowBytes <= 0 || !buffer) return true;
  for (int y = 0; y < image.Height(); ++y) {
    if (!image.IsLineAllocated(0, y, width)) {
      // The rest of this tile row is empty too.
      y |= TTile::kTileSize - 1;
      continue;
    }
    image.CachePush(buffer, 0, y, width);
    if (!stream->WriteDWORD(static_cast<uint32_t>(y)) || !stream->WriteBufferByte(buffer, rowBytes)) return false;
  }
  return true;
}

template <class TTile>
bool ExtractPackedTile(TTile* image, const void* blob, int length) {
  if (!image || length < 0 || (length > 0 && !blob)) return false;
  const int width = image->Width();
  const int rowBytes = RowBlobRowBytes<TTile>(width);
  auto* buffer = reinterpret_cast<uint8_t*>(image->SharedBuffer());
  if (rowBytes <= 0 || !buffer) return length == 0;
  // The blob fills the buffer up to the 64-pixel multiple; whatever an earlier call
  // left beyond it must not reach the tiles.
  const size_t bufferBytes = static_cast<size_t>(image->Cols()) * TTile::kRowBytes;
  // Done once, before the loop: each entry overwrites only the first rowBytes, so the tail stays
  // zero for every row.
  std::memset(buffer + rowBytes, 0, bufferBytes - static_cast<size_t>(rowBytes));

  const uint8_t* p = static_cast<const uint8_t*>(blob);
  int64_t remaining = length;
  const int64_t entry = 4 + int64_t(rowBytes);
  while (remaining >= entry) {
    // Read unsigned, so a huge value never turns negative. Rows at or past the height are skipped,
    // but their bytes are still consumed.
    const uint32_t y = LoadLE32(p);
    std::memcpy(buffer, p + 4, static_cast<size_t>(rowBytes));
    if (y < static_cast<uint32_t>(image->Height())) image->CachePop(buffer, 0, static_cast<int>(y), width);
    p += entry;
    remaining -= entry;
  }
  // Leftover bytes shorter than an entry mean a cut-short entry. The rows before it are already in
  // the image, and Optimize is not run.
  if (remaining != 0) return false;
  image->Optimize();
  return true;
}

template int RowBlobRowBytes<CImageTile32>(int);
template int RowBlobRowBytes<CImageTile8>(int);
template int RowBlobRowBytes<CImageTile1>(int);
template int64_t RowBlobLimit<CImageTile32>(int, int);
template int64_t RowBlobLimit<CImageTile8>(int, int);
template int64_t RowBlobLimit<CImageTile1>(int, int);
template bool GetPackedTile(const CImageTile32&, CBitStream*);
template bool GetPackedTile(const CImageTile8&, CBitStream*);
template bool GetPackedTile(const CImageTile1&, CBitStream*);
template bool ExtractPackedTile(CImageTile32*, const void*, int);
template bool ExtractPackedTile(CImageTile8*, const void*, int);
template bool ExtractPackedTile(CImageTile1*, const void*, int);

}  // namespace sarn
