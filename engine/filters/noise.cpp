/*
 * Noise filters for 32-, 8- and 1-bit tiled images. Each pass restarts the shared generator from
 * the stored seed, clips the filter rectangle to the image, and walks it row by row, drawing
 * random numbers in a fixed order. It blends the result with the mask and reports progress after
 * every row. The one-image forms run the same pass from a copy into the image.
 */
#include "engine/filters/noise.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>

#include "engine/filters/filter_walk.h"
#include "platform/random.h"

namespace sarn {
namespace {

// The seed is atomic, so setting and reading it from different threads does not race; relaxed
// order is enough because only the value matters.
std::atomic<uint64_t> gNoiseSeed{0};

int Spread(double amount) {
  // Values below 1 and NaN give a spread of 1, for which Rand() % 1 - 0 is always 0. The cap keeps
  // the int conversion in range.
  if (!(amount >= 1.0)) return 1;  // also not-a-number
  return static_cast<int>(std::min(amount, 1.0e9));
}

// The rows and columns of the rectangle inside the image; false when empty.
template <class TTile>
bool Clip(const CFilterInfo& info, const TTile& img, int& x0, int& x1, int& y0, int& y1) {
  // The right and bottom edges are summed in 64 bits, so a large x + width cannot overflow int.
  const NRECT& r = info.rect;
  x0 = std::max(r.x, 0);
  y0 = std::max(r.y, 0);
  x1 = static_cast<int>(std::min<int64_t>(int64_t(r.x) + r.width, img.Width()));
  y1 = static_cast<int>(std::min<int64_t>(int64_t(r.y) + r.height, img.Height()));
  return x0 < x1 && y0 < y1;
}

void RowDone(const CFilterInfo& info, int y) {
  // Progress is the share of rectangle rows done, counted from rect.y rather than from the clipped
  // start.
  CallbackPercent(info.callback, double(int64_t(y) - info.rect.y) / info.rect.height * 100.0);
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

template <class TTile>
bool FromCopy(CFilterInfo* info, TTile& img, double amount, int mode) {
  TTile copy;
  if (!copy.Copy(img)) return true;
  if constexpr (std::is_same_v<TTile, CImageTile32>)
    return Noise(info, copy, img, amount, mode);
  else
    return Noise(info, copy, img, amount);
}

}  // namespace

void NoiseSeed(uint64_t seed) { gNoiseSeed.store(seed, std::memory_order_relaxed); }
uint64_t GetNoiseSeed() { return gNoiseSeed.load(std::memory_order_relaxed); }

bool Noise(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double amount, int mode) {
  if (!info) return true;
  // Reseeding here is what makes equal seeds give equal noise; changing the draw order below would
  // change the noise.
  SRand(static_cast<uint32_t>(GetNoiseSeed()));
  const int m = Spread(amount);
  // Example: amount 10 gives m 10 and half 5, so a draw of 7 moves a channel by +2.
  const int half = m >> 1;
  int x0, x1, y0, y1;
  if (!Clip(*info, src, x0, x1, y0, y1)) return true;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const TBpp32 p = src.PixelGet(x, y);
      // Transparent pixels draw no numbers, so they do not shift the sequence used by the others,
      // and dst is not written there.
      if (p.a == 0) continue;
      TBpp32 v = p;
      if (mode == 1) {
        // One draw is shared by all three channels, so each moves by the same offset.
        const int d = Rand() % m - half;
        v.r = Clamp255(p.r + d);
        v.g = Clamp255(p.g + d);
        v.b = Clamp255(p.b + d);
      } else if (mode == 0) {
        // Three draws per pixel, in the order red, green, blue.
        v.r = Clamp255(p.r + Rand() % m - half);
        v.g = Clamp255(p.g + Rand() % m - half);
        v.b = Clamp255(p.b + Rand() % m - half);
      } else {
        continue;
      }
      if (info->mask) {
        const int k = info->MaskAt(x, y);
        if (k < 255) {
          // k = 255 keeps the noisy value and k = 0 the original. Alpha is mixed too, though the
          // noise leaves it equal.
          auto mix = [k](int a, int b) { return static_cast<uint8_t>(FilterDivTrunc255(a * k + b * (255 - k))); };
          v = TBpp32(mix(v.b, p.b), mix(v.g, p.g), mix(v.r, p.r), mix(v.a, p.a));
        }
      }
      dst.PixelSet(x, y, v);
    }
    RowDone(*info, y);
  }
  return true;
}

bool Noise(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double amount) {
  if (!info) return true;
  SRand(static_cast<uint32_t>(GetNoiseSeed()));
  const int m = Spread(amount);
  const int half = m >> 1;
  int x0, x1, y0, y1;
  if (!Clip(*info, src, x0, x1, y0, y1)) return true;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int v = src.PixelGet(x, y).v;
      // Every pixel of the rectangle draws one number, whatever its value.
      int r = std::clamp(Rand() % m + v - half, 0, 255);
      if (info->mask) {
        const int k = info->MaskAt(x, y);
        if (k < 255) r = FilterDivTrunc255(v * (255 - k) + r * k);
      }
      dst.PixelSet(x, y, TBpp8(static_cast<uint8_t>(r)));
    }
    RowDone(*info, y);
  }
  return true;
}

bool Noise(CFilterInfo* info, const CImageTile1& src, CImageTile1& dst, double amount) {
  if (!info) return true;
  SRand(static_cast<uint32_t>(GetNoiseSeed()));
  // The flip chance is p / 256, so at most one half; amount 64 flips about one pixel in four.
  const int p = std::min(Spread(amount), 128);
  int x0, x1, y0, y1;
  if (!Clip(*info, src, x0, x1, y0, y1)) return true;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      bool flip = (Rand() & 255) < p;
      // The draw happens before the mask test, so masked pixels still use up a number.
      if (flip && info->mask && info->MaskAt(x, y) < 128) flip = false;
      dst.PixelSet(x, y, TBpp1(static_cast<uint8_t>(src.PixelGet(x, y).Bit() ^ (flip ? 1 : 0))));
    }
    RowDone(*info, y);
  }
  return true;
}

bool Noise(CFilterInfo* info, CImageTile32& img, double amount, int mode) { return FromCopy(info, img, amount, mode); }
bool Noise(CFilterInfo* info, CImageTile8& img, double amount) { return FromCopy(info, img, amount, 0); }
bool Noise(CFilterInfo* info, CImageTile1& img, double amount) { return FromCopy(info, img, amount, 0); }

}  // namespace sarn
