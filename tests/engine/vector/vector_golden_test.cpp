// Reference pictures of every kind of object, as drawn and after each canvas turn
// and flip. Written anew with TAVRIK_UPDATE_GOLDEN set.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/vector/manga_vector.h"
#include "tests/engine/vector/fake_vector_document.h"
#include "tests/engine/view/golden.h"

namespace sarn {
namespace {

using V = CVector2<double>;

void ExpectVectorGolden(const CImage32& image, const std::string& name) {
  const std::string path = std::string(TAVRIK_TEST_DATA) + "/vector/" + name + ".png";
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(path, image));
    return;
  }
  CImage32 ref;
  ASSERT_TRUE(ReadPng(path, &ref)) << name;
  EXPECT_TRUE(SameImage32(image, ref)) << name;
  // When the sizes match, up to five differing pixels are reported with both colours in hex; a
  // size mismatch is reported only by the check above.
  if (!SameImage32(image, ref) && image.width == ref.width && image.height == ref.height) {
    int shown = 0;
    for (int y = 0; y < image.height && shown < 5; ++y) {
      for (int x = 0; x < image.width && shown < 5; ++x) {
        if (!(image.PixelGet(x, y) == ref.PixelGet(x, y))) {
          ++shown;
          ADD_FAILURE() << x << "," << y << " " << std::hex << image.PixelGet(x, y).Word() << " vs "
                        << ref.PixelGet(x, y).Word();
        }
      }
    }
  }
}

// A page of 240 x 160 pixels holding one object of every drawn kind.
class VectorGoldenTest : public ::testing::Test {
 protected:
  CFakeVectorDocument doc;
  // Each object is held through unique_ptr, so its address stays fixed as the vector grows and the
  // reference Add returns stays valid.
  std::vector<std::unique_ptr<CMangaVector>> objects;

  CMangaVector& Add(TBpp32 colour) {
    objects.push_back(std::make_unique<CMangaVector>());
    CMangaVector& v = *objects.back();
    v.SetParent(&doc);
    v.prop.color = colour;
    v.prop.aa = true;
    return v;
  }

  void SetUp() override {
    doc.w = 240;
    doc.h = 160;
    doc.dpi = 600;
    Add(TBpp32(0xFFD03030u)).SetRect(10, 10, 50, 30);
    CMangaVector& round = Add(TBpp32(0xFF3060D0u));
    round.SetRect(75, 8, 60, 34);
    round.prop.round = true;
    round.prop.roundRate = 0.6;
    round.rotation = 0.3;
    CMangaVector& ellipse = Add(TBpp32(0xFF20A040u));
    ellipse.SetEllipse(150, 10, 70, 30);
    ellipse.rotation = -0.4;
    ellipse.prop.alpha = 200;
    // A five-pointed star drawn in one stroke: the centre stays filled (non-zero).
    std::vector<V> star;
    for (int i = 0; i < 5; ++i) {
      // The angle starts at the top and steps 4π/5, two fifths of a turn, so each edge skips a
      // point and the edges cross.
      const double t = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
      star.push_back({35 + 25 * std::cos(t), 80 + 25 * std::sin(t)});
    }
    Add(TBpp32(0xFFE0A000u)).SetPolygon(star, false, 1.0);
    std::vector<V> blob = {{75, 60}, {125, 55}, {130, 100}, {80, 95}};
    Add(TBpp32(0xFF8040C0u)).SetPolygon(blob, true, 1.0);
    Add(TBpp32(0xFF000000u)).SetFrame({{145, 55}, {225, 60}, {215, 105}, {150, 100}}, 4);
    Add(TBpp32(0xFF404040u)).SetFrameRect(10, 115, 60, 35, 3);
    Add(TBpp32(0xFF006080u)).SetLine({{80, 115}, {110, 150}, {130, 120}}, false, 1.0, 5);
    std::vector<CStrokePoint> stroke;
    for (int i = 0; i <= 20; ++i) {
      // There are 21 points from x 140 to 220, 4 apart, on a sine wave of height 12 about y 135;
      // the third value rises from 0.2 to 1.0 in steps of 0.04.
      stroke.push_back({140.0 + i * 4.0, 135.0 + 12.0 * std::sin(i * 0.5), 0.2 + 0.04 * i});
    }
    CMangaVector& s = Add(TBpp32(0xFFC02080u));
    s.SetStroke(stroke, 8, 0.2, true);
    // An 8-bit image (a diagonal ramp of ink) shown at twice its size.
    CImage8 ink;
    ink.Resize(12, 8);
    ink.Fill(TBpp8(0));
    for (int y = 0; y < 8; ++y) {
      // (x + y) × 255 / 18 runs from 0 at the top left to 255 at (11, 7), where x + y is 18.
      for (int x = 0; x < 12; ++x) ink.PixelSet(x, y, TBpp8(static_cast<uint8_t>((x + y) * 255 / 18)));
    }
    CMangaVector& img = Add(TBpp32(0xFF2040FFu));
    img.SetImg8(ink, kVectorImage);
    // At 300 dpi on the 600-dpi page, each image pixel covers two page pixels, so the 12 x 8 ramp
    // is drawn 24 x 16.
    img.prop.dpi = 300;
    img.SetOffset(200, 112);
    // A stored 1-bit text image, drawn in the object's colour.
    CImage1 text;
    text.Resize(9, 7);
    text.Fill(TBpp1(0));
    for (int i = 0; i < 7; ++i) {
      text.PixelSet(i, i, TBpp1(1));
      // Two diagonals, (i, i) and (8 - i, i), cross to draw an X seven rows tall.
      text.PixelSet(8 - i, i, TBpp1(1));
    }
    CMangaVector& t = Add(TBpp32(0xFF00A0A0u));
    t.SetImg1(text, kVectorText);
    t.SetOffset(225, 145);
  }

  CImage32 Render() {
    CImage32 out;
    out.Resize(doc.w, doc.h);
    out.Fill(TBpp32(0xFFFFFFFFu));
    CRenderVectorInfo info;
    info.scaleX = info.scaleY = 1.0;
    // Objects are drawn in the order they were added, on a white page at scale 1, and each must
    // succeed.
    for (auto& v : objects) EXPECT_TRUE(v->RenderObject(&out, &info));
    return out;
  }

  void Turn(void (CMangaVector::*turn)(), bool swapsSize) {
    for (auto& v : objects) (v.get()->*turn)();
    // Quarter turns also swap the page's width and height.
    if (swapsSize) std::swap(doc.w, doc.h);
  }
};

TEST_F(VectorGoldenTest, EveryKindAsDrawn) { ExpectVectorGolden(Render(), "objects"); }

TEST_F(VectorGoldenTest, EveryKindAfterTurnsAndFlips) {
  struct TCase {
    void (CMangaVector::*turn)();
    bool swaps;
    const char* name;
  };
  const TCase cases[] = {
      {&CMangaVector::RotRight, true, "objects_rot_right"}, {&CMangaVector::RotLeft, true, "objects_rot_left"},
      {&CMangaVector::Rot180, false, "objects_rot_180"},    {&CMangaVector::Mirror, false, "objects_mirror"},
      {&CMangaVector::UpsideDown, false, "objects_upside_down"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp appends to objects, so clearing them first makes each case turn a freshly built page
    // once rather than stacking on the previous case's turn.
    objects.clear();
    doc.w = 240;
    doc.h = 160;
    SetUp();
    Turn(c.turn, c.swaps);
    ExpectVectorGolden(Render(), c.name);
  }
}

TEST_F(VectorGoldenTest, ComicPageAndSpreadGuides) {
  // 40 dpi keeps the page small: 22 x 31 cm is 346 x 488 pixels.
  for (bool open : {false, true}) {
    CFakeVectorDocument page;
    page.dpi = 40;
    // The spread case gets a wider page, 820 pixels against 460.
    page.w = open ? 820 : 460;
    page.h = 600;
    CMangaVector guide;
    guide.SetParent(&page);
    guide.prop.comic.open = open;
    guide.prop.comic.openOffset = open ? 0.5 : 0.0;
    guide.SetComic(u"guide");
    CImage32 out;
    out.Resize(page.w, page.h);
    out.Fill(TBpp32(0xFFFFFFFFu));
    CRenderVectorInfo info;
    info.scaleX = info.scaleY = 1.0;
    ASSERT_TRUE(guide.RenderObject(&out, &info));
    ExpectVectorGolden(out, open ? "comic_spread" : "comic_page");
  }
}

TEST_F(VectorGoldenTest, SceneOf3DGuides) {
  CMangaVector v;
  v.SetParent(&doc);
  v.Set3D(u"scene");
  int i = 0;
  // Each Add returns the new 3D object, which is then set up as a stage plane and a box.
  CObject3D* stage = v.objects3d->Add(&i);
  stage->type = kPrimitive3DPlaneXZ;
  stage->SetPlaneXZ(400, 400, 4, 4);
  stage->plane.stage = true;
  CObject3D* box = v.objects3d->Add(&i);
  box->type = kPrimitive3DBox;
  box->SetBox(60, 80, 60);
  box->ry = 0.5;
  box->Refresh();
  CImage32 out;
  out.Resize(340, 260);
  out.Fill(TBpp32(0xFFC0C0C0u));
  CRenderVectorInfo info;
  // The scene is drawn at half scale, moved 10 pixels right and down, onto a grey page.
  info.scaleX = info.scaleY = 0.5;
  info.ofsX = info.ofsY = 10;
  ASSERT_TRUE(v.RenderObject(&out, &info));
  ExpectVectorGolden(out, "scene_3d");
}

}  // namespace
}  // namespace sarn
