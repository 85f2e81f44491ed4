#include "engine/raster/fill.h"

#include <cmath>

#include "engine/raster/bit_row.h"

namespace sarn {

void Fill(const CFillInfo<TBpp32>* info, TBpp32* row, int x, int count) {
  if (info == nullptr || row == nullptr || count <= 0) return;
  TBpp32* d = row + x;
  const TBpp32 c = info->color;
  const uint8_t op = info->opacity;
  switch (info->mode) {
    case kFillSet:
      for (int i = 0; i < count; ++i) d[i] = c;
      return;
    case kFillBlend:
      for (int i = 0; i < count; ++i) PixelSet(&d[i], &c, op);
      return;
    case kFillBlendDA:
      if (c.a == 255 && op == 255) {
        for (int i = 0; i < count; ++i) d[i] = c;
        return;
      }
      for (int i = 0; i < count; ++i) {
        if (d[i].a == 255) {
          PixelSet(&d[i], &c, op);
        } else if (d[i].a == 0) {
          d[i] = c;
          if (op != 255) d[i].a = static_cast<uint8_t>(Div255(c.a * op));
        } else {
          PixelSetDA(&d[i], &c, op);
        }
      }
      return;
    default:
      return;
  }
}

void Fill(const CFillInfo<TBpp8>* info, TBpp8* row, int x, int count) {
  if (info == nullptr || row == nullptr || count <= 0) return;
  TBpp8* d = row + x;
  const int v = info->color.v;
  const int op = info->opacity;
  switch (info->mode) {
    case kFillSet:
      for (int i = 0; i < count; ++i) d[i].v = static_cast<uint8_t>(v);
      return;
    case kFillBlend:
    case kFillBlendDA:
      for (int i = 0; i < count; ++i) {
        d[i].v = static_cast<uint8_t>(op == 255 ? v : MixChannel(v, d[i].v, op));
      }
      return;
    case kFillMax: {
      const uint8_t w = static_cast<uint8_t>(Div255(v * op));
      for (int i = 0; i < count; ++i) d[i].v = std::max(d[i].v, w);
      return;
    }
    default:
      return;
  }
}

void Fill(const CFillInfo<TBpp1>* info, TBpp1* row, int x, int count) {
  if (info == nullptr || row == nullptr || count <= 0) return;
  TRop rop;
  switch (info->mode) {
    case kFillSet:
    case kFillBlendDA:
      rop = ropCopy;
      break;
    case kFillAnd:
      rop = ropAnd;
      break;
    case kFillOr:
      rop = ropOr;
      break;
    case kFillXor:
      rop = ropXor;
      break;
    default:
      return;
  }
  BitFill(reinterpret_cast<unsigned char*>(row), x, count, (info->color.v & 1) != 0, rop);
}

namespace {

// The pixels of a span with fractional ends and their strengths, before opacity.
// The left end is clamped to 0 and the right end to the row width first: a left end
// between -1 and 0 would otherwise give pixel 0 a negative fraction and a strength
// above 255, and a span clipped at the right edge would be taken for a one-pixel
// span with a negative strength.
struct AASpan {
  int first = 0;        // first pixel
  int last = -1;        // last pixel
  int firstCov = 255;   // coverage of the first pixel (0..255)
  int lastCov = 255;    // coverage of the last pixel when it differs from first
  bool single = false;  // the span lies inside one pixel: firstCov is its coverage
};

bool MakeAASpan(int width, double x0, double x1, AASpan* span) {
  if (std::isnan(x0) || std::isnan(x1) || width <= 0) return false;
  double lo = std::min(x0, x1);
  double hi = std::max(x0, x1);
  if (hi < 0.0 || lo >= width) return false;
  lo = std::max(lo, 0.0);
  hi = std::min(hi, static_cast<double>(width));
  const int a = static_cast<int>(lo);
  const int b = static_cast<int>(hi);
  const double fracLo = lo - a;
  const double fracHi = hi - b;
  span->first = a;
  if (a == b) {
    span->single = true;
    span->last = a;
    span->firstCov = static_cast<int>((fracHi - fracLo) * 255.0);
    return true;
  }
  span->firstCov = 255 - static_cast<int>(fracLo * 255.0);
  if (b <= width - 1) {
    span->last = b;
    span->lastCov = static_cast<int>(fracHi * 255.0);
  } else {
    span->last = width - 1;
    span->lastCov = 255;
  }
  return true;
}

// Strength of pixel x of the span at opacity op.
inline int AAStrength(const AASpan& span, int x, int op) {
  int cov = 255;
  if (x == span.first) {
    cov = span.firstCov;
  } else if (x == span.last) {
    cov = span.lastCov;
  }
  return Div255(cov * op);
}

}  // namespace

void FillAA(const CFillInfo<TBpp32>* info, TBpp32* row, int width, double x0, double x1) {
  AASpan span;
  if (info == nullptr || row == nullptr || !MakeAASpan(width, x0, x1, &span)) return;
  const TBpp32 c = info->color;
  const int op = info->opacity;
  if (span.single) {
    PixelSetDA(&row[span.first], &c, static_cast<uint8_t>(AAStrength(span, span.first, op)));
    return;
  }
  for (int x = span.first; x <= span.last; ++x) {
    const uint8_t w = static_cast<uint8_t>(AAStrength(span, x, op));
    if (row[x].a == 255) {
      PixelSet(&row[x], &c, w);
    } else {
      PixelSetDA(&row[x], &c, w);
    }
  }
}

void FillAA(const CFillInfo<TBpp8>* info, TBpp8* row, int width, double x0, double x1) {
  AASpan span;
  if (info == nullptr || row == nullptr || !MakeAASpan(width, x0, x1, &span)) return;
  const TBpp8 c = info->color;
  const int op = info->opacity;
  if (span.single) {
    PixelSet(&row[span.first], &c, static_cast<uint8_t>(AAStrength(span, span.first, op)));
    return;
  }
  for (int x = span.first; x <= span.last; ++x) {
    const int w = AAStrength(span, x, op);
    row[x].v = static_cast<uint8_t>(w == 255 ? c.v : MixChannel(c.v, row[x].v, w));
  }
}

void FillAA(const CFillInfo<TBpp1>* info, TBpp1* row, int width, double x0, double x1) {
  if (info == nullptr || row == nullptr || width <= 0 || std::isnan(x0) || std::isnan(x1)) return;
  const double lo = std::min(x0, x1);
  const double hi = std::max(x0, x1);
  // Bits trunc(lo) .. trunc(lo) + trunc(hi - lo + 1) - 1, clipped to the row; the
  // clipping is done in doubles so that far-away ends cannot overflow an int.
  const double start = std::trunc(lo);
  const double end = start + std::trunc(hi - lo + 1.0);
  const double from = std::clamp(start, 0.0, static_cast<double>(width));
  const double to = std::clamp(end, 0.0, static_cast<double>(width));
  if (to <= from) return;
  BitFill(reinterpret_cast<unsigned char*>(row), static_cast<int>(from), static_cast<int>(to - from),
          (info->color.v & 1) != 0, ropCopy);
}

}  // namespace sarn
