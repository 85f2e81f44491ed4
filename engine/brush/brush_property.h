#pragma once
// Up to ten named integer parameters of a brush, whose meaning depends on its type.
// A parameter whose range is exactly 0..1 is shown as a check box, any other as a
// slider.

#include <cstdint>
#include <string>

namespace sarn {

class CBrushProperty {
 public:
  static constexpr int kMax = 10;

  // Number of parameters the brush shows (slots 0 .. count - 1).
  int32_t count = 0;
  std::u16string name[kMax];
  std::u16string hint[kMax];
  int32_t value[kMax] = {};
  int32_t minValue[kMax] = {};
  int32_t maxValue[kMax] = {};
  int32_t defaultValue[kMax] = {};

  CBrushProperty() { Clear(); }

  // count 0 and every slot cleared.
  void Clear();
  // Slot i to "name", "hint", value 50, range 0..100, default 50; count unchanged.
  // Ignored unless 0 <= i < 10.
  void Clear(int i);
  // Every value raised to its minimum, then lowered to its maximum (so a maximum
  // below the minimum wins).
  void Force();
  // 0 <= i < 10 and the range is exactly 0..1.
  bool TypeCheck(int i) const;
  // A check box that is on.
  bool IsChecked(int i) const;
  // Fills slot i: label, range, and both value and default set to def.
  void SetSlot(int i, const char16_t* label, int32_t minV, int32_t maxV, int32_t def);
};

}  // namespace sarn
