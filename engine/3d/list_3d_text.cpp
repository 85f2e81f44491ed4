/*
 * Rasterises one line of UTF-16 text into an 8-bit coverage buffer and blends it onto a 32-bit
 * image. Font picks a font from four slots keyed by cell height and weight, opening one into the
 * first empty slot. Draw joins surrogate pairs, steps the pen by each font advance across the
 * buffer, and then blends every covered pixel in the given colour.
 */
#include "engine/3d/list_3d_text.h"

#include <vector>

namespace sarn {

IFont* CList3DText::Font(int cellHeight, bool bold) {
  // A different installed source empties all slots, so no font opened from the previous source is
  // handed out.
  if (source_ != &FontSource()) {
    for (TFontSlot& s : slots_) s = TFontSlot();
    source_ = &FontSource();
  }
  for (TFontSlot& s : slots_) {
    if (s.font && s.cellHeight == cellHeight && s.bold == bold) return s.font.get();
  }
  for (TFontSlot& s : slots_) {
    if (s.font) continue;
    TFontSpec spec;
    spec.cellHeight = cellHeight;
    spec.bold = bold;
    spec.aa = true;
    s.font = FontSource().Open(spec);
    s.cellHeight = cellHeight;
    s.bold = bold;
    return s.font.get();
  }
  return nullptr;  // more sizes than the list ever uses
}

void CList3DText::Draw(CImage32* dst, int x, int y, const std::u16string& text, int cellHeight, bool bold,
                       TBpp32 colour) {
  if (!dst || text.empty() || cellHeight <= 0) return;
  IFont* font = Font(cellHeight, bold);
  if (!font) return;
  // Code points, surrogate pairs joined.
  std::vector<char32_t> chars;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by a low one becomes one code point; for example, D83D DE00 gives
    // 0x1F600. An unpaired surrogate passes through as it is.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    chars.push_back(c);
  }
  // Only the part that can land on dst is rasterised.
  const int width = dst->width - x;
  const int height = cellHeight;
  if (width <= 0 || y >= dst->height || y + height <= 0) return;
  std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  TCoverageTarget target;
  target.bits = coverage.data();
  target.width = width;
  target.height = height;
  target.stride = width;
  int pen = 0;
  for (char32_t c : chars) {
    // Drawing stops once the pen reaches the buffer's right edge, so long labels cost no more than
    // what fits.
    if (pen >= width) break;
    font->DrawChar(target, pen, 0, c);
    pen += font->Advance(c);
  }
  for (int row = 0; row < height; ++row) {
    const uint8_t* src = coverage.data() + static_cast<size_t>(row) * width;
    for (int col = 0; col < width; ++col) {
      if (src[col]) dst->PixelSetDA(x + col, y + row, colour, src[col]);
    }
  }
}

}  // namespace sarn
