/*
 * Copies and refreshes a pattern list entry: copying goes picture by picture through
 * CImage32::Copy, and UpdateListImage derives the two 25 x 25 list pictures from thumb and loop.
 */
#include "engine/palettes/texture_info.h"

#include "engine/raster/stretch.h"

namespace sarn {

CTextureInfo::CTextureInfo(const CTextureInfo& other) { *this = other; }

CTextureInfo& CTextureInfo::operator=(const CTextureInfo& other) {
  // An entry assigned to itself returns here instead of copying each picture onto itself.
  if (this == &other) return *this;
  name = other.name;
  path = other.path;
  thumb.Copy(&other.thumb);
  loop.Copy(&other.loop);
  listThumb.Copy(&other.listThumb);
  listLoop.Copy(&other.listLoop);
  return *this;
}

void CTextureInfo::UpdateListImage() {
  CImage32 corner(100, 100);
  corner.Fill(TBpp32(0u));
  // The corner is cleared first, so a loop smaller than 100 x 100 leaves transparent margins
  // before the reduction.
  corner.Blt(0, 0, &loop, 0, 0, std::min(100, loop.width), std::min(100, loop.height));
  listThumb.Resize(25, 25);
  Stretch32(&listThumb, &thumb, 0, 0, 25, 25, kStretchAverage, nullptr);
  listLoop.Resize(25, 25);
  Stretch32(&listLoop, &corner, 0, 0, 25, 25, kStretchAverage, nullptr);
}

}  // namespace sarn
