#include "engine/palettes/object_caption.h"

#include "engine/vector/text_render.h"
#include "platform/text_render.h"

namespace sarn {

void DrawObjectCaption(CImage32* dst, int x, int y, const std::u16string& text, int size, bool bold,
                       uint32_t colour) {
  if (!dst || text.empty() || size <= 0 || dst->width <= 0 || dst->height <= 0) return;
  CTextRender render;
  render.SetCharSize(size);
  render.SetBold(bold);
  render.SetColor(TBpp32(colour));
  if (render.DrawString(dst, text, x, y, nullptr, true)) return;
  // No engine font could be opened: the platform's renderer writes the caption, so
  // that the palette never goes blank.
  TTextTarget target;
  target.bits = reinterpret_cast<uint8_t*>(dst->PixelAddress(0, 0));
  target.width = dst->width;
  target.height = dst->height;
  target.stride = dst->width * 4;
  TTextStyle style;
  style.size = size;
  style.bold = bold;
  style.colour = colour;
  TextRenderer().DrawString(target, x, y, text, style);
}

}  // namespace sarn
