#pragma once
// One open document: its properties (held by the core), the table of up to 1024
// layers in bottom-to-top order with the active layer, up to 16 selection masks, the
// saved rulers, the caches of the pixel queries, and four owned sub-engines
// (compositor, merged-image cache, onion skin, overlay images).
//
// Folders exist only through each layer's parentId: the descendants of a folder
// occupy the contiguous block of indexes directly below it. Ids are unique in the
// document and never renumbered. Everything here runs on the user-interface thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/class_array.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/snap_data.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaSelect;
class CMangaEngineRaster;
class CMangaEngineMerged;
class CMangaEngineAnimation;
class CMangaEngineOverlay;

class CMangaEngine : public CMangaCore {
 public:
  static constexpr int kMaxLayers = 1024;
  static constexpr int kMaxSelects = 16;
  static constexpr int kMipLevels = 7;

  using TLayerTable = class_array<CMangaLayer, kMaxLayers>;
  using TSelectTable = class_array<CMangaSelect, kMaxSelects>;
  using TRow = std::unique_ptr<TBpp32, CImageFreeDeleter>;

  // A document-wide operation is running; input, timers and redraws leave the
  // document alone meanwhile.
  bool busy = false;
  TLayerTable layers;    // index 0 at the bottom; `current` is the active layer
  TSelectTable selects;  // `current` is the active selection
  // Composite tiles made on demand by PixelGet.
  CImageTile32 pixelCache;
  // Composite rows made on demand by CacheLine, one slot per canvas row. The rows
  // of one band share the band's memory, which goes when the last of them is reset.
  std::vector<std::shared_ptr<TBpp32>> lineCache;
  int32_t lineCacheRows = 0;
  // A band per drawing slot for StreamLines, kept between calls; ClearCache frees them.
  std::vector<std::unique_ptr<CImage32>> lineScratch;
  // Handed out by CacheLine when a row cannot be allocated.
  TRow spareLine;
  std::unique_ptr<CMangaEngineAnimation> animation;
  std::unique_ptr<CMangaEngineMerged> merged;
  std::unique_ptr<CMangaEngineRaster> raster;
  std::unique_ptr<CMangaEngineOverlay> overlay;
  std::vector<CSnapData> snaps;  // saved rulers, newest first

  CMangaEngine(CMangaAlign* align, CMangaSystem* system);
  ~CMangaEngine() override;
  CMangaEngine(const CMangaEngine&) = delete;
  CMangaEngine& operator=(const CMangaEngine&) = delete;

  // ---- lifecycle and whole-document set-up
  // An empty document of the given size with one empty selection.
  bool Initialize(int w, int h);
  // A new document with one layer of the given kind.
  bool Initialize(int w, int h, TLayerType type);
  // A new document holding one image in a layer of the matching kind.
  bool SetImage(const CImageTile32& image);
  bool SetImage(const CImage32& image);
  bool SetImage(const CImageTile8& image);
  bool SetImage(const CImage8& image);
  bool SetImage(const CImageTile1& image);
  bool SetImage(const CImage1& image);
  // The source's properties, size and as many empty layers and selections.
  void CopyProp(const CMangaEngine& src);
  // The same without sizing the engine's own images (caches, work images, the
  // navigator's picture) to the page: all a packed copy needs to restore from, at
  // no cost in proportion to the page.
  void CopyPropUnsized(const CMangaEngine& src);
  // A full copy of the source, except its saved rulers.
  void Copy(const CMangaEngine& src);
  // Sets the canvas size (each side clamped to 1 .. 32760) and resizes the engine's
  // own images; the layers are not touched.
  void OnResize(int w, int h);
  // Marks the document and the active layer changed.
  void Edit();

  // ---- active layer, table access and selections
  // The active layer's index, -1 for an empty table.
  int ActiveIndex() const;
  CMangaLayer* ActiveLayer() const;
  // The active selection, null when there is none.
  CMangaSelect* ActiveSelect() const;
  int ActiveSelectIndex() const;
  void SetActive(int index);
  void SetActiveByID(int id);
  CMangaLayer* LayerAt(int index) const;
  CMangaSelect* SelectAt(int index) const;
  // Puts a layer into a table slot and hands back the one it held (undo keeps or
  // drops it). Out of range: nothing changes and the given layer comes back.
  std::unique_ptr<CMangaLayer> SetLayer(int index, std::unique_ptr<CMangaLayer> layer);
  // Object j of layer i; null when either is out of range.
  CMangaVector* VectorAt(int i, int j) const;
  // The active layer's objects when it is a vector layer, else null.
  class_array_sel<CMangaVector, CMangaLayer::kMaxVectors>* ActiveVectors() const;
  // Appends an empty selection and makes it active; null when 16 exist.
  CMangaSelect* AddSelect8(int* index);
  int NextLayerID() const;
  int MaxLayerID() const;

  // ---- before-edit copies and work images
  void UpdateCopy();
  void UpdateCopy(int x, int y, int w, int h);
  void UpdateCopySelect();
  void UpdateCopySelect(int x, int y, int w, int h);
  void UnsyncCopy();
  void UnsyncCopy(const NRECT* rect);
  void UnsyncCopySelect(const NRECT* rect);
  void ResizeWorkBuffer();
  void OnLayerResize(CMangaLayer* layer);

  // ---- caches, previews and document-wide refreshes
  void ClearCache();
  void ResizePreview(int w, int h);
  void AfterDpiChanged();
  void ResizeLayerThumb();
  void FreeLayerMipmap();
  void RevertLayerMipmap();
  // Memory estimate in bytes.
  int64_t Size() const;
  // Opaque black for a dark colour, opaque white for a light one.
  static TBpp32 IgnoredColor(TBpp32 color);

  // ---- layer table operations
  // Each add returns the new layer, or null when the table is full (the index has
  // then been written already).
  CMangaLayer* AddLayer32(int* index, bool inFolder, bool below);
  CMangaLayer* AddLayer8(int* index, bool inFolder);
  CMangaLayer* AddLayer1(int* index, bool inFolder);
  CMangaLayer* AddLayerVector(int* index, bool inFolder);
  CMangaLayer* AddLayerText(int* index, bool inFolder);
  CMangaLayer* AddLayerFolder(int* index, bool inFolder);
  CMangaLayer* AddLayerForPSD(TBpp32 color);
  // A copy of the layer directly above the index; it keeps the source's id and parent.
  CMangaLayer* AddLayer(int index, const CMangaLayer* src);
  CMangaLayer* AddLayerCopy(int* index);
  CMangaVector* AddVector(CMangaLayer* layer, int pos);
  CMangaLayer* AddLayerOption(bool* inFolderOut, bool* belowOut, bool requireChildren, bool inFolder);
  int OpenBelongFolder(int index);
  bool SimpleDuplicate() const;
  void RemoveLayer(int index);
  // Merges the layer at index into the one below it. The lower layer's new pixels
  // are made aside first: false when memory ran short, with nothing changed.
  bool CombineLower();
  bool CombineLower(int index);
  // The lower layer's pixels that CombineLower(index) gives, made aside; false when
  // there is nothing to merge or they could not be made whole.
  bool CombinedLowerAside(int index, CMangaLayer::TAsidePixels& out) const;
  // CombineLower(index) taking the pixels made by CombinedLowerAside.
  void CombineLowerWith(int index, CMangaLayer::TAsidePixels& made);
  void CombineFolder();
  void SetGroup(int index);
  // Puts the layer into the folder with the id (-1: top level). Refused (false) when
  // the target is not a folder, or is the layer itself or one of its descendants.
  bool SetLayerParent(int index, int parentId);

  bool CanAddLayer() const;
  bool CanDuplicateLayer() const;
  bool CanRemoveLayer() const;
  bool CanCombineLayer() const;
  // The active layer is a folder with contents, neither it nor anything in it locked,
  // and the table has room for the merged layer.
  bool CanCombineFolder() const;
  bool CanLayerUpper() const;
  bool CanLayerLower() const;
  bool CanMaterialUpper() const;
  bool CanMaterialLower() const;
  bool CanTransformLayer() const;
  bool CanLayerToSelect() const;
  bool CanSetGroup(int index) const;
  NRECT FolderRect() const;

  // ---- document-wide transforms and pixel queries
  void TrimOffset(int w, int h, int anchor, int* x, int* y) const;
  bool Resize(int w, int h, int anchor, ProgressCallback progress);
  bool Trim(const NRECT* rect, ProgressCallback progress);
  bool Resample(int w, int h, ProgressCallback progress);
  bool Rotate(int type, ProgressCallback progress);
  TBpp32 PixelGet(int x, int y);
  TBpp32 PixelGetB(int x, int y) const;
  TBpp32 PixelGetDetail(int x, int y, bool black, bool withoutDraft);
  TBpp32 PixelGetBucketProtect(int x, int y);
  TBpp32 PixelGetFromLayer(int x, int y, bool& is32) const;
  bool PixelGetExist(int x, int y, bool skipDraft, std::vector<int>& out);
  TBpp32* CacheLine(int y, bool withSelection);
  // Makes the composite rows of every band of CacheLine that meets rows y .. y + h - 1
  // and is not made yet, all bands in one go on the worker threads; CacheLine then
  // hands them out. The rows are those CacheLine would make one band at a time.
  void CacheLines(int y, int h, bool withSelection);
  // The same rows for y .. y + h - 1 handed to each(row, pixels) on the worker
  // threads and not kept: a band is composed into memory the composing thread
  // reuses, so its pixels are good only during the call. Rows the cache holds come
  // from it. Rows whose memory cannot be had are not handed at all.
  void StreamLines(int y, int h, bool withSelection, const std::function<void(int, const TBpp32*)>& each);
  static void PixelSet(TLayerMode mode, TBpp32* dst, TBpp32 src, int opacity);

  // ---- layer tree queries
  CMangaLayer* FindLayerByID(int id) const;
  int FolderIndex(int index) const;
  bool BelongFolder(int index, int folderId) const;
  std::vector<int> BelongLayers(int index) const;
  bool FolderRange(int index, int* first, int* last) const;
  int GetLevel(int index) const;
  int LayerIndent(int index, bool* clipped) const;
  int LayerRoot(int index) const;
  bool LayerVisible(int index) const;
  bool LayerLocked(int index) const;
  bool LayerDraft(int index) const;
  bool LayerLinked(int index, int group) const;
  bool LayerOpened(int index) const;
  void UILayerList(std::vector<CMangaLayer*>& rows, std::vector<int>& indexes) const;
  int LayerNumWithoutFolder() const;

  // ---- clipping groups
  bool ClipBase(int index) const;
  int MergeClipping(const CMangaLayer* layer, int index) const;
  CImage32* ClipBuffer(int index, NRECT** dirty, int slot) const;
  int BaseLayer(int index, bool* found) const;
  bool Clippable(int index) const;
  bool Maskable(int index) const;
  void InitFirstFolder(int slot);
  int FolderIndexThrough(int index, bool* visible, int* opacity) const;

  // ---- document content queries
  bool IncludeClip() const;
  bool IncludeMask() const;
  bool IncludeVectorLayer() const;
  bool IncludeHalftone() const;
  bool IncludeColoredLayer() const;
  int UsedColor() const;
  void UsedFonts(std::vector<std::u16string>& fonts) const;
  int VisibleVectorObjectNum() const;
  int ComicTemplateNum() const;
  void InitCutState();

  // ---- layer kind conversions
  void ConvertLayerTo1bpp(CMangaLayer* layer, ProgressCallback progress);
  void ConvertLayerTo8bpp(CMangaLayer* layer, bool toGray, ProgressCallback progress);
  void ConvertLayerTo32bpp(CMangaLayer* layer, ProgressCallback progress);
  // The layer turned into kind to (1, 8 or 32-bit pixels); false when memory ran
  // short, with the layer as it was.
  bool ConvertLayer(CMangaLayer* layer, TLayerType to, bool toGray, ProgressCallback progress);
  // The pixels ConvertLayer gives, made aside; false when they could not be made whole.
  bool ConvertedAside(CMangaLayer* layer, TLayerType to, bool toGray, CMangaLayer::TAsidePixels& out,
                      ProgressCallback progress);
  // ConvertLayer taking the pixels made by ConvertedAside.
  void ConvertLayerWith(CMangaLayer* layer, TLayerType to, bool toGray, CMangaLayer::TAsidePixels& made);
  void ConvertLayerDisableAlpha(ProgressCallback progress);
  void ConvertLayerBright(TBpp32 color, ProgressCallback progress);
  void ConvertFixHalftone(ProgressCallback progress);
  void ForceColorLayer();
  void ForceGrayLayer();
};

// The text that tells the user a file holds more layers than a document can hold
// (CMangaEngine::kMaxLayers), for every reader that refuses such a file.
std::u16string TooManyLayersMessage();

}  // namespace sarn
