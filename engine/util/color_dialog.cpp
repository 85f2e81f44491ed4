#include "engine/util/color_dialog.h"

namespace sarn {

std::array<uint32_t, kCustomColorCount>& ColorDialogCustomColors() {
  static std::array<uint32_t, kCustomColorCount> colors{};
  return colors;
}

bool ColorDialog(ViewWindow owner, uint32_t flags, uint32_t* colour) {
  if (!colour) return false;
  // The picker works on a copy so that a cancelled dialog cannot touch the caller's value.
  uint32_t chosen = *colour & 0x00FFFFFFu;
  if (!DialogServices().ChooseColor(owner, flags | kCcRgbInit, &chosen, ColorDialogCustomColors().data())) {
    return false;
  }
  *colour = chosen;
  return true;
}

}  // namespace sarn
