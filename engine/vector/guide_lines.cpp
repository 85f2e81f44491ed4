/*
 * Turns each guide line request into one-pixel lines. The CGuideLines overloads draw two or three
 * parallel one-pixel copies, each one pixel apart. The CImage32 overloads wrap the image in a
 * short-lived CGuideLinesImage and pass it to those overloads, so the same code can draw into an
 * image or into any other CGuideLines sink.
 */
#include "engine/vector/guide_lines.h"

#include "engine/draw/draw_line.h"

namespace sarn {

void CGuideLinesImage::Line(int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  // A null image makes every line a no-op, so the image overloads can be given a null target.
  if (image_) DrawLine(image_, x1, y1, x2, y2, colour, alpha);
}

void DrawLineX2(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  // For example, a line from (0, 5) to (9, 5) fills rows 5 and 4; the copy goes up, never down.
  out.Line(x1, y1, x2, y2, colour, alpha);
  out.Line(x1, y1 - 1, x2, y2 - 1, colour, alpha);
}

void DrawLineX3(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  // Each copy lies on its own row, so no pixel is blended twice and the order of the three calls
  // does not change the result.
  out.Line(x1, y1 + 1, x2, y2 + 1, colour, alpha);
  out.Line(x1, y1, x2, y2, colour, alpha);
  out.Line(x1, y1 - 1, x2, y2 - 1, colour, alpha);
}

void DrawLineY2(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  out.Line(x1, y1, x2, y2, colour, alpha);
  out.Line(x1 - 1, y1, x2 - 1, y2, colour, alpha);
}

void DrawLineY3(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  out.Line(x1 + 1, y1, x2 + 1, y2, colour, alpha);
  out.Line(x1, y1, x2, y2, colour, alpha);
  out.Line(x1 - 1, y1, x2 - 1, y2, colour, alpha);
}

void DrawLineX2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  CGuideLinesImage out(image);
  DrawLineX2(out, x1, y1, x2, y2, colour, alpha);
}

void DrawLineX3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  CGuideLinesImage out(image);
  DrawLineX3(out, x1, y1, x2, y2, colour, alpha);
}

void DrawLineY2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  CGuideLinesImage out(image);
  DrawLineY2(out, x1, y1, x2, y2, colour, alpha);
}

void DrawLineY3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) {
  CGuideLinesImage out(image);
  DrawLineY3(out, x1, y1, x2, y2, colour, alpha);
}

}  // namespace sarn
