#pragma once
// Single-line labels of the 3D object list, drawn with the installed font source in
// its default face. Opened fonts are kept per size and weight, since the list is
// redrawn on every pointer move; they are reopened when another source is
// installed.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/raster/image32.h"
#include "platform/font_source.h"

namespace sarn {

class CList3DText {
 public:
  // Blends the text in the colour onto dst with the top-left of its first character
  // cell at (x, y); cellHeight is the type size in pixels.
  void Draw(CImage32* dst, int x, int y, const std::u16string& text, int cellHeight, bool bold, TBpp32 colour);

 private:
  IFont* Font(int cellHeight, bool bold);

  struct TFontSlot {
    int cellHeight = 0;
    bool bold = false;
    std::unique_ptr<IFont> font;
  };
  TFontSlot slots_[4];
  const void* source_ = nullptr;
};

}  // namespace sarn
