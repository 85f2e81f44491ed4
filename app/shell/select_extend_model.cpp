/*
 * Formats the millimetre caption and clamps the typed pixel count.
 */
#include "app/shell/select_extend_model.h"

#include <algorithm>

#include "app/shell/dialog_text.h"

namespace sarn {

std::u16string SelectMmCaption(int pixels, int dpi) {
  // A resolution of zero or below is treated as 600, so the division below never uses zero.
  if (dpi <= 0) dpi = 600;
  const std::string mm = FixedStr(pixels * 2.54 / dpi * 10.0, 2);
  return u"( " + std::u16string(mm.begin(), mm.end()) + u" mm )";
}

int SelectPixelPosition(const std::string& text, int current) {
  const auto v = ParseIntText(text);
  // For example, "250" gives 100, and "abc" with current 5 gives 5.
  return std::clamp(v.value_or(current), kSelectPixelMin, kSelectPixelMax);
}

}  // namespace sarn
