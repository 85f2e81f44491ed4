#pragma once
// The floating state of the view: the selected part of the active layer lifted for a
// move or a transform, so that the document stays untouched until the operation is
// committed (the move and transform operations) or cancelled. It holds the lifted
// pixels (masked by the selection) with seven reduced levels for fast previews, the
// layer's own tiles from before the cut, for a folder the same of each of its layers,
// and the move offset or the transform parameters.
//
// The cut, the drop and the putting back all live here, and all have the same shape:
// what the layer will hold is made aside first, and the layer takes it by exchanging
// tiles, which allocates nothing. A lift that runs short is refused with the layer as
// it was; while a part floats it is the only copy of those pixels, so nothing clears
// it until it is dropped or put back whole.
//
// While a part floats, the active layer must stay the layer it was lifted from: the
// layer palette keeps its visibility and lock unchanged meanwhile (Pending()).

#include <array>
#include <memory>
#include <vector>

#include "engine/document/layer_patch.h"
#include "engine/input/floating_transform.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/mipmap_tile2.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

namespace sarn {

class CMangaView;
class CMangaEngine;
class CMangaLayer;
class CMangaSelect;

class CMangaViewFloating {
 public:
  using TMip1 = CMipmapTile2<CImageTile1, CImageTile8, 7>;

  explicit CMangaViewFloating(CMangaView* view);
  virtual ~CMangaViewFloating();
  CMangaViewFloating(const CMangaViewFloating&) = delete;
  CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

  CMangaView* owner = nullptr;
  // The document worked on; taken from the owner when not set.
  CMangaEngine* document = nullptr;
  bool moveActive = false;  // a part is being moved
  int transformMode = 0;    // 1 while a transform is in progress
  // Where the lifted pixels came from (document pixels) and how the transform places
  // them: the one copy, which the transform handles of tool input edit in place. The
  // names below refer into it.
  TFloatingTransform transform;
  NRECT& floatRect = transform.rect;
  bool& freeTransform = transform.free;
  double& transformOfsX = transform.ofsX;
  double& transformOfsY = transform.ofsY;
  double& transformRot = transform.rot;
  double& transformZoomX = transform.zoomX;
  double& transformZoomY = transform.zoomY;
  std::array<CVector2<double>, 4>& transformV = transform.v;  // top-left, top-right, bottom-right, bottom-left
  bool cut = true;  // the part is moved (true) or copied
  bool perspective = true;
  int srcX = 0, srcY = 0;  // floatRect's corner in the layer's own pixels
  double moveOfsX = 0.0, moveOfsY = 0.0;

  // The layer's own tiles from before the cut, over the tiles the cut changed: the
  // layer exchanges its tiles with these to take the part back, and again to be cut
  // once more. layerCut tells which of the two the layer holds.
  TLayerPatch uncut;
  bool layerCut = false;
  CImageTile32 float32;
  CImageTile8 float8;
  CImageTile1 float1;
  CMipmapTile32 mip32;
  CMipmapTile8 mip8;
  TMip1 mip1;
  bool masked = false;  // the lift was of a selection (else of the layer's content)
  // A folder's raster layers whose part is lifted (its sub-folders' included), each
  // with what the lift made of it: for a cut its tiles from before the cut, as above;
  // for a move its own part, the pixels a move of that layer alone would lift, kept in
  // the layer's grid over floatRect.
  struct TFolderLayer {
    int id = 0;
    TLayerPatch uncut;
    TLayerImages part;
  };
  std::vector<std::unique_ptr<TFolderLayer>> folderLayers;

  bool MoveActive() const { return moveActive; }
  int TransformMode() const { return transformMode; }
  bool Transforming() const { return transformMode != 0; }
  // A move or a transform is pending.
  bool Pending() const { return moveActive || transformMode != 0; }

  CMangaEngine* Document() const;

  // ---- lifting, restoring, clearing
  // Lifts the selected part (for a cut, erasing it from the layer). False when memory
  // ran short (noted): then nothing is lifted and the layer is as it was.
  bool CreateFloating(CMangaLayer* layer, CMangaSelect* select, bool cut, bool transform);
  // Puts the layer back as it was before the lift; CutAgain undoes that. Each is an
  // exchange of tiles (for a folder, of its layers' images with their copies) that
  // allocates at most the rows of a tile table: false, with nothing changed, when
  // even those cannot be had.
  bool RestoreFloating(CMangaLayer* layer);
  bool CutAgain(CMangaLayer* layer);
  // Makes sure the exchanges above will allocate nothing.
  bool ExchangeReady(CMangaLayer* layer);
  // Frees the floating data and ends the move or transform; refused (false) while the
  // layer holds the cut, for the part is then the only copy of its pixels.
  bool ClearFloatingData();
  // The layer has taken the commit, cut included: the tiles kept from before are done
  // with, and so is the floating data.
  void Committed();
  // The document the part floats over is gone (its window took another): nothing is
  // left to put back into.
  void Abandon();

  // The drop of the part at (dx, dy) (whole pixels) over the layer as it is now, made
  // aside; false when it ran short.
  bool DropAside(CMangaLayer* layer, int dx, int dy, TLayerPatch& out) const;
  // The drop of one layer of a lifted folder at (dx, dy), made aside over the layer as
  // it was before the lift (RestoreFloating first): with a cut its selected part
  // erased, and its own part drawn where it lands, over range (layer pixels).
  bool FolderDropAside(CMangaLayer* layer, const TFolderLayer& f, const CImageTile8& mask, int dx, int dy,
                       const NRECT& range, TLayerPatch& out) const;

  // ---- move of a part
  // Lifts the selected part of the active layer. While a part still floats, a new
  // press goes on moving it (true) rather than lifting again from the cut layer.
  bool BeginMovePart(bool cut);
  void AddMovePartOfs(double dx, double dy);
  // With lock (Shift) the smaller component reads 0.
  double MovePartOfsX(bool lock) const;
  double MovePartOfsY(bool lock) const;
  // The layer area a commit of the move can change, layer pixels.
  NRECT RangeMovePart(const CMangaLayer* layer, bool lock) const;
  // Writes the part at its rounded offset into the active layer and ends the move;
  // false, with the part still floating, when the drop ran short.
  bool EndMovePart();
  // Puts the part back and ends the move; false, with the part floating whole, when
  // it could not be put back.
  bool CancelMovePart();

  // ---- transform
  // False when the part could not be lifted (or another operation is pending).
  bool BeginTransform();
  bool BeginTransformFree();
  bool EndTransform();
  // Restores the layer and ends the transform; false, with the transform pending and
  // the part whole, when the layer could not be put back.
  bool CancelTransform();
  double TransformOfsX() const { return transformOfsX; }
  double TransformOfsY() const { return transformOfsY; }
  double TransformRot() const { return transformRot; }
  double TransformZoomX() const { return transformZoomX; }
  double TransformZoomY() const { return transformZoomY; }
  bool TransformFree() const { return freeTransform; }
  CVector2<double>* TransformV(int i) { return &transformV[static_cast<size_t>(i)]; }
  // Brought into [0, 2 pi) by at most one correction each way.
  void SetTransformRot(double a);
  bool TransformEnabled() const;
  // The mean diagonal of the corner quad over the floating rectangle's diagonal.
  double TransformFreeZoom() const;
  // The corners from the affine parameters.
  void StoreTransformV();
  std::array<CVector2<double>, 4> AffineCorners() const;
  void TransformVCenter(double* x, double* y) const;
  void TransformVRotate(double cx, double cy, double a);
  // The handles of the affine box: corners and edge midpoints, from the top-left
  // clockwise.
  void GetTransformAnchor8(std::vector<CVector2<double>>& out) const;
  void GetTransformAnchor4(std::vector<CVector2<double>>& out) const;

  // Draw the lifted part, or the transform preview, of the layer into work (a
  // transparent image the size of the compositor's target) for the image rectangle
  // at the level and scale. False when nothing was drawn.
  virtual bool DrawMovePart(CImage32* work, CMangaLayer* layer, const NRECT& rect, int level, double scale,
                            int yOffset, int slot);
  virtual bool DrawTransform(CImage32* work, CMangaLayer* layer, const NRECT& rect, int level, double scale,
                             int yOffset, int slot);

 private:
  bool LiftFolder(CMangaEngine* e, CMangaLayer* folder, const CImageTile8& mask, bool transform);
  // Drops what a lift that ran short made; false.
  bool LiftRefused(const CMemoryWatch& watch);
  // Exchanges the cut with the tiles (or a folder's images) kept from before it.
  bool ExchangeCut(CMangaLayer* layer);
};

}  // namespace sarn
