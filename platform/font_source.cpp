#include "platform/font_source.h"

#include "platform/freetype_font_source.h"

namespace sarn {
namespace {

IFontSource* g_source = nullptr;

}  // namespace

IFontSource& FontSource() {
  if (g_source) return *g_source;
  // Made on first use and kept for the run: fontconfig's scan is the slow part.
  static CFreeTypeFontSource freetype;
  return freetype;
}

void SetFontSource(IFontSource* source) { g_source = source; }

}  // namespace sarn
