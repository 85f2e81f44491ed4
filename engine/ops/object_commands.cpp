/*
 * Commands on the objects of the active vector layer. Each one finds its target through
 * ObjectTarget. When an undo stack is given, it pushes one record, changes the layer's object
 * list, and then marks the layer and the document edited. Conversions act only on the object
 * SingleSelected returns, and they share PushConvert for the record and AfterConvert for the
 * thumbnail refresh. ImportLayerObjects builds the new list aside and swaps it in, checking the
 * memory watch after each costly step and withdrawing its record when memory ran short;
 * ObjectImportLayer runs it inside ShortageSafe.
 */
#include "engine/ops/object_commands.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/draw/geometry.h"
#include "engine/files/rvl_file.h"
#include "engine/util/memory_shortage.h"
#include "engine/vector/manga_vector.h"

namespace sarn {

namespace {

// The target with exactly one selected object, the current one.
CMangaVector* SingleSelected(CMangaEngine* doc, TObjectTarget* t) {
  if (!ObjectTarget(doc, t)) return nullptr;
  auto& list = t->layer->vectors;
  if (list.SelectedCount() != 1) return nullptr;
  CMangaVector* object = list.Current();
  // A single selected object that is not the current one still gives null.
  return object && list.IsSelected(list.current) ? object : nullptr;
}

void PushConvert(CMangaUndo* undo, const TObjectTarget& t, const CMangaVector* object) {
  // Callers push this before they change the object, so the record holds the object as it was.
  if (undo) undo->PushUndoVector(object, t.layerIndex, t.layer->vectors.current, "Vector Convert");
}

void AfterConvert(const TObjectTarget& t, CMangaVector* object, bool resize) {
  // Only the frame conversions pass resize; the polygon conversion redraws the thumbnail at its
  // old size.
  if (resize) object->ResizeThumb();
  object->UpdateThumb();
  t.layer->UpdateThumb();
  t.layer->Edit();
  t.doc->Edit();
}

}  // namespace

bool ObjectTarget(CMangaEngine* doc, TObjectTarget* out) {
  *out = TObjectTarget{};
  CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  if (!layer || layer->type != kLayerVector) return false;
  *out = TObjectTarget{doc, layer, doc->layers.Count() > 0 ? doc->ActiveIndex() : -1};
  return true;
}

bool ObjectDuplicate(CMangaEngine* doc, CMangaUndo* undo) {
  TObjectTarget t;
  if (!ObjectTarget(doc, &t)) return false;
  const CMangaVector* source = t.layer->vectors.Current();
  if (!source) return false;
  // The copy goes right after the current object; the record names that same index, pushed only
  // once the add has succeeded.
  const int index = t.layer->vectors.current + 1;
  CMangaVector* copy = doc->AddVector(t.layer, index);
  if (!copy) return false;
  if (undo) undo->PushUndoVectorAdd(t.layerIndex, index, "Vector (Copy)");
  // The add moved the list under the source; find it again by position.
  copy->Copy(t.layer->vectors.At(index - 1), doc);
  t.layer->Edit();
  doc->Edit();
  return true;
}

bool ObjectDelete(CMangaEngine* doc, CMangaUndo* undo) {
  TObjectTarget t;
  if (!ObjectTarget(doc, &t) || t.layer->vectors.Empty()) return false;
  auto& list = t.layer->vectors;
  // One selected object that is the current one: only it is recorded, and its selection flag, its
  // list entry and its selection entry are removed in step, with the selection's current index
  // brought back in line with the list's.
  if (list.SelectedCount() == 1 && list.Current()) {
    const int i = list.current;
    if (undo) undo->PushUndoVectorDelete(list.At(i), t.layerIndex, i, "Vector (Delete)");
    list.SetSelected(i, false);
    list.erase(i);
    list.selected.erase(i);
    list.selected.current = list.current;
    list.select_adjust();
  } else {
    // Several selected objects, or no current one: the whole layer is recorded before VectorDelete
    // removes them.
    if (undo) undo->PushUndoLayer(t.layer, t.layerIndex, "Vector (Deletes)");
    t.layer->VectorDelete();
    list.select_adjust();
  }
  t.layer->OnUpdate();
  t.layer->Edit();
  doc->Edit();
  return true;
}

bool ObjectConvertPolygon(CMangaEngine* doc, CMangaUndo* undo) {
  TObjectTarget t;
  CMangaVector* object = SingleSelected(doc, &t);
  if (!object) return false;
  PushConvert(undo, t, object);
  // SetPolygon gets a copy of the points, not the object's own list that it rewrites.
  const std::vector<CVector2<double>> pts = object->points;
  object->SetPolygon(pts, false, 1.0);
  AfterConvert(t, object, false);
  return true;
}

bool ObjectConvertFrame(CMangaEngine* doc, CMangaUndo* undo, double frameWidth) {
  TObjectTarget t;
  CMangaVector* object = SingleSelected(doc, &t);
  if (!object) return false;
  if (object->prop.type == kVectorPolygon) {
    PushConvert(undo, t, object);
    const std::vector<CVector2<double>> pts = object->points;
    object->SetFrame(pts, frameWidth);
  } else if (object->prop.type == kVectorFrameRect) {
    PushConvert(undo, t, object);
    const double x = object->rect.x, y = object->rect.y, w = object->rect.width, h = object->rect.height;
    // A rectangle at 10, 20 of 30 by 40 gives the corners (10,20), (40,20), (40,60), (10,60), and
    // the frame keeps the rectangle's line width.
    object->SetFrame({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, object->prop.lineWidth);
  } else {
    // Any other kind is refused before a record is pushed.
    return false;
  }
  AfterConvert(t, object, true);
  return true;
}

bool ObjectIsRectFrame(const CMangaVector* object) {
  double x, y, w, h;
  return object && object->prop.type == kVectorFrame && IsRect(object->points, &x, &y, &w, &h);
}

bool ObjectConvertFrameRect(CMangaEngine* doc, CMangaUndo* undo) {
  TObjectTarget t;
  CMangaVector* object = SingleSelected(doc, &t);
  double x, y, w, h;
  // IsRect fills x, y, w and h, which become the new frame rectangle.
  if (!object || object->prop.type != kVectorFrame || !IsRect(object->points, &x, &y, &w, &h)) return false;
  PushConvert(undo, t, object);
  object->SetFrameRect(x, y, w, h, object->prop.lineWidth);
  AfterConvert(t, object, true);
  return true;
}

bool ParseStretchPercent(const std::u16string& text, double* percent) {
  std::string s;
  for (char16_t c : text) {
    // Any character outside ASCII rejects the whole text.
    if (c > 0x7F) return false;
    s.push_back(static_cast<char>(c));
  }
  const size_t first = s.find_first_not_of(" \t");
  const size_t last = s.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  const char* begin = s.data() + first;
  const char* end = s.data() + last + 1;
  // One leading plus sign is skipped here, because from_chars does not take it. For example, "
  // +150 " gives 150, while "+" alone gives an empty range and fails.
  if (*begin == '+') ++begin;
  double v = 0.0;
  const auto r = std::from_chars(begin, end, v);
  // The number must use up the whole trimmed text, so "50%" fails at the percent sign. Infinities,
  // 0 and negative values fail too.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v) || v <= 0.0) return false;
  *percent = v;
  return true;
}

bool ObjectStretch(CMangaEngine* doc, CMangaUndo* undo, double sx, double sy, bool fixed) {
  TObjectTarget t;
  if (!ObjectTarget(doc, &t) || t.layer->vectors.Empty()) return false;
  // Values are checked before the record is pushed. They are percentages: 150 becomes the factor
  // 1.5 below.
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0.0 || sy <= 0.0) return false;
  if (undo) undo->PushUndoLayer(t.layer, t.layerIndex, "Transform Vector");
  t.layer->ResampleVector(sx / 100.0, sy / 100.0, true, fixed);
  t.layer->Edit();
  doc->Edit();
  return true;
}

bool ObjectSelectAll(CMangaEngine* doc) {
  TObjectTarget t;
  if (!ObjectTarget(doc, &t)) return false;
  auto& list = t.layer->vectors;
  for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, true);
  return true;
}

bool ObjectSelectInverse(CMangaEngine* doc) {
  TObjectTarget t;
  if (!ObjectTarget(doc, &t)) return false;
  auto& list = t.layer->vectors;
  for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, !list.IsSelected(i));
  list.select_adjust();
  return true;
}

CMangaVector* ObjectAddRecorded(CMangaEngine* doc, CMangaUndo* undo, const char* label) {
  TObjectTarget t;
  if (!ObjectTarget(doc, &t)) return nullptr;
  // The record is pushed only after AddVector has succeeded, so a refused add leaves the history
  // untouched.
  const int index = t.layer->VectorAddIndex();
  CMangaVector* object = doc->AddVector(t.layer, index);
  if (!object) return nullptr;
  if (undo) undo->PushUndoVectorAdd(t.layerIndex, index, label);
  t.layer->Edit();
  doc->Edit();
  return object;
}

CMangaVector* ObjectAddImage(CMangaEngine* doc, CMangaUndo* undo, const CImage32& image,
                             const std::u16string& name) {
  CMangaVector* object = ObjectAddRecorded(doc, undo, "Vector (Add)");
  if (!object) return nullptr;
  object->SetImg32(image, kVectorImage);
  object->prop.name = name;
  // The image is taken to be at the document's resolution.
  object->prop.dpi = doc->dpi;
  return object;
}

namespace {

bool ImportLayerObjects(CMangaEngine* doc, CMangaUndo* undo, const std::u16string& path, const CFontList* fonts,
                        const CMemoryWatch& watch) {
  TObjectTarget t;
  if (!ObjectTarget(doc, &t)) return false;
  // Read aside, so that a damaged file costs nothing.
  auto scratch = std::make_unique<CMangaLayer>();
  scratch->type = kLayerVector;
  // The scratch layer is a vector layer tied to the document, so OpenVectorLayer reads into it as
  // it would into the active layer.
  scratch->core = doc;
  if (!OpenVectorLayer(scratch.get(), path, fonts, nullptr)) return false;
  // The new objects are made aside too, thumbnails and all: memory that runs out
  // on the way leaves the layer with the objects it had.
  auto fresh = std::make_unique<decltype(t.layer->vectors)>();
  for (int i = 0; i < scratch->vectors.Count(); ++i) {
    CMangaVector* object = fresh->add(nullptr);
    // A failed add ends the copying here; the memory watch below decides whether the import goes
    // on.
    if (!object) break;
    object->Copy(scratch->vectors.At(i), doc);
    object->SetParent(doc);
    object->ResizeThumb();
    object->UpdateThumb();
  }
  if (watch.Short()) return false;
  if (undo) {
    // The count shows whether PushUndoLayer really added a record, so only a record made by this
    // call is withdrawn.
    const int changesBefore = undo->changeCount;
    undo->PushUndoLayer(t.layer, t.layerIndex, "Vector (Import)");
    if (watch.Short()) {
      // A step recorded without all its objects would undo to less than was there.
      if (undo->changeCount != changesBefore) undo->WithdrawLastPush();
      return false;
    }
  }
  // The old objects go with the list that held the new ones.
  t.layer->vectors.swap(*fresh);
  t.layer->OnUpdate();
  t.layer->UpdateThumb();
  if (watch.Short()) {
    // The layer's pictures of its objects could not be drawn: the old objects return.
    t.layer->vectors.swap(*fresh);
    if (undo) undo->WithdrawLastPush();
    t.layer->OnUpdate();
    t.layer->UpdateThumb();
    return false;
  }
  t.layer->Edit();
  doc->Edit();
  return true;
}

}  // namespace

bool ObjectImportLayer(CMangaEngine* doc, CMangaUndo* undo, const std::u16string& path, const CFontList* fonts) {
  // The watch is made before ShortageSafe runs, so it sees every shortage during the import.
  const CMemoryWatch watch;
  return ShortageSafe([&] { return ImportLayerObjects(doc, undo, path, fonts, watch); });
}

}  // namespace sarn
