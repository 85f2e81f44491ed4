#include "engine/filters/gauss_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sarn {
namespace {

// Rounded division by 255 of the filters, for 0 <= v <= 65025.
inline int R255(int v) { return (v + 1 + ((v + 1) >> 8)) >> 8; }

bool IsZero(const TBpp32& p) { return p.Word() == 0; }
bool IsZero(const TBpp8& p) { return p.v == 0; }

// The rectangle clipped to the image: [x0, x1] x [y0, y1], false when empty.
bool ClipRange(const NRECT& rect, int width, int height, int& x0, int& x1, int& y0, int& y1) {
  x0 = std::max(rect.x, 0);
  y0 = std::max(rect.y, 0);
  x1 = static_cast<int>(std::min<int64_t>(rect.Right(), width) - 1);
  y1 = static_cast<int>(std::min<int64_t>(rect.Bottom(), height) - 1);
  return x0 <= x1 && y0 <= y1;
}

// The blurred value at index i of a line of n samples; m(j) is the mask weight of
// sample j (255 without a mask).
template <class TMask>
TBpp32 Blur(const std::vector<TBpp32>& line, int n, int i, const std::vector<int32_t>& w, TMask m) {
  const int r = static_cast<int>(w.size()) - 1;
  int64_t sg = 0, sf = 0, sr = 0, sgr = 0, sb = 0;
  const int lo = std::max(0, i - r);
  const int hi = std::min(n - 1, i + r);
  for (int j = lo; j <= hi; ++j) {
    int64_t f = w[static_cast<size_t>(std::abs(j - i))];
    const int mv = m(j);
    if (mv < 255) f = f * mv / 255;
    const TBpp32& p = line[static_cast<size_t>(j)];
    const int64_t g = f * p.a;
    sg += g;
    sf += f;
    sr += g * p.r;
    sgr += g * p.g;
    sb += g * p.b;
  }
  if (sg == 0) return TBpp32();
  return TBpp32(static_cast<uint8_t>(sb / sg), static_cast<uint8_t>(sgr / sg), static_cast<uint8_t>(sr / sg),
                static_cast<uint8_t>(sg / sf));
}

template <class TMask>
TBpp8 Blur(const std::vector<TBpp8>& line, int n, int i, const std::vector<int32_t>& w, TMask m) {
  const int r = static_cast<int>(w.size()) - 1;
  int64_t v = 0, sf = 0;
  const int lo = std::max(0, i - r);
  const int hi = std::min(n - 1, i + r);
  for (int j = lo; j <= hi; ++j) {
    int64_t f = w[static_cast<size_t>(std::abs(j - i))];
    const int mv = m(j);
    if (mv < 255) f = f * mv / 255;
    v += f * line[static_cast<size_t>(j)].v;
    sf += f;
  }
  if (v == 0) return TBpp8();
  return TBpp8(static_cast<uint8_t>(v / sf));
}

// One pass. Lines run along x (horizontal) or y (vertical); `along` is the position
// within a line, `across` the line's index.
template <class TTile>
void Pass(const CFilterInfo* info, const TTile& src, TTile& dst, double sigma, bool vertical) {
  using P = typename TTile::PixelType;
  constexpr bool k32 = std::is_same_v<P, TBpp32>;
  if (!info) return;
  int x0, x1, y0, y1;
  if (!ClipRange(info->rect, src.Width(), src.Height(), x0, x1, y0, y1)) return;
  const int a0 = vertical ? y0 : x0;
  const int a1 = vertical ? y1 : x1;
  const int c0 = vertical ? x0 : y0;
  const int c1 = vertical ? x1 : y1;
  const int n = a1 - a0 + 1;
  const std::vector<int32_t> w = GaussWeights(sigma, n);
  const bool masked = info->mask != nullptr;
  std::vector<P> line(static_cast<size_t>(n));
  std::vector<int> maskLine(masked ? static_cast<size_t>(n) : 0);
  auto xy = [&](int along, int across, int& x, int& y) {
    x = vertical ? across : along;
    y = vertical ? along : across;
  };
  const int lines = c1 - c0 + 1;
  for (int c = c0; c <= c1; ++c) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
      int x, y;
      xy(a0 + i, c, x, y);
      line[static_cast<size_t>(i)] = src.PixelGet(x, y);
      any = any || !IsZero(line[static_cast<size_t>(i)]);
    }
    if (!any) continue;
    if (masked) {
      for (int i = 0; i < n; ++i) {
        int x, y;
        xy(a0 + i, c, x, y);
        maskLine[static_cast<size_t>(i)] = info->MaskAt(x, y);
      }
    }
    for (int i = 0; i < n; ++i) {
      int x, y;
      xy(a0 + i, c, x, y);
      P b = masked ? Blur(line, n, i, w, [&](int j) { return maskLine[static_cast<size_t>(j)]; })
                   : Blur(line, n, i, w, [](int) { return 255; });
      const int mp = masked ? maskLine[static_cast<size_t>(i)] : 255;
      if (mp < 255) {
        if constexpr (k32) {
          if (mp == 0) continue;
          const TBpp32 p = line[static_cast<size_t>(i)];
          if (p.a == 0) {
            b.a = static_cast<uint8_t>(R255(mp * b.a));
          } else {
            b.b = static_cast<uint8_t>(R255(b.b * mp + p.b * (255 - mp)));
            b.g = static_cast<uint8_t>(R255(b.g * mp + p.g * (255 - mp)));
            b.r = static_cast<uint8_t>(R255(b.r * mp + p.r * (255 - mp)));
            b.a = static_cast<uint8_t>(R255(b.a * mp + p.a * (255 - mp)));
          }
        } else {
          const int p = vertical ? dst.PixelGet(x, y).v : line[static_cast<size_t>(i)].v;
          b.v = static_cast<uint8_t>(R255(p * (255 - mp) + b.v * mp));
        }
      }
      dst.PixelSet(x, y, b);
    }
    double percent;
    if constexpr (k32) {
      const NRECT& r = info->rect;
      percent = vertical ? double(c - r.x) / r.width * 100.0 * 0.5 + 50.0
                         : double(c - r.y) / r.height * 100.0 * 0.5;
    } else {
      percent = double(c - c0 + 1) / lines * 100.0 * 0.5 + (vertical ? 50.0 : 0.0);
    }
    CallbackPercent(info->callback, percent);
  }
}

template <class TTile>
void Blur2(const CFilterInfo* info, TTile& img, double sigma) {
  if (!info) return;
  TTile tmp;
  if (!tmp.Resize(img.Width(), img.Height())) return;
  // Pixels the horizontal pass leaves alone (unselected ones) keep their value.
  if (info->mask && !tmp.Copy(img)) return;
  Pass(info, img, tmp, sigma, false);
  Pass(info, tmp, img, sigma, true);
  img.Optimize(&info->rect);
}

}  // namespace

std::vector<int32_t> GaussWeights(double sigma, int maxRadius) {
  int r = 0;
  if (std::isfinite(sigma) && sigma > 0.0) {
    const double rr = std::min(3.0 * sigma, static_cast<double>(std::max(maxRadius, 0)));
    r = static_cast<int>(rr);
  }
  std::vector<int32_t> w(static_cast<size_t>(r) + 1);
  w[0] = 64;
  for (int i = 1; i <= r; ++i) {
    w[static_cast<size_t>(i)] =
        static_cast<int32_t>(std::exp(-(double(i) * i) / (2.0 * sigma * sigma)) * 64.0);
  }
  return w;
}

void GaussBlur(const CFilterInfo* info, CImageTile32& img, double sigma) { Blur2(info, img, sigma); }
void GaussBlur(const CFilterInfo* info, CImageTile8& img, double sigma) { Blur2(info, img, sigma); }

void GaussBlurX(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma) {
  Pass(info, src, dst, sigma, false);
}
void GaussBlurX(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma) {
  Pass(info, src, dst, sigma, false);
}
void GaussBlurY(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma) {
  Pass(info, src, dst, sigma, true);
}
void GaussBlurY(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma) {
  Pass(info, src, dst, sigma, true);
}

}  // namespace sarn
