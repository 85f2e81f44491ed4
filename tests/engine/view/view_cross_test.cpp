// The canvas compositor and the document's compositor walk the same layer tree the
// same way: on an opaque background they give the same picture. (A mask inside a
// pass-through folder is the one known difference: the canvas erases with the mask
// layer's own opacity, the document's compositor with the folder's opacity applied,
// which shows where the mask is partly covered; so the folder is opaque here.)

#include <gtest/gtest.h>

#include "engine/document/manga_engine_raster.h"
#include "engine/view/manga_view_draw.h"
#include "view_fixture.h"

namespace sarn {
namespace {

TEST(ViewCompositor, AgreesWithTheDocumentCompositor) {
  ViewFixture f;
  f.doc->checkerBG = false;
  f.doc->bgColor = TBpp32(0xFFFFFFFFu);
  f.doc->layers.At(4)->alpha = 255;
  CRasterizeOption opt;
  opt.background = TBpp32(0xFFFFFFFFu);
  for (int level : {0, 1, 2}) {
    const double s = 1.0 / (1 << level);
    const int w = static_cast<int>(ViewFixture::kW * s);
    const int h = static_cast<int>(ViewFixture::kH * s);
    CImage32 mine(w, h);
    CImage32 theirs(w, h);
    f.view.draw->DrawCanvas(&mine, true, NRECT(0, 0, 0, 0), level, s, false, -1, 0);
    f.doc->raster->RasterizeLevel(&theirs, &opt, 0, 0, level);
    int diff = 0;
    int first = -1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (mine.PixelGet(x, y) != theirs.PixelGet(x, y)) {
          if (first < 0) first = y * w + x;
          ++diff;
        }
      }
    }
    EXPECT_EQ(diff, 0) << "level " << level << " first at " << (first >= 0 ? first % w : -1) << ","
                       << (first >= 0 ? first / w : -1) << " mine " << std::hex
                       << (first >= 0 ? mine.PixelGet(first % w, first / w).Word() : 0u) << " theirs "
                       << (first >= 0 ? theirs.PixelGet(first % w, first / w).Word() : 0u);
  }
}

}  // namespace
}  // namespace sarn
