// Reads arbitrary bytes as the XML element of a text block (GetTextProperty) and
// renders the block in both depths with the fixed-advance box font, so that no real
// font decides what is reached. Sizes are held small before rendering: a legal block
// may be 32760 pixels a side, which is memory, not a finding.

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/files/text_property_file.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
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
  if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;
  const tinyxml2::XMLElement* e = doc.FirstChildElement();
  if (!e) return 0;
  sarn::CTextBalloon b;
  sarn::GetTextProperty(e, &b, nullptr);
  // Values that are not numbers stay as read: the balloon must refuse them itself.
  b.cs = Hold(b.cs, 48);
  b.cm = Hold(b.cm, 48);
  b.lm = Hold(b.lm, 48);
  b.edgePixel = std::clamp(b.edgePixel, -8, 24);
  if (b.lines.size() > 48) b.lines.resize(48);
  for (std::u16string& line : b.lines)
    if (line.size() > 64) line.resize(64);
  for (int dpi : {72, 600}) {
    sarn::CImage32 image;
    b.aa = (dpi == 72);
    b.UpdateImage(&image, dpi);
    sarn::CImage1 mask;
    b.UpdateImage(&mask, dpi);
  }
  return 0;
}
