#pragma once
// The page labels of the project panel, each drawn once through the text renderer
// in its default face and size and kept for later redraws: the panel is repainted
// on every pointer move, and laying out the same numbers again would cost more than
// the rest of the panel.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/raster/image32.h"

namespace sarn {

class CProjectLabelCache {
 public:
  // Blends the text in the colour onto dst, its first character cell's top-left at
  // (x, y), as the text renderer would draw it there.
  void Draw(CImage32* dst, int x, int y, const std::u16string& text, uint32_t colour);
  void Clear() { entries_.clear(); }

 private:
  struct TLabel {
    CImage32 image;
    int offsetX = 0;  // of the image's top-left from the first cell's
    int offsetY = 0;
    bool drawn = false;
  };
  TLabel& Find(const std::u16string& text, uint32_t colour);

  // Page numbers are few; a long book is kept whole, bounded for safety.
  static constexpr size_t kCapacity = 4096;
  std::map<std::pair<std::u16string, uint32_t>, TLabel> entries_;
  const void* source_ = nullptr;  // the font source the pictures came from
};

}  // namespace sarn
