/*
 * Builds test documents and compares them. CDocFixture switches the string locale to English for
 * as long as it lives and restores the earlier one when destroyed. NewEngine hands out engines
 * that are all given the address of the fixture's own CMangaSystem, and RichDocument fills one
 * such engine with layers, materials, rulers and a comic guide. ExpectSameDocument checks the
 * document-wide fields and rulers, then pairs the two layer lists by index through
 * ExpectSameLayer, which ends in ExpectSamePixels. Both engines must therefore hold their layers
 * in the same order.
 */
#pragma once
// Documents for the document-file tests: an engine in English with one layer of
// each raster kind, a folder, clipping, a mask, materials, every kind of saved
// ruler and a comic guide; and comparisons of two engines layer by layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/util/manga_string.h"

namespace sarn::testing_util {

class CDocFixture {
 public:
  // Every engine made by NewEngine is given this member's address.
  CMangaSystem system;

  CDocFixture() {
    // Saves the locale in force before switching, so the destructor can put it back.
    previousLocale_ = SLocale();
    SetSLocale(kLocaleEnglish);
  }
  ~CDocFixture() { SetSLocale(previousLocale_); }
  // Copying is deleted because each copy's destructor would restore the saved locale again.
  CDocFixture(const CDocFixture&) = delete;
  CDocFixture& operator=(const CDocFixture&) = delete;

  std::unique_ptr<CMangaEngine> NewEngine() { return std::make_unique<CMangaEngine>(nullptr, &system); }

  // 300 x 200 at 350 dpi: 32-bit (id 1) with an edge effect and materials, 8-bit
  // (id 2, clipped, halftone), 1-bit (id 3, a mask, in the folder) and the folder
  // (id 4, closed) on top; five saved rulers and a comic guide.
  std::unique_ptr<CMangaEngine> RichDocument() {
    auto e = NewEngine();
    e->Initialize(300, 200, kLayer32bpp);
    e->SetDpi(350);
    // The background flag, background colour, creation time and revision are set here because
    // ExpectSameDocument compares each of them.
    e->checkerBG = false;
    e->bgColor = TBpp32(30, 20, 10, 255);
    e->createTime = 1470000000;
    e->rev = 4;

    // The layer made by Initialize becomes the bottom 32-bit layer with id 1.
    CMangaLayer* l32 = e->LayerAt(0);
    l32->id = 1;
    l32->name = u"Ink \u7DDA";
    l32->mode = kModeMultiply;
    l32->alpha = 200;
    l32->effect = kEffectWcEdge2;
    l32->wcEdgePx = 5;
    l32->wcEdgeAlpha = 100;
    l32->locked = true;
    // Diagonal ramp at row i % 150, so i = 160 lands on (160, 10); alpha i + 1 runs from 1 to 200
    // and is never zero.
    for (int i = 0; i < 200; ++i)
      l32->img32.PixelSet(i, i % 150, TBpp32(uint8_t(i), 40, uint8_t(255 - i), uint8_t(i + 1)));
    // Sets a pixel in the last column and the last row.
    l32->img32.PixelSet(299, 199, TBpp32(1, 2, 3, 255));
    l32->OnUpdate();
    // Two materials go onto this layer: a rectangular frame, then a 5 x 4 picture that is scaled,
    // rotated and placed partly above the top edge (y = -3).
    CMangaLayerOverlayProp frame;
    frame.x0 = 10;
    frame.y0 = 12;
    frame.x1 = 90;
    frame.y1 = 70;
    frame.fw = 3;
    frame.color = TBpp32(0, 0, 200, 255);
    l32->overlay.AddFrame(frame, true, false);
    CImage32 picture(5, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) picture.PixelSet(x, y, TBpp32(uint8_t(x * 40), uint8_t(y * 50), 7, 255));
    CMangaLayerOverlayProp place;
    place.x = 20;
    place.y = -3;
    place.mulx = 1.5;
    place.muly = 2;
    place.rot = 0.25;
    l32->overlay.AddImg(picture, place, false);
    l32->overlay.Update();

    // The same at is passed to every Add call; as the comment above states, the folder ends up on
    // top.
    int at = 0;
    CMangaLayer* l8 = e->AddLayer8(&at, false);
    l8->id = 2;
    l8->name = u"Tone";
    l8->clipping = true;
    // The colour is given as a packed word, which is the form ExpectSameLayer compares for 8-bit
    // and 1-bit layers.
    l8->color = TBpp32(0x80402010u);
    l8->SetHalftone(kHalftoneCircle, 85, true);
    for (int i = 0; i < 250; ++i) l8->img8.PixelSet(i, 199 - (i % 200), TBpp8(uint8_t(i + 3)));
    l8->OnUpdate();

    CMangaLayer* l1 = e->AddLayer1(&at, false);
    l1->id = 3;
    l1->name = u"Mask";
    l1->masking = true;
    l1->maskingType = 1;
    l1->visible = false;
    l1->color = TBpp32(0xFF00FF00u);
    // One bit in every third column, at row (i * 7) % 200; for example, i = 30 sets (30, 10).
    for (int i = 0; i < 300; i += 3) l1->img1.PixelSet(i, (i * 7) % 200, TBpp1(1));
    l1->OnUpdate();

    CMangaLayer* folder = e->AddLayerFolder(&at, false);
    folder->id = 4;
    folder->name = u"Folder";
    folder->folderOpen = false;
    folder->group = 2;
    // The mask joins the folder only through parentId 4, the folder's id; its place in the list
    // does not change.
    l1->parentId = 4;
    e->SetActive(1);

    // One ruler of each type, 0 to 4. The circle and vanish rulers have no name, and each ruler
    // sets only the fields its type uses here.
    CSnapData para;
    para.name = u"para";
    para.type = 0;
    para.angle = 0.5;
    CSnapData radial;
    radial.name = u"radial";
    radial.type = 1;
    radial.x = 12;
    radial.y = -7;
    CSnapData circle;
    circle.type = 2;
    circle.x = 100;
    circle.y = 50;
    CSnapData curve;
    curve.name = u"curve";
    curve.type = 3;
    curve.ellipse = true;
    curve.points = {{1.5, 2.5}, {10, 20}, {30.25, -4}};
    CSnapData vanish;
    vanish.type = 4;
    // Four vanishing points with vanishCount 4, which is the count ExpectSameDocument requires for
    // a type-4 ruler.
    vanish.vanish = {CVector2<double>{0, 0}, {100, 10}, {0, 200}, {100, 190}};
    vanish.vanishCount = 4;
    e->snaps = {para, radial, circle, curve, vanish};

    e->comicGuide.enabled = true;
    e->comicGuide.visible = true;
    e->comicGuide.spread = true;
    e->comicGuide.outerWidth = 18.2;
    e->comicGuide.outerHeight = 25.7;
    e->comicGuide.innerWidth = 15;
    e->comicGuide.innerHeight = 22;
    e->comicGuide.nuritashi = 0.5;
    e->comicGuide.spineWidth = 1.25;
    return e;
  }

 private:
  // The constructor always overwrites this value before it is used.
  int previousLocale_ = kLocaleJapanese;
};

// Every pixel of the layer's own kind, in document coordinates (so a layer moved
// onto the tile grid compares equal to where it was).
inline void ExpectSamePixels(const CMangaLayer& a, const CMangaLayer& b, int docW, int docH) {
  // Stops after five mismatches, so a shifted layer reports a handful of pixels instead of every
  // one.
  int mismatches = 0;
  for (int y = 0; y < docH && mismatches < 5; ++y) {
    for (int x = 0; x < docW && mismatches < 5; ++x) {
      // Each layer is read at its own coordinates by subtracting its offset; with a.ofsx 0 and
      // b.ofsx 64, document x = 70 reads a at 70 and b at 6.
      const int ax = x - a.ofsx, ay = y - a.ofsy, bx = x - b.ofsx, by = y - b.ofsy;
      bool same = true;
      // Only a's type picks the image; a folder or any other type compares nothing, so each of its
      // pixels counts as the same.
      switch (a.type) {
        case kLayer32bpp:
        case kLayerText:
          same = a.img32.PixelGet(ax, ay) == b.img32.PixelGet(bx, by);
          break;
        case kLayer8bpp:
          same = a.img8.PixelGet(ax, ay) == b.img8.PixelGet(bx, by);
          break;
        case kLayer1bpp:
          // For 1-bit layers only the bit value is compared.
          same = a.img1.PixelGet(ax, ay).Bit() == b.img1.PixelGet(bx, by).Bit();
          break;
        default:
          break;
      }
      if (!same) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs in layer id " << a.id;
        ++mismatches;
      }
    }
  }
}

inline void ExpectSameLayer(const CMangaLayer& a, const CMangaLayer& b, int docW, int docH) {
  // Every failure below, including those from ExpectSamePixels, is tagged with the layer id.
  SCOPED_TRACE("layer id " + std::to_string(a.id));
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.parentId, b.parentId);
  EXPECT_TRUE(a.name == b.name);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.visible, b.visible);
  EXPECT_EQ(a.protectAlpha, b.protectAlpha);
  EXPECT_EQ(a.locked, b.locked);
  EXPECT_EQ(a.clipping, b.clipping);
  EXPECT_EQ(a.masking, b.masking);
  EXPECT_EQ(a.maskingType, b.maskingType);
  EXPECT_EQ(a.group, b.group);
  EXPECT_EQ(a.draft, b.draft);
  EXPECT_EQ(a.ofsx, b.ofsx);
  EXPECT_EQ(a.ofsy, b.ofsy);
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  // The type-specific fields are chosen by a's type alone; a type mismatch is reported above but
  // does not stop these checks.
  if (a.type == kLayerFolder) {
    EXPECT_EQ(a.folderOpen, b.folderOpen);
  }
  if (a.type == kLayer32bpp) {
    EXPECT_EQ(a.effect, b.effect);
    EXPECT_EQ(a.wcEdgePx, b.wcEdgePx);
    EXPECT_EQ(a.wcEdgeAlpha, b.wcEdgeAlpha);
  }
  if (a.type == kLayer8bpp || a.type == kLayer1bpp) {
    EXPECT_EQ(a.color.Word(), b.color.Word());
  }
  if (a.type == kLayer8bpp) {
    EXPECT_EQ(a.halftoneType, b.halftoneType);
    EXPECT_EQ(a.halftoneLine, b.halftoneLine);
  }
  ExpectSamePixels(a, b, docW, docH);
  // ASSERT ends the function when the counts differ, so the loop never indexes past b's items.
  ASSERT_EQ(a.overlay.items.Count(), b.overlay.items.Count());
  for (int i = 0; i < a.overlay.items.Count(); ++i) {
    const auto* ma = a.overlay.items.At(i);
    const auto* mb = b.overlay.items.At(i);
    // Materials are matched only by kind, image size and frame width; positions and pixels are not
    // compared.
    EXPECT_EQ(ma->kind, mb->kind);
    EXPECT_EQ(ma->image.Width(), mb->image.Width());
    EXPECT_EQ(ma->image.Height(), mb->image.Height());
    EXPECT_EQ(ma->prop.fw, mb->prop.fw);
  }
}

inline void ExpectSameDocument(const CMangaEngine& a, const CMangaEngine& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.dpi, b.dpi);
  EXPECT_EQ(a.checkerBG, b.checkerBG);
  // Only the r, g and b channels are compared; alpha is not.
  EXPECT_EQ(a.bgColor.r, b.bgColor.r);
  EXPECT_EQ(a.bgColor.g, b.bgColor.g);
  EXPECT_EQ(a.bgColor.b, b.bgColor.b);
  EXPECT_EQ(a.createTime, b.createTime);
  EXPECT_EQ(a.rev, b.rev);
  EXPECT_TRUE(a.comicGuide == b.comicGuide);
  // ASSERT keeps the loop from indexing past b's rulers.
  ASSERT_EQ(a.snaps.size(), b.snaps.size());
  for (size_t i = 0; i < a.snaps.size(); ++i) {
    const CSnapData& s = a.snaps[i];
    const CSnapData& t = b.snaps[i];
    EXPECT_TRUE(s.name == t.name);
    EXPECT_EQ(s.type, t.type);
    EXPECT_DOUBLE_EQ(s.angle, t.angle);
    EXPECT_EQ(s.x, t.x);
    EXPECT_EQ(s.y, t.y);
    EXPECT_EQ(s.ellipse, t.ellipse);
    ASSERT_EQ(s.points.size(), t.points.size());
    for (size_t j = 0; j < s.points.size(); ++j) {
      EXPECT_DOUBLE_EQ(s.points[j].x, t.points[j].x);
      EXPECT_DOUBLE_EQ(s.points[j].y, t.points[j].y);
    }
    // For type 4 the check requires b's vanishCount to be exactly 4, and compares only the x of
    // the four points.
    if (s.type == 4) {
      EXPECT_EQ(t.vanishCount, 4);
      for (size_t j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(s.vanish[j].x, t.vanish[j].x);
    }
  }
  EXPECT_EQ(a.ActiveIndex(), b.ActiveIndex());
  ASSERT_EQ(a.layers.Count(), b.layers.Count());
  // Layers are paired by list index, and pixels are checked over a's document size.
  for (int i = 0; i < a.layers.Count(); ++i)
    ExpectSameLayer(*a.layers.At(i), *b.layers.At(i), a.width, a.height);
}

}  // namespace sarn::testing_util
