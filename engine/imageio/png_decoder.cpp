#include "engine/imageio/png_decoder.h"

namespace sarn {

bool CPngDecoder::OpenFile(const std::u16string&) { return false; }
bool CPngDecoder::OpenMem(const void*, size_t) { return false; }
bool DecodePng32(const CPngDecoder&, CImage32*, ProgressCallback) { return false; }
bool LoadPng32(const std::u16string&, CImage32*, int*) { return false; }

}  // namespace sarn
