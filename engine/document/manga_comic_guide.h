#pragma once
// A document's comic page guide: the finished page, the safe frame inside it, the
// bleed the artwork runs past the trim line and, for a two-page spread, the spine
// between the pages. Lengths in centimetres. Plain data, copied with the document's
// properties.

#include "engine/raster/image_tile.h"

namespace sarn {

class CMangaCore;

class CMangaComicGuide {
 public:
  bool visible = false;  // the guide is shown
  bool enabled = false;  // the document has a guide (only then is it written to files)
  bool spread = false;   // two pages side by side
  double nuritashi = 0.3;  // bleed on every side
  double innerWidth = 5.0;
  double innerHeight = 5.0;
  double outerWidth = 10.0;  // the trim size (of one page of a spread)
  double outerHeight = 10.0;
  double spineWidth = 0.0;

  // Sizes the page to the canvas of the document; the flags, the bleed and the spine
  // keep their values.
  void Init(const CMangaCore& core);
  // Draws the crop marks into an image of the page at the given resolution.
  void DrawTombo(CImageTile32* image, int dpi) const;
};

}  // namespace sarn
