#pragma once
// Text drawn into the engine's 32-bit pixel buffers (the ruler numbers of the canvas
// view). The headless default draws nothing; the application installs the Qt
// implementation at start-up, and tests install fakes.

#include <cstdint>
#include <string>

namespace sarn {

// A buffer of width x height pixels of 4 bytes (blue, green, red, alpha; straight
// alpha), row 0 at the top, rows stride bytes apart.
struct TTextTarget {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

struct TTextStyle {
  int size = 12;                  // character height in pixels
  uint32_t colour = 0xFF000000u;  // 0xAARRGGBB
  bool bold = false;
};

class ITextRenderer {
 public:
  virtual ~ITextRenderer() = default;
  // Draws the text with the top-left corner of its first line at (x, y), blended onto
  // the target and clipped to it. False when nothing could be drawn.
  virtual bool DrawString(const TTextTarget& target, int x, int y, const std::u16string& text,
                          const TTextStyle& style) = 0;
};

ITextRenderer& TextRenderer();

// Installs a renderer (nullptr restores the headless default). The caller keeps
// ownership and keeps it alive until it is replaced.
void SetTextRenderer(ITextRenderer* renderer);

}  // namespace sarn
