/*
 * Computes the Levels dialog's arrow state without a window: the gamma the middle input arrow
 * stands for, its read-out text, the arrow picture, and the two multi-thumb bars the pointer
 * drags. The constructor places the bars and adds three input thumbs and two output thumbs, each
 * drawn with the same arrow. Pointer events go to both bars, after which CorrectGamma may recentre
 * the middle thumb. Gamma, Readout and TableInfo read the thumbs back for the dialog and the
 * filter.
 */
#include "app/filters/filter_level_arrows.h"

#include <charconv>
#include <cmath>

#include "app/l10n/filter_level_str.h"
#include "engine/draw/gradient.h"

namespace sarn {

double LevelGamma(double lo, double mid, double hi) {
  // Example: lo 0, mid 128, hi 255 give g = 128 / 256 = 0.5 and the upper branch (0.5 - 0.5) x 8 +
  // 1 = 1; mid 64 gives g = 0.25 and gamma 0.5.
  const double g = (mid - lo) / (hi + 1.0 - lo);
  double gamma = g < 0.5 ? 2.0 * g : (g - 0.5) * 8.0 + 1.0;
  // The centre is trunc((hi + 1 + lo) / 2): with 0 and 255 it is 128, so any mid from 127 to 129
  // snaps to exactly 1, while 130 (difference 2) does not.
  if (std::fabs(std::trunc((hi + 1.0 + lo) * 0.5) - std::trunc(mid)) < 2.0) gamma = 1.0;
  return gamma;
}

std::u16string GammaReadout(double gamma) {
  // NaN or infinity reads as 1.00, so the text never shows inf or nan.
  if (!std::isfinite(gamma)) gamma = 1.0;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, gamma, std::chars_format::fixed, 2);
  std::u16string text = FilterLevelStr(2) + u": ";
  // to_chars writes plain ASCII, so widening each char to char16_t keeps it exact.
  for (const char* p = buf; p < r.ptr; ++p) text.push_back(static_cast<char16_t>(*p));
  return text;
}

CImage32 LevelArrowPicture() {
  const TBpp32 key = Bpp32(0xFF0000FF);
  const TBpp32 edge = Bpp32(0xFF000000);
  const TBpp32 face = Bpp32(0xFFE0E0E0);
  CImage32 arrow;
  arrow.Resize(9, 19);
  arrow.Fill(key);
  // A point on top (rows 0 .. 4) over a body (rows 5 .. 11), outlined.
  for (int y = 0; y < 12; ++y) {
    // half grows by one per row up to 4 on row 4, so the point widens from 1 to 9 pixels and the
    // body stays 9 wide; rows 12 to 18 keep the key colour.
    const int half = y < 5 ? y : 4;
    for (int x = 4 - half; x <= 4 + half; ++x) {
      const bool border = x == 4 - half || x == 4 + half || y == 11;
      arrow.PixelSet(x, y, border ? edge : face);
    }
  }
  return arrow;
}

CFilterLevelArrows::CFilterLevelArrows(const NRECT& inputRect, const NRECT& outputRect) {
  const CImage32 arrow = LevelArrowPicture();
  inputBar.InitPos(inputRect.x, inputRect.y, inputRect.width, inputRect.height);
  inputBar.InitRange(0, 255, 255);
  for (double v : {0.0, 128.0, 255.0}) {
    inputBar.AddPos(v);
    inputBar.AddArrow(&arrow, 2);
  }
  outputBar.keepOrder = false;
  outputBar.InitPos(outputRect.x, outputRect.y, outputRect.width, outputRect.height);
  outputBar.InitRange(0, 255, 255);
  for (double v : {0.0, 255.0}) {
    outputBar.AddPos(v);
    outputBar.AddArrow(&arrow, 2);
  }
  const NRECT whole{0, 0, outputRect.width, outputRect.height};
  // Fills the output bar's back buffer with a linear gradient across its full width, clamped at
  // both ends.
  DrawGrad<CImage32, CImage8>(outputBar.backBuffer, nullptr, &whole, 0, 0, Bpp32(0xFF000000), 255, 256, 0,
                              Bpp32(0xFFFFFFFF), 255, 0, 0, kGradLinear, kGradWrapClamp, kGradFillColors, false,
                              nullptr);
}

void CFilterLevelArrows::InitParams() {
  inputBar.SetPosForce(0, 0);
  inputBar.SetPosForce(1, 128);
  inputBar.SetPosForce(2, 255);
  outputBar.SetPosForce(0, 0);
  outputBar.SetPosForce(1, 255);
}

double CFilterLevelArrows::Gamma() const { return LevelGamma(inputBar.Pos(0), inputBar.Pos(1), inputBar.Pos(2)); }

TLevelTableInfo CFilterLevelArrows::TableInfo() const {
  TLevelTableInfo info;
  info.inLow = Readout(0);
  info.inMid = Readout(1);
  info.inHigh = Readout(2);
  info.outLow = Readout(3);
  info.outHigh = Readout(4);
  info.gamma = Gamma();
  return info;
}

int CFilterLevelArrows::Readout(int i) const {
  const double v = i < 3 ? inputBar.Pos(i) : outputBar.Pos(i - 3);
  // Truncation toward zero: a thumb at 127.9 reads 127. Indices 3 and 4 map to the output bar's
  // thumbs 0 and 1.
  return static_cast<int>(v);
}

void CFilterLevelArrows::CorrectGamma() {
  // Only a drag of thumb 0 or 2 moves the middle; while thumb 1 itself is dragged it is left
  // alone, so the user can set a gamma other than 1.
  if (inputBar.dragging && inputBar.active != 1) inputBar.SetMiddle(1);
}

bool CFilterLevelArrows::OnMouseDown(int x, int y) {
  inputBar.OnMouseDown(x, y);
  outputBar.OnMouseDown(x, y);
  CorrectGamma();
  return true;
}

bool CFilterLevelArrows::OnMouseMove(int x, int y) {
  inputBar.OnMouseMove(x, y);
  outputBar.OnMouseMove(x, y);
  CorrectGamma();
  // A move reports true only while a thumb is held, so hovering does not redraw the read-outs or
  // the preview.
  return inputBar.dragging || outputBar.dragging;
}

bool CFilterLevelArrows::OnMouseUp(int x, int y) {
  inputBar.OnMouseUp(x, y);
  outputBar.OnMouseUp(x, y);
  return true;
}

}  // namespace sarn
