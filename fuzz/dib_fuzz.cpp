// Feeds arbitrary bytes to the bitmap reader the clipboard paste goes through: as a
// packed bitmap on the clipboard (into images of every depth) and as a .bmp file.
// The checked layout bounds every image by the input size, so nothing here needs a
// size cap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/raster/clipboard_image.h"
#include "engine/raster/dib.h"
#include "engine/raster/h_bitmap.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "platform/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sarn::IClipboard& clip = sarn::ClipboardService();
  if (clip.Open()) {
    clip.Empty();
    clip.SetData(sarn::TClipFormat::Dib, std::vector<uint8_t>(data, data + size));
    clip.Close();
  }
  sarn::CImage32 image32;
  sarn::CImage8 image8;
  sarn::CImage1 image1;
  int bpp = 0;
  sarn::GetClipImage(&image32, &image8, &image1, &bpp);

  // The same bytes read in place, into images deliberately larger than the bitmap.
  sarn::CDIB dib(data, size);
  if (dib.IsValid() && static_cast<int64_t>(dib.width) * dib.height <= (int64_t(1) << 20)) {
    sarn::CImage32 big32(dib.width + 3, dib.height + 2);
    dib.Blt(&big32);
    dib.BltColor(&big32);
    sarn::CImage8 big8(dib.width + 3, dib.height + 2);
    dib.Blt(&big8);
    sarn::CImage1 big1(dib.width + 9, dib.height + 2);
    dib.Blt(&big1);
  }
  sarn::CHBitmap file(data, size);
  if (file.IsValid() && static_cast<int64_t>(file.width) * file.height <= (int64_t(1) << 20)) {
    sarn::CImage32 img(file.width, file.height);
    file.Blt(&img);
    // Every depth through its colours, run-length coding included.
    file.BltColor(&img);
    sarn::CImage8 img8(file.width, file.height);
    file.Blt(&img8);
  }
  return 0;
}
