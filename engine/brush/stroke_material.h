#pragma once
// One bitmap brush tip, prepared once when a brush image is loaded: the tip in
// colour (this image), its ink density, and a 7-level mip chain over each, so that a
// dab of any size can be taken from the nearest level.

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/mipmap.h"

namespace sarn {

class CStrokeMaterial : public CImage32 {
 public:
  // The tip itself (level 0) and 7 reduced levels.
  CMipmap32 mip32;
  // Scratch for one rotated and scaled colour dab; the dab engine fills it.
  CImage32 work32;
  // Ink density of the tip, same size as the tip.
  CImage8 grey;
  CMipmap8 mip8;
  // Scratch for one rotated and scaled density dab.
  CImage8 work8;
  // Some pixel of the tip has an alpha other than 255.
  bool hasAlpha = false;

  // A 1 x 1 transparent tip with its levels built.
  CStrokeMaterial();
  // The mip chains point at this object's own images.
  CStrokeMaterial(const CStrokeMaterial&) = delete;
  CStrokeMaterial& operator=(const CStrokeMaterial&) = delete;
  ~CStrokeMaterial() override;

  // Makes the tip a copy of image and rebuilds the density and both mip chains. The
  // density of a pixel is 255 - luma of the pixel laid over opaque white, so a
  // transparent pixel gives 0 and an opaque black one 255. A null image makes the
  // tip 1 x 1 transparent. False when the image was null or memory ran out (the tip
  // is then 1 x 1).
  bool Set(const CImage32* image);

 private:
  void Rebuild();
};

}  // namespace sarn
