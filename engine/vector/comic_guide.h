#pragma once
// The comic page guide: the inner, finished and bleed frames of a manga page as thin
// blue double lines with a cross at the page centre, and black crop marks outside
// the bleed; a two-page spread draws the frames of both pages and the crop marks of
// the spread as a whole. The guide is centred on the document and ignores the drag
// offset of the render info: it never moves.

#include "engine/vector/guide_lines.h"
#include "engine/vector/manga_vector_prop.h"
#include "engine/vector/render_vector_info.h"

namespace sarn {

// The guide's lengths in view pixels.
struct TComicGuideGeometry {
  double cx = 0.0, cy = 0.0;  // page (or spread) centre
  double Wo = 0.0, Ho = 0.0;  // finished page
  double f = 0.0;             // bleed
  double e = 0.0;             // crop mark length
  double J = 0.0;             // extra gap on each side of a spread's spine
  double a = 0.0;             // arm of the centre cross
};

TComicGuideGeometry ComicGuideGeometry(const TComicTemplate& comic, int docWidth, int docHeight, int dpi,
                                       const CRenderVectorInfo& info);

// Draws the guide; the blue part is left out when info.skipGuides is set.
void DrawComicGuide(CGuideLines& out, const TComicTemplate& comic, int docWidth, int docHeight, int dpi,
                    const CRenderVectorInfo& info);

}  // namespace sarn
