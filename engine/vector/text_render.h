#pragma once
// One line of text measured and drawn a character at a time through the installed
// font source, so that every character cell is known and a character margin can be
// put between characters. Text blocks lay out their lines with it, and every caption
// and number the engine draws itself goes through it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

class IFont;

// Where the font comes from: the interface font, the system font, or the face below.
// The first two are the default face here.
enum TTextRenderFont : int32_t {
  kTextRenderGuiFont = 0,
  kTextRenderSystemFont = 1,
  kTextRenderFace = 2,
};

// Nine places in a box, row by row.
enum TTextRenderAlign : int32_t {
  kTextAlignTopLeft = 0,
  kTextAlignTopCenter = 1,
  kTextAlignTopRight = 2,
  kTextAlignMiddleLeft = 3,
  kTextAlignMiddleCenter = 4,
  kTextAlignMiddleRight = 5,
  kTextAlignBottomLeft = 6,
  kTextAlignBottomCenter = 7,
  kTextAlignBottomRight = 8,
};

class CTextRender {
 public:
  CTextRender();
  ~CTextRender();
  CTextRender(const CTextRender&) = delete;
  CTextRender& operator=(const CTextRender&) = delete;

  // Every setting back to its default.
  void Clear();

  void SetBold(bool v) { bold_ = v; }
  void SetItalic(bool v) { italic_ = v; }
  void SetUnderline(bool v) { underline_ = v; }
  void SetStrikeOut(bool v) { strikeOut_ = v; }
  void SetAA(bool v) { aa_ = v; }
  void SetColor(TBpp32 v) { color_ = v; }
  void SetBGColor(TBpp32 v) { bgColor_ = v; }
  void SetCharSize(int v) { charSize_ = v; }
  void SetCharMargin(int v) { charMargin_ = v; }
  void SetFont(TTextRenderFont source) { source_ = source; }
  void SetFont(const std::u16string& face, uint32_t charset) {
    face_ = face;
    charset_ = charset;
  }

  TBpp32 Color() const { return color_; }
  TBpp32 BGColor() const { return bgColor_; }
  int CharSize() const { return charSize_; }
  int CharMargin() const { return charMargin_; }

  // Measures one line whose first cell has its top-left at (x, y) and, when draw is
  // true, blends it in the text colour onto dst (straight alpha; no background box).
  // covered receives the union of the character cells; an empty line covers
  // (x, y, 1, cell height). False when no font could be opened (covered is then null).
  bool DrawString(CImage32* dst, const std::u16string& text, int x, int y, NRECT* covered, bool draw);
  // The same into a coverage image: each pixel keeps the larger of old and new coverage.
  bool DrawString(CImage8* dst, const std::u16string& text, int x, int y, NRECT* covered, bool draw);
  // Measures only.
  bool Measure(const std::u16string& text, NRECT* covered) {
    return DrawString(static_cast<CImage8*>(nullptr), text, 0, 0, covered, false);
  }

  // Draws the line at one of the nine places of box; covered receives the drawn
  // rectangle.
  bool DrawStringAlign(CImage32* dst, const std::u16string& text, const NRECT& box, TTextRenderAlign align,
                       NRECT* covered);

 private:
  std::unique_ptr<IFont> OpenFont() const;
  // The line's coverage into target (null: measure only).
  bool Layout(const std::u16string& text, int x, int y, NRECT* covered, CImage8* target);

  TTextRenderFont source_;
  std::u16string face_;
  uint32_t charset_;
  bool bold_;
  bool italic_;
  bool underline_;
  bool strikeOut_;
  bool aa_;
  TBpp32 color_;
  TBpp32 bgColor_;
  int charSize_;
  int charMargin_;
};

}  // namespace sarn
