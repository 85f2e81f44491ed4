#pragma once
// The comic page guide of a document, in centimetres: the finished (trim) page, the
// inner safe frame, the bleed that the artwork runs past the trim line, and for a
// two-page spread the spine between the pages. DrawTombo renders the printer's crop
// marks for it into a picture of the page.

#include "engine/raster/image_tile.h"

namespace sarn {

class CMangaCore;

class CMangaComicGuide {
 public:
  bool visible = false;
  // The document has a guide; only then is it written to the document file.
  bool enabled = false;
  bool spread = false;
  double nuritashi = 0.3;  // the bleed on every side
  double innerWidth = 5.0;
  double innerHeight = 5.0;
  // The trim size; for a spread, that of one page.
  double outerWidth = 10.0;
  double outerHeight = 10.0;
  double spineWidth = 0.0;

  static constexpr double kInnerMargin = 1.5;  // on every side
  static constexpr double kMinInner = 0.1;
  static constexpr double kMarkLength = 2.0;

  // Sizes the page to the canvas and the inner frame 1.5 cm inside it; the flags,
  // the bleed and the spine keep their values.
  void Init(const CMangaCore& core);
  // Draws the crop marks, two pixels wide in opaque black, for a page centred in
  // the image; marks beyond the image are clipped.
  void DrawTombo(CImageTile32* image, int dpi) const;

  bool operator==(const CMangaComicGuide&) const = default;
};

}  // namespace sarn
