#include "engine/files/layer_overlay_file.h"

namespace sarn {

bool SaveLayerOverlay(const CMangaLayer*, tinyxml2::XMLElement*, CPackerEncode*, std::string_view) { return false; }
bool OpenLayerOverlay(CMangaLayer*, const tinyxml2::XMLElement*, const CPackerDecode*, std::string_view) {
  return false;
}

}  // namespace sarn
