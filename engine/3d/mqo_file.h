#pragma once
// The Metasequoia document reader: the vertices and the triangle and quad faces of
// every object of a .mqo file, into caller-owned lists (passed empty). Faces come
// out wound the other way round from the file, so that they face out under this
// system's normal rule. Materials, UVs and binary chunks are ignored.

#include <cstdint>
#include <string>

#include "engine/3d/mesh_3d.h"
#include "engine/3d/vertices_3d.h"

namespace sarn {

// False when the file cannot be read, is too large, holds a number that does not
// convert, a face naming a vertex not read, or too many vertices or faces. What was
// appended before a failure stays in the lists, for the caller to discard.
bool OpenMqo(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh);
// The same on text in memory (it ends at size or at its first zero byte).
bool OpenMqoMem(const void* data, uint64_t size, CVertices3D* vertices, CMesh3D* mesh);

}  // namespace sarn
