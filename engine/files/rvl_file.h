#pragma once
// The standalone vector-layer file (.rvl): the objects of one vector layer outside
// any document, as an XML file whose root `VL` holds the size of the canvas they
// were drawn on (`w`, `h`) and one `S` element per object. It has no record file, so
// image objects lose their pixels and text objects keep their text only.

#include <string>

#include "engine/util/progress.h"

namespace tinyxml2 {
class XMLDocument;
}  // namespace tinyxml2

namespace sarn {

class CFontList;
class CMangaLayer;

// The canvas size a file names; 0 x 0 when it names none in 1..32760.
struct TVectorLayerCanvas {
  int width = 0;
  int height = 0;
};

// The canvas size the `VL` root of doc names.
TVectorLayerCanvas VectorLayerCanvas(const tinyxml2::XMLDocument& doc);

// Appends the declaration and the `VL` root with the layer's objects to doc.
bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, tinyxml2::XMLDocument* doc);
// Replaces the file at path with the layer's objects, never leaving a half-written
// file. False when it cannot be written.
bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, const std::u16string& path);

// Appends the objects of the file's `VL` to the layer (after the objects it holds).
// False when there is no `VL` or an object is damaged; the layer then keeps exactly
// what it held. canvas (may be null) receives the file's canvas size.
bool OpenVectorLayer(CMangaLayer* layer, tinyxml2::XMLDocument* doc, const CFontList* fonts,
                     ProgressCallback progress, TVectorLayerCanvas* canvas = nullptr);
// The same from a file; false also when it cannot be read or is no XML.
bool OpenVectorLayer(CMangaLayer* layer, const std::u16string& path, const CFontList* fonts,
                     ProgressCallback progress, TVectorLayerCanvas* canvas = nullptr);

}  // namespace sarn
