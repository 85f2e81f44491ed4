#pragma once
// One layer of a document: its kind and properties, its pixels as sparse tiled
// images with 7-level mipmaps, the objects of a vector layer, the text of a text
// layer, its materials, and the images derived from its pixels (thumbnails, the
// halftone of an 8-bit layer, the watercolour edge of a 32-bit layer, the histogram).
//
// Every kind has all three tiled images and their chains; only those of its kind
// hold pixels. Whoever changes a layer's pixels calls the update operation matching
// the change, with the rectangle in layer image coordinates (document coordinates
// minus the offset), so that the derived images follow.
//
// The canvas view draws with up to 12 threads; thread i uses only drawing slot i of
// the per-slot buffers and flags, so they need no lock. Everything else is changed on
// the user-interface thread between drawing passes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/class_array.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/draw/halftone_data.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/histogram.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/mipmap_tile2.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"
#include "engine/vector/manga_vector.h"
#include "engine/vector/text_balloon.h"

namespace sarn {

// Layer kinds; the document files store them as "1bpp", "8bpp", "32bpp", "vector",
// "text" and "folder".
using TLayerType = int32_t;
constexpr TLayerType kLayer1bpp = 0;
constexpr TLayerType kLayer8bpp = 1;
constexpr TLayerType kLayer32bpp = 2;
constexpr TLayerType kLayerVector = 3;
constexpr TLayerType kLayerText = 4;
constexpr TLayerType kLayerFolder = 5;

// Blend modes.
using TLayerMode = int32_t;
constexpr TLayerMode kModeThrough = 0;  // folders only: the children blend on their own
constexpr TLayerMode kModeNormal = 1;
constexpr TLayerMode kModeMultiply = 2;
constexpr TLayerMode kModeAdd = 3;
constexpr TLayerMode kModeInverse = 4;
constexpr TLayerMode kModeOverlay = 5;
constexpr TLayerMode kModeScreen = 6;
constexpr TLayerMode kModeLighten = 7;
constexpr TLayerMode kModeDarken = 8;
constexpr TLayerMode kModeDifference = 9;
constexpr TLayerMode kModeDodge = 10;
constexpr TLayerMode kModeBurn = 11;

// Anti-aliasing of a vector layer's objects: 0 each object's own, 1 on, 2 off.
using TLayerAA = int32_t;

// Watercolour edge effects.
constexpr int32_t kEffectNone = 0;
constexpr int32_t kEffectWcEdge = 1;
constexpr int32_t kEffectWcEdge2 = 2;

// The properties of a layer as the layer dialog edits them and the undo history
// keeps them.
struct TMangaLayerProp {
  TLayerMode mode = kModeNormal;
  bool visible = true;
  uint8_t alpha = 255;
  TBpp32 color = TBpp32(0xFF000000u);
  bool draft = false;
  bool locked = false;
  bool clipping = false;
  bool protectAlpha = false;
  int32_t ofsx = 0;
  int32_t ofsy = 0;
  double movingX = 0.0;
  double movingY = 0.0;
  bool masking = false;
  int32_t maskingType = 0;
  int32_t effect = kEffectNone;
  int32_t wcEdgePx = 3;
  int32_t wcEdgeAlpha = 255;
  THalftoneType halftoneType = kHalftoneNone;
  int32_t halftoneLine = 60;
  TLayerAA aa = 0;
  std::u16string name;
};

class CMangaLayer {
 public:
  static constexpr int kSlots = 12;
  static constexpr int kMaxVectors = 1024;
  static constexpr int kMinHalftoneLines = 5;
  static constexpr int kHistogramTables = 4;

  CMangaCore* core = nullptr;  // the owning document (not owned)
  TLayerType type = kLayer32bpp;
  TLayerMode mode = kModeNormal;
  bool visible = true;
  uint8_t alpha = 255;
  TBpp32 color = TBpp32(0xFF000000u);  // ink of 1-bit and 8-bit layers
  bool draft = false;
  bool locked = false;
  bool clipping = false;
  bool protectAlpha = false;
  // Document position of pixel (0, 0) of the tile image; after a move both are
  // multiples of 128 and not positive.
  int32_t ofsx = 0;
  int32_t ofsy = 0;
  // Drag offset of a layer being moved, not yet committed.
  double movingX = 0.0;
  double movingY = 0.0;
  bool masking = false;
  int32_t maskingType = 0;  // 0 removes where the mask has ink, 1 where it has none
  int32_t effect = kEffectNone;
  int32_t wcEdgePx = 3;
  int32_t wcEdgeAlpha = 255;
  THalftoneType halftoneType = kHalftoneNone;
  int32_t halftoneLine = 60;
  TLayerAA aa = 0;
  std::u16string name;
  int32_t id = 0;
  int32_t group = -1;
  int32_t parentId = -1;
  bool folderOpen = true;
  bool firstFolder[kSlots] = {};
  bool firstClip[kSlots] = {};
  CImage32 thumb32;
  CImage8 thumb8;
  CImage32 naviImage;
  CImageTile32 img32;
  CImageTile8 img8;
  // The pixels of a 1-bit layer, or the computed halftone of an 8-bit layer.
  CImageTile1 img1;
  class_array_sel<CMangaVector, kMaxVectors> vectors;
  CMangaLayerOverlay overlay;
  CTextBalloon text;
  // A text layer's rendered text, relative to (ofsx, ofsy).
  int32_t tofsx = 0;
  int32_t tofsy = 0;
  int32_t vectorCount = 0;
  CHalftoneData halftone;
  // Stored size: that of vector and folder layers and of the watercolour buffers.
  int32_t width = 1;
  int32_t height = 1;
  // Table 0: R, G and B of a 32-bit layer in one table, or an 8-bit layer's values;
  // tables 1 to 3: R, G and B.
  std::array<std::array<THistCount, kHistogramBins>, kHistogramTables> histogram{};
  bool edited = false;
  uint64_t editTime = 0;
  CMipmapTile32 mip32;
  CMipmapTile8 mip8;
  CMipmapTileOneBit mip1;
  CImageTile8 wcMask;
  CImageTile8 wcWork;
  CImageTile32 wcImage;  // img32 with the watercolour edge applied
  CMipmapTile32 wcMip;
  CImage32 vectorCache;
  CImage32 folderBuffer[kSlots];
  CImage32 clipBuffer[kSlots];
  NRECT dirtyRect[kSlots];
  int32_t objectScroll = 0;

  CMangaLayer();
  CMangaLayer(const CMangaLayer&) = delete;
  CMangaLayer& operator=(const CMangaLayer&) = delete;
  ~CMangaLayer() = default;

  // ---- kind and property queries
  int Width() const;
  int Height() const;
  bool TypeBitmap() const { return type == kLayer1bpp || type == kLayer8bpp || type == kLayer32bpp; }
  bool TypeVector() const { return type == kLayerVector; }
  bool Type32() const { return type == kLayer32bpp || type == kLayerText; }
  // Whether the layer can be the base of a clipping group.
  bool Base() const { return (type == kLayerFolder && mode == kModeThrough) || (!clipping && !masking); }
  // Blend code compositing the layer onto a destination with its own alpha, and the
  // one drawing a clipping layer onto its group's buffer.
  TBltType MergeOp() const { return MergeOp(mode); }
  TBltType ClipOp() const { return ClipOp(mode); }
  static TBltType MergeOp(TLayerMode m);
  static TBltType ClipOp(TLayerMode m);
  bool OpenFolder() const { return folderOpen; }
  void SetOpenFolder(bool open) { folderOpen = open; }
  bool IsOffsetAligned() const { return ofsx % 128 == 0 && ofsy % 128 == 0; }
  bool EffectTypeWc() const { return effect == kEffectWcEdge || effect == kEffectWcEdge2; }
  void SetEffectType(int value) { effect = value; }
  void SetEffectWcAlpha(int value) { wcEdgeAlpha = value; }
  // Clamped to 1 .. 10 pixels.
  void SetEffectWcPixel(int value);
  // Marks the layer changed now; returns the tick.
  uint64_t Edit();
  bool IsEdited() const { return edited; }
  uint64_t EditTime() const { return editTime; }
  // The 32-bit image to show at mip level 0 .. 7 (the watercolour-edged one while
  // an effect is on); null for any other level.
  CImageTile32* Img32View(int level);
  bool Movable() const;
  bool Rotable() const;
  bool PixelExists() const;
  // Memory use in KiB as the layer palette shows it.
  int64_t SizeView() const;
  // Memory estimate in bytes for the undo history and the engine.
  int64_t Size() const;

  TMangaLayerProp GetProp() const;
  void SetProp(const TMangaLayerProp& prop);
  // SetProp taking the name out of p: nothing is allocated, so it cannot fail.
  void TakeProp(TMangaLayerProp& p);

  // ---- drag offset
  void SetMoving(double x, double y);
  void AddMoving(double dx, double dy);
  // The drag offset, with the minor axis held at 0 while Shift is down.
  double MovingX() const;
  double MovingY() const;

  // ---- drawing slots: a negative slot means slot 0; past the last, no buffer (and
  // slot 0 for the flags)
  CImage32* FolderBuffer(int slot);
  CImage32* ClipBuffer(int slot);
  NRECT* DirtyRect(int slot);
  void SetFirstFolder(bool value, int slot) { firstFolder[FlagSlot(slot)] = value; }
  bool FirstFolder(int slot) const { return firstFolder[FlagSlot(slot)]; }
  void SetFirstClip(bool value, int slot) { firstClip[FlagSlot(slot)] = value; }
  bool FirstClip(int slot) const { return firstClip[FlagSlot(slot)]; }

  // ---- vector objects (vector layers; other kinds give empty answers)
  int VectorCount() const { return vectorCount; }
  void SetVectorCount(int n) { vectorCount = n; }
  int IncVectorCount() { return ++vectorCount; }
  bool VectorVisible() const;
  // Mean centre of the selected rotatable objects (or of the listed ones); returns
  // how many were counted.
  int VectorCenter(double* x, double* y) const;
  int VectorCenter(const std::vector<int>& indices, double* x, double* y) const;
  void AddRoting(double angle, double cx, double cy);
  void VectorDelete();
  void VectorDelete(const std::vector<CMangaVector*>& objects);
  void VectorSelect(const std::vector<int>& indices);
  bool SelectedVectorType(TVectorType* type) const;
  int VectorAddIndex() const;
  int VertexNum() const;
  // Renders every visible object into the image, scaled from document size to its
  // size, without clearing it first.
  void RenderObjects(CImage32* image);
  // Renders every visible object into a tiled image in bands of 256 rows.
  void RenderObjects(CImageTile32* tile, ProgressCallback progress);

  // ---- lifetime and copying
  // Properties, objects and text of src; not the pixels or materials.
  void CopyProp(const CMangaLayer& src, CMangaCore* owner);
  // A full copy of src.
  void Copy(const CMangaLayer& src, CMangaCore* owner);
  // The content's exact box, in black ink for 1-bit and 8-bit layers, as a brush tip.
  bool GetMultiBrushImage(CImage32* image) const;

  // ---- sizes and geometry of the pixels
  void Initialize(int w, int h);
  void InitializeOnMove(int w, int h);
  // Sizes every buffer of the layer to its width and height but the pixels of its
  // own kind, which a move or an unpack swaps in at that size already.
  void ResizeAroundPixels();
  void ResizeWcBuffer();
  void AfterResize(int w, int h);
  void AdjustSize(int w, int h);
  void SwapWidthHeight();
  // Commits a move of the pixels by (dx, dy); the tile grid then covers the whole
  // document and the content, with the origin on the 128 grid. False, with the layer
  // as it was, when memory ran short.
  bool Move(int dx, int dy);
  // New pixels of a bitmap layer, made aside from its own before the layer takes
  // them, so that a shortage on the way leaves the layer as it was.
  struct TAsidePixels {
    CImageTile32 img32;
    CImageTile8 img8;
    CImageTile1 img1;
    // The offset the pixels take where they move too (a rotation).
    int ofsx = 0;
    int ofsy = 0;
  };
  // A move made aside, with the layout (offset and size) its pixels take.
  struct TMovedPixels {
    TAsidePixels pixels;
    NRECT layout;
    int dx = 0;
    int dy = 0;
    bool empty = false;  // nothing to move: the layer is laid out over the document
  };
  // The pixels Move(dx, dy) would give; false when they could not be made whole.
  // With a layout given (a width and height above 0), they are laid out as that when
  // all of them fall inside it: a move taken back keeps the layout it had, because
  // the rectangles of the older records are in its coordinates.
  bool MovedAside(int dx, int dy, TMovedPixels& out, const NRECT* layout = nullptr);
  // Move taking the pixels made by MovedAside; it allocates no pixels, so layers
  // moved together move all or none.
  void MoveWith(TMovedPixels& made);
  void Resample(double sx, double sy, bool fit, ProgressCallback progress);
  // The pixels Resample(sx, sy, true, ...) would give; false when they could not be
  // made whole. Layers of other kinds need nothing and give true.
  bool ResampledAside(double sx, double sy, TAsidePixels& out, ProgressCallback progress);
  // Resample(sx, sy, true, ...) taking the pixels made by ResampledAside.
  void ResampleWith(double sx, double sy, TAsidePixels& made);
  void ResampleVector(double sx, double sy, bool selectedOnly, bool keepOrigin);
  void Trim(const NRECT& rect);
  // The pixels Trim(rect) would give; false when they could not be made whole.
  bool TrimmedAside(const NRECT& rect, TAsidePixels& out);
  // Trim(rect) taking the pixels made by TrimmedAside.
  void TrimWith(const NRECT& rect, TAsidePixels& made);
  void Rotate(double angle, bool smooth, ProgressCallback progress);
  // The pixels Rotate(angle, smooth, ...) would give, fitted to the document; false
  // when they could not be made whole. Layers of other kinds need nothing and give true.
  bool RotatedAside(double angle, bool smooth, TAsidePixels& out, ProgressCallback progress);
  // Rotate(angle, ...) taking the pixels made by RotatedAside.
  void RotateWith(double angle, TAsidePixels& made);
  // Converts the layer to the smallest kind that holds its pixels exactly.
  bool TypeOptimize();

  // ---- derived images
  void OnUpdate();
  // OnUpdate then UpdateHistogram, with the levels both read reduced in one pass
  // over the layer's tiles; the same result as the two calls.
  void OnUpdateWithHistogram();
  void OnUpdate(int x, int y, int w, int h);
  // As OnUpdate over a rectangle, the mip levels of a large one rebuilt on the worker
  // threads; the derived images come out the same.
  void OnUpdateBands(int x, int y, int w, int h);
  void OnUpdateBrush(int x, int y, int w, int h);
  void OnUpdateBrushClose(int x, int y, int w, int h);
  void OnUpdateClear();
  void UpdateHalftone();
  void UpdateHalftone(int x, int y, int w, int h);
  void SetHalftone(THalftoneType t, int lines, bool resize);
  void SetHalftone();
  void UpdateWcEdge(const NRECT* rect);
  void UpdateHistogram();
  void UpdateThumb();
  void UpdateThumb(CImage32* t32, CImage8* t8);
  void UpdateThumb(CImage32* t32, CImage8* t8, int x, int y, int w, int h);
  void UpdateThumb(int x, int y, int w, int h);
  void ResizeThumb();
  void ClearThumb();
  void UpdateThumbClear();
  void UpdateNavi();
  void UpdateNavi(CImage32* image);
  void UpdateNaviClear();

 private:
  static int FlagSlot(int slot) { return (slot < 0 || slot >= kSlots) ? 0 : slot; }
  int DocWidth() const { return core ? core->width : width; }
  int DocHeight() const { return core ? core->height : height; }
  int ThumbBox() const;
  // The tile image of the layer's kind resized (emptied), its chain following.
  void ResizeKindImage(int w, int h);
  void ResizeKindMip();
  // What a trim to rect does past the pixels: objects, overlay and size follow.
  void TrimRest(const NRECT& rect);
  void ComputeHalftone(NRECT r);
  // OnUpdate over a rectangle; bands rebuilds the mip levels on the worker pool.
  void RefreshRect(int x, int y, int w, int h, bool bands);
  // The thumbnails over a rectangle of the layer; bands spreads a large redraw over
  // the worker pool.
  void RefreshThumbs(CImage32* t32, CImage8* t8, int x, int y, int w, int h, bool bands);
  // OnUpdate in two halves: the kind's levels marked stale, then the images
  // derived from the pixels (thumbnails, navigator, halftone, watercolour edge).
  void MarkLevelsStale();
  void RefreshDerived();
  // The mip level the histogram is counted from (0: the image itself).
  int HistogramLevel() const;

  // Levels of the whole layer reduced once for the thumbnails and the histogram of
  // one update (OnUpdateWithHistogram); null outside it.
  struct TAsideLevels;
  const TAsideLevels* aside_ = nullptr;

  // Whether the watercolour buffers may hold anything; with the effect off they are
  // emptied once rather than on every stroke step.
  bool wcHeld_ = false;
};

// Renders a text layer's balloon at the document's resolution into the layer.
void UpdateText(CMangaLayer* layer, CTextBalloon& balloon);
void UpdateText(CMangaLayer* layer, CTextBalloon& balloon, const CImage32& image);

}  // namespace sarn
