#include "engine/imageio/bmp_dib.h"

#include "engine/imageio/bmp_header.h"
#include "engine/imageio/bmp_reader.h"
#include "engine/imageio/memory_warning.h"
#include "engine/raster/h_bitmap.h"

namespace sarn {

bool OpenBitmapDIB(CImage32* image, const std::u16string& path) {
  if (!image) return false;
  // The common kinds stream through the own readers a block at a time; the checked
  // reader below holds the whole file in memory and takes everything else.
  {
    CByteSource src;
    TBmpFile f;
    int dpi = 0;
    if (src.OpenFile(path) && ReadBmpHeader(src, &f) == TBmpHeader::kOk) {
      if (f.bitCount == 24 && OpenBitmap24(*image, src, &dpi, nullptr)) return true;
      if (f.bitCount == 8 && OpenBitmap8Color(*image, src, &dpi, nullptr)) return true;
    }
  }
  const CHBitmap bitmap(path);
  if (!bitmap.IsValid() || bitmap.width > kBmpMaxSide || bitmap.height > kBmpMaxSide) return false;
  if (!image->Resize(bitmap.width, bitmap.height)) {
    ShowMemoryWarning(bitmap.width, bitmap.height);
    return false;
  }
  if (!bitmap.BltColor(image)) return false;
  image->Filter(kFilterOr, TBpp32(0xFF000000u));
  return true;
}

}  // namespace sarn
