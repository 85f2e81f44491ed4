#pragma once
// What every edit of a document runs after its change, in one fixed order, and the
// masked colour fills that paint one colour through an 8-bit coverage mask with an
// undo record of their own.
//
// The fills find the active layer and selection through the engine, push their
// record, paint and free the tiles they emptied; the caller then runs LayerEdit with
// the rectangle they return (layer coordinates).

#include <cstdint>
#include <string>

#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaEngine;
class CMangaEvent;
class CMangaLayer;
class CMangaSelect;
class CMangaUndo;
class CMangaVector;

class CMangaAfter {
 public:
  // 32-bit layer: composed by coverage (normal onto the alpha), the alpha kept under
  // protectAlpha; the all-zero colour erases.
  static NRECT Fill32_(TBpp32 color, CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                       const std::string& label);
  // 8-bit layer: moved toward the density 255 - (R + G + B) / 3 by coverage; the
  // all-zero colour subtracts the coverage.
  static NRECT Fill8_(TBpp32 color, CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                      const std::string& label);
  // 1-bit layer: bits set where the coverage is 128 or more when the colour's luma is
  // 127 or less, cleared otherwise and for the all-zero colour.
  static NRECT Fill1_(TBpp32 color, CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                      const std::string& label);

  // 1-bit layer through a halftone screen (round dots at lpi lines per inch for dpi):
  // the coverage becomes dots, which are set when the colour's luma is below 128 and
  // cleared otherwise (the all-zero colour sets them).
  static NRECT Fill1HT_(TBpp32 color, CImageTile8& mask, int lpi, int dpi, CMangaEngine* engine,
                        CMangaUndo* undo, const std::string& label);

  // The refresh after a change of a rectangle of the layer (layer coordinates): the
  // layer's caches, the undo baseline copy, the view (document coordinates), the
  // document's and the layer's edit marks.
  static void LayerEdit(CMangaEvent* event, CMangaLayer* layer, int x, int y, int w, int h);
  static void LayerEdit(CMangaEvent* event, CMangaLayer* layer, const NRECT& rect);
  // The whole layer; active false leaves the baseline copy alone.
  static void LayerEdit(CMangaEvent* event, CMangaLayer* layer, bool active = true);
  // The layer was emptied.
  static void LayerEditClear(CMangaEvent* event, CMangaLayer* layer);

  // The selection changed inside a rectangle, was replaced (empty outside rect), was
  // cleared, or was filled whole.
  static void SelectEdit(CMangaEvent* event, CMangaSelect* select, int x, int y, int w, int h);
  static void SelectEditNew(CMangaEvent* event, CMangaSelect* select, int x, int y, int w, int h);
  static void SelectEditClear(CMangaEvent* event, CMangaSelect* select);
  static void SelectEditFill(CMangaEvent* event, CMangaSelect* select);

  // An object of a vector layer changed (object may be null); the rectangle form
  // drops only that document rectangle of the view.
  static void VectorEdit(CMangaEvent* event, CMangaLayer* layer, CMangaVector* object);
  static void VectorEdit(CMangaEvent* event, CMangaLayer* layer, CMangaVector* object, int x, int y, int w,
                         int h);
};

// The masked fills run in bands on the worker threads from this many pixels of the
// mask's extent on (without a selection); tests change it to reach both roads.
int64_t MaskedFillBandLimit();
void SetMaskedFillBandLimit(int64_t pixels);

// The view's whole-document dirty mark (null-safe).
void AddDirtyAll(CMangaEvent* event);

}  // namespace sarn
