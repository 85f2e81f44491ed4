// Feeds arbitrary bytes as a packed tile stream to the unpacker of every depth. The
// stream is checked before any tile changes, so whatever the bytes, unpacking either
// writes whole tiles inside the image or refuses.

#include <cstddef>
#include <cstdint>

#include "engine/document/tile_packer.h"

namespace {

template <class TPacker, class TImage>
void Unpack(const uint8_t* data, size_t size) {
  TImage image;
  image.Resize(300, 260);
  TPacker packer;
  if (packer.Assign(data, size)) packer.Deflate(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Unpack<sarn::CTilePacker32, sarn::CImageTile32>(data, size);
  Unpack<sarn::CTilePacker8, sarn::CImageTile8>(data, size);
  Unpack<sarn::CTilePacker1, sarn::CImageTile1>(data, size);
  return 0;
}
