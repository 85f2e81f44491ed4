/*
 * Test helpers shared by the file tests: VectorDocument builds the two-layer document,
 * AddEveryKind fills its vector layer through AddObject, and ExpectSameObjects walks two layers
 * index by index, calling ExpectSameObject, which uses ExpectSameTile and the SamePixel overloads
 * for image pixels. A test fills one document, saves it, reopens it into a fresh engine and
 * compares the layers at index 1. The comparison checks fields by object kind, so a newly saved
 * field is covered only once it is both set in AddEveryKind and compared here.
 */
#pragma once
// Vector layers for the file tests: a document with one vector layer holding an
// object of every kind, and a comparison of two objects field by field.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/vector/manga_vector.h"

namespace sarn::testing_util {

// 400 x 300 at 300 dpi: a 32-bit layer below a vector layer (the active one).
inline std::unique_ptr<CMangaEngine> VectorDocument(CMangaSystem* system) {
  // Initialize makes the 400 x 300 base with one 32-bit layer, so the vector layer added next
  // lands at index 1.
  auto e = std::make_unique<CMangaEngine>(nullptr, system);
  e->Initialize(400, 300, kLayer32bpp);
  e->SetDpi(300);
  int at = 0;
  CMangaLayer* layer = e->AddLayerVector(&at, false);
  layer->name = u"Objects";
  return e;
}

// Each object gets the engine as parent right after it is added; the read-back tests check this
// parent on the reading side.
inline CMangaVector* AddObject(CMangaLayer* layer, CMangaEngine* engine) {
  int at = 0;
  CMangaVector* v = layer->vectors.add(&at);
  v->SetParent(engine);
  return v;
}

// One object of every kind that keeps its content in the document, in kind order,
// each with some property away from its default.
inline void AddEveryKind(CMangaLayer* layer, CMangaEngine* engine) {
  // Twelve objects are added, and their order here is the order the comparisons pair them in.
  CMangaVector* rect = AddObject(layer, engine);
  rect->SetRect(10, 20, 100, 50);
  // The non-ASCII character in the name must survive the file's text encoding.
  rect->prop.name = u"Rect \u6817";
  rect->prop.color = TBpp32(0xFF1020A0u);
  rect->prop.round = true;
  rect->prop.roundRate = 0.25;
  rect->prop.alpha = 200;

  CMangaVector* poly = AddObject(layer, engine);
  poly->SetPolygon({{1.5, 2}, {100, 2.25}, {50, 80}}, true, 0.75);
  poly->prop.oddEven = true;
  poly->prop.aa = true;

  CMangaVector* ellipse = AddObject(layer, engine);
  ellipse->SetEllipse(-5, 7, 60, 30);
  ellipse->prop.visible = false;

  CMangaVector* frame = AddObject(layer, engine);
  frame->SetFrame({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 6);

  CMangaVector* frect = AddObject(layer, engine);
  frect->SetFrameRect(30, 40, 120, 90, 4);

  CMangaVector* image = AddObject(layer, engine);
  CImageTile32 picture;
  // The tile is 70 x 3 with one set pixel per column, at row x % 3, so a reader that mixes up rows
  // and columns fails ExpectSameTile.
  picture.Resize(70, 3);
  for (int x = 0; x < 70; ++x) picture.PixelSet(x, x % 3, TBpp32(uint8_t(x), 50, 200, uint8_t(x * 3)));
  image->SetImg32(picture, kVectorImage);
  image->SetOffset(15, -4);
  image->prop.dpi = 150;
  image->prop.zoomx = 1.5;
  image->prop.zoomy = 0.25;
  image->prop.repeatx = 3;
  image->prop.repeaty = 2;

  CMangaVector* gray = AddObject(layer, engine);
  CImageTile8 density;
  // The tile is 5 x 130 with one pixel per row, at column y % 5, holding values 1 to 130, so none
  // is zero.
  density.Resize(5, 130);
  for (int y = 0; y < 130; ++y) density.PixelSet(y % 5, y, TBpp8(uint8_t(y + 1)));
  gray->SetImg8(density, kVectorImage);
  gray->SetOffset(200, 100);

  CMangaVector* text = AddObject(layer, engine);
  text->SetText(u"Hello");
  text->balloon.font = u"Serif";
  text->balloon.unit = 1;
  text->balloon.cs = 24;
  text->balloon.lm = 2.5;
  text->balloon.cm = -1;
  text->balloon.column = true;
  text->balloon.bold = true;
  text->balloon.under = true;
  text->balloon.align = 1;
  text->balloon.edgePixel = 3;
  text->balloon.edgeColor = TBpp32(0xFF00FF00u);
  text->balloon.rotRad = 0.5;
  text->balloon.lines = {u"Hello", u"World \u8A9E"};
  text->prop.aa = true;
  // UpdateText lays the object out from the balloon set above, before the offset moves it.
  UpdateText(text, text->balloon);
  text->SetOffset(40, 60);

  CMangaVector* stroke = AddObject(layer, engine);
  stroke->SetStroke({{12, 30.5, 0.75}, {40, 31, 1}, {80.125, 29, 0.5}}, 7, 0.25, true);
  stroke->prop.alpha = 128;

  CMangaVector* line = AddObject(layer, engine);
  line->SetLine({{5, 5}, {300, 250}}, false, 0.5, 3);
  // With the top byte zero, ExpectSameObject expects this colour back as 0xFF000000.
  line->prop.color = TBpp32(0x00000000u);

  CMangaVector* comic = AddObject(layer, engine);
  comic->SetComic(u"Page");
  comic->prop.comic = TComicTemplate{15, 22, 18.2, 25.7, 0.5, true, 1.25};

  CMangaVector* scene = AddObject(layer, engine);
  scene->Set3D(u"Street");
  scene->rect.Set(20, 30, 320, 200);
  scene->scene.culling = true;
  scene->scene.shadowing = false;
  scene->scene.camera.distance = 450;
  scene->scene.camera.ry = 0.75;
  scene->scene.camera.rz = 0.125;
  scene->scene.camera.angle = 60;
  scene->scene.camera.aim = CVector3(1, 2, 3);
  // SetAim runs after the aim and angles are set; ExpectSameObject compares the derived position
  // only to within 0.01.
  scene->scene.camera.SetAim();
  CObjects3DList* list = scene->objects3d.get();
  // The counts run from 2 to 6, all distinct, so a shifted or reordered array fails the
  // comparison.
  for (int k = 0; k < 5; ++k) list->primitiveCount[k] = k + 2;
  int at = 0;
  CObject3D* ground = list->Add(&at);
  ground->SetPlaneXZ(1000, 800, 1, 1);
  ground->plane.stage = true;
  ground->divlong = 10;
  ground->divshort = 5;
  CObject3D* box = list->Add(&at);
  box->color = TBpp32(0xFF00FF00u);
  box->SetBox(100, 50, 30);
  box->px = 10;
  box->pz = -20;
  box->ry = 0.5;
  box->name = u"Box";
  box->billboard = true;
  CObject3D* roof = list->Add(&at);
  roof->SetRoof(200, 80, 120, 0.25);
  roof->visible = false;
  CObject3D* stairs = list->Add(&at);
  stairs->SetStairway(90, 15, 25, 6);
  CObject3D* mesh = list->Add(&at);
  CVertices3D vertices;
  vertices.Add(0, 0, 0);
  vertices.Add(10, 0, 0);
  vertices.Add(10, 5, 4);
  vertices.Add(0, 5, 4);
  // One triangle and one quad face over the four vertices.
  CMesh3D faces;
  faces.Add(0, 1, 2);
  faces.Add(0, 1, 2, 3);
  mesh->SetObj(&vertices, &faces, 50, 25, 20);
  CObject3D* view = list->Add(&at);
  CCamera3D saved;
  saved.distance = 300;
  saved.rx = -0.25;
  view->SetCamera(&saved);
  view->camera.defaultCamera = true;

  // 40 differs from the twelve objects held, so reading back 40 shows the stored count is kept
  // rather than recounted.
  layer->SetVectorCount(40);
}

inline bool SamePixel(TBpp32 a, TBpp32 b) { return a == b; }
inline bool SamePixel(TBpp8 a, TBpp8 b) { return a == b; }
// 1-bit pixels are compared by their bit alone.
inline bool SamePixel(TBpp1 a, TBpp1 b) { return a.Bit() == b.Bit(); }

// The size asserts return from this function early, so pixel checks never run on tiles of
// different sizes; at most five differing pixels are reported.
template <class TTile>
void ExpectSameTile(const TTile& a, const TTile& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  int mismatches = 0;
  for (int y = 0; y < a.Height() && mismatches < 5; ++y) {
    for (int x = 0; x < a.Width() && mismatches < 5; ++x) {
      if (!SamePixel(a.PixelGet(x, y), b.PixelGet(x, y))) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
        ++mismatches;
      }
    }
  }
}

// Everything the files keep of an object. Colours come back opaque. withPixels:
// image objects kept their pixels (not so in a standalone vector-layer file).
inline void ExpectSameObject(const CMangaVector& a, const CMangaVector& b, bool withPixels = true) {
  const TMangaVectorProp& p = a.prop;
  const TMangaVectorProp& q = b.prop;
  SCOPED_TRACE("kind " + std::to_string(p.type));
  EXPECT_EQ(p.type, q.type);
  EXPECT_EQ(p.visible, q.visible);
  // A text object's name is checked at the end against its first line instead.
  if (p.type != kVectorText) EXPECT_TRUE(p.name == q.name);
  // The expected colour is the saved one with the top byte forced to 0xFF.
  EXPECT_EQ(p.color.Word() | 0xFF000000u, q.color.Word());
  EXPECT_EQ(p.alpha, q.alpha);
  EXPECT_EQ(p.aa, q.aa);
  // Each case checks only the fields that kind keeps; kinds with no case, such as kVectorNone, get
  // only the common checks above.
  switch (p.type) {
    case kVectorRect:
    case kVectorEllipse:
    case kVectorFrameRect:
      EXPECT_EQ(a.rect.x, b.rect.x);
      EXPECT_EQ(a.rect.y, b.rect.y);
      EXPECT_EQ(a.rect.width, b.rect.width);
      EXPECT_EQ(a.rect.height, b.rect.height);
      EXPECT_EQ(p.round, q.round);
      EXPECT_DOUBLE_EQ(p.roundRate, q.roundRate);
      // Of the three rectangle kinds, only the frame rect has a line width to compare.
      if (p.type == kVectorFrameRect) EXPECT_EQ(p.lineWidth, q.lineWidth);
      break;
    case kVectorPolygon:
    case kVectorFrame:
    case kVectorLine:
      ASSERT_EQ(a.points.size(), b.points.size());
      for (size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_DOUBLE_EQ(a.points[i].x, b.points[i].x);
        EXPECT_DOUBLE_EQ(a.points[i].y, b.points[i].y);
      }
      // Frames and lines keep a line width; polygons keep their fill rule and rounding instead.
      if (p.type != kVectorPolygon) EXPECT_EQ(p.lineWidth, q.lineWidth);
      if (p.type == kVectorPolygon) {
        EXPECT_EQ(p.oddEven, q.oddEven);
        EXPECT_EQ(p.round, q.round);
        EXPECT_DOUBLE_EQ(p.roundRate, q.roundRate);
      }
      break;
    case kVectorStroke:
      EXPECT_EQ(p.lineWidth, q.lineWidth);
      EXPECT_DOUBLE_EQ(p.minWidthRate, q.minWidthRate);
      ASSERT_EQ(a.strokePoints.size(), b.strokePoints.size());
      for (size_t i = 0; i < a.strokePoints.size(); ++i) {
        EXPECT_DOUBLE_EQ(a.strokePoints[i].x, b.strokePoints[i].x);
        EXPECT_DOUBLE_EQ(a.strokePoints[i].y, b.strokePoints[i].y);
        EXPECT_DOUBLE_EQ(a.strokePoints[i].pressure, b.strokePoints[i].pressure);
      }
      break;
    case kVectorComic:
      EXPECT_TRUE(p.comic == q.comic);
      break;
    case kVector3D: {
      EXPECT_EQ(a.rect.x, b.rect.x);
      EXPECT_EQ(a.rect.y, b.rect.y);
      EXPECT_EQ(a.rect.width, b.rect.width);
      EXPECT_EQ(a.rect.height, b.rect.height);
      EXPECT_EQ(a.scene.culling, b.scene.culling);
      EXPECT_EQ(a.scene.shadowing, b.scene.shadowing);
      const CCamera3D& c = a.scene.camera;
      const CCamera3D& d = b.scene.camera;
      EXPECT_NEAR(c.distance, d.distance, 1e-9);
      // Camera angles allow 1e-5 and the derived position 1e-2, while distance, field angle and
      // aim.z must match to 1e-9.
      EXPECT_NEAR(c.rx, d.rx, 1e-5);
      EXPECT_NEAR(c.ry, d.ry, 1e-5);
      EXPECT_NEAR(c.rz, d.rz, 1e-5);
      EXPECT_NEAR(c.angle, d.angle, 1e-9);
      EXPECT_NEAR(c.aim.z, d.aim.z, 1e-9);
      EXPECT_NEAR(c.position.x, d.position.x, 1e-2);
      ASSERT_NE(b.objects3d, nullptr);
      const CObjects3DList& s = *a.objects3d;
      const CObjects3DList& t = *b.objects3d;
      for (int k = 0; k < 5; ++k) EXPECT_EQ(s.primitiveCount[k], t.primitiveCount[k]);
      ASSERT_EQ(s.Count(), t.Count());
      for (int i = 0; i < s.Count(); ++i) {
        const CObject3D& o = *s.At(i);
        const CObject3D& r = *t.At(i);
        SCOPED_TRACE("3D object " + std::to_string(i));
        EXPECT_EQ(o.type, r.type);
        EXPECT_TRUE(o.name == r.name);
        EXPECT_EQ(o.visible, r.visible);
        EXPECT_EQ(o.billboard, r.billboard);
        EXPECT_EQ(o.vertices.Count(), r.vertices.Count());
        EXPECT_EQ(o.mesh.Count(), r.mesh.Count());
        // Camera objects check only camera fields and skip the shape fields.
        if (o.type == kPrimitive3DCamera) {
          EXPECT_NEAR(o.camera.distance, r.camera.distance, 1e-9);
          EXPECT_NEAR(o.camera.rx, r.camera.rx, 1e-9);
          EXPECT_EQ(o.camera.defaultCamera, r.camera.defaultCamera);
          continue;
        }
        EXPECT_EQ(o.color.Word() | 0xFF000000u, r.color.Word());
        // The shape fields of every kind are compared on every non-camera object, so fields a kind
        // does not use must also come back unchanged.
        EXPECT_DOUBLE_EQ(o.px, r.px);
        EXPECT_DOUBLE_EQ(o.pz, r.pz);
        EXPECT_DOUBLE_EQ(o.ry, r.ry);
        EXPECT_EQ(o.divlong, r.divlong);
        EXPECT_EQ(o.divshort, r.divshort);
        EXPECT_DOUBLE_EQ(o.box.y, r.box.y);
        EXPECT_DOUBLE_EQ(o.roof.m, r.roof.m);
        EXPECT_EQ(o.stairway.n, r.stairway.n);
        EXPECT_DOUBLE_EQ(o.plane.x, r.plane.x);
        EXPECT_EQ(o.plane.stage, r.plane.stage);
        EXPECT_DOUBLE_EQ(o.obj.y, r.obj.y);
        EXPECT_DOUBLE_EQ(o.obj.sy, r.obj.sy);
      }
      break;
    }
    case kVectorImage:
    case kVectorText:
      EXPECT_EQ(a.rect.x, b.rect.x);
      EXPECT_EQ(a.rect.y, b.rect.y);
      EXPECT_EQ(a.rect.width, b.rect.width);
      EXPECT_EQ(a.rect.height, b.rect.height);
      EXPECT_EQ(a.bpp, b.bpp);
      if (p.type == kVectorImage) {
        EXPECT_EQ(p.dpi, q.dpi);
        EXPECT_DOUBLE_EQ(p.zoomx, q.zoomx);
        EXPECT_DOUBLE_EQ(p.zoomy, q.zoomy);
        EXPECT_EQ(p.repeatx, q.repeatx);
        EXPECT_EQ(p.repeaty, q.repeaty);
      }
      // Pixels are compared in the tile that matches the bit depth, and only when withPixels is
      // set.
      if (withPixels && a.bpp == 32) ExpectSameTile(a.img32, b.img32);
      if (withPixels && a.bpp == 8) ExpectSameTile(a.img8, b.img8);
      if (withPixels && a.bpp == 1) ExpectSameTile(a.img1, b.img1);
      break;
    default:
      break;
  }
  if (p.type == kVectorText) {
    const CTextBalloon& s = a.balloon;
    const CTextBalloon& t = b.balloon;
    EXPECT_TRUE(s.font == t.font);
    EXPECT_EQ(s.unit, t.unit);
    EXPECT_DOUBLE_EQ(s.cs, t.cs);
    EXPECT_DOUBLE_EQ(s.cm, t.cm);
    EXPECT_DOUBLE_EQ(s.lm, t.lm);
    EXPECT_EQ(s.column, t.column);
    EXPECT_EQ(s.bold, t.bold);
    EXPECT_EQ(s.italic, t.italic);
    EXPECT_EQ(s.strike, t.strike);
    EXPECT_EQ(s.under, t.under);
    EXPECT_EQ(s.align, t.align);
    EXPECT_EQ(s.edgePixel, t.edgePixel);
    // The edge colour is compared only when an edge is drawn.
    if (s.edgePixel != 0) EXPECT_EQ(s.edgeColor.Word(), t.edgeColor.Word());
    EXPECT_DOUBLE_EQ(s.rotRad, t.rotRad);
    EXPECT_TRUE(s.lines == t.lines);
    // The read name must equal the first line, or be empty when there are no lines.
    EXPECT_TRUE(q.name == (s.lines.empty() ? std::u16string() : s.lines.front()));
  }
}

inline void ExpectSameObjects(const CMangaLayer& a, const CMangaLayer& b, bool withPixels = true) {
  // Objects are paired by index, so their order must survive too; a count mismatch stops the check
  // before any pairing.
  ASSERT_EQ(a.vectors.Count(), b.vectors.Count());
  for (int i = 0; i < a.vectors.Count(); ++i) ExpectSameObject(*a.vectors.At(i), *b.vectors.At(i), withPixels);
}

}  // namespace sarn::testing_util
