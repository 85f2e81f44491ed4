// The images a layer derives from its pixels and the update operations that keep
// them current: mip levels, the halftone of an 8-bit layer, thumbnails, the
// navigator image of a vector layer, the histogram and a text layer's rendering.
// Rectangles are in layer image coordinates.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/raster/clip.h"
#include "engine/raster/histogram.h"
#include "engine/raster/mipmap_fast.h"
#include "engine/raster/mipmap_whole.h"
#include "engine/raster/stretch.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

// The largest side of the image a histogram is counted from: a mip level whose
// half size is at most this in both directions.
constexpr double kHistogramHalfSide = 768.0;

// The destination window of a thumbnail that shows (x, y, w, h) of a source of
// srcW x srcH: from the pixel whose box holds the rectangle's first column (row) to
// one past the pixel whose box holds its last. Scaling the width alone could end
// the window a pixel short of the rectangle's right edge, leaving a pixel that
// shows changed source stale.
void ThumbWindow(int thumbW, int thumbH, int srcW, int srcH, int x, int y, int w, int h, int* ox, int* oy,
                 int* ow, int* oh) {
  const double rx = static_cast<double>(thumbW) / std::max(srcW, 1);
  const double ry = static_cast<double>(thumbH) / std::max(srcH, 1);
  *ox = static_cast<int>(x * rx);
  *oy = static_cast<int>(y * ry);
  *ow = static_cast<int>(std::ceil((static_cast<double>(x) + w) * rx)) + 1 - *ox;
  *oh = static_cast<int>(std::ceil((static_cast<double>(y) + h) * ry)) + 1 - *oy;
}

// Refreshes the part of a flat thumbnail showing (x, y, w, h) of the tiled image,
// from its mip level 2 (the rectangle divided by 4) while the thumbnail is smaller
// than that level, else from the image itself.
template <class TThumb, class TTile, class TLevel, class TStretch, class TStretchLevel>
void RefreshThumb(TThumb* thumb, const TTile& image, const TLevel* level2, int x, int y, int w, int h,
                  TStretch stretch, TStretchLevel stretchLevel) {
  int ox, oy, ow, oh;
  if (level2 != nullptr && thumb->width < level2->Width()) {
    // The level's pixels the rectangle touches, its end rounded up.
    ThumbWindow(thumb->width, thumb->height, level2->Width(), level2->Height(), x / 4, y / 4,
                (x + w + 3) / 4 - x / 4, (y + h + 3) / 4 - y / 4, &ox, &oy, &ow, &oh);
    stretchLevel(thumb, level2, ox, oy, ow, oh);
  } else {
    ThumbWindow(thumb->width, thumb->height, image.Width(), image.Height(), x, y, w, h, &ox, &oy, &ow, &oh);
    stretch(thumb, &image, ox, oy, ow, oh);
  }
}

// Level k of a chain over a rectangle of the base (null: all of it): the chain's
// own level when it is current, else one computed aside into *aside from the base's
// tiles alone, with the same values. Thumbnails and the histogram read levels this
// way, so that levels nobody shows are not kept for them.
template <class TChain>
const typename TChain::LevelType* LevelForReading(const TChain& chain, int k, const NRECT* rect,
                                                  typename TChain::LevelType* aside) {
  if (chain.LevelCurrent(k)) return chain.Level(k);
  return chain.ReduceLevel(k, rect, aside) ? aside : chain.Level(k);
}

// Whether a rectangle covers at least half of a w x h layer in each direction.
bool LargeFootprint(const NRECT& r, int w, int h) {
  const int64_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int64_t x1 = std::min<int64_t>(r.Right(), w), y1 = std::min<int64_t>(r.Bottom(), h);
  return 2 * (x1 - x0) >= w && 2 * (y1 - y0) >= h;
}

// Rows of a thumbnail per band when a whole thumbnail is redrawn on the worker pool.
constexpr int kThumbBandRows = 8;

// Calls stretch(x, y, w, h) for the window, or for bands of its rows side by side.
// A stretched row depends only on its own position (the whole source always maps
// onto the whole thumbnail), so the bands write what one call would.
template <class TStretch>
void StretchRows(bool bands, int x, int y, int w, int h, const TStretch& stretch) {
  const int count = bands && h > 0 ? (h + kThumbBandRows - 1) / kThumbBandRows : 1;
  if (count < 2) {
    stretch(x, y, w, h);
    return;
  }
  CWorkerPool::Global().Run(count, [&](int band) {
    const int top = y + band * kThumbBandRows;
    stretch(x, top, w, std::min(kThumbBandRows, y + h - top));
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// Update operations

void CMangaLayer::OnUpdate() {
  MarkLevelsStale();
  RefreshDerived();
}

void CMangaLayer::RefreshDerived() {
  if (type == kLayerVector) UpdateNavi();
  UpdateWcEdge(nullptr);
  UpdateThumb(&thumb32, &thumb8);
  UpdateHalftone();
}

void CMangaLayer::MarkLevelsStale() {
  // The levels are rebuilt when something reads them (the view away from 100%):
  // a layer's levels cost memory only once they are shown.
  switch (type) {
    case kLayer32bpp:
    case kLayerText:
      mip32.MarkStaleAll();
      break;
    case kLayer8bpp:
      mip8.MarkStaleAll();
      break;
    case kLayer1bpp:
      mip1.MarkStaleAll();
      break;
    default:
      break;
  }
}

struct CMangaLayer::TAsideLevels {
  // What the thumbnails read as level 2 and the histogram as its level: the chain's
  // own when current, else one of the images below; null when not read.
  const CImageTile32* thumb32 = nullptr;
  const CImageTile32* hist32 = nullptr;
  const CImageTile8* thumb8 = nullptr;
  const CImageTile8* hist8 = nullptr;
  CImageTile32 low32, high32;
  CImageTile8 low8, high8;
};

namespace {

// Level 2 (when the thumbnail reads it) and level histLevel (when above 0) of a
// chain, those not current in the chain reduced in a single pass into low and high.
template <class TChain, class TLevel>
void ReduceAsideLevels(const TChain& chain, bool thumb, int histLevel, TLevel* low, TLevel* high,
                       const TLevel** thumbLevel, const TLevel** histLevelOut) {
  int ks[2];
  TLevel* outs[2];
  const TLevel** readers[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  int n = 0;
  auto want = [&](int k, const TLevel** reader) {
    if (chain.LevelCurrent(k)) {
      *reader = chain.Level(k);
      return;
    }
    if (n > 0 && ks[n - 1] == k) {
      readers[n - 1][1] = reader;
      return;
    }
    ks[n] = k;
    outs[n] = n == 0 ? low : high;
    readers[n][0] = reader;
    ++n;
  };
  // Ascending, as the reduction takes them.
  const bool histFirst = histLevel > 0 && histLevel < 2;
  if (histFirst) want(histLevel, histLevelOut);
  if (thumb) want(2, thumbLevel);
  if (histLevel > 0 && !histFirst) want(histLevel, histLevelOut);
  if (n == 0) return;
  const bool ok = chain.ReduceLevels(n, ks, outs, nullptr);
  for (int i = 0; i < n; ++i) {
    const TLevel* level = ok ? outs[i] : chain.Level(ks[i]);
    for (const TLevel** reader : readers[i]) {
      if (reader) *reader = level;
    }
  }
}

}  // namespace

void CMangaLayer::OnUpdateWithHistogram() {
  if (type != kLayer32bpp && type != kLayer8bpp) {
    OnUpdate();
    UpdateHistogram();
    return;
  }
  MarkLevelsStale();
  // The thumbnail reads level 2 only while it is narrower than that level.
  TAsideLevels levels;
  const int histLevel = HistogramLevel();
  if (type == kLayer32bpp) {
    const bool thumb = thumb32.width < CMipmapTile32::LevelSize(Width(), 2);
    ReduceAsideLevels(mip32, thumb, histLevel, &levels.low32, &levels.high32, &levels.thumb32, &levels.hist32);
  } else {
    const bool thumb = thumb8.width < CMipmapTile8::LevelSize(Width(), 2);
    ReduceAsideLevels(mip8, thumb, histLevel, &levels.low8, &levels.high8, &levels.thumb8, &levels.hist8);
  }
  aside_ = &levels;
  RefreshDerived();
  UpdateHistogram();
  aside_ = nullptr;
}

void CMangaLayer::OnUpdate(int x, int y, int w, int h) { RefreshRect(x, y, w, h, false); }

void CMangaLayer::OnUpdateBands(int x, int y, int w, int h) { RefreshRect(x, y, w, h, true); }

void CMangaLayer::RefreshRect(int x, int y, int w, int h, bool bands) {
  if (type == kLayerVector) UpdateNavi();
  NRECT r(x, y, w, h);
  r.Align(128);
  // The levels over the rectangle are rebuilt when they are read.
  switch (type) {
    case kLayer32bpp:
      mip32.MarkStale(r.x, r.y, r.width, r.height);
      break;
    case kLayer8bpp:
      mip8.MarkStale(r.x, r.y, r.width, r.height);
      break;
    case kLayer1bpp:
      mip1.MarkStale(r.x, r.y, r.width, r.height);
      break;
    default:
      break;
  }
  UpdateWcEdge(&r);
  RefreshThumbs(&thumb32, &thumb8, r.x, r.y, r.width, r.height, bands);
  if (type == kLayer8bpp && halftoneType != kHalftoneNone) {
    ComputeHalftone(r);
    mip1.MarkStale(r.x, r.y, r.width, r.height);
  }
}

void CMangaLayer::OnUpdateBrush(int x, int y, int w, int h) {
  switch (type) {
    // 32-bit levels are rebuilt over the rectangle alone: the alpha-weighted
    // reduction of every whole tile a dab touches costs several times as much (the
    // levels come out the same either way). The rebuild waits until the levels are
    // read, so that the overlapping rectangles of a stroke's events are reduced
    // once. The 8-bit whole-tile rebuild is the cheaper of the two.
    case kLayer32bpp:
      mip32.UpdateLater(x, y, w, h);
      break;
    case kLayer8bpp:
      UpdateMipmapFast(mip8, x, y, w, h);
      break;
    case kLayer1bpp:
      mip1.Update(x, y, w, h, CMipmapTileOneBit::kLevels);
      break;
    default:
      break;
  }
  const NRECT r(x, y, w, h);
  UpdateWcEdge(&r);
}

void CMangaLayer::OnUpdateBrushClose(int x, int y, int w, int h) {
  // The stroke is over: its pending mip rebuilds are done and their page-scaled
  // marks go, so that a layer once painted on does not keep them.
  mip32.ReleaseMarks();
  UpdateThumb(&thumb32, &thumb8, x, y, w, h);
}

void CMangaLayer::OnUpdateClear() {
  naviImage.Fill(TBpp32());
  switch (type) {
    case kLayer32bpp:
      mip32.Clear();
      break;
    case kLayer8bpp:
      mip8.Clear();
      break;
    case kLayer1bpp:
      mip1.Clear();
      break;
    default:
      break;
  }
  if (effect > 0) {
    wcMask.Clear();
    wcWork.Clear();
    wcImage.Clear();
    wcMip.Clear();
  }
  thumb32.Fill(TBpp32());
  thumb8.Fill(TBpp8());
  UpdateHalftone();
}

// ---------------------------------------------------------------------------
// Halftone of an 8-bit layer

void CMangaLayer::SetHalftone(THalftoneType t, int lines, bool resize) {
  if (type != kLayer8bpp) return;
  halftoneType = t;
  halftoneLine = std::max(lines, kMinHalftoneLines);
  if (t == kHalftoneNone) {
    halftone.Clear();
    return;
  }
  halftone.Create(t, halftoneLine, core ? core->Dpi() : CMangaCore::kDefaultDpi);
  if (resize) {
    img1.Resize(img8.Width(), img8.Height());
    mip1.Resize();
  }
}

void CMangaLayer::SetHalftone() { SetHalftone(halftoneType, halftoneLine, true); }

void CMangaLayer::UpdateHalftone() {
  if (type != kLayer8bpp) return;
  img1.Clear();
  mip1.Clear();
  if (halftoneType == kHalftoneNone) return;
  const NRECT r = img8.AllocatedRect();
  if (r.IsNull()) return;
  ComputeHalftone(r);
  mip1.MarkStale(r.x, r.y, r.width, r.height);
}

void CMangaLayer::UpdateHalftone(int x, int y, int w, int h) {
  if (type != kLayer8bpp || halftoneType == kHalftoneNone) return;
  ComputeHalftone(NRECT(x, y, w, h));
  mip1.MarkStale(x, y, w, h);
}

void CMangaLayer::ComputeHalftone(NRECT r) {
  const TClipSize size{img1.Width(), img1.Height()};
  TClipFillInfo clip{r.x, r.y, r.width, r.height};
  if (!ClipFillInfo(&size, &clip)) return;
  r.Set(clip.x, clip.y, clip.w, clip.h);
  r.Align(128);
  const int c0 = r.x / 128;
  const int r0 = r.y / 128;
  const int c1 = std::min(img1.Cols(), static_cast<int>((r.Right() + 127) / 128));
  const int r1 = std::min(img1.Rows(), static_cast<int>((r.Bottom() + 127) / 128));
  struct TToneTile {
    int col, row;
    bool drop = false;  // no ink: the tile goes, which stays on one thread
  };
  std::vector<TToneTile> tiles;
  for (int row = r0; row < r1; ++row) {
    for (int col = c0; col < c1; ++col) tiles.push_back({col, row});
  }
  // Tiles are screened side by side on the worker pool: each writes only its own
  // tile, and creating a tile touches only its own slot.
  auto screen = [&](int i, int) {
    TToneTile& t = tiles[static_cast<size_t>(i)];
    const unsigned char* src = img8.TileBits(t.col, t.row);
    if (src == nullptr) {
      t.drop = true;
      return;
    }
    constexpr int kRowBytes = CImageTile1::kRowBytes;
    unsigned char bits[CImageTile1::kTileBytes] = {};
    const int w = std::min(128, img1.Width() - t.col * 128);
    const int h = std::min(128, img1.Height() - t.row * 128);
    for (int ty = 0; ty < h; ++ty) {
      halftone.DitherRow(t.col * 128, t.row * 128 + ty, src + ty * 128, w, bits + ty * kRowBytes);
    }
    const bool any = std::any_of(std::begin(bits), std::end(bits), [](unsigned char b) { return b != 0; });
    unsigned char* dst = any ? img1.TileAllocUncleared(t.col, t.row) : nullptr;
    if (dst) {
      std::memcpy(dst, bits, sizeof(bits));
    } else {
      t.drop = true;
    }
  };
  if (tiles.size() > 1) {
    CWorkerPool::Global().RunChunks(static_cast<int>(tiles.size()), screen);
  } else if (!tiles.empty()) {
    screen(0, 0);
  }
  for (const TToneTile& t : tiles) {
    if (t.drop) img1.TileDelete(t.col, t.row);
  }
}

// ---------------------------------------------------------------------------
// Histogram

int CMangaLayer::HistogramLevel() const {
  const int w = Width();
  const int h = Height();
  for (int k = 0; k <= 6; ++k) {
    const double s = std::ldexp(1.0, -(k + 1));
    if (w * s <= kHistogramHalfSide && h * s <= kHistogramHalfSide) return k;
  }
  return 0;
}

void CMangaLayer::UpdateHistogram() {
  edited = false;
  for (auto& table : histogram) table.fill(0);
  if (type != kLayer32bpp && type != kLayer8bpp) return;
  const int level = HistogramLevel();
  if (type == kLayer32bpp) {
    CImageTile32 aside;
    const CImageTile32* src = level == 0                     ? &img32
                              : aside_ && aside_->hist32     ? aside_->hist32
                                                             : LevelForReading(mip32, level, nullptr, &aside);
    if (src == nullptr) src = &img32;
    GetHistBuf(histogram[0].data(), src);
    GetHistBuf(histogram[1].data(), histogram[2].data(), histogram[3].data(), src);
  } else {
    CImageTile8 aside;
    const CImageTile8* src = level == 0                  ? &img8
                             : aside_ && aside_->hist8   ? aside_->hist8
                                                         : LevelForReading(mip8, level, nullptr, &aside);
    if (src == nullptr) src = &img8;
    GetHistBuf(histogram[0].data(), src);
  }
}

// ---------------------------------------------------------------------------
// Thumbnails and the navigator image

void CMangaLayer::ResizeThumb() {
  const int T = ThumbBox();
  NRECT fit;
  FitRect(T, T, std::max(Width(), 1), std::max(Height(), 1), &fit);
  thumb32.Resize(fit.width, fit.height);
  thumb8.Resize(fit.width, fit.height);
  // New pixels are not initialised; a thumbnail shows nothing until it is drawn.
  thumb32.Fill(TBpp32());
  thumb8.Fill(TBpp8());
}

void CMangaLayer::UpdateThumb(CImage32* t32, CImage8* t8) {
  if (type == kLayerVector) {
    if (t32) Stretch32(t32, &naviImage, 0, 0, t32->width, t32->height, kStretchAverage, nullptr);
    return;
  }
  // A thumbnail pixel over missing tiles averages zeros, so only the part over the
  // tiles is stretched: a nearly empty layer on a large page costs its ink, not the
  // page. Each thumbnail pixel depends only on its own position, and the margin
  // keeps every pixel whose box meets a tile inside the window redrawn.
  NRECT ink;
  switch (type) {
    case kLayer32bpp:
    case kLayerText:
      ink = img32.AllocatedRect();
      break;
    case kLayer8bpp:
      ink = img8.AllocatedRect();
      break;
    case kLayer1bpp:
      ink = img1.AllocatedRect();
      break;
    default:
      RefreshThumbs(t32, t8, 0, 0, Width(), Height(), true);
      return;
  }
  // Only the thumbnail of the layer's kind is drawn, as a whole redraw does.
  const bool wide = type == kLayer32bpp || type == kLayerText;
  if (wide && t32) t32->Fill(TBpp32());
  if (!wide && t8) t8->Fill(TBpp8());
  if (ink.IsNull()) return;
  const int thumbW = std::max(wide ? (t32 ? t32->width : 1) : (t8 ? t8->width : 1), 1);
  const int thumbH = std::max(wide ? (t32 ? t32->height : 1) : (t8 ? t8->height : 1), 1);
  const int mx = 2 * (Width() / thumbW + 1) + 8;
  const int my = 2 * (Height() / thumbH + 1) + 8;
  const int x0 = std::max(ink.x - mx, 0);
  const int y0 = std::max(ink.y - my, 0);
  const int x1 = static_cast<int>(std::min<int64_t>(ink.Right() + mx, Width()));
  const int y1 = static_cast<int>(std::min<int64_t>(ink.Bottom() + my, Height()));
  if (x1 - x0 >= Width() / 2 && y1 - y0 >= Height() / 2) {
    RefreshThumbs(t32, t8, 0, 0, Width(), Height(), true);
    return;
  }
  RefreshThumbs(t32, t8, x0, y0, x1 - x0, y1 - y0, true);
}

void CMangaLayer::UpdateThumb(CImage32* t32, CImage8* t8, int x, int y, int w, int h) {
  RefreshThumbs(t32, t8, x, y, w, h, false);
}

void CMangaLayer::RefreshThumbs(CImage32* t32, CImage8* t8, int x, int y, int w, int h, bool bands) {
  auto stretch32 = [bands](CImage32* d, const CImageTile32* s, int ox, int oy, int ow, int oh) {
    StretchRows(bands, ox, oy, ow, oh,
                [&](int bx, int by, int bw, int bh) { Stretch32(d, s, bx, by, bw, bh, kStretchAverage, nullptr); });
  };
  auto stretch8 = [bands](CImage8* d, const CImageTile8* s, int ox, int oy, int ow, int oh) {
    StretchRows(bands, ox, oy, ow, oh,
                [&](int bx, int by, int bw, int bh) { Stretch8(d, s, bx, by, bw, bh, kStretchAverage, nullptr); });
  };
  auto stretch1 = [bands](CImage8* d, const CImageTile1* s, int ox, int oy, int ow, int oh) {
    StretchRows(bands, ox, oy, ow, oh,
                [&](int bx, int by, int bw, int bh) { Stretch1to8(d, s, bx, by, bw, bh, kStretchAverage, nullptr); });
  };
  // The part of level 2 the window's thumbnail pixels read: the rectangle and a
  // margin of two thumbnail pixels' boxes (as UpdateThumb keeps).
  const int thumbW = std::max(type == kLayer32bpp ? (t32 ? t32->width : 1) : (t8 ? t8->width : 1), 1);
  const int thumbH = std::max(type == kLayer32bpp ? (t32 ? t32->height : 1) : (t8 ? t8->height : 1), 1);
  const int mx = 2 * (Width() / thumbW + 1) + 8;
  const int my = 2 * (Height() / thumbH + 1) + 8;
  const NRECT footprint(x - mx, y - my, w + 2 * mx, h + 2 * my);
  switch (type) {
    case kLayer32bpp:
      if (t32 && !aside_ && LargeFootprint(footprint, Width(), Height()) && !mip32.LevelCurrent(2) &&
          t32->width < CMipmapTile32::LevelSize(Width(), 2)) {
        // Level 2 of a large part of the layer is reduced aside into one flat
        // image, which the stretch reads row by row without gathering rows from
        // tiles; the same values as the tiled level RefreshThumb would read. A
        // small part keeps the tiled level, which holds only the tiles under it.
        CImage32 level2;
        if (level2.Resize(CMipmapTile32::LevelSize(Width(), 2), CMipmapTile32::LevelSize(Height(), 2)) &&
            level2.width == CMipmapTile32::LevelSize(Width(), 2) &&
            mip32.ReduceLevelFlat(2, &footprint, level2.pixels, level2.width)) {
          int ox, oy, ow, oh;
          ThumbWindow(t32->width, t32->height, level2.width, level2.height, x / 4, y / 4, (x + w + 3) / 4 - x / 4,
                      (y + h + 3) / 4 - y / 4, &ox, &oy, &ow, &oh);
          StretchRows(bands, ox, oy, ow, oh, [&](int bx, int by, int bw, int bh) {
            Stretch32(t32, &level2, bx, by, bw, bh, kStretchAverage, nullptr);
          });
          break;
        }
      }
      if (t32) {
        CImageTile32 aside;
        // Within OnUpdateWithHistogram the level was reduced with the histogram's,
        // or is not read at all (null: the thumbnail is as wide as level 2).
        const CImageTile32* level2 = aside_ ? aside_->thumb32 : LevelForReading(mip32, 2, &footprint, &aside);
        RefreshThumb(t32, img32, level2, x, y, w, h, stretch32, stretch32);
      }
      break;
    case kLayerText:
      if (t32)
        RefreshThumb(t32, img32, static_cast<const CImageTile32*>(nullptr), x, y, w, h, stretch32, stretch32);
      break;
    case kLayer8bpp:
      if (t8) {
        CImageTile8 aside;
        const CImageTile8* level2 = aside_ ? aside_->thumb8 : LevelForReading(mip8, 2, &footprint, &aside);
        RefreshThumb(t8, img8, level2, x, y, w, h, stretch8, stretch8);
      }
      break;
    case kLayer1bpp:
      if (t8) {
        CImageTile8 aside;
        RefreshThumb(t8, img1, LevelForReading(mip1, 2, &footprint, &aside), x, y, w, h, stretch1, stretch8);
      }
      break;
    case kLayerVector:
      UpdateThumb(t32, t8);
      break;
    default:
      break;
  }
}

void CMangaLayer::UpdateThumb() { UpdateThumb(&thumb32, &thumb8); }

void CMangaLayer::UpdateThumb(int x, int y, int w, int h) { UpdateThumb(&thumb32, &thumb8, x, y, w, h); }

void CMangaLayer::ClearThumb() {
  thumb32.Fill(TBpp32());
  thumb8.Fill(TBpp8());
}

void CMangaLayer::UpdateThumbClear() { ClearThumb(); }

void CMangaLayer::UpdateNavi() { UpdateNavi(&naviImage); }

void CMangaLayer::UpdateNavi(CImage32* image) {
  if (type != kLayerVector || image == nullptr) return;
  image->Fill(TBpp32());
  RenderObjects(image);
  Stretch32(&thumb32, image, 0, 0, thumb32.width, thumb32.height, kStretchAverage, nullptr);
}

void CMangaLayer::UpdateNaviClear() {
  naviImage.Fill(TBpp32());
  thumb32.Fill(TBpp32());
}

// ---------------------------------------------------------------------------
// Text layers

void UpdateText(CMangaLayer* layer, CTextBalloon& balloon) {
  if (layer == nullptr) return;
  CImage32 image;
  // A block that cannot be made keeps the image the layer has.
  if (!balloon.UpdateImage(&image, layer->core ? layer->core->Dpi() : CMangaCore::kDefaultDpi)) return;
  UpdateText(layer, balloon, image);
}

void UpdateText(CMangaLayer* layer, CTextBalloon& /*balloon*/, const CImage32& image) {
  if (layer == nullptr) return;
  layer->img32.Copy(&image);
  layer->mip32.Resize();
  layer->mip32.Update();
  layer->ResizeThumb();
  layer->UpdateThumb(&layer->thumb32, &layer->thumb8);
}

}  // namespace sarn
