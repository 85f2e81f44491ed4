/*
 * Each function succeeds without reading or changing the layer: the vector writer adds nothing,
 * the reader reports zero objects, and the text writer only marks the element as text.
 */
#include "engine/files/layer_objects_file.h"

#include <tinyxml2.h>

namespace sarn {

bool SaveVectorLayer(CMangaLayer*, tinyxml2::XMLElement*, CPackerEncode*, const std::string&) { return true; }

bool OpenVectorLayer(CMangaLayer*, tinyxml2::XMLElement*, const CPackerDecode*, const std::string&,
                     CFontList*, int* count) {
  // count may be null.
  if (count) *count = 0;
  return true;
}

bool SetTextProperty(const CMangaLayer*, tinyxml2::XMLElement* element) {
  if (element) element->SetAttribute("type", "text");
  return true;
}

bool GetTextProperty(CMangaLayer*, tinyxml2::XMLElement*, CFontList*) { return true; }

}  // namespace sarn
