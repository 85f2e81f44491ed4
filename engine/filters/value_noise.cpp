#include "engine/filters/value_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "engine/raster/bicubic_float.h"
#include "engine/raster/image8.h"
#include "platform/random.h"

namespace sarn {

namespace {

struct TLattice {
  CImage8 image;
  int step = 0;  // 16.16 lattice cells per pixel
};

// Bilinear sample of a wrapping lattice at a 16.16 place; the 8-bit fractions go
// through the easing table (cosine interpolation).
int SampleEased(const CImage8& img, int x16, int y16, const std::array<int, 256>& ease) {
  const int w = img.width;
  const int h = img.height;
  const int x0 = (x16 >> 16) % w;
  const int y0 = (y16 >> 16) % h;
  const int x1 = (x0 + 1) % w;
  const int y1 = (y0 + 1) % h;
  const int fx = ease[(x16 >> 8) & 255];
  const int fy = ease[(y16 >> 8) & 255];
  const int p00 = img.PixelAddress(x0, y0)->v;
  const int p10 = img.PixelAddress(x1, y0)->v;
  const int p01 = img.PixelAddress(x0, y1)->v;
  const int p11 = img.PixelAddress(x1, y1)->v;
  const int top = p00 * (255 - fx) + p10 * fx;
  const int bottom = p01 * (255 - fx) + p11 * fx;
  return (top * (255 - fy) + bottom * fy) / (255 * 255);
}

// Steps 1-9: the noise values of the rectangle and their range; false when the
// buffer cannot be had or the rectangle is empty.
bool MakeNoise(const CFilterInfo& info, const CValueNoiseInfo& vi, std::vector<float>& noise, float& low,
               float& range) {
  const int w = info.rect.width;
  const int h = info.rect.height;
  if (w <= 0 || h <= 0) return false;
  SRand(static_cast<uint32_t>(vi.seed));
  int e = 1;
  int levels = 1;
  while (e < std::max(w, h)) {
    e <<= 1;
    ++levels;
  }
  try {
    noise.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int count = std::max(0, std::min(vi.octaves, levels));
  const int h0 = std::max(1, e / CValueNoiseInfo::GetTileSize(e));
  std::vector<TLattice> lattices(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int64_t hi = int64_t(h0) << i;
    const int side = static_cast<int>(2 * hi);
    TLattice& l = lattices[static_cast<size_t>(i)];
    l.image.Resize(side, side);
    for (int y = 0; y < l.image.height; ++y)
      for (int x = 0; x < l.image.width; ++x) l.image.PixelAddress(x, y)->v = static_cast<uint8_t>(Rand() % 255);
    l.step = static_cast<int>(((hi << 17) - 65536) / e);
    CallbackStep(info.callback, i, count);
  }
  std::array<int, 256> ease{};
  for (int j = 0; j < 256; ++j) ease[j] = static_cast<int>((1.0 - std::cos(3.141592653589793 * j / 255.0)) * 0.5 * 255.0 + 0.5);

  float mn = 99999.0f;
  float mx = -99999.0f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float n = 0.0f;
      float a = 1.0f;
      for (const TLattice& l : lattices) {
        const int x16 = static_cast<int>(static_cast<int64_t>(x) * l.step);
        const int y16 = static_cast<int>(static_cast<int64_t>(y) * l.step);
        int s;
        if (vi.bicubic) {
          TBpp8 out;
          PixelGetBC(&l.image, x16, y16, out, true);
          s = out.v;
        } else {
          s = SampleEased(l.image, x16, y16, ease);
        }
        n += static_cast<float>(s - 128) * a;
        a *= vi.persistence;
      }
      noise[static_cast<size_t>(y) * w + x] = n;
      mn = std::min(mn, n);
      mx = std::max(mx, n);
    }
    CallbackPercent(info.callback, y, h);
  }
  low = mn;
  range = mx - mn;
  if (range == 0.0f) range = 1.0f;
  return true;
}

int RampIndex(float n, float low, float range) {
  return std::clamp(static_cast<int>((n - low) / range * 255.5f), 0, 255);
}

}  // namespace

bool ValueNoise32(CFilterInfo* info, CImageTile32& image, TBpp32 cHigh, TBpp32 cLow, CValueNoiseInfo* vi) {
  if (!info || !vi) return false;
  std::vector<float> noise;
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
      const TBpp32 c = ramp[RampIndex(noise[static_cast<size_t>(y) * r.width + x], low, range)];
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
  std::vector<float> noise;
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
      const int v = ramp[RampIndex(noise[static_cast<size_t>(y) * r.width + x], low, range)];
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
