#pragma once
// What a row of the object list says about its object: the kind's text with its
// numbers, the name (marked when anti-aliased) and the slot of the kind's icon.

#include <string>

#include "engine/vector/manga_vector.h"

namespace sarn {

// The kind's text in the current language, e.g. "Polygon [5 Vertex]"; empty for an
// unknown kind.
std::u16string ObjectTypeText(const CMangaVector& object);
// The name, with " (AA)" for anti-aliased objects of the kinds that draw edges.
std::u16string ObjectRowName(const CMangaVector& object);
// Icon slot 0..10 of the kind, -1 for none.
int ObjectIconSlot(TVectorType type);
// Whether the row shows colour chips (every kind but images, comic guides and 3D).
bool ObjectHasColourChip(TVectorType type);

}  // namespace sarn
