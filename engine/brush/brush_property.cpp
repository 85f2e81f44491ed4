/*
 * Implements the parameter slots: Clear resets them, SetSlot fills one, Force clamps values into
 * their ranges, and the check-box tests read only the range and value.
 */
#include "engine/brush/brush_property.h"

namespace sarn {

void CBrushProperty::Clear() {
  count = 0;
  for (int i = 0; i < kMax; ++i) Clear(i);
}

void CBrushProperty::Clear(int i) {
  if (i < 0 || i >= kMax) return;
  name[i] = u"name";
  hint[i] = u"hint";
  value[i] = 50;
  minValue[i] = 0;
  maxValue[i] = 100;
  defaultValue[i] = 50;
}

void CBrushProperty::Force() {
  for (int i = 0; i < kMax; ++i) {
    if (value[i] < minValue[i]) value[i] = minValue[i];
    if (value[i] > maxValue[i]) value[i] = maxValue[i];
  }
}

bool CBrushProperty::TypeCheck(int i) const {
  return i >= 0 && i < kMax && minValue[i] == 0 && maxValue[i] == 1;
}

bool CBrushProperty::IsChecked(int i) const { return TypeCheck(i) && value[i] == 1; }

// Leaves hint and count as they were, so a caller filling slots must raise count itself.
void CBrushProperty::SetSlot(int i, const char16_t* label, int32_t minV, int32_t maxV, int32_t def) {
  if (i < 0 || i >= kMax) return;
  name[i] = label;
  minValue[i] = minV;
  maxValue[i] = maxV;
  value[i] = def;
  defaultValue[i] = def;
}

}  // namespace sarn
