#pragma once
// The one road every filter dialog applies its filter by: the target rectangle of the
// active layer (its whole image, or the selection's tiles moved into the layer's own
// pixels), one undo record under the dialog's label, the filter run on a copy of the
// layer's tiles of its kind inside a progress window that cannot be cancelled (the
// layer takes the result once it and the record are whole, so that a shortage leaves
// the layer as it was), and the refresh of the changed layer. A layer the filter has
// no run for is left alone and gets no record.

#include <functional>
#include <string>

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaEvent;
class CMangaLayer;
struct TOpTarget;

// What a filter does to each layer kind; an empty member means that kind is not
// processed. The runs get the filled CFilterInfo and the tiles to change.
struct TFilterRun {
  std::function<void(CFilterInfo*, CImageTile32*)> run32;
  std::function<void(CFilterInfo*, CImageTile8*)> run8;
  std::function<void(CFilterInfo*, CImageTile1*)> run1;

  // Whether a layer of this type would be changed.
  bool Processes(int layerType) const;
};

// The filter area on the target's active raster layer: the whole layer, or the
// selection's allocated rectangle in layer pixels when the selection holds a tile.
// False for other layer kinds.
bool FilterTargetRect(const TOpTarget& t, NRECT* out);

// Applies run to the active layer under one record labelled `label`. False, with
// nothing recorded and no progress window, without a document, for a locked layer or
// for a kind the run does not process.
bool EventFilterRun(CMangaEvent* event, const std::string& label, const TFilterRun& run);

}  // namespace sarn
