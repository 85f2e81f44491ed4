#pragma once
// The texts the 3D object list shows for a primitive: a one-line description of its
// kind and sizes, and its name as listed (the default camera marked with "*").

#include <string>

#include "engine/3d/object_3d.h"

namespace sarn {

// "Box [100.00 x 100.00 x 100.00 cm]", "Obj [8 vertices]", ...; empty for kinds
// without a description.
std::u16string Object3DCaption(const CObject3D& object);
// The name, preceded by "*" for the default camera.
std::u16string Object3DListName(const CObject3D& object);

}  // namespace sarn
