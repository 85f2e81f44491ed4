#include "engine/files/yrv_thumb.h"

namespace sarn {

void ThumbSize(int, int, int* width, int* height) {
  *width = 1;
  *height = 1;
}
bool DrawDocumentThumb(CMangaEngine*, CImage32*) { return false; }
bool SaveThumb(tinyxml2::XMLElement*, CPackerEncode*, const CImage32&) { return false; }
bool ReadThumb(const tinyxml2::XMLElement*, const CPackerDecode&, CImage32*, int*, int*) { return false; }
bool OpenYRVThumb(CImage32*, const std::u16string&, const std::u16string&, int, int, int*, int*) { return false; }
bool OpenYRVThumbFast(CImage32*, const std::vector<char>&, const std::u16string&, int, int, int*, int*) {
  return false;
}
bool OpenVYPThumb(CImage32*, const std::u16string&, int*, int*) { return false; }

}  // namespace sarn
