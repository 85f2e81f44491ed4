#pragma once
// What the brush design dialog computes from its fields, kept apart from the
// widgets: the style groups and their types, the defaults of a type, the size
// arrows' steps and the pressure curve's gamma under the pointer.

#include <string>

#include "engine/brush/brush_info.h"

namespace sarn {

// 0 the round brushes, 1 scripts, 2 bitmap-file brushes.
int GetBrushGroup(TBrushType type);
// The types of a group in the order of the style list.
int BrushGroupTypeCount(int group);
TBrushType BrushGroupType(int group, int index);
// The style list index of a type within its group.
int BrushGroupIndex(TBrushType type);
// The BrushDesignStr id of the style list's entry.
int BrushGroupTextId(int group, int index);

// The defaults a type puts into the dialog (script brushes keep size and ratio).
struct TBrushDefaults {
  bool pressTrans = false;
  bool setSize = true;
  double size = 10;
  int minPercent = 0;
};
TBrushDefaults BrushTypeDefaults(TBrushType type);

// One press of the size arrows (up true for the up arrow), clamped to 1..2000.
double StepDesignSize(double size, bool up);
// The pressure gamma for x in the 80-pixel curve box.
double CurveGammaAt(int x);
// Width text: at most one decimal ("12.5", "15").
std::u16string DesignWidthText(double width);
// A number typed into the size box; false when the text is not one number.
bool ParseDesignSize(const std::u16string& text, double* size);

}  // namespace sarn
