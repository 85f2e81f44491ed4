#pragma once
// Adds a model file to a 3D object list as an imported mesh, the way the 3D editor's
// "Add From File..." does: the reader is chosen by the lower-case extension, and the
// model is scaled uniformly to a height of 30 cm and stood on the ground at the origin.

#include <string>

#include "engine/3d/objects_3d_list.h"

namespace sarn {

enum class TModelImport {
  Added,        // a new current object at the end of the list
  Unsupported,  // another extension, a file the reader refused, or a model it cannot scale
  ListFull,     // nothing added
};

// The colour every imported model gets (opaque green, 0xAARRGGBB).
constexpr uint32_t kImportedModelColor = 0xff40ff40u;
// The height an imported model is scaled to, in centimetres.
constexpr double kImportedModelHeight = 30.0;

// A model without vertices or faces, or one without height (every vertex at one y,
// where the scaling to 30 cm would divide by zero), counts as unsupported, and so does
// one whose scaled size is not a finite number: nothing is added for them.
TModelImport ImportModel3D(CObjects3DList* list, const std::u16string& path);

// The file name of a path, without its folder.
std::u16string ModelFileName(const std::u16string& path);

}  // namespace sarn
