#include "engine/raster/color_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sarn {
namespace {

// trunc(value * 255) as a byte. Values outside 0..1 (and NaN) come only from callers
// that left the model's ranges; they are clamped so that no double is converted to
// an integer it does not fit.
uint8_t UnitToByte(double value) {
  const double x = value * 255.0;
  if (!(x > 0.0)) return 0;
  if (x >= 255.0) return 255;
  return static_cast<uint8_t>(x);
}

void SetRGB(TBpp32* c, uint8_t r, uint8_t g, uint8_t b) {
  c->r = r;
  c->g = g;
  c->b = b;
}

void SetRGBUnit(TBpp32* c, double r, double g, double b) {
  SetRGB(c, UnitToByte(r), UnitToByte(g), UnitToByte(b));
}

// The hue in degrees of a colour whose max and min differ; ties go to red, then
// green, then blue.
double HueDegrees(double r, double g, double b, double max, double delta) {
  double h;
  if (r == max) {
    h = (g - b) / delta;
  } else if (g == max) {
    h = (b - r) / delta + 2.0;
  } else {
    h = (r - g) / delta + 4.0;
  }
  h *= 60.0;
  if (h < 0.0) h += 360.0;
  return h;
}

// The low byte, as the integer form stores its channels.
uint8_t LowByte(int64_t v) { return static_cast<uint8_t>(v & 0xFF); }

}  // namespace

bool RGB2HSV(TBpp32 c, double* h, double* s, double* v) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  *v = max;
  if (max == 0.0) {
    *s = 0.0;
    *h = -1.0;
    return true;
  }
  const double delta = max - min;
  *s = delta / max;
  if (*s == 0.0) {
    *h = -1.0;
    return true;
  }
  *h = HueDegrees(r, g, b, max, delta);
  return true;
}

bool HSV2RGB(double h, double s, double v, TBpp32* c) {
  if (s == 0.0) {
    // A grey is only taken as such when it says it has no hue.
    if (h != -1.0) return false;
    SetRGBUnit(c, v, v, v);
    return true;
  }
  if (h == 360.0) h = 0.0;
  const double x = h / 60.0;
  // Testing x itself (rather than floor(x) as an int) keeps NaN and huge hues out of
  // the integer conversion; 0 <= x < 6 is exactly "sector 0 to 5".
  if (!(x >= 0.0 && x < 6.0)) {
    SetRGB(c, 0, 0, 0);
    return true;
  }
  const int i = static_cast<int>(std::floor(x));
  const double f = x - i;
  const double p = (1.0 - s) * v;
  const double q = (1.0 - f * s) * v;
  const double t = (1.0 - (1.0 - f) * s) * v;
  switch (i) {
    case 0: SetRGBUnit(c, v, t, p); break;
    case 1: SetRGBUnit(c, q, v, p); break;
    case 2: SetRGBUnit(c, p, v, t); break;
    case 3: SetRGBUnit(c, p, q, v); break;
    case 4: SetRGBUnit(c, t, p, v); break;
    default: SetRGBUnit(c, v, p, q); break;
  }
  return true;
}

bool RGB2HSV_INT(TBpp32 c, int* h, int* s, int* v) {
  const int r = c.r, g = c.g, b = c.b;
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  *v = max;
  if (max == 0) {
    *s = 0;
    *h = -1;
    return true;
  }
  const int delta = max - min;
  *s = delta * 1000 / max;
  if (*s == 0) {
    *h = -1;
    return true;
  }
  int hue;
  if (r == max) {
    hue = (g - b) * 100 / delta;
  } else if (g == max) {
    hue = (b - r) * 100 / delta + 200;
  } else {
    hue = (r - g) * 100 / delta + 400;
  }
  // Divided before the multiplication by 6: hues come in steps of 0.6 degrees.
  hue *= 6;
  if (hue < 0) hue += 3600;
  *h = hue;
  return true;
}

bool HSV2RGB_INT(int h, int s, int v, TBpp32* c) {
  if (s == 0) {
    SetRGB(c, LowByte(v), LowByte(v), LowByte(v));
    return true;
  }
  if (h == 3600) h = 0;
  // A truncating h / 600 would put hues -599..-1 into sector 0 and then wrap the
  // channel bytes; every negative hue is outside the model and gives black.
  if (h < 0 || h >= 3600) {
    SetRGB(c, 0, 0, 0);
    return true;
  }
  const int64_t sector = h / 600;
  const int64_t f = (h / 6 - 100 * sector) * 10;  // 0..990, thousandths of the sector
  const int64_t S = s, V = v;
  const int64_t p = (1000 - S) * V / 1000;
  const int64_t q = (1000 - f * S / 1000) * V / 1000;
  const int64_t t = (1000 - (1000 - f) * S / 1000) * V / 1000;
  int64_t r, g, b;
  switch (sector) {
    case 0: r = V; g = t; b = p; break;
    case 1: r = q; g = V; b = p; break;
    case 2: r = p; g = V; b = t; break;
    case 3: r = p; g = q; b = V; break;
    case 4: r = t; g = p; b = V; break;
    default: r = V; g = p; b = q; break;
  }
  SetRGB(c, LowByte(r), LowByte(g), LowByte(b));
  return true;
}

bool RGB2HLS(TBpp32 c, double* h, double* l, double* s) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  *l = (max + min) * 0.5;
  if (max == min) {
    *s = 0.0;
    *h = -1.0;
    return true;
  }
  const double delta = max - min;
  *s = *l <= 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
  *h = HueDegrees(r, g, b, max, delta);
  return true;
}

double HLSValue(double low, double high, double hue) {
  if (hue > 360.0) {
    hue -= 360.0;
  } else if (hue < 0.0) {
    hue += 360.0;
  }
  if (hue < 60.0) return low + (high - low) * hue / 60.0;
  if (hue < 180.0) return high;
  if (hue < 240.0) return low + (high - low) * (240.0 - hue) / 60.0;
  return low;
}

bool HLS2RGB(double h, double l, double s, TBpp32* c) {
  const double high = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
  if (s == 0.0) {
    if (h != -1.0) return false;
    SetRGBUnit(c, l, l, l);
    return true;
  }
  const double low = 2.0 * l - high;
  SetRGBUnit(c, HLSValue(low, high, h + 120.0), HLSValue(low, high, h),
             HLSValue(low, high, h - 120.0));
  return true;
}

bool IsBlack(TBpp32 c) { return c.r == 0 && c.g == 0 && c.b == 0; }

bool IsWhite(TBpp32 c) { return c.r == 255 && c.g == 255 && c.b == 255; }

bool IsBH(TBpp32 c) { return IsBlack(c) || IsWhite(c); }

bool IsGrayscale(const TBpp32* p, int count) {
  if (p == nullptr) return true;
  for (int i = 0; i < count; ++i) {
    if (p[i].r != p[i].g || p[i].g != p[i].b) return false;
  }
  return true;
}

}  // namespace sarn
