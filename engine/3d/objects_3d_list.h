#pragma once
// The primitives of one 3D guide: up to 1024 objects with one selection flag each and
// a current object, plus running counters of the objects the editor has added by
// kind (they number the default names). The list owns its objects.

#include <cstdint>

#include "engine/3d/object_3d.h"
#include "engine/util/class_array.h"

namespace sarn {

class CObjects3DList : public class_array_sel<CObject3D, 1024> {
 public:
  static constexpr int kMaxObjects = 1024;

  // Counters by kind - 1: camera, box, plane, roof, stairway, kind 6, mesh.
  int32_t primitiveCount[kPrimitive3DKinds] = {};

  CObjects3DList() = default;

  // Appends a default object and makes it the current and only selected one; null
  // when the list is full.
  CObject3D* Add(int* index);
  // Inserts a copy of the current object right after it, current and only selected;
  // on an empty list a default object at 0 (index not written). Null when full.
  CObject3D* Duplicate(int* index);
  // Deletes the current object; a deleted default camera passes the flag on to the
  // first camera left.
  void DeleteActive();
  // Deep copy of src with its counters, current object and selection; null clears.
  void Copy(const CObjects3DList* src);
  // Deletes every object and zeroes the counters; the current index stays.
  void Clear();
  void ClearPrimitiveCount();
  // Index of the first camera marked default; -1 when none.
  int DefaultCameraIndex() const;
  // Marks camera i as the default one and no other.
  void SetDefaultCamera(int i);
  int ObjectNum(TPrimitive3D kind) const;
  // With a camera current, object 0 becomes the current and only selected one.
  void AfterEdit();
  // Index of the first ground stage; -1 when none.
  int StageIndex() const;
  // Makes object i the current and only selected one (nothing for a bad index).
  void SelectOnly(int i);
};

}  // namespace sarn
