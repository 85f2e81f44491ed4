/*
 * Holds one layer of the document: its 1, 8 and 32 bpp tiled images with their mipmaps, the effect
 * image, its vector objects, and flat buffers per drawing slot for folder and clipping work. Width
 * and Height come from the image for raster and text layers and from the stored fields for every
 * other type. Properties leave through GetProp and come back through SetProp or TakeProp, and
 * CopyProp builds on that pair. Drag offsets are stored raw and held to one axis only when read.
 * The vector helpers act on the selected entries of the layer's object list and keep its selection
 * list in step.
 */
#include "engine/document/manga_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/document/tile_bytes.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/tick.h"

namespace sarn {
namespace {

// Blend codes of each mode, onto a destination with its own alpha and onto a
// clipping group's buffer. The two families number multiply and add in opposite
// order; each mode maps to the same operation in both.
constexpr TBltType kMergeOps[12] = {28, 28, 29, 30, 33, 31, 32, 34, 35, 36, 37, 38};
constexpr TBltType kClipOps[12] = {6, 6, 8, 7, 11, 9, 10, 12, 13, 14, 15, 16};

}  // namespace

// Each mipmap is bound to its base image before Resize, which takes its levels from that image.
// The flat buffers start filled with the default pixel.
CMangaLayer::CMangaLayer() {
  mip32.SetBase(&img32);
  mip8.SetBase(&img8);
  mip1.SetBase(&img1);
  wcMip.SetBase(&wcImage);
  mip32.Resize();
  mip8.Resize();
  mip1.Resize();
  wcMip.Resize();
  thumb32.Fill(TBpp32());
  thumb8.Fill(TBpp8());
  naviImage.Fill(TBpp32());
  vectorCache.Fill(TBpp32());
  for (int i = 0; i < kSlots; ++i) {
    folderBuffer[i].Fill(TBpp32());
    clipBuffer[i].Fill(TBpp32());
  }
}

// ---------------------------------------------------------------------------
// Queries

int CMangaLayer::Width() const {
  // Text layers report the size of their 32 bpp image. Folders and vector layers report the stored
  // width and height, which CopyProp sets.
  switch (type) {
    case kLayer1bpp:
      return img1.Width();
    case kLayer8bpp:
      return img8.Width();
    case kLayer32bpp:
    case kLayerText:
      return img32.Width();
    default:
      return width;
  }
}

int CMangaLayer::Height() const {
  switch (type) {
    case kLayer1bpp:
      return img1.Height();
    case kLayer8bpp:
      return img8.Height();
    case kLayer32bpp:
    case kLayerText:
      return img32.Height();
    default:
      return height;
  }
}

// Modes 0 to 11 index the tables, so modes 0 and 1 share a blend code. Any other value falls back
// to the normal blend: the alpha-aware one for merging and the plain one for clipping buffers.
TBltType CMangaLayer::MergeOp(TLayerMode m) { return (m >= 0 && m < 12) ? kMergeOps[m] : kBltNormalDA; }

TBltType CMangaLayer::ClipOp(TLayerMode m) { return (m >= 0 && m < 12) ? kClipOps[m] : kBltNormal; }

// Limits the edge to 1 through 10 pixels, so 0 becomes 1 and 25 becomes 10.
void CMangaLayer::SetEffectWcPixel(int value) { wcEdgePx = std::clamp(value, 1, 10); }

// Returns the stamp it stored, so the caller can compare it with later edits.
uint64_t CMangaLayer::Edit() {
  edited = true;
  editTime = NTick();
  return editTime;
}

// While an effect is on, the effect image and its mipmap stand in for img32. Level 0 is the full
// image, levels 1 through kLevels are mip levels, and any other level gives null.
CImageTile32* CMangaLayer::Img32View(int level) {
  const bool wc = effect != kEffectNone;
  if (level == 0) return wc ? &wcImage : &img32;
  if (level >= 1 && level <= CMipmapTile32::kLevels) return wc ? wcMip.Level(level) : mip32.Level(level);
  return nullptr;
}

// A locked layer never moves. A raster layer needs at least one allocated tile. A vector layer
// needs a selected, visible and movable object. Text, folders and other types count as movable.
bool CMangaLayer::Movable() const {
  if (locked) return false;
  switch (type) {
    case kLayer1bpp:
      return HasAllocatedTile(img1);
    case kLayer8bpp:
      return HasAllocatedTile(img8);
    case kLayer32bpp:
      return HasAllocatedTile(img32);
    case kLayerVector:
      for (int i = 0; i < vectors.Count(); ++i) {
        const CMangaVector* v = vectors.At(i);
        if (vectors.IsSelected(i) && v->prop.visible && v->prop.Movable()) return true;
      }
      return false;
    default:
      return true;
  }
}

bool CMangaLayer::Rotable() const {
  if (locked || type != kLayerVector) return false;
  for (int i = 0; i < vectors.Count(); ++i) {
    if (vectors.IsSelected(i) && vectors.At(i)->prop.Rotable()) return true;
  }
  return false;
}

// Vector layers report no pixels. Non-raster types other than vector count as having pixels.
bool CMangaLayer::PixelExists() const {
  switch (type) {
    case kLayer1bpp:
      return HasAllocatedTile(img1);
    case kLayer8bpp:
      return HasAllocatedTile(img8);
    case kLayer32bpp:
      return HasAllocatedTile(img32);
    case kLayerVector:
      return false;
    default:
      return true;
  }
}

// A rough size in KiB for display: allocated tiles times a per-tile factor for each depth, plus
// the overlay's bytes divided by 1024 and truncated. For example, three allocated 32 bpp tiles
// give 192.
int64_t CMangaLayer::SizeView() const {
  int64_t kib = 0;
  switch (type) {
    case kLayer32bpp:
      kib = AllocatedTiles(img32) * 64;
      break;
    case kLayer8bpp:
      kib = AllocatedTiles(img8) * 16;
      break;
    case kLayer1bpp:
      kib = AllocatedTiles(img1) * 2;
      break;
    default:
      break;
  }
  if (overlay.Exists()) kib += overlay.Size() / 1024;
  return kib;
}

// Adds up the bytes of every image the layer holds, whatever its type. The images of vector
// objects are counted only on a vector layer.
int64_t CMangaLayer::Size() const {
  int64_t bytes = TileBytes(img1);
  bytes += TileBytes(img8) + MipBytes(mip8) + MipBytes(mip1) + TileBytes(wcMask) + TileBytes(wcWork);
  bytes += TileBytes(img32) + MipBytes(mip32) + TileBytes(wcImage) + MipBytes(wcMip);
  bytes += FlatBytes32(vectorCache);
  for (int i = 0; i < kSlots; ++i) bytes += FlatBytes32(folderBuffer[i]) + FlatBytes32(clipBuffer[i]);
  bytes += overlay.Size();
  if (type == kLayerVector) {
    for (int i = 0; i < vectors.Count(); ++i) {
      const CMangaVector* v = vectors.At(i);
      bytes += TileBytes(v->img32) + MipBytes(v->mip32) + TileBytes(v->img8) + MipBytes(v->mip8) +
               TileBytes(v->img1) + MipBytes(v->mip1);
    }
  }
  return bytes;
}

TMangaLayerProp CMangaLayer::GetProp() const {
  TMangaLayerProp p;
  p.mode = mode;
  p.visible = visible;
  p.alpha = alpha;
  p.color = color;
  p.draft = draft;
  p.locked = locked;
  p.clipping = clipping;
  p.protectAlpha = protectAlpha;
  p.ofsx = ofsx;
  p.ofsy = ofsy;
  p.movingX = movingX;
  p.movingY = movingY;
  p.masking = masking;
  p.maskingType = maskingType;
  p.effect = effect;
  p.wcEdgePx = wcEdgePx;
  p.wcEdgeAlpha = wcEdgeAlpha;
  p.halftoneType = halftoneType;
  p.halftoneLine = halftoneLine;
  p.aa = aa;
  p.name = name;
  return p;
}

void CMangaLayer::SetProp(const TMangaLayerProp& p) {
  // Copied first, the one step that can run short, so that the layer takes every
  // property or none.
  TMangaLayerProp copy = p;
  TakeProp(copy);
}

// The name is swapped, not copied, so p ends up holding the layer's old name. SetProp hands in a
// copy so that its caller's object stays intact.
void CMangaLayer::TakeProp(TMangaLayerProp& p) {
  mode = p.mode;
  visible = p.visible;
  alpha = p.alpha;
  color = p.color;
  draft = p.draft;
  locked = p.locked;
  clipping = p.clipping;
  protectAlpha = p.protectAlpha;
  ofsx = p.ofsx;
  ofsy = p.ofsy;
  movingX = p.movingX;
  movingY = p.movingY;
  masking = p.masking;
  maskingType = p.maskingType;
  effect = p.effect;
  wcEdgePx = p.wcEdgePx;
  wcEdgeAlpha = p.wcEdgeAlpha;
  halftoneType = p.halftoneType;
  halftoneLine = p.halftoneLine;
  aa = p.aa;
  name.swap(p.name);
}

// ---------------------------------------------------------------------------
// Drag offset and drawing slots

void CMangaLayer::SetMoving(double x, double y) {
  movingX = x;
  movingY = y;
}

void CMangaLayer::AddMoving(double dx, double dy) {
  movingX += dx;
  movingY += dy;
}

// While shift is held and the drag is mostly vertical, X reads as 0. MovingY mirrors this for a
// mostly horizontal drag. The stored values stay whole, so releasing shift restores the full
// offset. Equal magnitudes keep both: a drag of (3, -10) with shift reads (0, -10), and (5, 5)
// reads (5, 5).
double CMangaLayer::MovingX() const {
  const bool shift = core != nullptr && core->IsShiftKeyDown();
  return (shift && std::fabs(movingY) > std::fabs(movingX)) ? 0.0 : movingX;
}

double CMangaLayer::MovingY() const {
  const bool shift = core != nullptr && core->IsShiftKeyDown();
  return (shift && std::fabs(movingX) > std::fabs(movingY)) ? 0.0 : movingY;
}

// A negative slot maps to slot 0. A slot at or past kSlots gives null.
CImage32* CMangaLayer::FolderBuffer(int slot) {
  if (slot >= kSlots) return nullptr;
  return &folderBuffer[slot < 0 ? 0 : slot];
}

CImage32* CMangaLayer::ClipBuffer(int slot) {
  if (slot >= kSlots) return nullptr;
  return &clipBuffer[slot < 0 ? 0 : slot];
}

NRECT* CMangaLayer::DirtyRect(int slot) {
  if (slot >= kSlots) return nullptr;
  return &dirtyRect[slot < 0 ? 0 : slot];
}

// ---------------------------------------------------------------------------
// Vector objects

bool CMangaLayer::VectorVisible() const {
  if (type != kLayerVector) return false;
  for (int i = 0; i < vectors.Count(); ++i) {
    if (vectors.At(i)->prop.visible) return true;
  }
  return false;
}

int CMangaLayer::VectorCenter(double* x, double* y) const {
  std::vector<int> selected;
  for (int i = 0; i < vectors.Count(); ++i) {
    if (vectors.IsSelected(i)) selected.push_back(i);
  }
  return VectorCenter(selected, x, y);
}

// Averages the region centres of the rotatable objects among indices. Out-of-range indices and
// objects that cannot rotate are skipped. Returns how many were averaged; with none, both outputs
// are 0.
int CMangaLayer::VectorCenter(const std::vector<int>& indices, double* x, double* y) const {
  double sx = 0.0;
  double sy = 0.0;
  int n = 0;
  if (type == kLayerVector) {
    for (int i : indices) {
      const CMangaVector* v = vectors.At(i);
      if (v == nullptr || !v->prop.Rotable()) continue;
      double cx = 0.0, cy = 0.0;
      v->RegionCenter(&cx, &cy);
      sx += cx;
      sy += cy;
      ++n;
    }
  }
  if (x) *x = n > 0 ? sx / n : 0.0;
  if (y) *y = n > 0 ? sy / n : 0.0;
  return n;
}

// Each selected object is turned about (cx, cy), and the angle is also added to its running
// rotation.
void CMangaLayer::AddRoting(double angle, double cx, double cy) {
  if (type != kLayerVector) return;
  for (int i = 0; i < vectors.Count(); ++i) {
    if (!vectors.IsSelected(i)) continue;
    CMangaVector* v = vectors.At(i);
    v->AddRoting(angle, cx, cy);
    v->rotation += angle;
  }
}

// Runs back to front so each erase leaves the indices still to be checked unchanged. The selection
// list is erased in step so it stays aligned with the objects.
void CMangaLayer::VectorDelete() {
  if (type != kLayerVector) return;
  for (int i = vectors.Count() - 1; i >= 0; --i) {
    if (!vectors.IsSelected(i)) continue;
    vectors.erase(i);
    vectors.selected.erase(i);
  }
  vectors.selected.current = vectors.current;
}

// Looks up each index afresh, since every erase shifts the indices above it. Objects not in this
// layer are skipped.
void CMangaLayer::VectorDelete(const std::vector<CMangaVector*>& objects) {
  if (type != kLayerVector) return;
  for (const CMangaVector* object : objects) {
    const int i = vectors.IndexOf(object);
    if (i < 0) continue;
    vectors.erase(i);
    vectors.selected.erase(i);
  }
  vectors.selected.current = vectors.current;
}

void CMangaLayer::VectorSelect(const std::vector<int>& indices) {
  if (type != kLayerVector) return;
  vectors.ClearSelection();
  for (int i : indices) vectors.SetSelected(i, true);
}

// Returns false only when the selected objects have mixed types. With nothing selected, or on a
// non-vector layer, it returns true and leaves *out untouched.
bool CMangaLayer::SelectedVectorType(TVectorType* out) const {
  bool found = false;
  TVectorType t = kVectorNone;
  if (type == kLayerVector) {
    for (int i = 0; i < vectors.Count(); ++i) {
      if (!vectors.IsSelected(i)) continue;
      const TVectorType k = vectors.At(i)->prop.type;
      if (found && k != t) return false;
      t = k;
      found = true;
    }
  }
  if (found && out) *out = t;
  return true;
}

// Places a new object just above the topmost selected one when two or more are selected. Otherwise
// it goes just above the current object, or at 0 in an empty list.
int CMangaLayer::VectorAddIndex() const {
  if (type != kLayerVector) return 0;
  if (vectors.SelectedCount() >= 2) {
    for (int i = vectors.Count() - 1; i >= 0; --i) {
      if (vectors.IsSelected(i)) return i + 1;
    }
  }
  if (vectors.Empty()) return 0;
  return vectors.current + 1;
}

int CMangaLayer::VertexNum() const {
  int n = 0;
  if (type != kLayerVector) return 0;
  for (int i = 0; i < vectors.Count(); ++i) n += vectors.At(i)->vertexCount;
  return n;
}

// Scales from document size to the image's size, with each side floored at 1 to avoid dividing by
// zero. Hidden objects and guides are not drawn.
void CMangaLayer::RenderObjects(CImage32* image) {
  if (image == nullptr || type != kLayerVector) return;
  CRenderVectorInfo info;
  info.scaleX = static_cast<double>(image->width) / std::max(DocWidth(), 1);
  info.scaleY = static_cast<double>(image->height) / std::max(DocHeight(), 1);
  info.renderMode = aa;
  info.skipGuides = true;
  for (int i = 0; i < vectors.Count(); ++i) {
    CMangaVector* v = vectors.At(i);
    if (v->prop.visible) v->RenderObject(image, &info);
  }
}

// Renders into a document-wide scratch strip 256 rows high, shifted up by ofsY for each band, and
// ORs it into the tile at that band's row. The loop runs bands + 1 times to cover the remainder: a
// height of 600 gives bands 2 and strips at rows 0, 256 and 512. The tile is optimized once all
// bands are in.
void CMangaLayer::RenderObjects(CImageTile32* tile, ProgressCallback progress) {
  if (tile == nullptr || type != kLayerVector) return;
  constexpr int kBand = 256;
  const int docW = std::max(DocWidth(), 1);
  const int docH = std::max(DocHeight(), 1);
  CImage32 scratch(docW, kBand);
  CRenderVectorInfo info;
  info.scaleX = static_cast<double>(tile->Width()) / docW;
  info.scaleY = static_cast<double>(tile->Height()) / docH;
  info.renderMode = aa;
  info.skipGuides = true;
  const int bands = docH / kBand;
  for (int b = 0; b <= bands; ++b) {
    scratch.Fill(TBpp32());
    info.ofsY = -static_cast<double>(kBand) * b;
    for (int i = 0; i < vectors.Count(); ++i) {
      CMangaVector* v = vectors.At(i);
      if (v->prop.visible) v->RenderObject(&scratch, &info);
    }
    CBltInfo<TBpp32> blt;
    blt.type = kBltOr;
    BltT(&blt, *tile, 0, kBand * b, &scratch, 0, 0, scratch.width, scratch.height);
    CallbackStep(progress, b, bands);
  }
  tile->Optimize();
}

// ---------------------------------------------------------------------------
// Copying

void CMangaLayer::CopyProp(const CMangaLayer& src, CMangaCore* owner) {
  core = owner;
  if (&src == this) return;
  SetProp(src.GetProp());
  type = src.type;
  id = src.id;
  group = src.group;
  parentId = src.parentId;
  folderOpen = src.folderOpen;
  objectScroll = src.objectScroll;
  width = src.Width();
  height = src.Height();
  // The halftone is re-applied from the properties just copied.
  if (type == kLayer8bpp) SetHalftone(halftoneType, halftoneLine, true);
  if (type == kLayerVector) {
    vectors.clear();
    for (int i = 0; i < src.vectors.Count(); ++i) {
      int index = 0;
      if (CMangaVector* v = vectors.add(&index)) v->Copy(src.vectors.At(i), owner);
    }
    for (int i = 0; i < src.vectors.Count(); ++i) vectors.SetSelected(i, src.vectors.IsSelected(i));
  }
  if (type == kLayerText) {
    text.Copy(src.text);
    tofsx = src.tofsx;
    tofsy = src.tofsy;
  }
  thumb32.Copy(src.thumb32);
  thumb8.Copy(src.thumb8);
}

// Copies the allocated area of the raster image into image at that area's size, over the default
// pixel, with opaque blending. Returns false when the layer is not a bitmap type or has nothing
// allocated. Any bitmap type other than 1 and 8 bpp reads img32.
bool CMangaLayer::GetMultiBrushImage(CImage32* image) const {
  if (image == nullptr || !TypeBitmap()) return false;
  NRECT r;
  switch (type) {
    case kLayer1bpp:
      r = img1.AllocatedRectDetail();
      break;
    case kLayer8bpp:
      r = img8.AllocatedRectDetail();
      break;
    default:
      r = img32.AllocatedRectDetail();
      break;
  }
  if (r.IsNull()) return false;
  image->Resize(r.width, r.height);
  image->Fill(TBpp32());
  CBltInfo<TBpp32> blt;
  blt.type = kBltNormalDA;
  blt.opacity = 255;
  blt.color = TBpp32(0xFF000000u);
  switch (type) {
    case kLayer1bpp:
      BltP(&blt, image, 0, 0, img1, r.x, r.y, r.width, r.height);
      break;
    case kLayer8bpp:
      BltP(&blt, image, 0, 0, img8, r.x, r.y, r.width, r.height);
      break;
    default:
      BltP(&blt, image, 0, 0, img32, r.x, r.y, r.width, r.height);
      break;
  }
  return true;
}

}  // namespace sarn
