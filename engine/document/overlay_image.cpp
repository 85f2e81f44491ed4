/*
 * Holds a 32-bit picture, its offset and a mipmap of it; each setter rebuilds the mipmap once the
 * pixels change.
 */
#include "engine/document/overlay_image.h"

namespace sarn {

COverlayImage::COverlayImage() {
  Resize(0, 0);
  mip.SetBase(this);
  mip.Resize();
}

void COverlayImage::RebuildMipmap() {
  mip.Resize();
  mip.Clear();
  mip.Update();
}

bool COverlayImage::Set(const CImage32* picture) {
  const bool ok = picture != nullptr && CImageTile32::Copy(picture);
  // On a null picture or a failed copy, the image becomes empty rather than keeping partial
  // pixels, so the mipmap rebuilt next matches it.
  if (!ok) Resize(0, 0);
  RebuildMipmap();
  return ok;
}

bool COverlayImage::Copy(const COverlayImage& other) {
  if (&other == this) return true;
  const bool ok = CImageTile32::Copy(other);
  if (!ok) Resize(0, 0);
  ofsX = other.ofsX;
  ofsY = other.ofsY;
  RebuildMipmap();
  return ok;
}

}  // namespace sarn
