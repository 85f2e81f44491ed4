// The comic page guide with its crop marks, and the rulers drawn with a box font
// that paints one box per character and records every line.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/util/units.h"
#include "golden.h"
#include "overlay_fixture.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn {
namespace {

constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// The guide colour at its opacity over the grey background.
TBpp32 ComicBlend() {
  CImage32 one(1, 1);
  one.Fill(TBpp32(kGrey));
  one.PixelSetDA(0, 0, CMangaViewAux::ComicColor(), static_cast<uint8_t>(CMangaViewAux::ComicAlpha()));
  return one.PixelGet(0, 0);
}


// A 600 x 400 canvas at 100 dpi shown at half size: a centimetre is 19.7 client pixels.
struct ComicRun {
  OverlayFixture f{600, 400, 400, 300, 100};
  ComicRun() {
    f.view.info->zoom = 0.5;
    CMangaComicGuide& g = f.doc->comicGuide;
    g.visible = true;
    g.outerWidth = 4.0;
    g.outerHeight = 3.0;
    g.innerWidth = 2.5;
    g.innerHeight = 1.8;
    g.nuritashi = 0.3;
  }
};

TEST(ViewComicGuide, GoldenSinglePage) {
  ComicRun r;
  r.f.view.UpdateView(nullptr);
  ExpectGoldenImage(*r.f.Display(), "comic_single");
}

TEST(ViewComicGuide, GoldenSpreadWithSpine) {
  ComicRun r;
  CMangaComicGuide& g = r.f.doc->comicGuide;
  g.spread = true;
  g.outerWidth = 3.0;
  g.outerHeight = 3.5;
  g.innerWidth = 2.0;
  g.innerHeight = 2.5;
  g.spineWidth = 1.0;
  r.f.view.UpdateView(nullptr);
  ExpectGoldenImage(*r.f.Display(), "comic_spread");
}

TEST(ViewComicGuide, NotDrawnDuringInteractiveUpdates) {
  ComicRun r;
  r.f.view.UpdateView(nullptr);
  const CImage32 guided = *r.f.Display();
  CUpdateViewState st = CUpdateViewState::Default();
  st.interactive = true;
  r.f.view.UpdateView(nullptr, st);
  const CImage32 interactive = *r.f.Display();
  EXPECT_FALSE(SameImage32(interactive, guided));
  r.f.doc->comicGuide.visible = false;
  r.f.view.UpdateView(nullptr);
  EXPECT_TRUE(SameImage32(*r.f.Display(), interactive));
}

TEST(ViewComicGuide, CropMarkLengthFollowsTheCanvasSize) {
  // (600 + 400) x 0.5 / 20 = 25 client pixels, shorter than 2 cm (39.4).
  ComicRun r;
  r.f.ClearDisplay(kGrey);
  r.f.Aux().DrawTombo(r.f.Display());
  // The top centre mark: from the bleed edge at 150 - 35.4 up 25 pixels, two wide.
  for (int y = 89; y <= 114; ++y) {
    EXPECT_EQ(r.f.Display()->PixelGet(199, y).Word(), kBlack) << y;
    EXPECT_EQ(r.f.Display()->PixelGet(200, y).Word(), kBlack) << y;
  }
  EXPECT_EQ(r.f.Display()->PixelGet(199, 88).Word(), kGrey);
  EXPECT_EQ(r.f.Display()->PixelGet(199, 115).Word(), kGrey);
}

TEST(ViewComicGuide, SpineCrossOnlyWhenTheSpineExceedsTheZoomNumber) {
  struct TCase {
    double zoom;
    bool cross;
  };
  for (const TCase& c : {TCase{1.0, true}, TCase{2.0, false}}) {
    OverlayFixture f(600, 400, 400, 300, 100);
    f.view.info->zoom = c.zoom;
    CMangaComicGuide& g = f.doc->comicGuide;
    g.spread = true;
    g.spineWidth = 1.5;
    f.ClearDisplay(kGrey);
    f.Aux().DrawComicTemplate(f.Display());
    // A quarter centimetre left of the centre, on the cross's arm, inside the spine box.
    const int x = 199 - static_cast<int>(Cm2Pixel(0.25, 100) * c.zoom);
    EXPECT_EQ(f.Display()->PixelGet(x, 149).Word() != kGrey, c.cross) << c.zoom;
  }
}

TEST(ViewComicGuide, TurnsWithTheView) {
  ComicRun r;
  r.f.doc->comicGuide.innerWidth = 0.0;
  r.f.ClearDisplay(kGrey);
  r.f.Aux().DrawComicTemplate(r.f.Display());
  const CImage32 straight = *r.f.Display();
  r.f.view.info->SetRot(std::numbers::pi / 2);
  r.f.ClearDisplay(kGrey);
  r.f.Aux().DrawComicTemplate(r.f.Display());
  // The trim box is 4 x 3 cm, 79 x 59 client pixels: its right edge at x 239. Turned,
  // its long side stands upright and its right edge moves in to about x 229.
  auto touched = [](const CImage32& img, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
      if (img.PixelGet(x, 160).Word() != kGrey) return true;
    }
    return false;
  };
  EXPECT_EQ(straight.PixelGet(239, 160), ComicBlend());
  EXPECT_FALSE(touched(straight, 226, 233));
  EXPECT_EQ(r.f.Display()->PixelGet(239, 160).Word(), kGrey);
  EXPECT_TRUE(touched(*r.f.Display(), 226, 233));
}

// ---- rulers

// 127 dpi: a centimetre is 50 client pixels at zoom 1; the canvas is 12 cm wide.
struct RulerRun {
  OverlayFixture f{600, 100, 600, 100, 127};
  test::CBoxFontSource text;
  RulerRun() { f.system.rulerShow = true; }
};

TEST(ViewRuler, LabelsInCentimetresAtEveryCentimetre) {
  RulerRun r;
  r.f.Aux().UpdateRuler();
  EXPECT_TRUE(r.text.Has(2, u"0"));
  EXPECT_TRUE(r.text.Has(502, u"10"));
  EXPECT_FALSE(r.text.Has(127, u"2"));  // 25 mm: a half-centimetre tick, no label
  for (const test::CBoxFontSource::TLine& l : r.text.lines) {
    EXPECT_EQ(l.size, 12);
    EXPECT_EQ(l.bold, l.text == u"0");
  }
  const CImage32& h = r.f.Aux().rulerH;
  EXPECT_EQ(h.PixelGet(125, 9).Word(), kBlack);  // half-centimetre tick from row 9
  EXPECT_EQ(h.PixelGet(125, 8).Word(), kWhite);
  EXPECT_EQ(h.PixelGet(130, 14).Word(), kBlack);  // millimetre tick from row 14
  EXPECT_EQ(h.PixelGet(130, 13).Word(), kWhite);
}

TEST(ViewRuler, NoLabelsAndOnlyCentimetreTicksWhenSmall) {
  RulerRun r;
  r.f.view.info->zoom = 0.2;  // 10 pixels a centimetre
  r.f.Aux().UpdateRuler();
  EXPECT_TRUE(r.text.lines.empty());
}

TEST(ViewRuler, MirroredHorizontalRulerIsInverted) {
  for (bool mirror : {false, true}) {
    RulerRun r;
    r.f.view.info->mirrorX = mirror ? -1.0 : 1.0;
    r.f.Aux().UpdateRuler();
    EXPECT_EQ(r.f.Aux().rulerH.PixelGet(300, 2).Word(), mirror ? kBlack : kWhite);
    EXPECT_EQ(r.f.Aux().rulerV.PixelGet(2, 50).Word(), kWhite);
    // Counting from the right edge: the 10 cm label lies 500 pixels to its left.
    EXPECT_TRUE(r.text.Has(mirror ? 102 : 502, u"10")) << mirror;
  }
}

TEST(ViewRuler, GoldenRulers) {
  OverlayFixture f(300, 200, 320, 240, 100);
  test::CBoxFontSource text;
  f.system.rulerShow = true;
  f.view.info->zoom = 1.5;  // 59 pixels a centimetre: millimetre ticks
  f.view.event->OnMouseMove(150, 100);
  f.view.UpdateView(nullptr);
  ExpectGoldenImage(*f.Display(), "rulers");
}

}  // namespace
}  // namespace sarn
