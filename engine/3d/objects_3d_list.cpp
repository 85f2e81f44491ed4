/*
 * Implements the editing operations of the 3D object list on top of class_array_sel, which
 * supplies the storage, the current index and the selection. Objects are added and removed only
 * through the base's add and erase, and select_adjust runs after a change so the selection matches
 * the new indices. The default-camera flag lives on the camera objects themselves, so the list
 * keeps it unique by rewriting it on every camera.
 */
#include "engine/3d/objects_3d_list.h"

namespace sarn {

CObject3D* CObjects3DList::Add(int* index) {
  if (Full()) return nullptr;
  return add(index);
}

CObject3D* CObjects3DList::Duplicate(int* index) {
  if (Full()) return nullptr;
  if (Empty()) return add(0);
  const int from = current;
  // The copy goes right after its source; index then receives current, which names the new entry.
  const int to = from + 1;
  CObject3D* copy = add(to);
  if (!copy) return nullptr;
  // Copied after insertion: only entries after from shifted, so from still names the source.
  copy->Copy(At(from));
  if (index) *index = current;
  return copy;
}

void CObjects3DList::DeleteActive() {
  // Read before the erase, because afterwards the indices after the deleted object shift down.
  const int defaultCamera = Empty() ? -1 : DefaultCameraIndex();
  const bool wasDefault = !Empty() && current == defaultCamera;
  const int i = current;
  selected.erase(i);
  erase(i);
  select_adjust();
  if (!wasDefault) return;
  // The first remaining camera inherits the default flag; with no camera left, none is default.
  for (int k = 0; k < Count(); ++k) {
    if (At(k)->type == kPrimitive3DCamera) {
      SetDefaultCamera(k);
      return;
    }
  }
}

void CObjects3DList::Copy(const CObjects3DList* src) {
  Clear();
  if (!src || src == this) return;
  // Counters are copied after Clear zeroed them, so default names continue numbering from src's
  // counts.
  for (int k = 0; k < kPrimitive3DKinds; ++k) primitiveCount[k] = src->primitiveCount[k];
  for (int k = 0; k < src->Count(); ++k) {
    CObject3D* o = Add(nullptr);
    if (!o) break;
    o->Copy(src->At(k));
  }
  if (!src->Empty() && Valid(src->current)) SelectOnly(src->current);
}

void CObjects3DList::Clear() {
  clear();
  ClearPrimitiveCount();
}

void CObjects3DList::ClearPrimitiveCount() {
  for (int32_t& c : primitiveCount) c = 0;
}

int CObjects3DList::DefaultCameraIndex() const {
  for (int k = 0; k < Count(); ++k) {
    const CObject3D* o = At(k);
    if (o->type == kPrimitive3DCamera && o->camera.defaultCamera) return k;
  }
  return -1;
}

void CObjects3DList::SetDefaultCamera(int i) {
  for (int k = 0; k < Count(); ++k) {
    CObject3D* o = At(k);
    if (o->type == kPrimitive3DCamera) o->camera.defaultCamera = (k == i);
  }
}

int CObjects3DList::ObjectNum(TPrimitive3D kind) const {
  int n = 0;
  for (int k = 0; k < Count(); ++k) n += At(k)->type == kind ? 1 : 0;
  return n;
}

void CObjects3DList::AfterEdit() {
  const CObject3D* o = Current();
  if (o && o->type == kPrimitive3DCamera) SelectOnly(0);
}

int CObjects3DList::StageIndex() const {
  for (int k = 0; k < Count(); ++k) {
    if (At(k)->IsStage()) return k;
  }
  return -1;
}

void CObjects3DList::SelectOnly(int i) {
  if (!Valid(i)) return;
  current = i;
  ClearSelection();
  SetSelected(i, true);
  selected.current = i;
  select_adjust();
}

}  // namespace sarn
