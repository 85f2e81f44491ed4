#include "engine/imageio/image_load_auto.h"

#include "engine/imageio/png_decoder.h"

namespace sarn {

bool LoadImageAuto(CImage32* image, const std::u16string& path, const std::string& ext, int* dpi) {
  if (dpi) *dpi = 600;
  if (ext == ".png") {
    CPngDecoder decoder;
    if (!decoder.OpenFile(path)) return false;
    return DecodePng32(decoder, image, nullptr);
  }
  return false;
}

}  // namespace sarn
