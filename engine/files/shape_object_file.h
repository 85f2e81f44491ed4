#pragma once
// The outline kinds of vector objects in their `S` elements: the freehand stroke
// (no `type`), "rect", "frect", "ellipse", "poly", "frame" and "line".

#include <string>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

class CMangaVector;

// Appends the attributes of the object's kind after the common ones; false (nothing
// written) when the kind is not an outline kind.
bool SaveShapeObject(const CMangaVector& object, tinyxml2::XMLElement* element);

// Makes the object the kind the type word names, when it is one of the outline
// kinds (the empty word is a stroke); *known tells whether it was. False when a
// number of the element is damaged.
bool OpenShapeObject(CMangaVector* object, const tinyxml2::XMLElement* element, const std::string& type,
                     bool* known);

}  // namespace sarn
