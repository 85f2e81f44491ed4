/*
 * Records document changes for undo in a fixed ring of kRing slots, with an undo record and a redo
 * record at each position. A push runs Begin, then fills the slot's TUndoData under a memory watch
 * and ShortageSafe, then End. End counts the step only when the record came out whole; otherwise
 * it clears the slot so a partial record is never kept. After each counted push, CutBySize drops
 * the oldest steps once their records together exceed cutSize. position, redoOffset, steps and
 * changeCount are shared by all the ring methods and must move together.
 */
#include "engine/document/manga_undo.h"

#include <algorithm>
#include <new>

#include "engine/document/manga_engine.h"
#include "engine/document/tile_bytes.h"
#include "engine/util/memory_shortage.h"

namespace sarn {

// ---------------------------------------------------------------------------
// Records

void TUndoData::Clear() { *this = TUndoData(); }

// Adds the tile storage of the three images to the byte length of srcData and the element size
// times count of both point arrays.
int64_t VectorBytes(const CMangaVector& v) {
  int64_t bytes = TileBytes(v.img32) + TileBytes(v.img8) + TileBytes(v.img1);
  bytes += static_cast<int64_t>(v.srcData.size());
  bytes += static_cast<int64_t>(v.points.size()) * static_cast<int64_t>(sizeof(v.points[0]));
  bytes += static_cast<int64_t>(v.strokePoints.size()) * static_cast<int64_t>(sizeof(v.strokePoints[0]));
  return bytes;
}

// Sums every attached pack and crop, then recurses into parts, so a multi-layer record counts all
// of its pieces.
int64_t TUndoData::Size() const {
  int64_t bytes = 0;
  if (crop32) bytes += TileBytes(*crop32);
  if (crop8) bytes += TileBytes(*crop8);
  if (selectCopy) bytes += TileBytes(*selectCopy);
  if (crop1) bytes += TileBytes(*crop1);
  if (tiles32) bytes += tiles32->Size();
  if (tiles8) bytes += tiles8->Size();
  if (tiles1) bytes += tiles1->Size();
  if (enginePack) bytes += enginePack->Size();
  if (layerPack) bytes += layerPack->Size();
  if (layerPack2) bytes += layerPack2->Size();
  // Object copies hold pixels too; leaving them out would let the history grow
  // past its limit.
  if (vector) bytes += VectorBytes(*vector);
  for (const TUndoData& p : parts) bytes += p.Size();
  return bytes;
}

// ---------------------------------------------------------------------------
// Helpers

template <class T>
std::unique_ptr<T> CropTiles(const T& image, const NRECT& rect) {
  // nothrow new, so a failed allocation returns null here instead of throwing.
  std::unique_ptr<T> crop(new (std::nothrow) T());
  // A crop short of its grid is noted, so that a record holding it is not pushed
  // (tiles that cannot be had are noted where they are allocated).
  if (!crop) {
    NoteMemoryShortage();
    return crop;
  }
  // An empty rectangle gives an empty crop without a noted shortage; that is a normal result.
  if (rect.width <= 0 || rect.height <= 0) return crop;
  if (!crop->Resize(rect.width, rect.height)) {
    NoteMemoryShortage();
    return crop;
  }
  CBltInfo<typename T::PixelType> info;
  info.type = kBltCopy;
  // Copies only the rectangle into a crop of the rectangle's size, with its origin at (0, 0).
  crop->Blt(&info, 0, 0, const_cast<T&>(image), rect.x, rect.y, rect.width, rect.height);
  return crop;
}
// Explicit instantiations for the three pixel depths.
template std::unique_ptr<CImageTile32> CropTiles(const CImageTile32&, const NRECT&);
template std::unique_ptr<CImageTile8> CropTiles(const CImageTile8&, const NRECT&);
template std::unique_ptr<CImageTile1> CropTiles(const CImageTile1&, const NRECT&);

// Returns the indexes of vectors that are both visible and selected, in layer order; a null layer
// gives an empty list.
std::vector<int> SelectedVisibleVectors(const CMangaLayer* layer) {
  std::vector<int> out;
  if (!layer) return out;
  for (int i = 0; i < layer->vectors.Count(); ++i) {
    const CMangaVector* v = layer->vectors.At(i);
    if (v && v->prop.visible && layer->vectors.IsSelected(i)) out.push_back(i);
  }
  return out;
}

void StoreMaterialPlacement(TUndoData& d, const CMangaLayerOverlayData& item) {
  const CMangaLayerOverlayProp& p = item.prop;
  d.index3 = item.kind;
  // Both are reset, so values and points from a differently kinded item cannot remain.
  d.values = {};
  d.points.clear();
  // The values layout depends on the kind. Image items store x, y, both scales and rotation.
  // Rectangular frames store both corners and the frame width. Other kinds keep their points, with
  // the frame width in values[0].
  if (item.kind == kMaterialImage) {
    d.values = {p.x, p.y, p.mulx, p.muly, p.rot};
  } else if (item.kind == kMaterialFrameRect) {
    d.values = {p.x0, p.y0, p.x1, p.y1, static_cast<double>(p.fw)};
  } else {
    d.points = p.points;
    d.values[0] = p.fw;
  }
  d.frameColor = p.color;
}

NRECT LayerLayout(const CMangaLayer* layer) {
  // A null or non-bitmap layer gives a null rectangle.
  if (!layer || !layer->TypeBitmap()) return NRECT();
  return NRECT(layer->ofsx, layer->ofsy, layer->Width(), layer->Height());
}

std::vector<int> LayerLayouts(const CMangaEngine* document, const std::vector<int>& indexes) {
  std::vector<int> out;
  for (int i : indexes) {
    const NRECT r = LayerLayout(document ? document->LayerAt(i) : nullptr);
    // Flattened to four ints per index, so indexes {2, 5} give 8 values: x, y, width, height for
    // each.
    out.insert(out.end(), {r.x, r.y, r.width, r.height});
  }
  return out;
}

// A record short of pixels would undo to less than was there: a pack that is not
// whole is noted as a shortage, so that a push is taken back and an undo refused.
template <class TPacker, class TImage>
bool PackImage(std::unique_ptr<TPacker>& p, const TImage& image, const NRECT* rect, int mode) {
  // The packer is created with the given mode before it reads the image; rect may be null.
  p = std::make_unique<TPacker>(mode);
  if (p->Inflate(image, rect)) return true;
  NoteMemoryShortage();
  return false;
}
template bool PackImage(std::unique_ptr<CTilePacker32>&, const CImageTile32&, const NRECT*, int);
template bool PackImage(std::unique_ptr<CTilePacker8>&, const CImageTile8&, const NRECT*, int);
template bool PackImage(std::unique_ptr<CTilePacker1>&, const CImageTile1&, const NRECT*, int);

bool PackLayerWhole(std::unique_ptr<CMangaLayerPacked>& p, const CMangaLayer* layer) {
  p = std::make_unique<CMangaLayerPacked>();
  // A null layer leaves an empty pack and still counts as whole.
  if (!layer || p->Inflate(layer, layer->core)) return true;
  NoteMemoryShortage();
  return false;
}

// ---------------------------------------------------------------------------
// Ring

const TUndoData* CMangaUndo::NextUndo() const {
  // The latest undoable record sits one slot before position + redoOffset.
  return CanUndo() ? &undoRing[Wrap(position + redoOffset - 1)] : nullptr;
}

const TUndoData* CMangaUndo::NextRedo() const {
  return CanRedo() ? &redoRing[Wrap(position + redoOffset)] : nullptr;
}

void CMangaUndo::Clear() {
  // pushCount is not reset here.
  for (auto& d : undoRing) d.Clear();
  for (auto& d : redoRing) d.Clear();
  steps = 0;
  position = 0;
  redoOffset = 0;
  changeCount = 0;
}

int64_t CMangaUndo::Size() const {
  int64_t bytes = 0;
  // Every slot of both rings is counted, including slots outside the current steps.
  for (const auto& d : undoRing) bytes += d.Size();
  for (const auto& d : redoRing) bytes += d.Size();
  return bytes;
}

TUndoData* CMangaUndo::PopRedo(CMangaEngine*) {
  if (redoOffset == 0) return nullptr;
  // Returns the redo record at position + redoOffset and moves the offset up by one, counting a
  // change; it returns null when the offset is already zero.
  const int s = Wrap(position + redoOffset);
  redoOffset += 1;
  changeCount += 1;
  return &redoRing[s];
}

void CMangaUndo::UnpopUndo() {
  // The same offset and change bookkeeping as PopRedo, with no slot returned.
  redoOffset += 1;
  changeCount += 1;
}

void CMangaUndo::UnpopRedo() {
  // Reverses the bookkeeping of PopRedo.
  redoOffset -= 1;
  changeCount -= 1;
}

TUndoData& CMangaUndo::Begin(TUndoType type, const std::string& label) {
  if (redoOffset != 0) {
    // The undone steps can never be redone; their records go when their slots are
    // written again, cut or cleared.
    position = Wrap(position + redoOffset);
    steps += redoOffset;
    redoOffset = 0;
  }
  // Both records at the slot are emptied, so nothing from an earlier step is left behind; the slot
  // is not counted until End.
  undoRing[position].Clear();
  redoRing[position].Clear();
  TUndoData& d = undoRing[position];
  d.type = type;
  d.label = label;
  return d;
}

void CMangaUndo::WithdrawLastPush() {
  // Refused while any step is undone, since position then no longer points just past the last
  // push.
  if (steps == 0 || redoOffset != 0) return;
  position = Wrap(position - 1);
  undoRing[position].Clear();
  redoRing[position].Clear();
  steps -= 1;
  changeCount -= 1;
  pushCount -= 1;
}

bool CMangaUndo::End(bool whole, const CMemoryWatch& watch) {
  if (!whole || watch.Short()) {
    undoRing[position].Clear();
    redoRing[position].Clear();
    // A fill that failed without noting a shortage is noted here, so the failure is visible to the
    // watch in later checks.
    if (!watch.Short()) NoteMemoryShortage();
    return false;
  }
  // steps never exceeds the ring size; once the ring is full, the newest slot overwrites the
  // oldest.
  steps = std::min(steps + 1, kRing);
  position = Wrap(position + 1);
  // The new step counts toward the total, so a single large record can push older steps out.
  CutBySize();
  changeCount += 1;
  pushCount += 1;
  return true;
}

void CMangaUndo::CutBySize() {
  if (steps == 0) return;
  int64_t total = 0;
  // Walks from the newest slot toward the oldest, adding both records of each slot.
  for (int k = 0; k < steps; ++k) {
    const int s = Wrap(position - 1 - k);
    total += undoRing[s].Size() + redoRing[s].Size();
    if (total > cutSize) {
      // The k newest steps are kept, never fewer than one, so the newest survives even when it
      // alone exceeds cutSize.
      steps = std::max(k, 1);
      // Clears every slot outside the kept steps, starting at position, the next slot to be
      // written, and going on through the oldest.
      for (int j = 0; j < kRing - steps; ++j) {
        const int c = Wrap(position + j);
        undoRing[c].Clear();
        redoRing[c].Clear();
      }
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Pushes

// Fills a new record between Begin and End; one that could not be filled whole (an
// allocation failed or threw on the way) is not pushed.
template <class F>
bool CMangaUndo::Record(TUndoType type, const std::string& label, F&& fill) {
  // The watch is made before Begin, so any shortage noted while filling is seen by End.
  const CMemoryWatch watch;
  TUndoData& d = Begin(type, label);
  const bool whole = ShortageSafe([&] {
    fill(d);
    return true;
  }, false);
  return End(whole, watch);
}

bool CMangaUndo::PushUndoRect(const CImageTile32& image, const NRECT* rect, int index,
                              const std::string& label) {
  // A null or empty rectangle records nothing and still reports success.
  if (!rect || rect->IsNull()) return true;
  return Record(kUndoRect32, label, [&](TUndoData& d) {
    d.rect = *rect;
    d.index = index;
    PackImage(d.tiles32, image, rect, packMode);
  });
}

bool CMangaUndo::PushUndoRect(const CImageTile8& image, const NRECT* rect, int index,
                              const std::string& label) {
  if (!rect || rect->IsNull()) return true;
  return Record(kUndoRect8, label, [&](TUndoData& d) {
    d.rect = *rect;
    d.index = index;
    PackImage(d.tiles8, image, rect, packMode);
  });
}

bool CMangaUndo::PushUndoRect(const CImageTile1& image, const NRECT* rect, int index,
                              const std::string& label) {
  if (!rect || rect->IsNull()) return true;
  return Record(kUndoRect1, label, [&](TUndoData& d) {
    d.rect = *rect;
    d.index = index;
    PackImage(d.tiles1, image, rect, packMode);
  });
}

bool CMangaUndo::PushUndoSelectRect(const CImageTile8& mask, const NRECT* rect, int index, TSelectType type,
                                    const std::string& label) {
  return Record(kUndoSelectRect, label, [&](TUndoData& d) {
    if (rect) d.rect = *rect;
    d.index = index;
    d.selectType = type;
    // With no rectangle given, the record's default rectangle from Clear is used for both the
    // stored rect and the pack.
    PackImage(d.tiles8, mask, rect ? rect : &d.rect, packMode);
  });
}

bool CMangaUndo::PushUndoLayer(const CMangaLayer* layer, int index, const std::string& label) {
  return Record(kUndoLayer, label, [&](TUndoData& d) {
    d.index = index;
    PackLayerWhole(d.layerPack, layer);
  });
}

bool CMangaUndo::PushUndoLayerAdd(int index, const std::string& label) {
  // Only the index is needed; nothing of the layer is stored.
  return Record(kUndoLayerAdd, label, [&](TUndoData& d) {
    d.index = index;
  });
}

bool CMangaUndo::PushUndoLayerDelete(const CMangaLayer* layer, int index, const std::string& label) {
  return Record(kUndoLayerDelete, label, [&](TUndoData& d) {
    d.index = index;
    PackLayerWhole(d.layerPack, layer);
  });
}

namespace {
// One value per layer, in stack order; a null document gives an empty list.
std::vector<int> ParentIds(const CMangaEngine* doc) {
  std::vector<int> out;
  for (int i = 0; doc && i < doc->layers.Count(); ++i) out.push_back(doc->layers.At(i)->parentId);
  return out;
}
std::vector<int> LayerIds(const CMangaEngine* doc) {
  std::vector<int> out;
  for (int i = 0; doc && i < doc->layers.Count(); ++i) out.push_back(doc->layers.At(i)->id);
  return out;
}
std::vector<int> LinkGroups(const CMangaEngine* doc) {
  std::vector<int> out;
  for (int i = 0; doc && i < doc->layers.Count(); ++i) out.push_back(doc->layers.At(i)->group);
  return out;
}
}  // namespace

std::vector<int> UndoParentIds(const CMangaEngine* doc) { return ParentIds(doc); }
std::vector<int> UndoLayerIds(const CMangaEngine* doc) { return LayerIds(doc); }
std::vector<int> UndoLinkGroups(const CMangaEngine* doc) { return LinkGroups(doc); }

bool CMangaUndo::PushUndoLayerInsert(const CMangaEngine* document, int to, int from,
                                     const std::string& label) {
  return Record(kUndoLayerInsert, label, [&](TUndoData& d) {
    d.index = to;
    d.index2 = from;
    // The parent ids are taken before the move is applied, together with both positions.
    d.list = ParentIds(document);
  });
}

bool CMangaUndo::PushUndoLayerInserts(const CMangaEngine* document, const std::string& label) {
  return Record(kUndoLayerInserts, label, [&](TUndoData& d) {
    // Both the layer ids and the parent ids are stored, one of each per layer.
    d.list2 = LayerIds(document);
    d.list = ParentIds(document);
  });
}

bool CMangaUndo::PushUndoLayerSelect(const CMangaLayer* layer, int index, const CMangaSelect* select,
                                     const std::string& label) {
  return Record(kUndoLayerSelect, label, [&](TUndoData& d) {
    d.index = index;
    PackLayerWhole(d.layerPack, layer);
    // A null rectangle packs the whole mask.
    if (select) PackImage(d.tiles8, select->mask, nullptr, packMode);
  });
}

bool CMangaUndo::PushUndoLayerProp(int index, const TMangaLayerProp& prop, const std::string& label) {
  return Record(kUndoLayerProp, label, [&](TUndoData& d) {
    d.index = index;
    d.layerProp = prop;
  });
}

bool CMangaUndo::PushUndoLayerMerge(const CMangaLayer* upper, int upperIndex, const CMangaLayer* lower,
                                    int lowerIndex, bool flag, const std::string& label) {
  return Record(kUndoLayerMerge, label, [&](TUndoData& d) {
    d.index = upperIndex;
    d.index2 = lowerIndex;
    // The flag is kept as 0 or 1 in index3.
    d.index3 = flag ? 1 : 0;
    PackLayerWhole(d.layerPack, upper);
    PackLayerWhole(d.layerPack2, lower);
  });
}

bool CMangaUndo::PushUndoLayerMove(const CMangaLayer* layer, int index, int dx, int dy,
                                   const std::string& label) {
  return Record(kUndoLayerMove, label, [&](TUndoData& d) {
    d.index = index;
    // The layout before the move; a non-bitmap layer stores a null rectangle. The offset goes into
    // index2 and index3.
    d.rect = LayerLayout(layer);
    d.index2 = dx;
    d.index3 = dy;
  });
}

namespace {
// Crops from d.rect, so callers set the rectangle first. Layer types other than the three bitmap
// depths store no crop.
void StoreCrop(TUndoData& d, const CMangaLayer* layer) {
  if (!layer) return;
  if (layer->type == kLayer32bpp)
    d.crop32 = CropTiles(layer->img32, d.rect);
  else if (layer->type == kLayer8bpp)
    d.crop8 = CropTiles(layer->img8, d.rect);
  else if (layer->type == kLayer1bpp)
    d.crop1 = CropTiles(layer->img1, d.rect);
}
}  // namespace

void StoreLayerCrop(TUndoData& d, const CMangaLayer* layer) { StoreCrop(d, layer); }

namespace {
// The selection a moved part takes along, into the record.
bool StoreSelect(TUndoData& d, const CMangaSelect* select, int selectIndex) {
  // The selection index is always stored; a null selection stores no mask and counts as whole.
  d.selectIndex = selectIndex;
  if (!select) return true;
  d.selectType = select->kind;
  d.selectCopy.reset(new (std::nothrow) CImageTile8());
  // False when the copy object or its tiles could not be had, which marks the record as not whole.
  return d.selectCopy && d.selectCopy->Copy(select->mask);
}
}  // namespace

bool CMangaUndo::PushUndoLayerMovePart(const CMangaLayer* layer, int index, const CMangaSelect* select,
                                       int selectIndex, const NRECT* rect, const std::string& label) {
  const CMemoryWatch watch;
  TUndoData& d = Begin(kUndoLayerMovePart, label);
  const bool whole = ShortageSafe([&] {
    d.index = index;
    // The rectangle must be in place before StoreCrop reads it.
    if (rect) d.rect = *rect;
    StoreCrop(d, layer);
    return StoreSelect(d, select, selectIndex);
  }, false);
  return End(whole, watch);
}

bool CMangaUndo::PushUndoLayerMoveParts(const std::vector<TLayerRect>& layers, const CMangaSelect* select,
                                        int selectIndex, const std::string& label) {
  const CMemoryWatch watch;
  TUndoData& d = Begin(kUndoLayerMoveParts, label);
  const bool whole = ShortageSafe([&] {
    // One part per layer, each with its own index, rectangle and crop; the selection goes on the
    // outer record only once.
    d.parts.resize(layers.size());
    for (size_t k = 0; k < layers.size(); ++k) {
      TUndoData& p = d.parts[k];
      p.index = layers[k].index;
      p.rect = layers[k].rect;
      StoreCrop(p, layers[k].layer);
    }
    return StoreSelect(d, select, selectIndex);
  }, false);
  return End(whole, watch);
}

bool CMangaUndo::PushUndoLayerMovePartCopy(const CMangaLayer* layer, int index, const NRECT* rect,
                                           const std::string& label) {
  return Record(kUndoLayerMovePartCopy, label, [&](TUndoData& d) {
    d.index = index;
    if (rect) d.rect = *rect;
    StoreCrop(d, layer);
  });
}

bool CMangaUndo::PushUndoLayerMoveMany(const CMangaEngine* document, const std::vector<int>& indexes, int dx,
                                       int dy, const std::string& label) {
  return Record(kUndoLayerMoveMany, label, [&](TUndoData& d) {
    d.index2 = dx;
    d.index3 = dy;
    d.list = indexes;
    // list holds the indexes and list2 the four layout values of each, in the same order.
    d.list2 = LayerLayouts(document, indexes);
  });
}

bool CMangaUndo::PushUndoLayer2(const CMangaLayer* layer, const CMangaLayer* layer2, int index, int index2,
                                const std::string& label) {
  return Record(kUndoLayer2, label, [&](TUndoData& d) {
    d.index = index;
    d.index2 = index2;
    PackLayerWhole(d.layerPack, layer);
    PackLayerWhole(d.layerPack2, layer2);
  });
}

bool CMangaUndo::PushUndoGroup(const CMangaEngine* document, const std::string& label) {
  return Record(kUndoGroup, label, [&](TUndoData& d) {
    d.list = LinkGroups(document);
  });
}

namespace {
std::unique_ptr<CMangaVector> CopyVector(const CMangaVector* v) {
  std::unique_ptr<CMangaVector> out(new (std::nothrow) CMangaVector());
  // A failed allocation is noted and returns null; a null source gives an empty object.
  if (!out) NoteMemoryShortage();
  if (out && v) out->Copy(v, v->parent);
  return out;
}
}  // namespace

std::unique_ptr<CMangaVector> UndoCopyVector(const CMangaVector* v) { return CopyVector(v); }

bool CMangaUndo::PushUndoVector(const CMangaVector* object, int layerIndex, int objectIndex,
                                const std::string& label) {
  return Record(kUndoVector, label, [&](TUndoData& d) {
    d.index = layerIndex;
    d.index2 = objectIndex;
    d.vector = CopyVector(object);
  });
}

bool CMangaUndo::PushUndoVectorAdd(int layerIndex, int objectIndex, const std::string& label) {
  return Record(kUndoVectorAdd, label, [&](TUndoData& d) {
    d.index = layerIndex;
    d.index2 = objectIndex;
  });
}

bool CMangaUndo::PushUndoVectorDelete(const CMangaVector* object, int layerIndex, int objectIndex,
                                      const std::string& label) {
  return Record(kUndoVectorDelete, label, [&](TUndoData& d) {
    d.index = layerIndex;
    d.index2 = objectIndex;
    d.vector = CopyVector(object);
  });
}

bool CMangaUndo::PushUndoVectorProp(const TMangaVectorProp& prop, int layerIndex, int objectIndex,
                                    const std::string& label) {
  return Record(kUndoVectorProp, label, [&](TUndoData& d) {
    d.index = layerIndex;
    d.index2 = objectIndex;
    d.vectorProp = prop;
  });
}

bool CMangaUndo::PushUndoVectorInsert(int layerIndex, int to, int from, const std::string& label) {
  return Record(kUndoVectorInsert, label, [&](TUndoData& d) {
    d.index = layerIndex;
    d.index2 = to;
    d.index3 = from;
  });
}

bool CMangaUndo::PushUndoVectorMoves(const CMangaLayer* layer, int layerIndex, double dx, double dy,
                                     const std::string& label) {
  return Record(kUndoVectorMoves, label, [&](TUndoData& d) {
    d.index = layerIndex;
    // The vectors moved are the ones selected and visible when the push is made.
    d.values[0] = dx;
    d.values[1] = dy;
    d.list = SelectedVisibleVectors(layer);
  });
}

bool CMangaUndo::PushUndoVectorRotates(const CMangaLayer* layer, int layerIndex, double angle, double cx,
                                       double cy, const std::string& label) {
  return Record(kUndoVectorRotates, label, [&](TUndoData& d) {
    d.index = layerIndex;
    d.values[0] = angle;
    d.values[1] = cx;
    d.values[2] = cy;
    d.list = SelectedVisibleVectors(layer);
  });
}

bool CMangaUndo::PushUndoRotate(TUndoType type, TUndoRotType rotType, const std::string& label) {
  return Record(type, label, [&](TUndoData& d) {
    d.rotType = rotType;
  });
}

bool CMangaUndo::PushUndoCore(const CMangaEngine* document, const std::string& label) {
  const CMemoryWatch watch;
  TUndoData& d = Begin(kUndoCore, label);
  const bool whole = ShortageSafe([&] {
    d.enginePack.reset(new (std::nothrow) CMangaEnginePacked());
    // The whole document is packed; false when the pack could not be made or filled.
    return d.enginePack && d.enginePack->Inflate(document);
  }, false);
  return End(whole, watch);
}

bool CMangaUndo::PushUndoRange(const CMangaEngine* document, int first, int last, const std::string& label) {
  const CMemoryWatch watch;
  TUndoData& d = Begin(kUndoRange, label);
  const bool whole = ShortageSafe([&] {
    d.index = first;
    d.index2 = last;
    d.enginePack.reset(new (std::nothrow) CMangaEnginePacked());
    // Packs only the layers from first to last, storing the two bounds alongside.
    return d.enginePack && d.enginePack->InflateRange(document, first, last);
  }, false);
  return End(whole, watch);
}

bool CMangaUndo::PushUndoDpi(int oldDpi, int newDpi, const std::string& label) {
  return Record(kUndoDpi, label, [&](TUndoData& d) {
    // Both DPIs are kept, old in index and new in index2.
    d.index = oldDpi;
    d.index2 = newDpi;
  });
}

bool CMangaUndo::PushUndoBG(const CMangaEngine* document, const std::string& label) {
  return Record(kUndoBG, label, [&](TUndoData& d) {
    // A null document leaves all four values at zero.
    if (document) {
      d.index = document->checkerBG ? 1 : 0;
      // The colour channels go into index2, index3 and index4 in blue, green, red order.
      d.index2 = document->bgColor.b;
      d.index3 = document->bgColor.g;
      d.index4 = document->bgColor.r;
    }
  });
}

void CMangaUndo::StoreMaterial(TUndoData& d, const CMangaLayer* layer, int layerIndex, bool withImage) {
  d.index = layerIndex;
  // index2 is -1 when there is no layer or no item; otherwise it is the current item's index.
  d.index2 = -1;
  if (!layer || layer->overlay.items.Empty()) return;
  d.index2 = layer->overlay.items.current;
  const CMangaLayerOverlayData* item = layer->overlay.items.At(d.index2);
  if (!item) return;
  StoreMaterialPlacement(d, *item);
  if (withImage) {
    d.crop32.reset(new (std::nothrow) CImageTile32());
    // A failed copy is only noted, and End then sees it through the watch.
    if (!d.crop32 || !d.crop32->Copy(item->image)) NoteMemoryShortage();
  }
}

bool CMangaUndo::PushUndoMatAdd(const CMangaLayer* layer, int layerIndex, const CImageTile32* image,
                                const std::string& label) {
  const CMemoryWatch watch;
  TUndoData& d = Begin(kUndoMatAdd, label);
  const bool whole = ShortageSafe([&] {
    StoreMaterial(d, layer, layerIndex, false);
    if (image) {
      d.crop32.reset(new (std::nothrow) CImageTile32());
      // Returning false makes the fill not whole, so End clears the slot.
      if (!d.crop32 || !d.crop32->Copy(*image)) return false;
    }
    return true;
  }, false);
  return End(whole, watch);
}

bool CMangaUndo::PushUndoMatDelete(const CMangaLayer* layer, int layerIndex, const std::string& label) {
  return Record(kUndoMatDelete, label, [&](TUndoData& d) {
    StoreMaterial(d, layer, layerIndex, true);
  });
}

bool CMangaUndo::PushUndoMatMove(const CMangaLayer* layer, int layerIndex, const std::string& label) {
  return Record(kUndoMatMove, label, [&](TUndoData& d) {
    StoreMaterial(d, layer, layerIndex, false);
  });
}

bool CMangaUndo::PushUndoMatInsert(const CMangaLayer*, int layerIndex, int from, int to,
                                   const std::string& label) {
  return Record(kUndoMatInsert, label, [&](TUndoData& d) {
    d.index = layerIndex;
    d.index2 = from;
    d.index3 = to;
  });
}

}  // namespace sarn
