#pragma once
// Region growing for masks: the seed fill that marks every pixel 4-connected to a
// seed through pixels of exactly the seed's reference value, and the square
// dilation and erosion of a tiled mask. None of them records undo or refreshes
// anything; the bucket, the magic wand and the selection commands do.
//
// The mask of a seed fill is both the result and the record of visited pixels, so a
// non-zero mask pixel counts as filled; callers pass a fresh mask of the reference's
// size and a non-zero value.

#include <cstdint>
#include <vector>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEngine;

struct IPOINT {
  int32_t x = 0;
  int32_t y = 0;
};

using TSeedList = std::vector<IPOINT>;

inline void BucketPushSeed(TSeedList& list, int x, int y) { list.push_back({x, y}); }

// False when the seed lies outside the reference (the mask is then untouched). clip,
// when given, keeps the fill inside its columns and rows.
bool FillBucket(const CImageTile32& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip);
bool FillBucket(const CImageTile8& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip);
bool FillBucket(const CImageTile1& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip);
// As the 32-bit FillBucket, but every pixel with alpha 0 reads as 0: all transparent
// pixels are one region whatever their colour bytes.
bool FillBucket32(const CImageTile32& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip);
// Over the document composite rows (CMangaEngine::CacheLine with `masked`); false as
// well when a row cannot be had. The caller releases the row cache afterwards.
bool FillBucketFast(CMangaEngine* engine, CImageTile8& mask, int x, int y, TBpp8 value, bool masked,
                    const NRECT* clip);

// Square dilation by n pixels in place: each pixel becomes the largest value within n
// columns and n rows (outside the image contributes nothing). Progress runs 0..50 over
// the first pass and 50..100 over the second. False when the callback cancelled: in
// the first pass the mask is unchanged, in the second it holds what was finished.
bool Extend(CImageTile8& mask, int n, ProgressCallback progress);
bool Extend(CImageTile1& mask, int n, ProgressCallback progress);
// Square erosion by n pixels in place: each pixel becomes the smallest value within
// n columns and n rows, everything outside the image counting 0, so the result also
// pulls back n pixels from the image border. Progress and cancel as Extend.
bool Shrink(CImageTile8& mask, int n, ProgressCallback progress);
bool Shrink(CImageTile1& mask, int n, ProgressCallback progress);

// The seed fills work on a flat copy of the clip area up to this many pixels and
// read the tiles in place beyond it; tests lower it to reach both roads.
int64_t SeedFillFlatLimit();
void SetSeedFillFlatLimit(int64_t pixels);
// Extend and Shrink go tile by tile for reaches up to this many pixels (at most 128,
// the default) and through whole rows and columns beyond; both give the same bytes
// and tiles. Tests lower it to reach both roads.
int MorphTileLimit();
void SetMorphTileLimit(int n);

// The union of the 128 x 128 areas of the image's tiles (null without tiles).
template <class T>
NRECT TileExtent(const T& img) {
  int c0 = img.Cols(), c1 = -1, r0 = img.Rows(), r1 = -1;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      if (img.TileBits(c, r) == nullptr) continue;
      if (c < c0) c0 = c;
      if (c > c1) c1 = c;
      if (r < r0) r0 = r;
      if (r > r1) r1 = r;
    }
  }
  if (c1 < 0) return NRECT();
  return NRECT(c0 * 128, r0 * 128, (c1 - c0 + 1) * 128, (r1 - r0 + 1) * 128);
}

// True when the image holds at least one tile.
template <class T>
bool HasTile(const T& img) {
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      if (img.TileBits(c, r) != nullptr) return true;
    }
  }
  return false;
}

}  // namespace sarn
