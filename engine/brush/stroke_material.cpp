/*
 * Turns an image into a ready brush tip. Set copies the image, or makes a 1 x 1 transparent tip.
 * Rebuild then fills the density image and builds both mip chains.
 */
#include "engine/brush/stroke_material.h"

namespace sarn {

namespace {

template <class TMip>
void BuildLevels(TMip& mip) {
  mip.Resize();
  // Each level is made from the level just above it, so the loop has to run upward from level 0.
  for (int k = 0; k < TMip::kLevels; ++k) mip.CreateMipmap(mip.Level(k + 1), mip.Level(k));
}

}  // namespace

CStrokeMaterial::CStrokeMaterial() {
  // Level 0 of each chain is its own image: this for the colour chain, grey for the density chain.
  mip32.SetBase(this);
  mip32.MakeLevels();
  mip8.SetBase(&grey);
  mip8.MakeLevels();
  Set(nullptr);
}

CStrokeMaterial::~CStrokeMaterial() = default;

bool CStrokeMaterial::Set(const CImage32* image) {
  // Cleared here because Rebuild only ever sets it to true.
  hasAlpha = false;
  bool ok = true;
  if (image && image->pixels) {
    ok = Copy(image);
  } else {
    ok = false;
    Resize(1, 1);
    Fill(TBpp32());
  }
  Rebuild();
  return ok;
}

void CStrokeMaterial::Rebuild() {
  BuildLevels(mip32);
  // Colour and density must be the same size. Failing that, both drop to 1 x 1 empty images so the
  // chains still match.
  if (!grey.Resize(width, height)) {
    // Without a density the tip cannot be drawn: fall back to an empty tip.
    Resize(1, 1);
    Fill(TBpp32());
    grey.Fill(TBpp8());
    BuildLevels(mip32);
    BuildLevels(mip8);
    return;
  }
  const TBpp32 white(255, 255, 255, 255);
  for (int y = 0; y < height; ++y) {
    const TBpp32* src = PixelAddressNC(0, y);
    TBpp8* dst = grey.pixels + static_cast<size_t>(y) * grey.stride;
    for (int x = 0; x < width; ++x) {
      // Each pixel starts from fresh white, which serves as the backdrop the tip pixel is laid
      // over.
      TBpp32 p = white;
      sarn::PixelSetDA(&p, &src[x], 255);
      dst[x] = TBpp8(static_cast<uint8_t>(255 - ARGB2Y(p)));
      if (src[x].a != 255) hasAlpha = true;
    }
  }
  BuildLevels(mip8);
}

}  // namespace sarn
