// Operations that change the layer table: adding each kind of layer at its place,
// duplicating a layer or a folder block, removing, merging down, flattening a
// folder, linking, and the checks the menus and the layer palette ask first.

#include <algorithm>
#include <new>

#include "engine/document/layer_tree.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/string_util.h"

namespace sarn {
namespace {

// kMsgCopyOf is read after SParam(0, ...) has set the source name, so the two calls must stay in
// that order.
constexpr TMangaString kMsgCopyOf = TMangaString(4);      // "Copy of %0"
constexpr TMangaString kMsgCopyMarker = TMangaString(5);  // "Copy of"
// The base names of new layers and folders; AddKindSteps appends IntToStringN(id + 1) to them.
constexpr TMangaString kMsgLayer = TMangaString(28);
constexpr TMangaString kMsgFolder = TMangaString(29);

// The test every check here uses to tell the pixel kinds from vector, text and folder layers.
bool IsRaster(const CMangaLayer* l) { return l->TypeBitmap(); }

// True when a 32-, 8- or 1-bit layer has at least one allocated tile; any other kind gives false.
// CanTransformLayer uses it so that a raster layer with nothing drawn cannot be transformed.
bool HasAllocatedTile(const CMangaLayer* l) {
  NRECT r;
  switch (l->type) {
    case kLayer32bpp:
      r = l->img32.AllocatedRect();
      break;
    case kLayer8bpp:
      r = l->img8.AllocatedRect();
      break;
    case kLayer1bpp:
      r = l->img1.AllocatedRect();
      break;
    default:
      return false;
  }
  return !r.IsNull();
}

// A copy of the kind's pixels as 32-bit colour of the layer (coverage sources).
template <class TSrc>
void ToColor32(CImageTile32& out, const TSrc& src, TBpp32 color) {
  // Sized to the source first, so that the blit at (0, 0) covers all of it.
  out.Resize(src.Width(), src.Height());
  CBltInfo<TBpp32> info;
  info.type = kBltNormalDA;
  info.opacity = 255;
  info.color = color;
  BltTT(&info, out, 0, 0, src, 0, 0, src.Width(), src.Height());
}

}  // namespace

// ---- adding layers

CMangaLayer* CMangaEngine::AddLayerOption(bool* inFolderOut, bool* belowOut, bool requireChildren,
                                          bool inFolder) {
  // Finds the folder a new layer goes into, or null for top level. With inFolder false nothing is
  // written to the outputs. With no active layer both outputs become true.
  if (!inFolder) return nullptr;
  CMangaLayer* active = ActiveLayer();
  if (!active) {
    if (inFolderOut) *inFolderOut = true;
    if (belowOut) *belowOut = true;
    return nullptr;
  }
  if (active->type == kLayerFolder) {
    // requireChildren is set when a folder is being added, so an open but empty folder does not
    // take the new folder inside it; it falls through and the new folder becomes its sibling.
    const bool open = active->folderOpen && !(requireChildren && BelongLayers(ActiveIndex()).empty());
    if (open) {
      if (inFolderOut) *inFolderOut = true;
      if (belowOut) *belowOut = true;
      return active;
    }
  }
  // A top-level active layer gives a top-level sibling; belowOut is left as the caller set it.
  if (active->parentId == -1) return nullptr;
  if (inFolderOut) *inFolderOut = true;
  // Otherwise the new layer is a sibling inside the active layer's folder; a negative FolderIndex
  // gives null, as top level.
  const int parent = FolderIndex(ActiveIndex());
  return parent >= 0 ? layers.At(parent) : nullptr;
}

namespace {

// The common steps of the add operations: place, make and name a layer of the kind.
CMangaLayer* AddKindSteps(CMangaEngine& e, int* index, TLayerType type, bool inFolder, bool below,
                          CMangaLayer** made) {
  bool belowOut = false;
  CMangaLayer* parent = e.AddLayerOption(nullptr, &belowOut, type == kLayerFolder, inFolder);
  // With no active layer the position is below index 0, which is index 0 itself.
  const int p = std::max((below || belowOut) ? e.ActiveIndex() : e.ActiveIndex() + 1, 0);
  if (index) *index = p;
  const int parentId = parent ? parent->id : -1;

  // top is the count before the add; insert(p, top) then places the new entry at p.
  const int top = e.layers.Count();
  CMangaLayer* layer = e.layers.add(nullptr);
  if (!layer) return nullptr;
  *made = layer;
  e.layers.insert(p, top);
  layer->core = &e;
  layer->Initialize(e.width, e.height);
  layer->id = e.NextLayerID();
  layer->type = type;
  // New folders start pass-through.
  if (type == kLayerFolder) layer->mode = kModeThrough;
  layer->ResizeThumb();
  layer->ClearThumb();
  // Text layers get a document-sized 32-bit image and a cleared mip chain at once; vector layers
  // only make the engine's preview resize at its present size.
  if (type == kLayerVector) {
    e.ResizePreview(e.previewImage.width, e.previewImage.height);
  } else if (type == kLayerText) {
    layer->img32.Resize(e.width, e.height);
    layer->mip32.Resize();
    layer->mip32.Clear();
  }
  // The suffix comes from the new id: id 6 gives the suffix 7.
  layer->name = S(type == kLayerFolder ? kMsgFolder : kMsgLayer) + IntToStringN(layer->id + 1);
  if (type == kLayerVector || type == kLayerText) {
    layer->UpdateNavi();
  } else {
    layer->UpdateHistogram();
  }
  // The new layer is made active before its parent is set; OpenBelongFolder then looks it up again
  // by IndexOf and opens every folder above it, so that it shows in the palette.
  e.SetActive(p);
  if (parentId != -1) {
    layer->parentId = parentId;
    e.OpenBelongFolder(e.layers.IndexOf(layer));
  }
  return layer;
}

// A layer whose making runs out of memory is taken out again: the add gives null
// and the table is as it was.
CMangaLayer* AddKind(CMangaEngine& e, int* index, TLayerType type, bool inFolder, bool below) {
  CMangaLayer* made = nullptr;
  try {
    // AddKindSteps sets made as soon as the table has the layer, so a bad_alloc after that point
    // removes exactly that layer.
    return AddKindSteps(e, index, type, inFolder, below, &made);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    if (made) e.RemoveLayer(e.layers.IndexOf(made));
    return nullptr;
  }
}

}  // namespace

CMangaLayer* CMangaEngine::AddLayer32(int* index, bool inFolder, bool below) {
  return AddKind(*this, index, kLayer32bpp, inFolder, below);
}

CMangaLayer* CMangaEngine::AddLayer8(int* index, bool inFolder) {
  return AddKind(*this, index, kLayer8bpp, inFolder, false);
}

CMangaLayer* CMangaEngine::AddLayer1(int* index, bool inFolder) {
  return AddKind(*this, index, kLayer1bpp, inFolder, false);
}

CMangaLayer* CMangaEngine::AddLayerVector(int* index, bool inFolder) {
  return AddKind(*this, index, kLayerVector, inFolder, false);
}

CMangaLayer* CMangaEngine::AddLayerText(int* index, bool inFolder) {
  return AddKind(*this, index, kLayerText, inFolder, false);
}

CMangaLayer* CMangaEngine::AddLayerFolder(int* index, bool inFolder) {
  return AddKind(*this, index, kLayerFolder, inFolder, false);
}

CMangaLayer* CMangaEngine::AddLayerForPSD(TBpp32 color) {
  // Tested before anything is made, for the layer is only put into the table at the end.
  if (layers.Full()) return nullptr;
  // Made whole aside, every tile filled, then put in at the bottom by moves that
  // allocate nothing: a shortage leaves the table as it was and no page half-covered.
  auto layer = std::make_unique<CMangaLayer>();
  layer->core = this;
  layer->Initialize(width, height);
  CImageTile1& img = layer->img1;
  img.TileAllocPosRect(0, 0, width, height);
  CFillInfo<TBpp1> fill;
  fill.color = TBpp1(1);
  // Each early return drops the unique_ptr, which frees the layer before the table has seen it.
  if (!img.SharedBuffer() || !img.Fill(&fill, 0, 0, width, height)) return nullptr;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      // A tile still missing after the fill means its allocation fell short.
      if (!img.TileGet(c, r)) return nullptr;
    }
  }
  layer->id = NextLayerID();
  layer->type = kLayer1bpp;
  layer->color = color;
  layer->name = u"BG";
  const int top = layers.Count();
  CMangaLayer* added = layers.adopt(std::move(layer));
  if (!added) return nullptr;
  // Placed at index 0, the bottom of the stack.
  layers.insert(0, top);
  return added;
}

// Puts a copy of src just above index. The copy's id, name and parent are not changed here, and no
// layer is made active; callers set those.
CMangaLayer* CMangaEngine::AddLayer(int index, const CMangaLayer* src) {
  if (!src) return nullptr;
  const int top = layers.Count();
  CMangaLayer* layer = layers.add(nullptr);
  if (!layer) return nullptr;
  layers.insert(index + 1, top);
  layer->Copy(*src, this);
  return layer;
}

CMangaLayer* CMangaEngine::AddLayerCopy(int* index) {
  CMangaLayer* active = ActiveLayer();
  if (!active) return nullptr;
  int first = -1;
  int last = -1;
  // A folder is copied with every layer BelongLayers lists for it, the folder copy coming last so
  // that it lands on top of its children.
  if (active->type == kLayerFolder && FolderRange(ActiveIndex(), &first, &last)) {
    // The block is copied whole or not at all: a partial copy would leave children
    // whose folder is missing.
    std::vector<const CMangaLayer*> block;
    for (int i : BelongLayers(last)) block.push_back(layers.At(i));
    block.push_back(active);
    // Room for the whole block is checked before any copy is made.
    if (layers.Count() + static_cast<int>(block.size()) > kMaxLayers) return nullptr;
    // Ids are shifted by one base, and so are parent ids other than -1. Worked: base 10, a child
    // with id 3 and parent 5 becomes id 13 with parent 15, which is the copy of folder 5. The
    // folder copy keeps the original folder's parent.
    const int base = NextLayerID();
    for (size_t j = 0; j < block.size(); ++j) {
      CMangaLayer* copy = AddLayer(last + static_cast<int>(j), block[j]);
      if (!copy) continue;
      copy->id += base;
      if (j + 1 == block.size()) {
        copy->parentId = active->parentId;
      } else if (copy->parentId != -1) {
        copy->parentId += base;
      }
    }
    // The folder path returns null, leaves index unwritten and keeps the active layer unchanged.
    return nullptr;
  }

  const int p = ActiveIndex() + 1;
  if (index) *index = p;
  const int top = layers.Count();
  CMangaLayer* layer = layers.add(nullptr);
  if (!layer) return nullptr;
  layers.insert(p, top);
  layer->Copy(*active, this);
  layer->id = NextLayerID();
  // A name that already holds the copy marker is kept as copied; any other name becomes the copy
  // string with the old name as parameter 0.
  if (active->name.find(S(kMsgCopyMarker)) == std::u16string::npos) {
    SParam(0, active->name);
    layer->name = S(kMsgCopyOf);
  }
  layer->UpdateHistogram();
  SetActive(p);
  return layer;
}

CMangaVector* CMangaEngine::AddVector(CMangaLayer* layer, int pos) {
  if (!layer || layer->type != kLayerVector) return nullptr;
  CMangaVector* object = layer->vectors.add(pos);
  if (object) object->SetParent(this);
  return object;
}

// Opens every folder above index, walking the tree up to its root. It returns the parentId of the
// last folder it reached, or the layer's own parentId when the layer has no parent in the tree.
int CMangaEngine::OpenBelongFolder(int index) {
  if (!layers.Valid(index)) return -1;
  const CLayerTree& tree = LayerTreeOf(layers);
  int lastParentId = layers.At(index)->parentId;
  for (int cur = tree.Parent(index); cur >= 0; cur = tree.Parent(cur)) {
    layers.At(cur)->folderOpen = true;
    lastParentId = layers.At(cur)->parentId;
  }
  return lastParentId;
}

// True unless the active layer is a folder with at least one layer inside it.
bool CMangaEngine::SimpleDuplicate() const {
  const CMangaLayer* active = ActiveLayer();
  return !active || active->type != kLayerFolder || BelongLayers(ActiveIndex()).empty();
}

// ---- removing, merging, linking

void CMangaEngine::RemoveLayer(int index) {
  if (!layers.Valid(index)) return;
  std::vector<int> doomed;
  // A folder goes together with every layer BelongLayers lists for it.
  if (layers.At(index)->type == kLayerFolder) doomed = BelongLayers(index);
  doomed.push_back(index);
  // Top down, so the lower indexes stay put while the block goes.
  std::sort(doomed.begin(), doomed.end(), std::greater<int>());
  for (int i : doomed) layers.erase(i);
  // The table's current index, as erase left it, is made active again.
  SetActive(layers.current);
}

bool CMangaEngine::CombineLower() { return CombineLower(ActiveIndex()); }

// The return value means "no memory shortage", not "merged": a pair that CombinedLowerAside
// refuses for its kinds returns true with nothing changed.
bool CMangaEngine::CombineLower(int index) {
  const CMemoryWatch watch;
  CMangaLayer::TAsidePixels merged;
  if (!CombinedLowerAside(index, merged)) return !watch.Short();
  CombineLowerWith(index, merged);
  return true;
}

// Builds the merged pixels of layer index onto index - 1 in out, and changes neither layer. The op
// starts as a's merge op; clipping overrides it and masking overrides both, maskingType 1 giving
// kBltInvErase and any other value kBltErase.
bool CMangaEngine::CombinedLowerAside(int index, CMangaLayer::TAsidePixels& out) const {
  const CMangaLayer* a = layers.At(index);
  const CMangaLayer* b = layers.At(index - 1);
  if (index <= 0 || !a || !b) return false;
  // a's offset in b's pixels. Worked: a at (10, 0) and b at (4, 2) give (6, -2).
  const int dx = a->ofsx - b->ofsx;
  const int dy = a->ofsy - b->ofsy;
  TBltType op = a->MergeOp();
  if (a->clipping) op = a->ClipOp();
  if (a->masking) op = a->maskingType == 1 ? kBltInvErase : kBltErase;

  CBltInfo<TBpp32> info32;
  info32.type = op;
  info32.opacity = a->alpha;
  info32.color = a->color;
  // The lower layer's pixels are copied and a is laid onto the copy; the layers
  // change only in CombineLowerWith.
  const CMemoryWatch watch;
  const bool merged = ShortageSafe([&] {
    CImageTile32 temp;
    switch (a->type) {
      case kLayer32bpp: {
        if (b->type != kLayer32bpp) return false;
        const CImageTile32* source = &a->img32;
        // The overlay's render lies in document position, hence -ofs, and is laid into a copy so
        // that a's own pixels stay as they are.
        if (a->overlay.Exists()) {
          temp.Copy(a->img32);
          CBltInfo<TBpp32> material;
          material.type = kBltNormalDA;
          material.opacity = 255;
          BltTT(&material, temp, -a->ofsx, -a->ofsy, a->overlay.render, 0, 0, a->overlay.render.Width(),
                a->overlay.render.Height());
          source = &temp;
        }
        out.img32.Copy(b->img32);
        BltTT(&info32, out.img32, dx, dy, *source, 0, 0, source->Width(), source->Height());
        break;
      }
      // 8-bit onto 8-bit blends coverage at full value 255; onto 32-bit, a is first turned into
      // its layer colour.
      case kLayer8bpp:
        if (b->type == kLayer8bpp) {
          CBltInfo<TBpp8> info8;
          info8.type = kBltColorByCoverage;
          info8.opacity = a->alpha;
          info8.color = TBpp8(255);
          out.img8.Copy(b->img8);
          BltTT(&info8, out.img8, dx, dy, a->img8, 0, 0, a->img8.Width(), a->img8.Height());
        } else if (b->type == kLayer32bpp) {
          ToColor32(temp, a->img8, a->color);
          out.img32.Copy(b->img32);
          BltTT(&info32, out.img32, dx, dy, temp, 0, 0, temp.Width(), temp.Height());
        } else {
          return false;
        }
        break;
      // 1-bit is ORed into 1-bit or 8-bit pixels, or coloured and blended onto 32-bit ones; any
      // other pair is refused.
      case kLayer1bpp:
        if (b->type == kLayer1bpp) {
          CBltInfo<TBpp1> info1;
          info1.type = kBltOr;
          out.img1.Copy(b->img1);
          BltTT(&info1, out.img1, dx, dy, a->img1, 0, 0, a->img1.Width(), a->img1.Height());
        } else if (b->type == kLayer8bpp) {
          CBltInfo<TBpp8> info8;
          info8.type = kBltOr;
          info8.opacity = 255;
          out.img8.Copy(b->img8);
          BltTT(&info8, out.img8, dx, dy, a->img1, 0, 0, a->img1.Width(), a->img1.Height());
        } else if (b->type == kLayer32bpp) {
          ToColor32(temp, a->img1, a->color);
          out.img32.Copy(b->img32);
          BltTT(&info32, out.img32, dx, dy, temp, 0, 0, temp.Width(), temp.Height());
        } else {
          return false;
        }
        break;
      default:
        // Vector, text and folder layers have no pixels to merge; removing them here
        // would lose them.
        return false;
    }
    return true;
  });
  // False both for a refused pair and for a shortage; CombineLower tells the two apart with its
  // own watch.
  return merged && !watch.Short();
}

// Only the buffer of b's own kind is swapped in; made is left holding b's old pixels, which are
// freed with it. Layer a is then erased.
void CMangaEngine::CombineLowerWith(int index, CMangaLayer::TAsidePixels& made) {
  CMangaLayer* b = layers.At(index - 1);
  if (index <= 0 || !b || !layers.At(index)) return;
  if (b->type == kLayer32bpp) b->img32.Swap(made.img32);
  if (b->type == kLayer8bpp) b->img8.Swap(made.img8);
  if (b->type == kLayer1bpp) b->img1.Swap(made.img1);
  layers.erase(index);
  // The merged layer is now at index - 1.
  if (!layers.Empty()) layers.current = index - 1;
  modified = true;
  // The merge is made; what follows is remade from it, and a shortage there leaves
  // the merge whole.
  AfterChange([&] {
    b->OnUpdate();
    if (!layers.Empty()) SetActive(index - 1);
  });
  if (CMangaLayer* active = ActiveLayer()) active->Edit();
}

void CMangaEngine::CombineFolder() {
  CMangaLayer* folder = ActiveLayer();
  if (!folder || folder->type != kLayerFolder) return;
  const std::u16string name = folder->name;
  const int parentId = folder->parentId;
  const TLayerMode mode = folder->mode;
  // Document-sized because RasterizeFolder resizes to the document anyway; the render covers the
  // whole page.
  CImageTile32 render;
  render.Resize(width, height);
  raster->RasterizeFolder(&render, folder);

  int at = -1;
  // With inFolder false the flat layer is placed at top level just above the folder and made
  // active; its parent and mode are copied from the folder right after.
  CMangaLayer* flat = AddLayer32(&at, false, false);
  if (!flat) return;
  flat->img32.Copy(render);
  flat->OnUpdate();
  flat->ResizeThumb();
  flat->UpdateThumb();
  flat->parentId = parentId;
  flat->mode = mode;
  const int flatId = flat->id;

  // The folder's index is looked up again, since the add has shifted it.
  const int folderIndex = layers.IndexOf(folder);
  SetActive(folderIndex);
  RemoveLayer(folderIndex);
  // Looked up by id, since the removal shifts indexes. The folder's name is given last, after
  // AddKind has named the layer.
  SetActiveByID(flatId);
  if (CMangaLayer* made = FindLayerByID(flatId)) made->name = name;
}

// Links or unlinks l with the active layer. If a has no group, a new number one above the highest
// in use is taken: with groups 0 and 2 present, a and l get 3. Otherwise l joins a's group, or
// leaves it when it is already in it.
void CMangaEngine::SetGroup(int index) {
  CMangaLayer* a = ActiveLayer();
  CMangaLayer* l = layers.At(index);
  if (!a || !l || a == l) return;
  // A folder can only take part once it already has a group.
  if ((a->type == kLayerFolder && a->group == -1) || (l->type == kLayerFolder && l->group == -1)) return;
  int value;
  if (a->group == -1) {
    int highest = -1;
    for (int i = 0; i < layers.Count(); ++i) highest = std::max(highest, layers.At(i)->group);
    a->group = highest + 1;
    value = a->group;
  } else {
    value = l->group == a->group ? -1 : a->group;
  }
  l->group = value;
  // A group of one is no group.
  std::vector<int> members;
  for (int i = 0; i < layers.Count(); ++i) {
    const int g = layers.At(i)->group;
    if (g < 0) continue;
    int count = 0;
    // Counting stops at two, which is enough to tell a group of one.
    for (int j = 0; j < layers.Count() && count < 2; ++j) count += layers.At(j)->group == g ? 1 : 0;
    if (count == 1) members.push_back(i);
  }
  for (int i : members) layers.At(i)->group = -1;
}

bool CMangaEngine::SetLayerParent(int index, int parentId) {
  CMangaLayer* layer = layers.At(index);
  if (!layer) return false;
  // -1 means top level; any other parent must be an existing folder that is not the layer itself
  // or one of its own descendants.
  if (parentId != -1) {
    const CMangaLayer* folder = FindLayerByID(parentId);
    if (!folder || folder->type != kLayerFolder || ParentMakesLoop(layers, index, parentId)) return false;
  }
  layer->parentId = parentId;
  return true;
}

// ---- checks

bool CMangaEngine::CanAddLayer() const { return layers.Count() < kMaxLayers; }

bool CMangaEngine::CanDuplicateLayer() const {
  const CMangaLayer* active = ActiveLayer();
  if (!active) return false;
  // A non-folder or an empty folder needs one free place; a folder with n layers inside needs n +
  // 1.
  const int block = active->type == kLayerFolder ? static_cast<int>(BelongLayers(ActiveIndex()).size()) : 0;
  if (block == 0) return layers.Count() < kMaxLayers;
  return layers.Count() + block + 1 <= kMaxLayers;
}

bool CMangaEngine::CanRemoveLayer() const {
  const CMangaLayer* active = ActiveLayer();
  if (!active || layers.Count() <= 1) return false;
  if (LayerLocked(ActiveIndex())) return false;
  if (active->type == kLayerFolder) {
    const int block = static_cast<int>(BelongLayers(ActiveIndex()).size()) + 1;
    // At least one layer must remain. Worked: five layers, with a folder holding four of them,
    // give a block of 5 and leave 0, so the folder cannot be removed.
    return layers.Count() - block >= 1;
  }
  return true;
}

// Admits the same pairs that CombinedLowerAside merges. Both layers must be in the same folder, be
// unlocked and have pixels. 1-bit goes onto any pixel kind, 8-bit onto 8-bit or 32-bit, and 32-bit
// only onto 32-bit.
bool CMangaEngine::CanCombineLayer() const {
  const CMangaLayer* a = ActiveLayer();
  const CMangaLayer* b = layers.At(ActiveIndex() - 1);
  if (!a || !b) return false;
  if (a->parentId != b->parentId) return false;
  if (a->locked || b->locked) return false;
  auto pixelKind = [](const CMangaLayer* l) { return IsRaster(l); };
  if (!pixelKind(a) || !pixelKind(b)) return false;
  switch (a->type) {
    case kLayer1bpp:
      break;
    case kLayer8bpp:
      if (b->type == kLayer1bpp) return false;
      break;
    default:  // 32-bit
      if (b->type != kLayer32bpp) return false;
      break;
  }
  // The merge keeps b's mode, so below a 1-bit or 8-bit layer the two modes must agree.
  if (b->type != kLayer32bpp && a->mode != b->mode) return false;
  const bool aGroup = a->clipping || a->masking;
  const bool bGroup = b->clipping || b->masking;
  // A 32-bit pair may not have both layers clipping or masking; any other a may be one of these
  // only over a 32-bit b.
  if (a->type == kLayer32bpp) return !aGroup || !bGroup;
  return b->type == kLayer32bpp || !aGroup;
}

bool CMangaEngine::CanCombineFolder() const {
  const CMangaLayer* active = ActiveLayer();
  // A free place is needed because CombineFolder adds the flat layer before it removes the folder.
  if (layers.Count() >= kMaxLayers || !active || active->type != kLayerFolder || active->locked) return false;
  const std::vector<int> inside = BelongLayers(ActiveIndex());
  // Merging ends every layer inside as a layer of its own: a locked one keeps it whole.
  for (int i : inside)
    if (layers.At(i)->locked) return false;
  return !inside.empty();
}

bool CMangaEngine::CanLayerUpper() const {
  return layers.Count() >= 2 && ActiveIndex() >= 0 && ActiveIndex() != layers.Count() - 1;
}

bool CMangaEngine::CanLayerLower() const {
  if (layers.Count() < 2 || ActiveIndex() < 0) return false;
  // The bottom layer can still move lower when it is inside a folder, by leaving that folder.
  return ActiveIndex() != 0 || layers.At(0)->parentId != -1;
}

bool CMangaEngine::CanMaterialUpper() const {
  const CMangaLayer* active = ActiveLayer();
  if (!active || !active->overlay.Exists()) return false;
  // Reorders the active layer's overlay items; the top item cannot go up and the bottom one cannot
  // go down.
  return active->overlay.items.current != active->overlay.items.Count() - 1;
}

bool CMangaEngine::CanMaterialLower() const {
  const CMangaLayer* active = ActiveLayer();
  if (!active || !active->overlay.Exists()) return false;
  return active->overlay.items.current != 0;
}

// Raster layers need an allocated tile, and folders a non-empty FolderRect; any other kind cannot
// be transformed.
bool CMangaEngine::CanTransformLayer() const {
  const CMangaLayer* active = ActiveLayer();
  if (!active) return false;
  if (!LayerVisible(ActiveIndex()) || LayerLocked(ActiveIndex())) return false;
  if (IsRaster(active)) return HasAllocatedTile(active);
  if (active->type == kLayerFolder) return !FolderRect().IsNull();
  return false;
}

bool CMangaEngine::CanLayerToSelect() const { return CanTransformLayer(); }

bool CMangaEngine::CanSetGroup(int index) const {
  const CMangaLayer* a = ActiveLayer();
  const CMangaLayer* l = layers.At(index);
  if (!a || !l) return false;
  auto loneFolder = [](const CMangaLayer* x) { return x->type == kLayerFolder && x->group == -1; };
  return !loneFolder(a) && !loneFolder(l);
}

// The union, in document pixels, of the detailed allocated rects of the raster layers inside the
// active folder. A layer counts only when it and every folder above it are visible and unlocked,
// up to the root.
NRECT CMangaEngine::FolderRect() const {
  NRECT out;
  const CMangaLayer* active = ActiveLayer();
  int first = -1;
  int last = -1;
  if (!active || active->type != kLayerFolder || !FolderRange(ActiveIndex(), &first, &last)) return out;
  const CLayerTree& tree = LayerTreeOf(layers);
  for (int i : BelongLayers(last)) {
    const CMangaLayer* l = layers.At(i);
    if (!IsRaster(l)) continue;
    // The layer's own chain: all visible, none locked.
    bool usable = true;
    // A parent given as kMissing marks a broken chain, and the layer does not count; the walk ends
    // at the first negative parent.
    for (int cur = i;; cur = tree.Parent(cur)) {
      const CMangaLayer* x = layers.At(cur);
      if (!x->visible || x->locked) usable = false;
      if (tree.Parent(cur) == CLayerTree::kMissing) usable = false;
      if (!usable || tree.Parent(cur) < 0) break;
    }
    if (!usable) continue;
    NRECT r;
    switch (l->type) {
      case kLayer32bpp:
        r = l->img32.AllocatedRectDetail();
        break;
      case kLayer8bpp:
        r = l->img8.AllocatedRectDetail();
        break;
      default:
        r = l->img1.AllocatedRectDetail();
        break;
    }
    if (r.IsNull()) continue;
    // Moved from layer pixels to document pixels before the union.
    r.x += l->ofsx;
    r.y += l->ofsy;
    out.Add(&r);
  }
  return out;
}

}  // namespace sarn
