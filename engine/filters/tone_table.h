#pragma once
// The 256-entry lookup tables of the tone filters: levels, gamma, posterize, channel
// gain and tone curve. Each builder fills all 256 entries (the gamma builder may
// leave the table as it was, see there).

#include <cstdint>

namespace sarn {

// Levels: the input range inLow .. inHigh goes to outLow .. outHigh through the
// power 1 / gamma. inMid is the middle input point the levels dialog keeps (and
// turns into gamma); the table does not read it.
struct TLevelTableInfo {
  int inLow = 0;
  int inMid = 128;
  int inHigh = 255;
  int outLow = 0;
  int outHigh = 255;
  double gamma = 1.0;
};

// Entry i: (outHigh - outLow) x ((clamp(i, inLow, inHigh) - inLow) / (inHigh -
// inLow))^(1 / gamma) + outLow, truncated. With inHigh equal to inLow the table is
// a step: outLow below inLow, outHigh from it on. A gamma that is not a positive
// finite number counts as 1; entries are held to 0..255.
void MakeLevelTable(uint8_t* table, const TLevelTableInfo* info);
// Entry i: (int)((i / 256)^(1 / g) x 256). A g of 0 or less, or not finite, leaves
// the table untouched.
void MakeGammaTable(uint8_t* table, double g);
// n levels (held to 2 .. 256) spread evenly over 0 .. 255.
void MakePosterTable(uint8_t* table, int n);
// Entry i: i x percent / 100 truncated, held to 0 .. 255.
void MakeMulTable(uint8_t* table, int percent);
// Entry i: (int)curve[i], held to 0 .. 255 (not-a-number gives 0).
void MakeCurveTable(uint8_t* table, const double* curve);

}  // namespace sarn
