#include "engine/filters/value_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "engine/raster/bicubic_float.h"
#include "engine/raster/image8.h"
#include "engine/raster/pixel_get_bl.h"
#include "engine/util/memory_shortage.h"
#include "platform/random.h"
#include "platform/worker_pool.h"

namespace sarn {

namespace {

struct TLattice {
  CImage8 image;
  int64_t step = 0;  // 16.16 lattice cells per pixel
  int64_t span = 0;  // the lattice side in 16.16, where samples wrap
};

// Steps 1-9: the noise values of the rectangle and their range; false when the
// rectangle is empty (callers skip that case) or a buffer cannot be had. Sizes are reckoned in 64 bits.
bool MakeNoise(const CFilterInfo& info, const CValueNoiseInfo& vi, std::unique_ptr<float[]>& noise,
               float& low, float& range) {
  const int64_t w = info.rect.width;
  const int64_t h = info.rect.height;
  if (w <= 0 || h <= 0) return false;
  SRand(static_cast<uint32_t>(vi.seed));
  int64_t e = 1;
  int levels = 1;
  while (e < std::max(w, h)) {
    e <<= 1;
    ++levels;
  }
  // Beyond 2^30 values (4 GiB) the buffer is refused rather than risked, and a large
  // one is measured before it is asked for. Every refusal counts as a shortage, so
  // that the command ends with "Not enough memory" instead of drawing nothing.
  const uint64_t bytes = static_cast<uint64_t>(w * h) * sizeof(float);
  if (w * h > (int64_t(1) << 30)) {
    NoteMemoryShortage(bytes);
    return false;
  }
  if (!BlockFits(bytes)) return false;
  noise.reset(new (std::nothrow) float[static_cast<size_t>(w * h)]);
  if (!noise) {
    NoteMemoryShortage(bytes);
    return false;
  }
  const int count = std::max(0, std::min(vi.octaves, levels));
  const int64_t h0 = std::max<int64_t>(1, e / CValueNoiseInfo::GetTileSize(static_cast<int>(std::min<int64_t>(e, 1 << 30))));
  std::vector<TLattice> lattices(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int64_t hi = h0 << i;
    if (hi > (int64_t(1) << 29)) return false;  // a lattice side beyond int
    const int side = static_cast<int>(2 * hi);
    TLattice& l = lattices[static_cast<size_t>(i)];
    if (!l.image.Resize(side, side)) return false;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) l.image.PixelAddress(x, y)->v = static_cast<uint8_t>(Rand() % 255);
    l.step = ((hi << 17) - 65536) / e;
    l.span = int64_t(side) << 16;
    CallbackStep(info.callback, i, count);
  }
  CEaseFunction ease;
  ease.SetCosine();

  // One row of noise values and its extremes. Rows depend only on the lattices, so
  // they may run on the worker threads; each keeps its own extremes, combined in row
  // order afterwards, which gives the same bytes as one thread.
  auto row = [&](int64_t y, float* rowMin, float* rowMax) {
    float mn = 99999.0f;
    float mx = -99999.0f;
    float* out = noise.get() + y * w;
    for (int64_t x = 0; x < w; ++x) {
      float n = 0.0f;
      float a = 1.0f;
      for (const TLattice& l : lattices) {
        // The lattice spans the e x e square once, so x * step stays below the span;
        // the remainder only keeps the 16.16 place within an int.
        const int x16 = static_cast<int>((x * l.step) % l.span);
        const int y16 = static_cast<int>((y * l.step) % l.span);
        TBpp8 s;
        if (vi.bicubic) {
          PixelGetBC(&l.image, x16, y16, s, true);
        } else {
          PixelGetBL(&l.image, x16, y16, s, &ease, true);
        }
        n += static_cast<float>(s.v - 128) * a;
        a *= vi.persistence;
      }
      out[x] = n;
      mn = std::min(mn, n);
      mx = std::max(mx, n);
    }
    *rowMin = mn;
    *rowMax = mx;
  };
  // Rows go in groups, so that progress is reported from the calling thread.
  constexpr int64_t kGroup = 64;
  // Below this many samples in a group the threads cost more than they give.
  constexpr int64_t kThreadedSamples = int64_t(1) << 15;
  float mins[kGroup], maxs[kGroup];
  float mn = 99999.0f;
  float mx = -99999.0f;
  for (int64_t y0 = 0; y0 < h; y0 += kGroup) {
    const int rows = static_cast<int>(std::min(kGroup, h - y0));
    if (vi.threads == 1 || w * rows * std::max(count, 1) < kThreadedSamples) {
      for (int b = 0; b < rows; ++b) row(y0 + b, &mins[b], &maxs[b]);
    } else {
      CWorkerPool::Global().Run(rows, [&](int b) { row(y0 + b, &mins[b], &maxs[b]); }, std::max(0, vi.threads));
    }
    for (int b = 0; b < rows; ++b) {
      mn = std::min(mn, mins[b]);
      mx = std::max(mx, maxs[b]);
    }
    CallbackPercent(info.callback, static_cast<int>(y0 + rows - 1), static_cast<int>(h));
  }
  low = mn;
  range = mx - mn;
  if (range == 0.0f) range = 1.0f;
  return true;
}

int RampIndex(float n, float low, float range) {
  const float k = (n - low) / range * 255.5f;
  if (!(k > 0.0f)) return 0;  // also a value that is not a number
  return k >= 255.0f ? 255 : static_cast<int>(k);
}

}  // namespace

bool ValueNoise32(CFilterInfo* info, CImageTile32& image, TBpp32 cHigh, TBpp32 cLow, CValueNoiseInfo* vi) {
  if (!info || !vi) return false;
  if (info->rect.width <= 0 || info->rect.height <= 0) return true;  // nothing to draw
  std::unique_ptr<float[]> noise;
  float low = 0.0f;
  float range = 1.0f;
  if (!MakeNoise(*info, *vi, noise, low, range)) return false;
  std::array<TBpp32, 256> ramp;
  for (int j = 0; j < 256; ++j) {
    ramp[j].r = static_cast<uint8_t>((cLow.r * 255 + j * (cHigh.r - cLow.r)) / 255);
    ramp[j].g = static_cast<uint8_t>((cLow.g * 255 + j * (cHigh.g - cLow.g)) / 255);
    ramp[j].b = static_cast<uint8_t>((cLow.b * 255 + j * (cHigh.b - cLow.b)) / 255);
    ramp[j].a = 255;
  }
  const NRECT& r = info->rect;
  for (int y = 0; y < r.height; ++y) {
    const int iy = r.y + y;
    if (iy < 0 || iy >= image.Height()) continue;
    for (int x = 0; x < r.width; ++x) {
      const int ix = r.x + x;
      if (ix < 0 || ix >= image.Width()) continue;
      const TBpp32 c = ramp[RampIndex(noise[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)], low, range)];
      if (!info->mask) {
        image.PixelSet(ix, iy, c);
        continue;
      }
      const int m = info->MaskAt(ix, iy);
      if (m == 0) continue;
      CImage32* tile = image.TileAlloc(ix / 128, iy / 128);
      if (tile) tile->PixelSetDA(ix % 128, iy % 128, c, static_cast<uint8_t>(m));
    }
  }
  return true;
}

bool ValueNoise8(CFilterInfo* info, CImageTile8& image, TBpp8 vHigh, TBpp8 vLow, CValueNoiseInfo* vi) {
  if (!info || !vi) return false;
  if (info->rect.width <= 0 || info->rect.height <= 0) return true;  // nothing to draw
  std::unique_ptr<float[]> noise;
  float low = 0.0f;
  float range = 1.0f;
  if (!MakeNoise(*info, *vi, noise, low, range)) return false;
  std::array<uint8_t, 256> ramp;
  for (int j = 0; j < 256; ++j) ramp[j] = static_cast<uint8_t>((vLow.v * 255 + j * (vHigh.v - vLow.v)) / 255);
  const NRECT& r = info->rect;
  for (int y = 0; y < r.height; ++y) {
    const int iy = r.y + y;
    if (iy < 0 || iy >= image.Height()) continue;
    for (int x = 0; x < r.width; ++x) {
      const int ix = r.x + x;
      if (ix < 0 || ix >= image.Width()) continue;
      const int v = ramp[RampIndex(noise[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)], low, range)];
      if (!info->mask) {
        image.PixelSet(ix, iy, TBpp8(static_cast<uint8_t>(v)));
        continue;
      }
      const int m = info->MaskAt(ix, iy);
      if (m == 0) continue;
      const int old = image.PixelGet(ix, iy).v;
      const int out = m >= 255 ? v : (v * m + old * (255 - m)) / 255;
      image.PixelSet(ix, iy, TBpp8(static_cast<uint8_t>(out)));
    }
  }
  return true;
}

}  // namespace sarn
