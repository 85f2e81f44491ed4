#pragma once
// Scenes of the rasteriser tests: the editor's stage with primitives on it, small
// axis labels, and reference pictures under tests/data/3d (compared byte for byte,
// written anew when TAVRIK_UPDATE_GOLDEN is set).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/scene_3d.h"
#include "engine/draw/draw_line.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/raster/blt_info.h"

namespace sarn {

constexpr TBpp32 kWhite3D{0xFFFFFFFFu};
constexpr TBpp32 kRed3D{0xFFFF0000u};

// The stage as the editor makes it: object 0, 364 x 273, divisions 4 and 3.
inline CObject3D* AddStage(CObjects3DList* list) {
  int i;
  CObject3D* stage = list->Add(&i);
  stage->plane.stage = true;
  stage->SetPlaneXZ(364, 273, 1, 1);
  stage->divlong = 4;
  stage->divshort = 3;
  stage->color = TBpp32(0xFF000000u);
  stage->Refresh();
  return stage;
}

// An icosahedron-like closed mesh of triangles around the origin, 2 units across.
inline void SmallMesh(CVertices3D* v, CMesh3D* m) {
  const double t = 1.618033988749895;
  const double p[12][3] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (const auto& q : p) v->Add(q[0], q[1], q[2]);
  const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                        {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (const auto& q : f) m->Add(q[0], q[1], q[2]);
}

// The five-primitive scene of the reference pictures; the mesh is current.
inline void BuildStageScene(CObjects3DList* list) {
  int i;
  AddStage(list);
  CObject3D* box = list->Add(&i);
  box->color = TBpp32(0xFF2040C0u);
  box->SetBox(80, 60, 70);
  box->divlong = 3;
  box->divshort = 2;
  box->px = -100;
  box->pz = 50;
  box->ry = 0.4;
  CObject3D* plane = list->Add(&i);
  plane->color = TBpp32(0xFF008000u);
  plane->SetPlaneXZ(60, 40, 1, 1);
  plane->px = 110;
  plane->py = 40;
  plane->pz = 80;
  plane->rx = -0.5;
  CObject3D* roof = list->Add(&i);
  roof->color = TBpp32(0xFFA05000u);
  roof->SetRoof(90, 40, 60, 0.5);
  roof->px = 90;
  roof->pz = -60;
  roof->ry = -0.3;
  CObject3D* stairs = list->Add(&i);
  stairs->color = TBpp32(0xFF800080u);
  stairs->SetStairway(50, 12, 15, 5);
  stairs->divlong = 2;
  stairs->px = -90;
  stairs->pz = -110;
  CVertices3D v;
  CMesh3D m;
  SmallMesh(&v, &m);
  CObject3D* mesh = list->Add(&i);
  mesh->color = TBpp32(0xFFC00000u);
  mesh->SetObj(&v, &m, 40, 40, 40);
  mesh->SetBottom(0);
  mesh->px = 10;
  mesh->pz = -20;
}

// Small label pictures: a letter in black on the blue that stays transparent.
class CAxisLabels {
 public:
  CAxisLabels() {
    for (int a = 0; a < 3; ++a) {
      images[a].Resize(9, 9);
      images[a].Fill(TBpp32(0xFF0000FFu));
    }
    const TBpp32 ink(0xFF000000u);
    DrawLine(&images[0], 1, 1, 7, 7, ink, 255);
    DrawLine(&images[0], 7, 1, 1, 7, ink, 255);
    DrawLine(&images[1], 1, 1, 4, 4, ink, 255);
    DrawLine(&images[1], 7, 1, 4, 4, ink, 255);
    DrawLine(&images[1], 4, 4, 4, 8, ink, 255);
    DrawLine(&images[2], 1, 1, 7, 1, ink, 255);
    DrawLine(&images[2], 7, 1, 1, 7, ink, 255);
    DrawLine(&images[2], 1, 7, 7, 7, ink, 255);
  }
  void Attach(CScene3D* scene) {
    for (int a = 0; a < 3; ++a) scene->axisImage[a] = &images[a];
  }
  CImage32 images[3];
};

// Draws the scene as the vector objects do: line art on white, the red-keyed
// shadow image blended on at opacity 16.
inline void RenderLikeAVectorObject(CScene3D* scene, int w, int h, CImage32* out) {
  out->Resize(w, h);
  out->Fill(kWhite3D);
  CImage32 shadow(w, h);
  shadow.Fill(kRed3D);
  const NRECT rect(0, 0, w, h);
  scene->Rasterlize(out, &shadow, &rect);
  CBltInfo<TBpp32> info;
  info.type = kBltColorKey;
  info.opacity = 16;
  info.key = kRed3D;
  out->Blt(&info, 0, 0, &shadow);
}

inline std::u16string GoldenPath3D(const std::string& name) {
  const std::string p = std::string(TAVRIK_TEST_DATA) + "/3d/" + name + ".png";
  return std::u16string(p.begin(), p.end());
}

inline void ExpectGolden3D(const CImage32& image, const std::string& name) {
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng32(image, false, 0, &bytes));
    ASSERT_TRUE(WriteFileAtomic(GoldenPath3D(name), bytes));
    return;
  }
  CImage32 ref;
  ASSERT_TRUE(LoadPng32(GoldenPath3D(name), &ref, nullptr)) << name;
  ASSERT_EQ(ref.width, image.width);
  ASSERT_EQ(ref.height, image.height);
  int differ = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) differ += image.PixelGet(x, y) == ref.PixelGet(x, y) ? 0 : 1;
  }
  EXPECT_EQ(differ, 0) << name;
}

}  // namespace sarn
