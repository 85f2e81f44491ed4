#pragma once
// The page template of a comic frame object as its `S` element stores it:
// innerWidth, innerHeight, outerWidth, outerHeight, cutSize (general numbers in
// centimetres), open ("true" / "false"), openOffset.

#include "engine/vector/manga_vector_prop.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

// Fills every field of the template from the element: an absent or empty length
// is 0.0, open is true only for exactly "true". False when a length is not wholly
// a finite number; the fields read before it stay filled.
bool GetComicTemplateInfo(const tinyxml2::XMLElement* element, TComicTemplate* comic);
// Appends the seven attributes, in the order above.
void SetComicTemplateInfo(tinyxml2::XMLElement* element, const TComicTemplate& comic);

}  // namespace sarn
