/*
 * Both line blurs share one tile walk. Run visits each destination tile that has a source tile
 * within a margin of tiles. For each pixel it asks a step function for a sample count and a 16.16
 * step, averages the samples with Average, fades the result by the selection mask and stores it.
 * Motion gives every pixel the same step, while Radial points the step away from the centre and
 * lengthens it with distance. The public forms either take a separate source and destination, or
 * blur from a copy into the image itself.
 */
#include "engine/filters/motion_blur.h"

#include <algorithm>
#include <cmath>

#include "engine/filters/filter_walk.h"

namespace sarn {
namespace {

// The sample reader: a pixel of src and whether it counts (inside, on a tile).
template <class TTile>
struct TSampler {
  // src is held by reference, so the tile must outlive the sampler.
  const TTile& src;
  bool Get(int x, int y, typename TTile::PixelType& p) const {
    // Casting to unsigned turns negative coordinates into huge values, so one comparison per axis
    // rejects both edges.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(src.Width()) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(src.Height()))
      return false;
    // Tiles are 128 pixels square: x >> 7 picks the tile column and x & 127 the column inside it.
    // A missing tile gives null, and that sample does not count.
    const unsigned char* bits = src.TileBits(x >> 7, y >> 7);
    if (!bits) return false;
    p = TTile::ReadPixel(bits, x & 127, y & 127);
    return true;
  }
};

// The average of samples k = -n .. n at (x + (k sx >> 16), y + (k sy >> 16)).
// keepColour: with samples but no alpha, the motion blur keeps the colour of the
// last counted sample; the radial blur gives 0.
TBpp32 Average(const TSampler<CImageTile32>& s, int x, int y, int n, int sx, int sy, bool keepColour) {
  // Colour sums are weighted by alpha, so transparent samples add no colour; k counts only the
  // samples found, so alpha is averaged over those. Example: (r 200, a 255) and (r 0, a 0) give sr
  // 51000 and sa 255, hence r 200 and a 255 / 2 = 127.
  int64_t k = 0, sa = 0, sr = 0, sg = 0, sb = 0;
  TBpp32 last;
  for (int i = -n; i <= n; ++i) {
    // The product is taken in 64 bits before the shift; with sx = 32768 (half a pixel), step i = 3
    // lands 98304 >> 16 = 1 pixel to the right.
    const int px = x + static_cast<int>((int64_t(i) * sx) >> 16);
    const int py = y + static_cast<int>((int64_t(i) * sy) >> 16);
    TBpp32 p;
    if (!s.Get(px, py, p)) continue;
    ++k;
    sa += p.a;
    sr += int64_t(p.r) * p.a;
    sg += int64_t(p.g) * p.a;
    sb += int64_t(p.b) * p.a;
    last = p;
  }
  // With no counted sample at all, the result is the default pixel.
  if (k == 0) return TBpp32();
  // When alpha sums to zero, dividing is not possible, so the colour comes from the last counted
  // sample (motion) or is the default pixel (radial).
  if (sa == 0) return keepColour ? TBpp32(last.b, last.g, last.r, 0) : TBpp32();
  return TBpp32(static_cast<uint8_t>(sb / sa), static_cast<uint8_t>(sg / sa), static_cast<uint8_t>(sr / sa),
                static_cast<uint8_t>(sa / k));
}

// The 8-bit form has no alpha, so the last flag goes unused and the value is a plain mean over the
// counted samples.
TBpp8 Average(const TSampler<CImageTile8>& s, int x, int y, int n, int sx, int sy, bool) {
  int64_t k = 0, sum = 0;
  for (int i = -n; i <= n; ++i) {
    const int px = x + static_cast<int>((int64_t(i) * sx) >> 16);
    const int py = y + static_cast<int>((int64_t(i) * sy) >> 16);
    TBpp8 p;
    if (!s.Get(px, py, p)) continue;
    ++k;
    sum += p.v;
  }
  return k == 0 ? TBpp8() : TBpp8(static_cast<uint8_t>(sum / k));
}

// m is the mask value: m = 255 keeps the blurred r and m = 0 the source p. For example, m = 128, r
// 200 and p 100 give (25600 + 12700) / 255 = 150.
TBpp32 Fade(TBpp32 r, TBpp32 p, int m) {
  auto mix = [m](int a, int b) { return static_cast<uint8_t>(FilterDivTrunc255(a * m + b * (255 - m))); };
  return TBpp32(mix(r.b, p.b), mix(r.g, p.g), mix(r.r, p.r), mix(r.a, p.a));
}
TBpp8 Fade(TBpp8 r, TBpp8 p, int m) { return TBpp8(static_cast<uint8_t>(FilterDivTrunc255(r.v * m + p.v * (255 - m)))); }

// How many tiles around a tile may hold its samples, for a reach of `steps`
// half-pixel steps: at least the margin given (1, 2 or 3), and enough for the reach.
int Margin(int given, int steps) { return std::max(given, (steps / 2 + 1) / 128 + 1); }

// The walk shared by both blurs: steps(x, y, n, sx, sy) gives each pixel its step
// count and its 16.16 step.
template <class TTile, class TSteps>
void Run(CFilterInfo* info, const TTile& src, TTile& dst, int margin, bool keepColour, const TSteps& steps) {
  // Samples and stores share the same coordinates, so the sizes must match; otherwise nothing is
  // written.
  if (src.Width() != dst.Width() || src.Height() != dst.Height()) return;
  using P = typename TTile::PixelType;
  const TSampler<TTile> sampler{src};
  TFilterWalk walk;
  walk.visit = TFilterVisit::kNear;
  // A destination tile is visited only when the source has a tile within margin tiles of it, since
  // only those tiles can supply samples.
  walk.near = [&](int col, int row) { return AnyTileNear(src, col, row, margin); };
  FilterTileWalk(info, dst, walk, [&](const TFilterTile& t) {
    unsigned char* bits = t.bits;
    for (int y = 0; y < t.h; ++y) {
      for (int x = 0; x < t.w; ++x) {
        // Without a mask every pixel takes the full blur; the tile mask is indexed with rows 128
        // wide.
        const int m = t.mask ? t.mask[y * 128 + x] : 255;
        const int ix = t.x0 + x, iy = t.y0 + y;
        int n, sx, sy;
        steps(ix, iy, n, sx, sy);
        P r = Average(sampler, ix, iy, n, sx, sy, keepColour);
        // The unblurred pixel comes from src, not dst, so pixels already written do not feed back
        // into the result.
        if (m < 255) r = Fade(r, src.PixelGet(ix, iy), m);
        // FilterTileStore returns the pointer the next store uses, so bits is carried through the
        // loop.
        bits = FilterTileStore(dst, t.col, t.row, bits, x, y, r);
      }
    }
  });
}

template <class TTile>
bool Motion(CFilterInfo* info, const TTile& src, TTile& dst, double distance, double angle) {
  if (!info || !std::isfinite(distance) || distance < 0.0 || !std::isfinite(angle)) return true;
  // Each pixel of distance gives two half-pixel steps, held to kMaxBlurSteps; distance 3 gives n =
  // 6 samples on each side, 13 in all.
  const int n = static_cast<int>(std::min(distance + distance, double(kMaxBlurSteps)));
  // Cosine and sine times 32768 make a 16.16 step of half a pixel along the angle.
  const int sx = static_cast<int>(std::cos(angle) * 65536 * 0.5);
  const int sy = static_cast<int>(std::sin(angle) * 65536 * 0.5);
  // Reaches of up to 127 and 255 steps get margins 1 and 2, longer ones 3. Margin raises this
  // further when the reach needs it: n = 1000 gives (500 + 1) / 128 + 1 = 4.
  const int given = n <= 127 ? 1 : n <= 255 ? 2 : 3;
  Run(info, src, dst, Margin(given, n), true, [&](int, int, int& kn, int& ksx, int& ksy) {
    kn = n;
    ksx = sx;
    ksy = sy;
  });
  return true;
}

template <class TTile>
bool Radial(CFilterInfo* info, const TTile& src, TTile& dst, double strength, int cx, int cy) {
  if (!info || !std::isfinite(strength) || strength < 0.0) return true;
  // Capping strength at half of kMaxBlurSteps keeps 2 x strength within the step limit.
  strength = std::min(strength, kMaxBlurSteps / 2.0);
  const double diag = std::sqrt(double(src.Width()) * src.Width() + double(src.Height()) * src.Height());
  // An image with neither width nor height has no diagonal to scale by, so it is left unchanged.
  if (diag <= 0.0) return true;
  const int given = strength < 128 ? 1 : strength < 256 ? 2 : 3;
  Run(info, src, dst, Margin(given, static_cast<int>(2 * strength)), false,
      [&](int x, int y, int& n, int& sx, int& sy) {
        const double dx = double(x) - cx, dy = double(y) - cy;
        const double d = std::sqrt(dx * dx + dy * dy);
        // The centre pixel has no direction; with n = 0 it samples only itself.
        if (d == 0.0) {
          n = sx = sy = 0;
          return;
        }
        // Example: diagonal 1000, distance 250 and strength 40 give 0.25 x 80 = 20 steps on each
        // side. Pixels a full diagonal or more away take the full 2 x strength.
        n = static_cast<int>(std::min(1.0, d / diag) * 2 * strength);
        sx = static_cast<int>(dx / d * 65536 * 0.5);
        sy = static_cast<int>(dy / d * 65536 * 0.5);
      });
  return true;
}

// The one-image forms: blur from a copy of the image into the image.
template <class TTile, class TPass>
bool FromCopy(TTile& img, const TPass& pass) {
  // The copy serves as the source, so pixels written to img are never read back as samples. If the
  // copy fails, nothing changes and true is still returned.
  TTile copy;
  if (!copy.Copy(img)) return true;
  pass(copy);
  return true;
}

}  // namespace

bool MotionBlur(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double distance, double angle) {
  return Motion(info, src, dst, distance, angle);
}
bool MotionBlur(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double distance, double angle) {
  return Motion(info, src, dst, distance, angle);
}
bool MotionBlur(CFilterInfo* info, CImageTile32& img, double distance, double angle) {
  return FromCopy(img, [&](const CImageTile32& copy) { Motion(info, copy, img, distance, angle); });
}
bool MotionBlur(CFilterInfo* info, CImageTile8& img, double distance, double angle) {
  return FromCopy(img, [&](const CImageTile8& copy) { Motion(info, copy, img, distance, angle); });
}

bool RadialBlur(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double strength, int cx, int cy,
                int) {
  return Radial(info, src, dst, strength, cx, cy);
}
bool RadialBlur(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double strength, int cx, int cy, int) {
  return Radial(info, src, dst, strength, cx, cy);
}
bool RadialBlur(CFilterInfo* info, CImageTile32& img, double strength, int cx, int cy, int) {
  return FromCopy(img, [&](const CImageTile32& copy) { Radial(info, copy, img, strength, cx, cy); });
}
bool RadialBlur(CFilterInfo* info, CImageTile8& img, double strength, int cx, int cy, int) {
  return FromCopy(img, [&](const CImageTile8& copy) { Radial(info, copy, img, strength, cx, cy); });
}

}  // namespace sarn
