#pragma once
// The materials of a layer in a document: one `Material` child of the layer's
// element per material, in drawing order, and one row-blob record (zlib) per
// bitmap material named prefix + its position in the list ("layer2overlay0").
//   bitmap     type width height bpp="32" x y (truncated to integers) mulx muly rot bin
//   frameRect  type x0 y0 x1 y1 fw red green blue
//   framePoly  type num x0 y0 x1 y1 ... fw red green blue
// Frames come back opaque.

#include <string_view>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

class CMangaLayer;
class CPackerEncode;
class CPackerDecode;

// Appends the layer's materials to element and the bitmaps' records to packer.
// False when a record could not be built or was refused (the save must fail).
bool SaveLayerOverlay(const CMangaLayer* layer, tinyxml2::XMLElement* element, CPackerEncode* packer,
                      std::string_view prefix);

// Appends a material for each `Material` child of element to the layer's overlay,
// after those it holds, and redraws the overlay once. records may be null (bitmaps
// then come without pixels). False, adding nothing, when a number does not parse,
// a bitmap size is outside 0..32760 or its record is damaged: the open must fail.
bool OpenLayerOverlay(CMangaLayer* layer, const tinyxml2::XMLElement* element, const CPackerDecode* records,
                      std::string_view prefix);

}  // namespace sarn
