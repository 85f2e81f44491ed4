#pragma once
// One block of text with its typography: the text of a text object or a text layer,
// laid out line by line through the text renderer and turned into an image.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CTextBalloon {
 public:
  // Sides larger than this are refused: no image of the engine may be wider or taller.
  static constexpr int kMaxImageSide = 32760;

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

  void SetFont(const std::u16string& face, uint32_t set) {
    font = face;
    charset = set;
  }
  int LineNum() const { return static_cast<int>(lines.size()); }
  void AddLine(const std::u16string& line) { lines.push_back(line); }
  // Empty outside [0, LineNum()).
  std::u16string Line(int i) const;
  // The first line, or empty (the display name of the block).
  std::u16string FirstLine() const { return Line(0); }
  std::u16string JoinedText(const std::u16string& separator) const;

  // A size of this balloon in pixels at dpi: pixels stay as they are, points are
  // converted and held to 512.
  double SizeToPixel(double v, int dpi) const;
  double SizeToPseudoPt(double v, int dpi) const { return SizeToPixel(v, dpi); }

  // Renders the balloon at dpi into out. A balloon without lines gives a 1 x 1
  // transparent image. False, with out unchanged, when the character size is not a
  // number, the image would be larger than kMaxImageSide a side, a font cannot be
  // opened or memory runs out.
  bool UpdateImage(CImage32* out, int dpi) const;
  // The 1-bit ink mask of the balloon (layout, styles and vertical writing only); a
  // balloon without lines gives a 1 x 1 clear mask. False as above.
  bool UpdateImage(CImage1* out, int dpi) const;
};

}  // namespace sarn
