#pragma once
// A 3D scene object (`type` "3d") in its `S` element: its placement rectangle and
// scene flags, then the children `ObjectCount` (the editor's running counters),
// `Camera` (the scene camera) and `Objects` (one `Object` per primitive; imported
// meshes carry their `Vertices` and `Mesh`).

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

class CMangaVector;

// Appends the attributes after the common ones, then the three children.
void Save3DObject(const CMangaVector& object, tinyxml2::XMLElement* element);

// Makes the object a 3D scene (keeping the name read) from the element. False when a
// number is damaged or does not fit. Faces naming a vertex outside their mesh's
// vertex list are dropped.
bool Open3DObject(CMangaVector* object, const tinyxml2::XMLElement* element);

}  // namespace sarn
