#include "engine/imageio/image_load_auto.h"

#include "engine/imageio/bmp_dib.h"
#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/tiff_reader.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// The reader of one extension; it may set *dpi (never null here).
using TImageReader = bool (*)(CImage32* image, const std::u16string& path, int* dpi);

bool ReadPng(CImage32* image, const std::u16string& path, int*) {
  CPngDecoder decoder;
  if (!decoder.OpenFile(path)) return false;
  return DecodePng32(decoder, image, nullptr);
}

bool ReadBmp(CImage32* image, const std::u16string& path, int*) { return OpenBitmapDIB(image, path); }

// 8-bit files show as grey and 1-bit files as black on white; the file's resolution
// is kept.
bool ReadTiff(CImage32* image, const std::u16string& path, int* dpi) { return LoadTiff32(image, path, dpi); }

bool ReadJpeg(CImage32* image, const std::u16string& path, int*) { return LoadJpeg(image, path); }

// The merged image only; the resolution stays 600.
bool ReadPsd(CImage32* image, const std::u16string& path, int*) { return OpenPSD(path, image); }

struct TImageReaderRow {
  const char* ext;
  TImageReader read;
};

// Compared exactly, in this order.
constexpr TImageReaderRow kReaders[] = {
    {".bmp", ReadBmp},
    {".jpg", ReadJpeg},
    {".jpeg", ReadJpeg},
    {".png", ReadPng},
    {".psd", ReadPsd},
    {".tif", ReadTiff},
    {".tiff", ReadTiff},
};

}  // namespace

bool LoadImageAuto(CImage32* image, const std::u16string& path, const std::string& ext, int* dpi) {
  int scratch = 600;
  int* d = dpi ? dpi : &scratch;
  *d = 600;
  if (!image) return false;
  for (const TImageReaderRow& row : kReaders) {
    if (ext == row.ext) return ShortageSafe([&] { return row.read(image, path, d); });
  }
  return false;
}

}  // namespace sarn
