/*
 * Builders for 256-entry byte lookup tables. Each maps every input level through its formula and
 * rounds down into 0..255 through ToByte.
 */
#include "engine/filters/tone_table.h"

#include <algorithm>
#include <cmath>

namespace sarn {
namespace {

uint8_t ToByte(double v) {
  // Zero, negatives and NaN give 0, and any fraction is dropped.
  if (!(v > 0.0)) return 0;  // also not-a-number
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace

void MakeLevelTable(uint8_t* table, const TLevelTableInfo* info) {
  if (!table || !info) return;
  const TLevelTableInfo& l = *info;
  if (l.inHigh == l.inLow) {
    // No input range to stretch: a step at inLow.
    for (int i = 0; i < 256; ++i) table[i] = ToByte(i < l.inLow ? l.outLow : l.outHigh);
    return;
  }
  const double gamma = std::isfinite(l.gamma) && l.gamma > 0.0 ? l.gamma : 1.0;
  const double span = double(l.inHigh) - l.inLow;
  const double out = double(l.outHigh) - l.outLow;
  for (int i = 0; i < 256; ++i) {
    // Levels outside the input range take the value at its nearer end.
    const double in = std::min<double>(l.inHigh, std::max(l.inLow, i));
    // Example: mapping range 0..255 to 0..255 with gamma 2 sends 64 to 255 x (64 / 255)^0.5 =
    // 127.7, stored as 127.
    const double v = out * std::pow((in - l.inLow) / span, 1.0 / gamma) + l.outLow;
    // Truncation toward zero, as an int conversion does, before the clamp.
    table[i] = ToByte(std::trunc(v));
  }
}

void MakeGammaTable(uint8_t* table, double g) {
  if (!table || !std::isfinite(g) || g <= 0.0) return;
  // i x 0.00390625 is i / 256; with g = 1, entry i is i.
  for (int i = 0; i < 256; ++i) table[i] = ToByte(std::pow(i * 0.00390625, 1.0 / g) * 256.0);
}

void MakePosterTable(uint8_t* table, int n) {
  if (!table) return;
  n = std::clamp(n, 2, 256);
  for (int i = 0; i < 256; ++i) {
    // For n = 2 the bin width is 127.5, so levels 0..127 give 0 and 128..255 give 255. i = 255
    // reaches k = n, and its value of 510 is held to 255.
    const int k = static_cast<int>(i / (255.0 / n));
    const double v = k * 255.0 / (n - 1);
    table[i] = v > 255.0 ? 255 : static_cast<uint8_t>(static_cast<int>(v));
  }
}

void MakeMulTable(uint8_t* table, int percent) {
  if (!table) return;
  // Example: percent 150 maps 100 to 150 and 200 to 255.
  for (int i = 0; i < 256; ++i) table[i] = ToByte(std::trunc(i * percent / 100.0));
}

void MakeCurveTable(uint8_t* table, const double* curve) {
  if (!table || !curve) return;
  for (int i = 0; i < 256; ++i) table[i] = ToByte(std::trunc(curve[i]));
}

}  // namespace sarn
