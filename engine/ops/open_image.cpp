#include "engine/ops/open_image.h"

#include "engine/imageio/bmp_reader.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/tiff_reader.h"
#include "engine/ops/save_road.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// Where one reader puts what it read.
struct TImageTargets {
  CImage32& image32;
  CImage8& image8;
  CImage1& image1;
  int* depth;
  int* dpi;
  ProgressCallback progress;
};

using TImageFileReader = bool (*)(const std::u16string& path, TImageTargets& out);

// Grey files become ink density at 8 bits; palette, colour and alpha files 32 bits.
bool ReadPng(const std::u16string& path, TImageTargets& out) {
  CPngDecoder decoder;
  if (!decoder.OpenFile(path)) return false;
  if (decoder.BitDepth() == 8 && decoder.ColorType() != 3) {
    if (!DecodePng8(decoder, &out.image8, out.progress)) return false;
    *out.depth = 8;
    return true;
  }
  if (!DecodePng32(decoder, &out.image32, out.progress)) return false;
  *out.depth = 32;
  return true;
}

// Uncompressed 1-, 8- and 24-bit files at their own depth: grey palettes as ink
// density, colour palettes in colour. Any other bitmap is left to the general loader.
bool ReadBmp(const std::u16string& path, TImageTargets& out) {
  int bits = 0;
  bool compressed = false;
  bool colourPalette = false;
  if (!CheckBitmapHeader(path, &bits, &compressed, &colourPalette)) return false;
  switch (bits) {
    case 24:
      *out.depth = 32;
      return OpenBitmap24(out.image32, path, out.dpi, out.progress);
    case 8:
      if (colourPalette) {
        *out.depth = 32;
        return OpenBitmap8Color(out.image32, path, out.dpi, out.progress);
      }
      *out.depth = 8;
      return OpenBitmap8(out.image8, path, out.dpi, out.progress);
    case 1:
      *out.depth = 1;
      return OpenBitmap1(out.image1, path, out.dpi, out.progress);
    default:
      return false;
  }
}

// The file's kind decides the depth: 24 bits open in colour, 8 as ink density, 1 as
// line art.
bool ReadTiff(const std::u16string& path, TImageTargets& out) {
  int bpp = 0;
  if (!OpenTiff(&out.image32, &out.image8, &out.image1, out.dpi, &bpp, path, out.progress)) return false;
  *out.depth = bpp == 24 ? 32 : bpp;
  return bpp == 24 || bpp == 8 || bpp == 1;
}

struct TImageFileRow {
  const char16_t* ext;
  TImageFileReader read;
};

// The formats with a reader of their own, by exact lower-case extension.
constexpr TImageFileRow kImageFileRows[] = {
    {u".png", ReadPng},
    {u".bmp", ReadBmp},
    {u".tif", ReadTiff},
    {u".tiff", ReadTiff},
};

}  // namespace

namespace {

bool OpenImageByRow(const std::u16string& path, CImage32& image32, CImage8& image8, CImage1& image1, int* depth,
                    int* dpi, ProgressCallback progress) {
  int scratchDpi = 600;
  if (!dpi) dpi = &scratchDpi;
  *dpi = 600;
  *depth = 0;
  const std::u16string ext = LowerFileExt(path);
  TImageTargets out{image32, image8, image1, depth, dpi, progress};
  const CMemoryWatch watch;
  for (const TImageFileRow& row : kImageFileRows) {
    if (ext != row.ext) continue;
    if (row.read(path, out)) return true;
    *depth = 0;
    // What did not fit once will not fit the second time either.
    if (watch.Short()) return false;
    break;
  }
  if (ext == u".psd") return false;
  const std::string narrow(ext.begin(), ext.end());  // ASCII after the lower-casing that matters
  if (!LoadImageAuto(&image32, path, narrow, dpi)) return false;
  *depth = 32;
  return true;
}

}  // namespace

bool OpenImage(const std::u16string& path, CImage32& image32, CImage8& image8, CImage1& image1, int* depth,
               int* dpi, ProgressCallback progress) {
  // An image that memory could not hold whole is no image: the read fails, and the
  // caller learns from the shortage count that memory ran out.
  const CMemoryWatch watch;
  const bool ok =
      ShortageSafe([&] { return OpenImageByRow(path, image32, image8, image1, depth, dpi, progress); });
  if (ok && !watch.Short()) return true;
  *depth = 0;
  return false;
}

}  // namespace sarn
