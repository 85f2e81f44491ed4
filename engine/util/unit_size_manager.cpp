/*
 * Keeps a width and a height in pixels and mirrors them in edit and combo controls through
 * IUnitEdit and IUnitCombo. Each public X/Y method forwards to one private routine with isX.
 * SideOf hands that routine references to the matching fields, so a write through a Side changes
 * the manager itself. Typing enters through OnKeyUp (text to pixels), and a unit change enters
 * through OnSelectUnit (pixels to text). Before Init no control is bound, so every text update is
 * skipped.
 */
#include "engine/util/unit_size_manager.h"

#include <charconv>
#include <cmath>

#include "engine/util/string_util.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseSizeText(const std::string& text, double* value) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  bool negative = false;
  // The sign is taken by hand, so the digit check below applies to the character after it and
  // "-inf" is refused. Any leading '+' is dropped before from_chars reads the number.
  if (first < last && (text[first] == '+' || text[first] == '-')) {
    negative = text[first] == '-';
    ++first;
  }
  // from_chars also takes "inf" and "nan"; a size field only takes digits.
  if (first == last || !(text[first] == '.' || (text[first] >= '0' && text[first] <= '9'))) return false;
  double v = 0.0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last;
  const auto r = std::from_chars(begin, end, v, std::chars_format::general);
  // r.ptr != end refuses trailing text: "12px" stops at 'p'.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
  *value = negative ? -v : v;
  return true;
}

void CUnitSizeManager::Init(IUnitEdit* wEdit, IUnitCombo* wUnit, IUnitEdit* hEdit, IUnitCombo* hUnit) {
  widthEdit = wEdit;
  widthUnit = wUnit;
  heightEdit = hEdit;
  heightUnit = hUnit;
  if (widthUnit) widthUnit->SetItemIndex(kUnitPixel);
  if (heightUnit) heightUnit->SetItemIndex(kUnitPixel);
}

double CUnitSizeManager::PixelSize(double value, int dpi, int unit, bool isX) const {
  switch (unit) {
    case kUnitPercent:
      // For example, 50 percent with refWidth 512 gives 256.
      return value / 100 * (isX ? refWidth : refHeight);
    case kUnitInch:
      return Inch2Pixel(value, dpi);
    case kUnitCm:
      return Cm2Pixel(value, dpi);
    // Pixels and any unknown unit pass through unchanged.
    default:
      return value;
  }
}

std::string CUnitSizeManager::SizeStr(double pixels, int dpi, int unit, bool isX) const {
  double shown = 0.0;
  switch (unit) {
    case kUnitPixel:
      // 12.5 shows as "13" and -12.5 as "-13".
      return IntToString(RoundHalfAway(pixels));
    case kUnitCm:
      shown = Pixel2Cm(pixels, dpi);
      break;
    case kUnitInch:
      shown = Pixel2Inch(pixels, dpi);
      break;
    case kUnitPercent:
      // A zero reference gives inf, or NaN for 0 / 0, and the check below catches both.
      shown = pixels / (isX ? refWidth : refHeight) * 100;
      break;
    default:
      return std::string();
  }
  // A percentage of a zero reference has no value to show.
  if (!std::isfinite(shown)) return std::string();
  return DoubleToString(shown, 2);
}

std::string CUnitSizeManager::SwitchStr(double pixels, int dpi, int unit, bool isX) const {
  // 12.9 px shows here as "12", where SizeStr would show "13".
  if (unit == kUnitPixel) return IntToString(TruncInt(pixels));
  return SizeStr(pixels, dpi, unit, isX);
}

CUnitSizeManager::Side CUnitSizeManager::SideOf(bool isX) {
  // The members are bound by reference, so s.unit = index below writes unitX or unitY.
  if (isX) return Side{widthEdit, widthUnit, refWidth, unitX, widthPx, true};
  return Side{heightEdit, heightUnit, refHeight, unitY, heightPx, false};
}

void CUnitSizeManager::OnSelectUnit(bool isX, int dpi) {
  Side s = SideOf(isX);
  if (!s.combo) return;
  const int index = s.combo->ItemIndex();
  // Reselecting the current unit leaves the typed text as it is.
  if (index == s.unit) return;
  if (s.edit) s.edit->SetText(SwitchStr(s.px, dpi, index, isX));
  s.unit = index;
}

void CUnitSizeManager::SetUnit(bool isX, int unit, int dpi) {
  Side s = SideOf(isX);
  // Unlike OnSelectUnit, this rewrites the text even when the unit is unchanged.
  s.unit = unit;
  if (s.combo) s.combo->SetItemIndex(unit);
  if (s.edit) s.edit->SetText(SwitchStr(s.px, dpi, unit, isX));
}

void CUnitSizeManager::OnKeyUp(bool isX, int dpi) {
  Side s = SideOf(isX);
  if (!s.edit) return;
  double value = 0.0;
  if (!ParseSizeText(s.edit->Text(), &value)) return;
  // The text is read in the stored unit s.unit, not in the combo's current item.
  const double px = PixelSize(value, dpi, s.unit, isX);
  // A number so large that its pixel size overflows is no size either.
  if (std::isfinite(px)) s.px = px;
}

void CUnitSizeManager::SetWithUnit(bool isX, int unit, double value, int dpi) {
  Side s = SideOf(isX);
  if (!s.combo || !s.edit) return;
  s.unit = unit;
  s.combo->SetItemIndex(unit);
  const double px = PixelSize(value, dpi, unit, isX);  // percent of the old reference
  s.px = px;
  // The new value becomes its own 100 percent. SetX(kUnitPercent, 50) with refWidth 512 stores 256
  // px, makes 256 the reference, and the text then shows 100.
  s.ref = px;
  s.edit->SetText(SizeStr(px, dpi, unit, isX));
}

void CUnitSizeManager::SetPixels(bool isX, double pixels, int dpi) {
  Side s = SideOf(isX);
  s.px = pixels;
  // The text uses the side's stored unit.
  if (s.edit) s.edit->SetText(SizeStr(pixels, dpi, s.unit, isX));
}

void CUnitSizeManager::OnSelectUnitX(int dpi) { OnSelectUnit(true, dpi); }
void CUnitSizeManager::OnSelectUnitY(int dpi) { OnSelectUnit(false, dpi); }
void CUnitSizeManager::SetUnitX(int unit, int dpi) { SetUnit(true, unit, dpi); }
void CUnitSizeManager::SetUnitY(int unit, int dpi) { SetUnit(false, unit, dpi); }
void CUnitSizeManager::OnWidthKeyUp(int dpi) { OnKeyUp(true, dpi); }
void CUnitSizeManager::OnHeightKeyUp(int dpi) { OnKeyUp(false, dpi); }
void CUnitSizeManager::SetX(int unit, double value, int dpi) { SetWithUnit(true, unit, value, dpi); }
void CUnitSizeManager::SetY(int unit, double value, int dpi) { SetWithUnit(false, unit, value, dpi); }
void CUnitSizeManager::SetX(double pixels, int dpi) { SetPixels(true, pixels, dpi); }
void CUnitSizeManager::SetY(double pixels, int dpi) { SetPixels(false, pixels, dpi); }

void CUnitSizeManager::Set(int uX, int uY, double width, double height, int dpi) {
  SetX(uX, width, dpi);
  SetY(uY, height, dpi);
}

void CUnitSizeManager::SetDpi(int dpi) {
  // Passes the current pixel values back in, so only the texts are rendered again for the new dpi.
  SetX(widthPx, dpi);
  SetY(heightPx, dpi);
}

void CUnitSizeManager::UpdateDpi(int dpi) {
  // Both texts must parse before either side changes; a side without an edit
  // keeps its pixels.
  double pixels[2] = {widthPx, heightPx};
  for (int i = 0; i < 2; ++i) {
    Side s = SideOf(i == 0);
    if (!s.edit) continue;
    double value = 0.0;
    if (!ParseSizeText(s.edit->Text(), &value)) return;
    // Only cm and inch sides are recomputed. A pixel or percent side keeps its pixels, but its
    // text must still parse. For example, 2.54 cm at dpi 300 gives 300 px.
    if (s.unit == kUnitCm) pixels[i] = Cm2Pixel(value, dpi);
    if (s.unit == kUnitInch) pixels[i] = Inch2Pixel(value, dpi);
    if (!std::isfinite(pixels[i])) return;
  }
  // Through SetPixels, so both texts are rewritten in their current units.
  SetX(pixels[0], dpi);
  SetY(pixels[1], dpi);
}

}  // namespace sarn
