/*
 * Renders a UTF-16 string into a 32-bit image at the given size, weight and colour. Empty text, a
 * non-positive size, or a null or empty image draws nothing.
 */
#include "engine/palettes/object_caption.h"

#include "engine/vector/text_render.h"

namespace sarn {

void DrawObjectCaption(CImage32* dst, int x, int y, const std::u16string& text, int size, bool bold,
                       uint32_t colour) {
  if (!dst || text.empty() || size <= 0 || dst->width <= 0 || dst->height <= 0) return;
  CTextRender render;
  render.SetCharSize(size);
  render.SetBold(bold);
  render.SetColor(TBpp32(colour));
  render.DrawString(dst, text, x, y, nullptr, true);
}

}  // namespace sarn
