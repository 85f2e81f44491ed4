#pragma once
// Lines of text drawn once as coverage images and kept for the next redraw: a list
// redraws its visible rows on every pointer move, and laying out the same names
// again costs more than the rest of a row.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <tuple>

#include "engine/raster/image32.h"

namespace sarn {

class CTextImageCache {
 public:
  explicit CTextImageCache(size_t capacity = 256) : capacity_(capacity) {}

  // Blends the text (black unless told) onto dst with its top-left corner at (x, y), clipped to
  // `width` pixels of text; the picture is made through the installed renderer the
  // first time and reused while it stays among the most recent ones.
  void Draw(CImage32* dst, int x, int y, const std::u16string& text, int size, bool bold, int width,
            uint32_t colour = 0xFF000000u);
  void Clear();

 private:
  using TKey = std::tuple<const void*, std::u16string, int, bool, int, uint32_t>;
  struct TEntry {
    CImage32 image;
    std::list<TKey>::iterator age;
  };
  size_t capacity_;
  std::map<TKey, TEntry> entries_;
  std::list<TKey> ages_;  // most recent first
};

}  // namespace sarn
