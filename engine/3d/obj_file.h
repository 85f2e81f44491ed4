#pragma once
// The Wavefront object reader and writer: "v" vertices and the triangle and quad
// "f" faces (1-based indices, the part before a '/' counting), into caller-owned
// lists passed empty. Other lines (normals, texture coordinates, groups, materials)
// are ignored, and so are faces naming a vertex not yet read or of another size.

#include <cstdint>
#include <string>

#include "engine/3d/mesh_3d.h"
#include "engine/3d/vertices_3d.h"

namespace sarn {

// False when the file cannot be read, is too large, holds a "v" line of fewer than
// three coordinates, a number that does not convert, or too many vertices or faces.
bool OpenMayaObj(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh);
bool OpenMayaObjMem(const void* data, uint64_t size, CVertices3D* vertices, CMesh3D* mesh);

// Writes the vertices ("v"), their normals ("vn") and the faces ("f i//i", 1-based,
// quads with four groups) with CR LF line ends, replacing the file only once the
// whole text is written. Faces naming a vertex outside the list are left out.
bool SaveMayaObj(const std::u16string& path, const CVertices3D* vertices, const CMesh3D* mesh);

}  // namespace sarn
