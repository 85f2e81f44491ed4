/*
 * Holds the current pattern texture at a depth of 1, 8 or 32 bits, with a tiled copy and mipmaps
 * of it. Load picks the depth from the file. CheckTextureBpp opens 1-bit and 8-bit grey BMP and
 * PSD files directly, and any other file is loaded at 32 bits through Set32. Each path copies the
 * flat image, frees the other two depths, builds the tile with UpdateTextureT, then builds that
 * depth's mipmaps. valid and loadedPath together let a repeated Load of the same path return at
 * once.
 */
#include "engine/palettes/current_texture.h"

#include "engine/imageio/bmp_reader.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_util.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

std::string LowerExt(const std::u16string& path) {
  // Only '/' counts as a separator, so a dot before the last slash gives no extension. The dot is
  // kept and non-ASCII characters become '?': "a/B.PSD" gives ".psd".
  const size_t slash = path.find_last_of(u'/');
  const size_t dot = path.find_last_of(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::string ext;
  for (size_t i = dot; i < path.size(); ++i) {
    const char16_t c = path[i];
    ext += c < 128 ? static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c) : '?';
  }
  return ext;
}

// Every cell of the n x n repeat gets the flat image.
template <class TTile, class TFlat>
bool Repeat(TTile* tile, const TFlat& flat, int n) {
  const int w = flat.width;
  const int h = flat.height;
  // A failed resize returns false before any pixel is written.
  if (!tile->Resize(n * w, n * h)) return false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto v = flat.PixelGet(x, y);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) tile->PixelSet(i * w + x, j * h + y, v);
    }
  }
  return true;
}

}  // namespace

int CheckTextureBpp(const std::u16string& path, CImage1* img1, CImage8* img8) {
  const std::string ext = LowerExt(path);
  if (ext == ".bmp") {
    int bits = 0;
    bool compressed = false;
    bool colour = false;
    if (CheckBitmapHeader(path, &bits, &compressed, &colour)) {
      int dpi = 0;
      // A 1-bit file, or an 8-bit grey file, that opens gives its own depth. An 8-bit colour file,
      // one that fails to open, or a null target falls through.
      if (bits == 1 && img1 && OpenBitmap1(*img1, path, &dpi, nullptr)) return 1;
      if (bits == 8 && !colour && img8 && OpenBitmap8(*img8, path, &dpi, nullptr)) return 8;
    }
  }
  if (ext == ".psd") {
    // Only one-channel documents keep their own depth; colour ones go the 32-bit way.
    int depth = 0;
    if (CPSDUtil::CheckPSDHeader(path, &depth)) {
      if (depth == 1 && img1 && OpenPSD(path, nullptr, img1)) return 1;
      if (depth == 8 && img8 && OpenPSD(path, img8, nullptr)) return 8;
    }
  }
  // Any other extension, or a file not opened at its own depth, reports 32 so that Load reads it
  // as colour.
  return 32;
}

CCurrentTexture::CCurrentTexture() {
  // The default texture is a 32x32 checker of 16-pixel black and white squares; the 8-bit and
  // 1-bit textures start blank.
  texture32.Resize(32, 32);
  texture32.Fill(TBpp32(0xFF000000u));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      texture32.PixelSetNC(x, y, TBpp32(0xFFFFFFFFu));
      texture32.PixelSetNC(x + 16, y + 16, TBpp32(0xFFFFFFFFu));
    }
  }
  texture8.Resize(32, 32);
  texture8.Fill(TBpp8(0));
  texture1.Resize(32, 32);
  texture1.Fill(false);
  // Each mipmap is bound to its tile once, here.
  mip32.SetBase(&tile32);
  mip8.SetBase(&tile8);
  mip1.SetBase(&tile1);
  UpdateTextureT(32);
  BuildMip32();
}

int CCurrentTexture::RepeatCount(int w, int h) {
  // An image at least 128 in both sides is used as it is. Otherwise the tile repeats it 4 times
  // per side, 8 when both sides are under 64, and 16 when both are under 32: 100x40 gives 4, 50x50
  // gives 8, and 20x20 gives 16.
  if (w >= 128 && h >= 128) return 1;
  int n = 4;
  if (w < 64 && h < 64) n *= 2;
  if (w < 32 && h < 32) n *= 2;
  return n;
}

bool CCurrentTexture::UpdateTextureT(int depth) {
  auto build = [](auto* tile, const auto& flat) {
    const int n = RepeatCount(flat.width, flat.height);
    // With n = 1, the flat image is copied as it is.
    return n == 1 ? tile->Copy(&flat) : Repeat(tile, flat, n);
  };
  if (depth == 1) return build(&tile1, texture1);
  if (depth == 8) return build(&tile8, texture8);
  return build(&tile32, texture32);
}

void CCurrentTexture::ClearTexture1() {
  // The flat image shrinks to 1x1 rather than zero size, and its tile and mipmaps are freed.
  texture1.Resize(1, 1);
  mip1.Clear();
  tile1.Free();
}

void CCurrentTexture::ClearTexture8() {
  texture8.Resize(1, 1);
  mip8.Clear();
  tile8.Free();
}

void CCurrentTexture::ClearTexture32() {
  texture32.Resize(1, 1);
  mip32.Clear();
  tile32.Free();
}

bool CCurrentTexture::BuildMip32() {
  if (!mip32.Resize()) return false;
  // Level 1 is made from the tile and each further level from the level before, so the loop must
  // run upwards.
  for (int k = 1; k <= CMipmapTileLoop32::kLevels; ++k)
    mip32.CreateMipmap(mip32.Level(k), k == 1 ? &tile32 : mip32.Level(k - 1));
  return true;
}

bool CCurrentTexture::BuildMip8() {
  return mip8.Resize() && mip8.Update();
}

bool CCurrentTexture::BuildMip1() {
  return mip1.Resize() && mip1.Update();
}

bool CCurrentTexture::Set32(const CImage32& image) {
  // An empty image or a failed copy returns false without touching the other depths or valid.
  if (image.width < 1 || image.height < 1 || !texture32.Copy(&image)) return false;
  bpp = 32;
  ClearTexture1();
  ClearTexture8();
  valid = UpdateTextureT(32) && BuildMip32();
  return valid;
}

bool CCurrentTexture::Load(const std::u16string& path) {
  // Loading again the path last loaded successfully does nothing.
  if (valid && loadedPath == path) return true;
  CImage1 img1;
  CImage8 img8;
  const int d = CheckTextureBpp(path, &img1, &img8);
  bool ok = false;
  if (d == 8) {
    texture8.Copy(&img8);
    bpp = 8;
    ClearTexture1();
    ClearTexture32();
    ok = UpdateTextureT(8) && BuildMip8();
  } else if (d == 1) {
    texture1.Copy(&img1);
    bpp = 1;
    ClearTexture8();
    ClearTexture32();
    ok = UpdateTextureT(1) && BuildMip1();
  } else {
    CImage32 img;
    int dpi = 0;
    // Set32 sets bpp, clears the other depths and sets valid itself; a failed LoadImageAuto skips
    // it.
    ok = LoadImageAuto(&img, path, LowerExt(path), &dpi) && Set32(img);
  }
  // A pattern that failed leaves none, not the previous one under this name; the
  // empty path makes the next attempt try the file again.
  valid = ok;
  if (!ok) {
    bpp = 32;
    ClearTexture1();
    ClearTexture8();
    ClearTexture32();
    loadedPath.clear();
    return false;
  }
  loadedPath = path;
  return true;
}

}  // namespace sarn
