#pragma once
// The pieces every mip chain shares: the level size rule and the 2 x 2 reduction of
// a tile's pixels for each depth (32-bit alpha-weighted, 8-bit mean, 1-bit coverage
// into 8 bits).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/raster/pixel.h"
#include "engine/raster/simd_level.h"

namespace sarn {

// Size of level k (1 ..) of a base of the given size: base * 0.5^k truncated, an odd
// result raised to the next even number (or lowered, for chains of repeating
// textures), at least 1.
constexpr int MipLevelSize(int base, int k, bool lowerOdd) {
  int s = base > 0 ? (base >> k) : 0;
  if (s & 1) s += lowerOdd ? -1 : 1;
  return std::max(s, 1);
}

// The 2 x 2 reductions of one block whose top-left pixel is (x, y) of a 128 x 128
// tile's memory (rows of rowBytes bytes); x and y are even.
inline TBpp32 MipReduce32(const unsigned char* tile, int x, int y) {
  const auto* p = reinterpret_cast<const TBpp32*>(tile) + y * 128 + x;
  return PixelGetAverage2x2(p, 128);
}
inline TBpp8 MipReduce8(const unsigned char* tile, int x, int y) {
  return PixelGetAverage2x2(reinterpret_cast<const TBpp8*>(tile) + y * 128 + x, 128);
}
// Number of set pixels among the four, n, gives min(64n, 255).
inline TBpp8 MipReduce1(const unsigned char* tile, int x, int y) {
  // Two bits of each row counted by hand: without a population-count instruction in
  // the target, std::popcount becomes a library call per pixel.
  const int shift = x & 7;
  const unsigned top = (tile[y * 16 + (x >> 3)] >> shift) & 3u;
  const unsigned bottom = (tile[(y + 1) * 16 + (x >> 3)] >> shift) & 3u;
  const int n = static_cast<int>((top & 1u) + (top >> 1) + (bottom & 1u) + (bottom >> 1));
  return TBpp8(static_cast<uint8_t>(std::min(64 * n, 255)));
}

// Whether all pixels of a tile hold one value; the value its reduction gives goes to
// *value: the value itself, except that a transparent 32-bit value reduces to 0 like
// any transparent block (so a flat tile agrees with its 4096 averages), and a flat
// 1-bit tile gives 0 or 255.
inline bool MipTileFlat32(const unsigned char* tile, TBpp32* value) {
  uint32_t first;
  std::memcpy(&first, tile, 4);
  uint32_t diff = 0;
  for (int i = 0; i < 128 * 128; ++i) {
    uint32_t w;
    std::memcpy(&w, tile + 4 * i, 4);
    diff |= w ^ first;
  }
  *value = (first >> 24) == 0 ? TBpp32() : TBpp32(first);
  return diff == 0;
}
inline bool MipTileFlatBytes(const unsigned char* tile, int bytes, unsigned char* value) {
  const unsigned char first = tile[0];
  unsigned diff = 0;
  for (int i = 0; i < bytes; ++i) diff |= static_cast<unsigned>(tile[i] ^ first);
  *value = first;
  return diff == 0;
}
inline bool MipTileFlat8(const unsigned char* tile, TBpp8* value) {
  unsigned char v;
  const bool flat = MipTileFlatBytes(tile, 128 * 128, &v);
  *value = TBpp8(v);
  return flat;
}
inline bool MipTileFlat1(const unsigned char* tile, TBpp8* value) {
  unsigned char v;
  const bool flat = MipTileFlatBytes(tile, 16 * 128, &v) && (v == 0 || v == 0xFF);
  *value = TBpp8(v == 0 ? 0 : 255);
  return flat;
}

// Asks for a tile's memory (bytes from t, null: nothing) ahead of its reduction, so
// that it streams in while the tile before it is reduced.
inline void MipPrefetchTile(const unsigned char* t, int bytes) {
  if (!t) return;
  for (int i = 0; i < bytes; i += 64) __builtin_prefetch(t + i, 0, 2);
}

// Reduces a whole 128 x 128 tile into a 64 x 64 block whose rows lie dstStride
// pixels apart. The 32-bit form takes shortcuts for transparent and opaque groups of
// blocks; each gives the same value as the alpha-weighted reduction.
void MipReduceTile32(const unsigned char* tile, TBpp32* dst, int dstStride);
// MipReduceTile32 on the given instruction level (as MipReduceSpan32At).
bool MipReduceTile32At(TSimdLevel level, const unsigned char* tile, TBpp32* dst, int dstStride);

// Reduces the n blocks whose top pixels are row0[0 .. 2n) and bottom pixels
// row1[0 .. 2n) into out[0 .. n): MipReduce32's values, block by block. Reads no
// pixel past the 2n of each row.
void MipReduceRows32(const unsigned char* row0, const unsigned char* row1, int n, TBpp32* out);
// The portable form of MipReduceRows32.
void MipReduceRows32Scalar(const unsigned char* row0, const unsigned char* row1, int n, TBpp32* out);
// MipReduceRows32 on the given instruction level (as MipReduceSpan32At).
bool MipReduceRows32At(TSimdLevel level, const unsigned char* row0, const unsigned char* row1, int n,
                       TBpp32* out);
void MipReduceTile8(const unsigned char* tile, TBpp8* dst, int dstStride);
void MipReduceTile1(const unsigned char* tile, TBpp8* dst, int dstStride);

// Reduces n blocks of one block row of a tile, the first at (x, y) (both even,
// x + 2n <= 128), into out[0 .. n): the same values as MipReduce32 / 8 / 1 block by
// block.
void MipReduceSpan32(const unsigned char* tile, int x, int y, int n, TBpp32* out);
// The block-by-block form of MipReduceSpan32, which uses SIMD where the processor
// has it.
void MipReduceSpan32Scalar(const unsigned char* tile, int x, int y, int n, TBpp32* out);
// MipReduceSpan32 as it runs on a processor whose widest instruction set is `level`
// (each level has its own form); false, with nothing written, when this processor
// lacks the level.
bool MipReduceSpan32At(TSimdLevel level, const unsigned char* tile, int x, int y, int n, TBpp32* out);
void MipReduceSpan8(const unsigned char* tile, int x, int y, int n, TBpp8* out);
void MipReduceSpan1(const unsigned char* tile, int x, int y, int n, TBpp8* out);

}  // namespace sarn
