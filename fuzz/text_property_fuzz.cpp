// Reads arbitrary bytes as the XML element of a text block (GetTextProperty) and
// renders the block once with the fixed-advance box font, so that no real font
// decides what is reached: the input's length modulo 4 picks the depth (32 or 1
// bit) and the resolution (72 dpi antialiased, 600 dpi plain). Sizes are held
// small before rendering, in pixels at that resolution: a legal block may be 32760
// pixels a side, which is memory, not a finding.

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/files/text_property_file.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/util/xml_file.h"
#include "engine/vector/text_balloon.h"
#include "tests/engine/vector/box_font_source.h"

namespace {

double Hold(double v, double limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : v; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sarn::test::CBoxFontSource* fonts = new sarn::test::CBoxFontSource;
  fonts->opened.clear();
  fonts->lines.clear();
  tinyxml2::XMLDocument doc;
  if (!sarn::LoadXmlText(reinterpret_cast<const char*>(data), size, &doc)) return 0;
  const tinyxml2::XMLElement* e = doc.FirstChildElement();
  if (!e) return 0;
  sarn::CTextBalloon b;
  sarn::GetTextProperty(e, &b, nullptr);
  // Values that are not numbers stay as read: the balloon must refuse them itself.
  const int dpi = (size & 2) ? 600 : 72;
  // 48 pixels at the output resolution, in the balloon's unit.
  const double limit = b.unit == 1 ? 48 : 48.0 * 72 / dpi;
  b.cs = Hold(b.cs, limit);
  b.cm = Hold(b.cm, limit);
  b.lm = Hold(b.lm, limit);
  b.edgePixel = std::clamp(b.edgePixel, -8, 24);
  if (b.lines.size() > 48) b.lines.resize(48);
  for (std::u16string& line : b.lines)
    if (line.size() > 64) line.resize(64);
  b.aa = (dpi == 72);
  if (size & 1) {
    sarn::CImage1 mask;
    b.UpdateImage(&mask, dpi);
  } else {
    sarn::CImage32 image;
    b.UpdateImage(&image, dpi);
  }
  return 0;
}
