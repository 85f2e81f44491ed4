#include "engine/util/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sarn {

int TruncInt(double v) {
  // A double out of the int range has no int value; saturate instead of leaving
  // the conversion undefined.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int RoundHalfAway(double v) {
  const int t = TruncInt(v);
  if (v >= 0.0) {
    if (v - t >= 0.5 && t < std::numeric_limits<int>::max()) return t + 1;
  } else {
    if (t - v >= 0.5 && t > std::numeric_limits<int>::min()) return t - 1;
  }
  return t;
}

int Inch2PixelI(double inch, int dpi) { return TruncInt(dpi * inch); }
double Inch2Pixel(double inch, int dpi) { return dpi * inch; }
int Cm2PixelI(double cm, int dpi) { return TruncInt(dpi * cm / 2.54); }
double Cm2Pixel(double cm, int dpi) { return dpi * cm / 2.54; }
double Pixel2Inch(double px, int dpi) { return dpi == 0 ? 0.0 : px / dpi; }
double Pixel2Cm(double px, int dpi) { return dpi == 0 ? 0.0 : px * 2.54 / dpi; }
double Inch2Cm(double inch) { return inch * 2.54; }
double Cm2Inch(double cm) { return cm / 2.54; }
int PPM2dpi(int ppm) { return RoundHalfAway(ppm * 2.54 / 100); }
int dpi2PPM(int dpi) { return RoundHalfAway(static_cast<double>(dpi) * 100 / 2.54); }

namespace {

// Width in bits to whole bytes rounded up to a multiple of unitBytes; done in 64
// bits so that the largest widths do not overflow.
void AlignLine(int bits, int unitBits, int* bytes, int* padBits) {
  if (bits < 0) bits = 0;  // a negative width has no row
  const int rest = bits % unitBits;
  *padBits = rest == 0 ? 0 : unitBits - rest;
  const int64_t unitBytes = unitBits / 8;
  const int64_t whole = (static_cast<int64_t>(bits) + 7) / 8;
  const int64_t aligned = (whole + unitBytes - 1) / unitBytes * unitBytes;
  *bytes = static_cast<int>(std::min<int64_t>(aligned, std::numeric_limits<int>::max()));
}

}  // namespace

void AlignLineDWORD(int bits, int* bytes, int* padBits) { AlignLine(bits, 32, bytes, padBits); }

void AlignLineWORD(int bits, int* bytes, int* padBits) { AlignLine(bits, 16, bytes, padBits); }

}  // namespace sarn
