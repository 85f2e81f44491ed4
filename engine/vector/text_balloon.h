#pragma once
// One block of text with its typography: the text of a text object or a text layer.
//
// Rendering needs a glyph renderer, which this build does not have yet: until it
// arrives, UpdateImage gives a 1 x 1 image without ink, so that every caller (text
// layers, text objects) already finds a valid image of the right depth.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CTextBalloon {
 public:
  std::u16string font;
  uint32_t charset = 0;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool under = false;
  bool column = false;  // vertical writing
  int32_t unit = 0;     // unit of cs, cm and lm: 0 points, 1 pixels
  double cs = 10.0;     // character size
  double cm = 0.0;      // extra space after every character
  double lm = 0.0;      // extra space after every line
  int32_t align = 0;    // 0 start, 1 centre, 2 end
  bool aa = true;
  TBpp32 color = TBpp32(0xFF000000u);
  TBpp32 edgeColor = TBpp32(0xFFFFFFFFu);
  int32_t edgePixel = 0;  // outline width at the output resolution, 0 none
  double rotRad = 0.0;    // clockwise on screen
  std::vector<std::u16string> lines;

  // Makes this balloon an exact copy of src.
  void Copy(const CTextBalloon& src) { *this = src; }

  // Renders the balloon at dpi into out (resized by the call).
  void UpdateImage(CImage32* out, int dpi) const;
  // The 1-bit ink mask of the balloon.
  void UpdateImage(CImage1* out, int dpi) const;
};

}  // namespace sarn
