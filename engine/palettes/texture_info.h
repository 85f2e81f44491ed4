#pragma once
// One entry of the pattern list: the pattern file and the small pictures made from
// its folder's caches, so that drawing the list never reads a file.

#include <string>

#include "engine/raster/image32.h"

namespace sarn {

class CTextureInfo {
 public:
  std::u16string name;  // the file name with its extension
  std::u16string path;  // the full path of the pattern file
  CImage32 thumb;       // 50 x 50, from the thumb cache
  CImage32 loop;        // 256 x 128, from the loop cache
  CImage32 listThumb;   // thumb at 25 x 25
  CImage32 listLoop;    // the top-left 100 x 100 of loop at 25 x 25

  CTextureInfo() = default;
  CTextureInfo(const CTextureInfo& other);
  CTextureInfo& operator=(const CTextureInfo& other);
  CTextureInfo(CTextureInfo&&) noexcept = default;
  CTextureInfo& operator=(CTextureInfo&&) noexcept = default;

  // Rebuilds listThumb and listLoop from thumb and loop.
  void UpdateListImage();
};

}  // namespace sarn
