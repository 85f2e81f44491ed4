/*
 * Turns the values of the layer property and halftone dialogs' controls into document values and
 * label texts. It parses the line count, maps list items to halftone types and anti-aliasing
 * values, and writes the edited fields into a property block while leaving the others alone.
 */
#include "app/layers/layer_property_model.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "app/layers/layer_palette_model.h"
#include "engine/palettes/color_text.h"

namespace sarn {

bool WholeNumberOf(const std::u16string& text, int* value) {
  std::string s;
  for (char16_t c : text) {
    // Any character outside ASCII, such as a full-width digit, rejects the text before parsing.
    if (c > 0x7F) return false;
    s.push_back(static_cast<char>(c));
  }
  const size_t first = s.find_first_not_of(" \t");
  // Empty or all-blank text is not a number.
  if (first == std::string::npos) return false;
  const size_t last = s.find_last_not_of(" \t");
  const char* begin = s.data() + first;
  const char* end = s.data() + last + 1;
  // from_chars does not accept a leading plus, so it is stepped over here; "+12" gives 12.
  if (*begin == '+') ++begin;
  int v = 0;
  const auto [stop, ec] = std::from_chars(begin, end, v);
  // Trailing characters or an int overflow fail the whole text, as with "12a" or "99999999999".
  if (ec != std::errc() || stop != end) return false;
  *value = v;
  return true;
}

std::u16string NumberText(int value) {
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

THalftoneChoice HalftoneFromControls(bool apply, int typeIndex, const std::u16string& lineText) {
  THalftoneChoice choice;
  // An unparseable line text returns before valid is set, so the choice keeps type none and 0
  // lines.
  if (!WholeNumberOf(lineText, &choice.lines)) return choice;
  choice.valid = true;
  if (!apply) {
    choice.type = kHalftoneNone;
  } else if (typeIndex == 1) {
    choice.type = kHalftoneXLine;
  } else if (typeIndex == 2) {
    choice.type = kHalftoneYLine;
  } else {
    // Index 0 and every unknown index choose the dot screen.
    choice.type = kHalftoneCircle;
  }
  return choice;
}

int HalftoneTypeIndex(THalftoneType type) {
  if (type == kHalftoneYLine) return 2;
  if (type == kHalftoneXLine) return 1;
  return 0;
}

int LayerAAIndex(TLayerAA aa) { return aa >= 0 && aa <= 2 ? aa : 0; }

void ControlsToProp(const TLayerPropertyControls& controls, bool folder, TMangaLayerProp* prop) {
  // Thumb values outside 0..255 are clamped before the narrowing cast, so 300 stores 255 rather
  // than wrapping.
  prop->alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(controls.alpha), 0, 255));
  prop->mode = Index2LayerMode(controls.modeIndex, folder);
  // With no item selected (-1), the block keeps its current anti-aliasing value.
  if (controls.aaIndex >= 0 && controls.aaIndex <= 2) prop->aa = controls.aaIndex;
  prop->draft = controls.draft;
  prop->effect = controls.effectIndex;
  prop->wcEdgePx = controls.edgePx;
  prop->wcEdgeAlpha = static_cast<int32_t>(controls.edgeAlpha);
}

std::u16string ColorComponentText(char16_t channel, int value, bool enabled) {
  return enabled ? ChannelLabel(channel, value) : std::u16string(1, channel) + u" : ---";
}

std::u16string EdgeWidthText(int effect, int px) { return effect < 1 ? u"-" : NumberText(px) + u" px"; }

std::u16string EdgeStrengthText(int effect, double thumb) {
  // The thumb's 0..255 range maps to a truncated percentage: 128 gives 128 / 255 * 100 = 50.19,
  // shown as "50 %".
  return effect < 1 ? u"-" : NumberText(static_cast<int>(thumb / 255.0 * 100.0)) + u" %";
}

std::u16string LayerOffsetText(int ofsx, int ofsy) {
  if (ofsx == 0 && ofsy == 0) return {};
  return u"ofsx:" + NumberText(ofsx) + u" ofsy:" + NumberText(ofsy);
}

}  // namespace sarn
