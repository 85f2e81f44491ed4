/*
 * Keeps a stroke's paint in doubles. Initialize sets it once from the canvas and brush colours.
 * Each dab's Mix pulls it toward the sampled colour, then toward the refill colour. Color turns it
 * into bytes. The 8-bit path keeps density in red and in refillColor's red byte.
 */
#include "engine/brush/water_color.h"

namespace sarn {

namespace {

// Truncated toward zero; a channel that left 0..255 (only through non-finite mixing
// factors) is held at the nearest end, NaN at 0.
uint8_t ChannelByte(double v) {
  // Written as !(v > 0.0) so that NaN, zero and negatives all give 0.
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(v);
}

}  // namespace

void CWaterColor::Initialize32(TBpp32 canvas, TBpp32 brush, double amount) {
  refillColor = brush;
  // Example: canvas alpha 255 and amount 0.5 give k = 0.5. Brush red 200 over canvas red 100 gives
  // 200 - 100 x 0.5 = 150.
  const double k = canvas.a / 255.0 * amount;
  red = brush.r + (canvas.r - brush.r) * k;
  green = brush.g + (canvas.g - brush.g) * k;
  blue = brush.b + (canvas.b - brush.b) * k;
}

void CWaterColor::Mix32(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill) {
  // Ranges from 0 to 1020. When it is 0, the means stay 0 but h is also 0, so no colour is picked
  // up.
  const int sum = s0.a + s1.a + s2.a + s3.a;
  double mr = 0.0, mg = 0.0, mb = 0.0;
  if (sum != 0) {
    mr = static_cast<double>(s0.r * s0.a + s1.r * s1.a + s2.r * s2.a + s3.r * s3.a) / sum;
    mg = static_cast<double>(s0.g * s0.a + s1.g * s1.a + s2.g * s2.a + s3.g * s3.a) / sum;
    mb = static_cast<double>(s0.b * s0.a + s1.b * s1.a + s2.b * s2.a + s3.b * s3.a) / sum;
  }
  // The mean alpha of the samples as a fraction. Two opaque and two transparent samples give 510 /
  // 1020 = 0.5.
  const double h = 0.25 * sum / 255.0;
  red += (mr - red) * mix * h;
  green += (mg - green) * mix * h;
  blue += (mb - blue) * mix * h;
  // Refill is applied after the pickup, so it pulls back from the already mixed colour.
  red += (refillColor.r - red) * refill;
  green += (refillColor.g - green) * refill;
  blue += (refillColor.b - blue) * refill;
}

TBpp32 CWaterColor::Color32() const {
  return TBpp32(ChannelByte(blue), ChannelByte(green), ChannelByte(red), 255);
}

void CWaterColor::Initialize8(TBpp32 canvas, TBpp32 brush, double amount) {
  const int d = 255 - ARGB2Y(brush);
  refillColor = TBpp32(0, 0, static_cast<uint8_t>(d), 0);
  // Unlike Initialize32, amount is not scaled by the canvas alpha.
  red = d + (canvas.r - d) * amount;
}

void CWaterColor::Mix8(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill) {
  const double m = (s0.r + s1.r + s2.r + s3.r) * 0.25;
  red += (m - red) * mix;
  red += (refillColor.r - red) * refill;
}

uint8_t CWaterColor::Color8() const { return ChannelByte(red); }

}  // namespace sarn
