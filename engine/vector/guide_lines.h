#pragma once
// Where the thin guide lines of objects go: a 32-bit image through the one-pixel
// line drawer, or (in tests) a recorder of every line. Lines of two or three pixels
// are drawn as parallel one-pixel lines.

#include <cstdint>

#include "engine/raster/image32.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CGuideLines {
 public:
  virtual void Line(int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) = 0;

 protected:
  ~CGuideLines() = default;
};

// Draws every line into an image with DrawLine, which clips it.
class CGuideLinesImage final : public CGuideLines {
 public:
  explicit CGuideLinesImage(CImage32* image) : image_(image) {}
  void Line(int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha) override;

 private:
  CImage32* image_;
};

// X2: at y and y - 1; X3: at y + 1, y and y - 1; Y2: at x and x - 1; Y3: at x + 1,
// x and x - 1.
void DrawLineX2(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);
void DrawLineX3(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);
void DrawLineY2(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);
void DrawLineY3(CGuideLines& out, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);
void DrawLineX2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);
void DrawLineX3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);
void DrawLineY2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);
void DrawLineY3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t alpha);

}  // namespace sarn
