#pragma once
// The objects of a vector layer as the `S` children of an element: the layer's
// `Layer` element in the document XML, or the root of a standalone vector-layer
// file. Every kind of object is one `S` element: the common attributes (colour,
// anti-aliasing, name, visibility, opacity), then those of its kind.

#include <string>

#include "engine/util/progress.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

class CFontList;
class CMangaLayer;
class CPackerDecode;
class CPackerEncode;

// Appends one `S` element per object, in the layer's order. The pixels of image and
// text objects go to the packer (when there is one) as records named prefix +
// the object's index. False when a record cannot be written.
bool SaveVectorLayer(const CMangaLayer* layer, tinyxml2::XMLElement* parent, CPackerEncode* packer,
                     const std::string& prefix);

// Appends an object to the layer for each `S` child of parent, after the objects the
// layer holds; once the layer is full the rest are passed over. *count (may be
// null) receives how many were added. records may be null (no pixels); fonts gives
// the character sets of text fonts and may be null. False for a damaged element: a
// number that does not read or does not fit; the layer then holds exactly the
// objects it held before.
bool OpenVectorLayer(CMangaLayer* layer, tinyxml2::XMLElement* parent, const CPackerDecode* records,
                     const std::string& prefix, const CFontList* fonts, ProgressCallback progress, int* count);

}  // namespace sarn
