#pragma once
// The undo history of one canvas window: a ring of 128 steps, each an undo record
// and a redo record at the same index. Every change a user can see pushes one undo
// record; undoing a step first captures its redo record from the document (see
// undo_redo_act.h) and then applies the undo record. Pushing after some undos drops
// the undone steps. When the records' sizes add up to more than the size limit
// (64 MiB) the oldest steps are dropped.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine_packed.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_packed.h"
#include "engine/document/manga_select.h"
#include "engine/document/tile_packer.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"
#include "engine/util/memory_shortage.h"
#include "engine/vector/manga_vector.h"
#include "engine/vector/manga_vector_prop.h"

namespace sarn {

class CMangaEngine;

// Record kinds.
using TUndoType = int32_t;
constexpr TUndoType kUndoRect32 = 0;
constexpr TUndoType kUndoRect8 = 1;
constexpr TUndoType kUndoRect1 = 2;
constexpr TUndoType kUndoSelectRect = 3;
constexpr TUndoType kUndoLayer = 10;
constexpr TUndoType kUndoLayerAdd = 11;
constexpr TUndoType kUndoLayerDelete = 12;
constexpr TUndoType kUndoLayerInsert = 13;
constexpr TUndoType kUndoLayerInserts = 14;
constexpr TUndoType kUndoLayerSelect = 15;
constexpr TUndoType kUndoLayerProp = 20;
constexpr TUndoType kUndoLayerMerge = 21;
constexpr TUndoType kUndoLayerMove = 22;
constexpr TUndoType kUndoLayerMovePart = 23;
constexpr TUndoType kUndoLayerMovePartCopy = 24;
constexpr TUndoType kUndoLayerMoveMany = 25;
constexpr TUndoType kUndoLayer2 = 26;
constexpr TUndoType kUndoGroup = 27;
constexpr TUndoType kUndoLayerMoveParts = 28;
constexpr TUndoType kUndoVector = 30;
constexpr TUndoType kUndoVectorAdd = 31;
constexpr TUndoType kUndoVectorDelete = 32;
constexpr TUndoType kUndoVectorProp = 33;
constexpr TUndoType kUndoVectorInsert = 34;
constexpr TUndoType kUndoVectorMoves = 35;
constexpr TUndoType kUndoVectorRotates = 36;
constexpr TUndoType kUndoRotate = 40;
constexpr TUndoType kUndoCore = 50;
constexpr TUndoType kUndoRange = 51;
constexpr TUndoType kUndoDpi = 60;
constexpr TUndoType kUndoBG = 61;
constexpr TUndoType kUndoMatAdd = 70;
constexpr TUndoType kUndoMatDelete = 71;
constexpr TUndoType kUndoMatMove = 72;
constexpr TUndoType kUndoMatInsert = 73;

// Which whole-document rotation a kind 40 record undoes.
using TUndoRotType = int32_t;
constexpr TUndoRotType kUndoRotRight = 0;
constexpr TUndoRotType kUndoRotLeft = 1;
constexpr TUndoRotType kUndoRot180 = 2;
constexpr TUndoRotType kUndoRotMirror = 3;
constexpr TUndoRotType kUndoRotUpsideDown = 4;

// One record. Fields a kind does not use stay empty; every pointer is owned.
struct TUndoData {
  TUndoType type = 0;
  std::string label;
  NRECT rect;
  int index = 0;
  int index2 = 0;
  int index3 = 0;
  int index4 = 0;
  std::unique_ptr<CTilePacker32> tiles32;
  std::unique_ptr<CTilePacker8> tiles8;  // also a selection mask
  std::unique_ptr<CTilePacker1> tiles1;
  std::unique_ptr<CImageTile32> crop32;  // also a material's picture
  std::unique_ptr<CImageTile8> crop8;
  std::unique_ptr<CImageTile1> crop1;
  std::unique_ptr<CImageTile8> selectCopy;
  TSelectType selectType = kSelectNone;
  // The selection a "Move Selected" record used (its slot in the table).
  int selectIndex = 0;
  std::unique_ptr<CMangaEnginePacked> enginePack;
  std::unique_ptr<CMangaLayerPacked> layerPack;
  std::unique_ptr<CMangaLayerPacked> layerPack2;
  std::unique_ptr<CMangaVector> vector;
  TMangaLayerProp layerProp;
  TMangaVectorProp vectorProp;
  std::vector<int> list;
  std::vector<int> list2;
  std::array<double, 5> values{};
  std::vector<CVector2<double>> points;
  TBpp32 frameColor;
  TUndoRotType rotType = 0;
  // A step over several layers: one record a layer (its index, rect and crop).
  std::vector<TUndoData> parts;

  // Releases everything and zeroes the rest.
  void Clear();
  // Bytes held, for the size limit (64-bit; vector-object copies included).
  int64_t Size() const;
};

// Bytes a vector object holds (pixels, source data, points), for the size limit.
int64_t VectorBytes(const CMangaVector& v);

class CMangaUndo {
 public:
  static constexpr int kRing = 128;
  static constexpr int64_t kDefaultCutSize = 67108864;  // 64 MiB

  int packMode = 2;
  int64_t cutSize = kDefaultCutSize;
  std::array<TUndoData, kRing> undoRing;
  std::array<TUndoData, kRing> redoRing;
  int steps = 0;        // steps in the ring, undone ones included
  int position = 0;     // slot the next push writes
  int redoOffset = 0;   // minus the number of undone steps
  int changeCount = 0;  // +1 per push and redo, -1 per undo; 0 after a save
  // +1 per push, -1 per push withdrawn, never reset: tells pushes from redos.
  int64_t pushCount = 0;

  CMangaUndo() = default;
  CMangaUndo(const CMangaUndo&) = delete;
  CMangaUndo& operator=(const CMangaUndo&) = delete;

  static int Wrap(int i) { return ((i % kRing) + kRing) % kRing; }

  bool CanUndo() const { return steps != 0 && steps != -redoOffset; }
  bool CanRedo() const { return redoOffset != 0; }
  const TUndoData* NextUndo() const;
  const TUndoData* NextRedo() const;
  // Moves one step back and returns the undo record to apply, after capturing the
  // step's redo record from the document. Null when nothing can be undone, and
  // when the redo record could not be made whole: then the shortage is noted and
  // the history stays as it was.
  TUndoData* PopUndo(CMangaEngine* document);
  // Moves one step forward and returns the redo record to apply.
  TUndoData* PopRedo(CMangaEngine* document);
  // Puts back the ring move of the last PopUndo or PopRedo, when applying its record
  // failed, so that the step stays where it was.
  void UnpopUndo();
  void UnpopRedo();

  // Takes back the push just made, when the change it was to record could not be
  // made after all: the step and its change count go again.
  void WithdrawLastPush();

  void Clear();
  int64_t Size() const;
  void SetCutSize(int64_t bytes) { cutSize = bytes; }

  // ---- pushes (the label last). Each is false, with nothing pushed and the
  // shortage noted, when its record could not be made whole: a record short of
  // what it should hold would undo to less than was there.
  bool PushUndoRect(const CImageTile32& image, const NRECT* rect, int index, const std::string& label);
  bool PushUndoRect(const CImageTile8& image, const NRECT* rect, int index, const std::string& label);
  bool PushUndoRect(const CImageTile1& image, const NRECT* rect, int index, const std::string& label);
  bool PushUndoSelectRect(const CImageTile8& mask, const NRECT* rect, int index, TSelectType type,
                          const std::string& label);
  bool PushUndoLayer(const CMangaLayer* layer, int index, const std::string& label);
  bool PushUndoLayerAdd(int index, const std::string& label);
  bool PushUndoLayerDelete(const CMangaLayer* layer, int index, const std::string& label);
  bool PushUndoLayerInsert(const CMangaEngine* document, int to, int from, const std::string& label);
  bool PushUndoLayerInserts(const CMangaEngine* document, const std::string& label);
  bool PushUndoLayerSelect(const CMangaLayer* layer, int index, const CMangaSelect* select,
                           const std::string& label);
  bool PushUndoLayerProp(int index, const TMangaLayerProp& prop, const std::string& label);
  bool PushUndoLayerMerge(const CMangaLayer* upper, int upperIndex, const CMangaLayer* lower, int lowerIndex,
                          bool flag, const std::string& label);
  bool PushUndoLayerMove(const CMangaLayer* layer, int index, int dx, int dy, const std::string& label);
  // select is the selection in the table at selectIndex whose pixels are moved.
  bool PushUndoLayerMovePart(const CMangaLayer* layer, int index, const CMangaSelect* select, int selectIndex,
                             const NRECT* rect, const std::string& label);
  bool PushUndoLayerMovePartCopy(const CMangaLayer* layer, int index, const NRECT* rect,
                                 const std::string& label);
  // The same over several layers at once (a folder's part): each layer's pixels over
  // its own rectangle, and the selection when select is not null (a moved part).
  struct TLayerRect {
    const CMangaLayer* layer = nullptr;
    int index = 0;
    NRECT rect;
  };
  bool PushUndoLayerMoveParts(const std::vector<TLayerRect>& layers, const CMangaSelect* select, int selectIndex,
                              const std::string& label);
  // document gives the layers' layouts to record (see LayerLayout); may be null.
  bool PushUndoLayerMoveMany(const CMangaEngine* document, const std::vector<int>& indexes, int dx, int dy,
                             const std::string& label);
  bool PushUndoLayer2(const CMangaLayer* layer, const CMangaLayer* layer2, int index, int index2,
                      const std::string& label);
  bool PushUndoGroup(const CMangaEngine* document, const std::string& label);
  bool PushUndoVector(const CMangaVector* object, int layerIndex, int objectIndex, const std::string& label);
  bool PushUndoVectorAdd(int layerIndex, int objectIndex, const std::string& label);
  bool PushUndoVectorDelete(const CMangaVector* object, int layerIndex, int objectIndex,
                            const std::string& label);
  bool PushUndoVectorProp(const TMangaVectorProp& prop, int layerIndex, int objectIndex,
                          const std::string& label);
  bool PushUndoVectorInsert(int layerIndex, int to, int from, const std::string& label);
  bool PushUndoVectorMoves(const CMangaLayer* layer, int layerIndex, double dx, double dy,
                           const std::string& label);
  bool PushUndoVectorRotates(const CMangaLayer* layer, int layerIndex, double angle, double cx, double cy,
                             const std::string& label);
  bool PushUndoRotate(TUndoType type, TUndoRotType rotType, const std::string& label);
  bool PushUndoCore(const CMangaEngine* document, const std::string& label);
  bool PushUndoRange(const CMangaEngine* document, int first, int last, const std::string& label);
  bool PushUndoDpi(int oldDpi, int newDpi, const std::string& label);
  bool PushUndoBG(const CMangaEngine* document, const std::string& label);
  bool PushUndoMatAdd(const CMangaLayer* layer, int layerIndex, const CImageTile32* image,
                      const std::string& label);
  bool PushUndoMatDelete(const CMangaLayer* layer, int layerIndex, const std::string& label);
  bool PushUndoMatMove(const CMangaLayer* layer, int layerIndex, const std::string& label);
  bool PushUndoMatInsert(const CMangaLayer* layer, int layerIndex, int from, int to,
                         const std::string& label);

 private:
  // Steps 1 and 2 of every push: drops undone steps, clears the slot and returns
  // its undo record with the kind and label set.
  TUndoData& Begin(TUndoType type, const std::string& label);
  // Steps 4 to 6: counts the step, cuts by size, counts the change; when the
  // record is not whole (whole false, or memory ran out on the way since `watch`),
  // the slot is cleared instead, the shortage noted, and false comes back.
  bool End(bool whole, const CMemoryWatch& watch);
  // Begin, fill(record), End: the record is pushed only when filled whole.
  template <class F>
  bool Record(TUndoType type, const std::string& label, F&& fill);
  void CutBySize();
  void StoreMaterial(TUndoData& d, const CMangaLayer* layer, int layerIndex, bool withImage);
};

// Helpers shared with the driver.
// Packs the image over rect (whole when null) into a new packer in p; false, with
// the shortage noted, when the pack is not whole.
template <class TPacker, class TImage>
bool PackImage(std::unique_ptr<TPacker>& p, const TImage& image, const NRECT* rect, int mode);
// Packs the layer whole into a new pack in p (a missing layer packs nothing, and its
// record restores nothing); false, with the shortage noted, when not whole.
bool PackLayerWhole(std::unique_ptr<CMangaLayerPacked>& p, const CMangaLayer* layer);
// The layer's selected and visible objects' indexes.
std::vector<int> SelectedVisibleVectors(const CMangaLayer* layer);
// A copy of the image's tiles over rect, with (0, 0) at the rectangle's corner.
template <class T>
std::unique_ptr<T> CropTiles(const T& image, const NRECT& rect);
// The active material's placement into a record.
void StoreMaterialPlacement(TUndoData& d, const CMangaLayerOverlayData& item);
// Every layer's parent-folder id, id and link group, bottom to top.
std::vector<int> UndoParentIds(const CMangaEngine* document);
std::vector<int> UndoLayerIds(const CMangaEngine* document);
std::vector<int> UndoLinkGroups(const CMangaEngine* document);
// The layer's pixels inside the record's rect, into the crop of its depth.
void StoreLayerCrop(TUndoData& d, const CMangaLayer* layer);
// A raster layer's layout (x offset, y offset, width, height). Moving a layer lays
// it out anew around its content, so moving it back need not give the old layout;
// move records keep the layout to put back (CMangaLayer::MovedAside), because the
// rectangles of the records below them are in that layout's coordinates.
NRECT LayerLayout(const CMangaLayer* layer);
// The layouts of the listed layers, four numbers each (empty rectangles for layers
// that are missing or not raster).
std::vector<int> LayerLayouts(const CMangaEngine* document, const std::vector<int>& indexes);
// A deep copy of an object (null when memory ran out).
std::unique_ptr<CMangaVector> UndoCopyVector(const CMangaVector* object);

}  // namespace sarn
