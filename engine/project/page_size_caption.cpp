/*
 * Supplies the fixed centimetre texts of the two paper templates and formats pixel sizes for the
 * dialogs' status lines.
 */
#include "engine/project/page_size_caption.h"

#include "engine/util/string_util.h"
#include "engine/util/units.h"

namespace sarn {

void GetTemplateSize(std::u16string* width, std::u16string* height, int index) {
  if (!width || !height) return;
  if (index == 0) {
    *width = u"25.8";
    *height = u"36.4";
  } else if (index == 1) {
    *width = u"21.0";
    *height = u"29.8";
  }
}

std::u16string PixelSizeCaption(double widthPx, double heightPx) {
  // For example, 1190.5 by 1684.4 becomes "1191 * 1684 pixel".
  return IntToStringN(RoundHalfAway(widthPx)) + u" * " + IntToStringN(RoundHalfAway(heightPx)) + u" pixel";
}

}  // namespace sarn
