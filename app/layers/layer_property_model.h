#pragma once
// What the layer property and halftone dialogs compute from their controls, without
// a window: the halftone screen the three halftone controls choose, the property
// block the other controls write, and the texts of the dialog's labels.

#include <string>

#include "engine/document/manga_layer.h"

namespace sarn {

// The screen chosen by "Apply", the type list and the line text. A line text that is
// not a whole number (empty, letters, out of range) chooses nothing: valid is false.
struct THalftoneChoice {
  bool valid = false;
  THalftoneType type = kHalftoneNone;
  int lines = 0;
};
THalftoneChoice HalftoneFromControls(bool apply, int typeIndex, const std::u16string& lineText);
// The type list's item of a layer's screen: "Row Line" for lines along x, "Column
// Line" for lines along y, "Dot" otherwise.
int HalftoneTypeIndex(THalftoneType type);
// A whole number, blanks around allowed; false for anything else.
bool WholeNumberOf(const std::u16string& text, int* value);
std::u16string NumberText(int value);

// The anti-aliasing list's item of a layer: its own, or "Each" for a value outside.
int LayerAAIndex(TLayerAA aa);

// The controls that ControlToProp writes into a property block.
struct TLayerPropertyControls {
  double alpha = 255.0;  // opacity thumb
  int modeIndex = 0;     // blend list item
  int aaIndex = -1;      // anti-aliasing item, -1 none selected
  bool draft = false;
  int effectIndex = 0;
  int edgePx = 1;           // edge width slider
  double edgeAlpha = 0.0;   // edge strength thumb
};
// Name, colour, halftone, visibility, lock, clipping, masking and offsets are kept.
void ControlsToProp(const TLayerPropertyControls& controls, bool folder, TMangaLayerProp* prop);

// "R : 64" for a colour the dialog edits, "R : ---" otherwise.
std::u16string ColorComponentText(char16_t channel, int value, bool enabled);
// The edge labels: "-" without an effect, else "3 px" and the strength as "50 %".
std::u16string EdgeWidthText(int effect, int px);
std::u16string EdgeStrengthText(int effect, double thumb);
// "ofsx:-128 ofsy:0" for a moved layer, empty for one at the origin.
std::u16string LayerOffsetText(int ofsx, int ofsy);

}  // namespace sarn
