#pragma once
// The children of a Layer element that belong to other object formats: the objects
// of a vector layer and the balloon text of a text layer. The document writer and
// reader call these at the one place where such content goes; the object formats
// fill them in. Until then a vector layer keeps no objects in the file and a text
// layer keeps only its rendered pixels, its offset, anti-aliasing and colour.

#include <string>

#include "engine/util/progress.h"

namespace tinyxml2 {
class XMLElement;
}

namespace sarn {

class CFontList;
class CMangaLayer;
class CPackerDecode;
class CPackerEncode;

// Writes the objects of a vector layer into its element; images go to records named
// from prefix. False fails the save.
bool SaveVectorLayer(CMangaLayer* layer, tinyxml2::XMLElement* element, CPackerEncode* packer,
                     const std::string& prefix);
// Reads the objects of a vector layer; *count receives how many were read. False
// fails the open.
bool OpenVectorLayer(CMangaLayer* layer, tinyxml2::XMLElement* element, const CPackerDecode* records,
                     const std::string& prefix, CFontList* fonts, int* count);

// The text properties of a text layer: the writer starts by setting "type" to
// "text". False fails the save or the open.
bool SetTextProperty(const CMangaLayer* layer, tinyxml2::XMLElement* element);
bool GetTextProperty(CMangaLayer* layer, tinyxml2::XMLElement* element, CFontList* fonts);

}  // namespace sarn
