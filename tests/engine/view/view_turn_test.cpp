// A turned view composes only the columns the turn reads: the picture must be the
// one the whole shown image gives, at every angle, zoom and mirroring.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/document/manga_select.h"
#include "engine/vector/manga_vector.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "view_fixture.h"

namespace sarn {
namespace {

bool SameTurnImage(const CImage32& a, const CImage32& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), static_cast<size_t>(a.width) * 4) != 0)
      return false;
  }
  return true;
}

// A lifted part placed in document coordinates, so that a wrong column offset
// moves it.
class CPlacedFloating : public CMangaViewFloating {
 public:
  using CMangaViewFloating::CMangaViewFloating;
  bool DrawMovePart(CImage32* work, CMangaLayer*, const NRECT& rect, int, double scale, int yOffset,
                    int) override {
    CFillInfo<TBpp32> f{kFillSet, 255, TBpp32(0xFFC02080u)};
    const int x = static_cast<int>((120 - rect.x) * scale);
    const int y = static_cast<int>((70 - rect.y) * scale) + yOffset;
    work->Fill(&f, x, y, static_cast<int>(60 * scale), static_cast<int>(50 * scale));
    return true;
  }
};

// The fixture's document with a vector layer and a tinted selection added.
void AddVectorAndTint(ViewFixture& f) {
  CMangaLayer* v = f.Push(kLayerVector, 8);
  for (int j = 0; j < 2; ++j) {
    CMangaVector* shape = v->vectors.add(nullptr);
    shape->parent = f.doc.get();
    shape->prop.type = kVectorRect;
    shape->prop.color = TBpp32(static_cast<uint8_t>(40 + 120 * j), 90, 30, 255);
    shape->rect = NRECT(40 + 150 * j, 100 - 60 * j, 70, 40);
  }
  v->OnUpdate();
  f.system.selectDisplay = 2;
  CMangaSelect* sel = f.doc->ActiveSelect();
  ASSERT_NE(sel, nullptr);
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(255)};
  sel->mask.Fill(&fill, 60, 40, 180, 150);
  sel->OnUpdate();
}

struct TTurnCase {
  double degrees;
  double zoom;
  bool mirror;
  double viewX, viewY;
  bool floating;
  bool margin = false;   // a hand-drag redraw into the margin buffer (unsmoothed)
  bool partial = false;  // then a part repainted and redrawn alone
  bool grid = false;     // the grid drawn on the turning buffer
};

// A full redraw (and the partial one the case asks for): the display buffer (with
// the margin buffer below it when drawn) and the turning buffer.
void RedrawTurned(const TTurnCase& c, bool threads, bool columnsOnly, CImage32* display, CImage32* turning) {
  ViewFixture f;
  AddVectorAndTint(f);
  if (c.floating) {
    f.view.floating = std::make_unique<CPlacedFloating>(&f.view);
    f.view.floating->moveActive = true;
    f.doc->SetActive(5);
  }
  f.system.multiThread = threads;
  f.system.grid.gridShow = c.grid;
  f.view.turnColumnsOnly = columnsOnly;
  f.view.info->zoom = c.zoom;
  f.view.info->SetRot(c.degrees * std::numbers::pi / 180.0);
  f.view.info->mirrorX = c.mirror ? -1.0 : 1.0;
  f.view.info->viewX = c.viewX;
  f.view.info->viewY = c.viewY;
  CUpdateViewState st = CUpdateViewState::Default();
  if (c.margin) {
    f.system.rotFastPath = true;
    f.view.ResizeView(200, 150);  // sizes the margin buffer
    st = CUpdateViewState();
    st.interactive = st.forceRender = st.quality = st.display = true;
  }
  f.view.UpdateView(nullptr, st);
  if (c.partial) {
    CFillInfo<TBpp32> red{kFillSet, 255, TBpp32(0xFFFF0000u)};
    f.doc->layers.At(0)->img32.Fill(&red, 100, 80, 30, 30);
    f.doc->layers.At(0)->OnUpdate();
    CUpdateViewState part = CUpdateViewState::Default();
    f.view.UpdateViewPart(nullptr, 100, 80, 30, 30, part);
    EXPECT_FALSE(f.view.lastUpdateFull);
  }
  const CImage32& d = *f.view.displayBuffer;
  const CImage32* m = c.margin ? f.view.marginBuffer.get() : nullptr;
  display->Resize(d.width, d.height + (m ? m->height : 0));
  display->Blt(0, 0, &d);
  if (m) display->Blt(0, d.height, m);
  turning->Copy(f.view.stretchImage.get());
}

TEST(ViewTurn, ColumnsOnlyRedrawEqualsTheWholeShownImage) {
  std::vector<TTurnCase> cases;
  for (double deg : {17.0, 30.0, 45.0, 135.0, 300.0}) {
    for (double zoom : {1.0, 0.7, 0.5, 0.3}) {
      for (bool mirror : {false, true}) cases.push_back({deg, zoom, mirror, 0, 0, false});
    }
  }
  // Scrolled so that the page is cut by the window's edges, at right angles
  // (nothing is narrowed there), and with a lifted part.
  cases.push_back({30, 1.0, false, 70, -40, false});
  cases.push_back({200, 0.5, true, -60, 25, false});
  cases.push_back({90, 1.0, false, 0, 0, false});
  cases.push_back({270, 0.5, true, 0, 0, false});
  cases.push_back({30, 1.0, false, 10, 0, true});
  cases.push_back({300, 0.5, true, 0, 20, true});
  cases.push_back({30, 1.0, false, 0, 0, false, true});
  cases.push_back({135, 0.5, true, 30, 10, false, true});
  cases.push_back({30, 1.0, false, 0, 0, false, false, true});
  cases.push_back({300, 0.5, true, 20, 0, false, false, true});
  cases.push_back({45, 1.0, false, 0, 0, false, false, false, true});
  cases.push_back({17, 0.3, true, 0, 0, false, false, true, true});
  for (const TTurnCase& c : cases) {
    CImage32 plain, plainTurning, columns, columnsTurning, whole, wholeTurning;
    RedrawTurned(c, false, true, &plain, &plainTurning);
    RedrawTurned(c, true, true, &columns, &columnsTurning);
    RedrawTurned(c, true, false, &whole, &wholeTurning);
    EXPECT_TRUE(SameTurnImage(plain, whole)) << c.degrees << " " << c.zoom << " " << c.mirror;
    EXPECT_TRUE(SameTurnImage(plain, columns)) << c.degrees << " " << c.zoom << " " << c.mirror;
  }
}

TEST(ViewTurn, TurnedRedrawLeavesUnreadColumnsUncomposed) {
  // Without this the comparison above could pass with the narrowing never taking
  // place: a 200 x 150 window on the 320 x 240 page, turned, reads far from all of
  // the turning buffer.
  const TTurnCase c{30, 1.0, false, 0, 0, false};
  CImage32 columns, columnsTurning, whole, wholeTurning;
  RedrawTurned(c, true, true, &columns, &columnsTurning);
  RedrawTurned(c, true, false, &whole, &wholeTurning);
  EXPECT_TRUE(SameTurnImage(columns, whole));
  EXPECT_FALSE(SameTurnImage(columnsTurning, wholeTurning));
}

TEST(ViewTurn, ColumnChunksEqualTheOneBandImage) {
  ViewFixture f;
  AddVectorAndTint(f);
  f.view.floating = std::make_unique<CPlacedFloating>(&f.view);
  f.view.floating->moveActive = true;
  f.doc->SetActive(5);
  struct TCase {
    NRECT rect;
    int level;
    double scale;
    int w, h;
  };
  const TCase cases[] = {{NRECT(0, 0, 0, 0), 0, 1.0, 320, 240},
                         {NRECT(-17, 5, 0, 0), 0, 1.0, 301, 413},
                         {NRECT(64, 32, 0, 0), 1, 0.5, 121, 97}};
  for (const TCase& c : cases) {
    CImage32 one(c.w, c.h);
    f.view.draw->DrawCanvas(&one, true, c.rect, c.level, c.scale, false, -1, 0);
    // Spans that wander with the rows, some running off either edge.
    auto span = [&](int top, int bottom, int* left, int* right) {
      *left = (top * 37) % (c.w + 40) - 20;
      *right = *left + 13 + (bottom * 11) % c.w;
    };
    std::atomic<int> rows{0};
    std::atomic<bool> same{true};
    std::atomic<bool> placed{true};
    f.view.draw->DrawCanvasColumnsMT(c.w, c.h, c.rect, c.level, c.scale, false, span,
                                     [&](int top, int bottom, const CImage32& part, int left) {
                                       int a = 0;
                                       int b = 0;
                                       span(top, bottom, &a, &b);
                                       if (left != std::clamp(a, 0, c.w - 1)) placed = false;
                                       for (int y = top; y < bottom; ++y) {
                                         if (std::memcmp(part.PixelAddress(0, y - top), one.PixelAddress(left, y),
                                                         static_cast<size_t>(part.width) * 4) != 0)
                                           same = false;
                                       }
                                       rows += bottom - top;
                                     });
    EXPECT_TRUE(same) << c.w;
    EXPECT_TRUE(placed) << c.w;
    EXPECT_EQ(rows, c.h);
  }
}

// With the scroll cache (the application's setting), a turned full redraw composes
// only the cache tiles the turn reads. A page larger than the tiles, so that whole
// tiles fall outside the turned window: the pictures must agree with and without
// the narrowing, threaded or not, cold and from the cache.
TEST(ViewTurn, ScrollCacheTilesOutsideTheTurnAreSkipped) {
  const TBpp32 kUnread(0xFF0DF00Du);
  struct TCase {
    double degrees, zoom;
    bool mirror, threads;
  };
  const TCase cases[] = {{30, 1.0, false, true},  {30, 1.0, false, false}, {45, 0.5, true, true},
                         {300, 0.7, false, true}, {135, 1.0, true, false}, {90, 1.0, false, true}};
  for (const TCase& c : cases) {
    CImage32 pictures[2];
    int64_t untouched[2] = {0, 0};
    for (int narrow = 0; narrow < 2; ++narrow) {
      CMangaSystem system;
      system.rulerShow = false;
      system.grid.gridShow = false;
      system.scrollCache = true;
      system.multiThread = c.threads;
      CMangaEngine doc(nullptr, &system);
      ASSERT_TRUE(doc.Initialize(1400, 1100, kLayer32bpp));
      CMangaLayer* layer = doc.ActiveLayer();
      ASSERT_NE(layer, nullptr);
      for (int y = 0; y < 1100; y += 3) {
        for (int x = (y * 7) % 11; x < 1400; x += 11) {
          layer->img32.PixelSet(x, y, TBpp32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255));
        }
      }
      layer->OnUpdate();
      CMangaView view;
      view.Initialize(&doc);
      view.ResizeView(500, 380);
      view.turnColumnsOnly = narrow != 0;
      view.info->zoom = c.zoom;
      view.info->SetRot(c.degrees * std::numbers::pi / 180.0);
      view.info->mirrorX = c.mirror ? -1.0 : 1.0;
      CUpdateViewState st = CUpdateViewState::Default();
      view.UpdateView(nullptr, st);
      // Again from the cache, over a shown image marked where nothing is placed.
      view.shownImage.Fill(kUnread);
      view.UpdateView(nullptr, st);
      pictures[narrow].Copy(view.displayBuffer.get());
      for (int y = 0; y < view.shownImage.height; ++y) {
        for (int x = 0; x < view.shownImage.width; ++x) untouched[narrow] += view.shownImage.PixelGet(x, y).Word() == kUnread.Word();
      }
    }
    EXPECT_TRUE(SameTurnImage(pictures[0], pictures[1])) << c.degrees << " " << c.zoom;
    EXPECT_EQ(untouched[0], 0) << c.degrees;
    if (c.degrees == 90) {
      EXPECT_EQ(untouched[1], 0);
    } else {
      EXPECT_GT(untouched[1], 0) << c.degrees << " " << c.zoom;
    }
  }
}

}  // namespace
}  // namespace sarn
