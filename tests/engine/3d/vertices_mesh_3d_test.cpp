/*
 * Tests the 3D vertex list and face mesh. The primitive builders (box, XZ plane, roof, stairway)
 * fill a CVertices3D with positions and a CMesh3D with index faces, and SetFaceNormal then reads
 * those vertices to fill in each face normal, so face normals only mean something after the
 * matching vertex builder has run. The tests pin exact coordinates, outward normals, the cap on
 * generated stairway counts, the axes that AddClose caches, and how lookups and normals treat
 * indices that fall outside the vertex list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/mesh_3d.h"
#include "engine/3d/vertices_3d.h"

namespace sarn {
namespace {

// The colour every builder stamps on its vertices; the box test checks that it comes back
// unchanged.
constexpr TBpp32 kRed{0xFFFF0000u};

TEST(Vertices3D, OutOfRangeIndicesGiveNull) {
  CVertices3D v;
  v.SetBox(100, 100, 100, kRed);
  // A box has 8 vertices (0 to 7) and SetBox4 makes 6 faces (0 to 5), so -1, 8 and 6 each sit just
  // outside a range and must give null.
  EXPECT_EQ(v.Vertex(-1), nullptr);
  EXPECT_EQ(v.Vertex(8), nullptr);
  EXPECT_NE(v.Vertex(7), nullptr);
  CMesh3D m;
  m.SetBox4();
  EXPECT_EQ(m.Face(-1), nullptr);
  EXPECT_EQ(m.Face(6), nullptr);
}

TEST(Vertices3D, BoxVertexNormalAndFaceNormal) {
  CVertices3D v;
  v.SetBox(100, 100, 100, kRed);
  CMesh3D m;
  m.SetBox4();
  m.SetFaceNormal(&v);
  const CVertex3D* p = v.Vertex(0);
  // Vertex 0 is a top corner: half of the 100 width either side of the origin in x and z, and the
  // full height in y, so the box stands on y = 0.
  EXPECT_EQ(p->x, -50);
  EXPECT_EQ(p->y, 100);
  EXPECT_EQ(p->z, 50);
  // The vertex normal is the corner position normalised: its length is sqrt(50² + 100² + 50²) =
  // sqrt(15000) ≈ 122.474, so each component is the coordinate divided by that.
  EXPECT_DOUBLE_EQ(p->normal.x, -50 / 122.47448713915891);
  EXPECT_DOUBLE_EQ(p->normal.y, 100 / 122.47448713915891);
  EXPECT_DOUBLE_EQ(p->normal.z, 50 / 122.47448713915891);
  EXPECT_EQ(p->color, kRed);
  EXPECT_EQ(m.Face(0)->normal, CVector3(0, 1, 0));
  // Every face of the box points out of it.
  const CVector3 outward[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  // The faces come out in the order top, +x, -z, -x, +z, bottom, as whole unit vectors.
  for (int f = 0; f < 6; ++f) EXPECT_EQ(m.Face(f)->normal, outward[f]) << f;
}

TEST(Vertices3D, PlaneXZ) {
  CVertices3D v;
  // 364 by 273 with one division each way gives four corners centred on the origin, x at ±182 and
  // z at ±136.5, listed in z rows.
  v.SetPlaneXZ(364, 273, 1, 1, kRed);
  CMesh3D m;
  m.SetPlane4(1, 1);
  m.SetFaceNormal(&v);
  ASSERT_EQ(v.Count(), 4);
  const double expected[4][3] = {{-182, 0, -136.5}, {182, 0, -136.5}, {-182, 0, 136.5}, {182, 0, 136.5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v.Vertex(i)->x, expected[i][0]);
    EXPECT_EQ(v.Vertex(i)->z, expected[i][2]);
  }
  ASSERT_EQ(m.Count(), 1);
  // The quad's third index is vertex 3, the (+x, +z) corner.
  EXPECT_EQ(m.Face(0)->indices[2], 3);
  // The plane's face points down (-y); y is compared within 1e-15 to allow for rounding, while x
  // and z come out exactly 0.
  EXPECT_NEAR(m.Face(0)->normal.y, -1, 1e-15);
  EXPECT_EQ(m.Face(0)->normal.x, 0);
  EXPECT_EQ(m.Face(0)->normal.z, 0);
}

TEST(Vertices3D, CountsAreHeldTo1024) {
  CVertices3D v;
  CMesh3D m;
  v.SetPlaneXZ(10, 10, 0, -5, kRed);  // no divide by zero: one quad
  m.SetPlane4(0, -5);
  EXPECT_EQ(v.Count(), 4);
  EXPECT_EQ(m.Count(), 1);
  // A stairway takes 8 vertices and 2 faces per step, and the step count is held to 1024, so
  // 100000 steps give 8192 and 2048.
  v.SetStairway(100, 20, 20, 100000, kRed);
  m.SetStairway(100000);
  EXPECT_EQ(v.Count(), 8 * 1024);
  EXPECT_EQ(m.Count(), 2 * 1024);
  // Zero or negative step counts build nothing and leave both lists empty.
  v.SetStairway(100, 20, 20, 0, kRed);
  m.SetStairway(-3);
  EXPECT_EQ(v.Count(), 0);
  EXPECT_EQ(m.Count(), 0);
}

TEST(Vertices3D, RoofRidge) {
  CVertices3D v;
  v.SetRoof(100, 20, 30, 0.5, kRed);
  // Ridge 0.5 puts vertex 0 at z = 0, the middle of the 30 depth, at the full height of 20.
  EXPECT_EQ(v.Vertex(0)->z, 0);
  EXPECT_EQ(v.Vertex(0)->y, 20);
  EXPECT_EQ(v.longAxis, 0);
  EXPECT_EQ(v.shortAxis, 1);
  // With ridge 0 the ridge moves out to the edge, so vertex 1 sits at z = 15, half the depth.
  v.SetRoof(100, 20, 30, 0, kRed);
  EXPECT_EQ(v.Vertex(1)->z, 15);
  CMesh3D m;
  m.SetRoof();
  EXPECT_EQ(m.Count(), 5);
  // Face 3 of the roof mesh has three corners.
  EXPECT_EQ(m.Face(3)->n, 3);
}

TEST(Vertices3D, Stairway) {
  CVertices3D v;
  v.SetStairway(100, 20, 20, 5, kRed);
  CMesh3D m;
  m.SetStairway(5);
  // 5 steps × 8 vertices = 40 and 5 × 2 faces = 10.
  ASSERT_EQ(v.Count(), 40);
  ASSERT_EQ(m.Count(), 10);
  // The top tread: y 100 between z 80 and 100.
  const CFace3D* top = m.Face(9);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v.Vertex(top->indices[i])->y, 100);
  // 100 high in 5 steps of 20 and 100 deep in 5 steps of 20, so the last tread spans z 80 to 100.
  EXPECT_EQ(v.Vertex(top->indices[0])->z, 100);
  EXPECT_EQ(v.Vertex(top->indices[2])->z, 80);
  m.SetFaceNormal(&v);
  EXPECT_EQ(m.Face(9)->normal, CVector3(0, 1, 0));
  // Face 8, the one just before the top tread, points toward -z.
  EXPECT_EQ(m.Face(8)->normal, CVector3(0, 0, -1));
}

TEST(Vertices3D, CachedAxes) {
  struct Case {
    double x, y, z;
    int longAxis, shortAxis, flatAxis;
  } cases[] = {{364, 0, 273, 0, 1, 1}, {100, 100, 100, -1, -1, -1}, {10, 30, 20, 1, 0, -1}, {0, 0, 5, 2, -1, 1}};
  // Each case spans the two points (0,0,0) and (x,y,z). The values are read back only after
  // AddClose, and the equal-sided cube gives -1 for all three axes.
  for (const Case& c : cases) {
    CVertices3D v;
    v.Add(0, 0, 0);
    v.Add(c.x, c.y, c.z);
    EXPECT_EQ(v.longAxis, -1);  // Add leaves them alone
    v.AddClose();
    EXPECT_EQ(v.longAxis, c.longAxis) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(v.shortAxis, c.shortAxis);
    EXPECT_EQ(v.flatAxis, c.flatAxis);
  }
  CVertices3D one;
  one.Add(1, 2, 3);
  one.AddClose();
  // A single point has no extent: long and short stay -1 but flatAxis becomes 2, and Clear sets it
  // back to -1.
  EXPECT_EQ(one.longAxis, -1);
  EXPECT_EQ(one.shortAxis, -1);
  EXPECT_EQ(one.flatAxis, 2);
  one.Clear();
  EXPECT_EQ(one.flatAxis, -1);
}

TEST(Vertices3D, Rotate90AndMirror) {
  CVertices3D v;
  v.Add(0, 1, 0);
  v.Rotate90(true, false, false);
  // A quarter turn about x takes y to cos(π/2), which in doubles is 6.123e-17 and not 0, so the
  // test pins that exact rounding.
  EXPECT_EQ(v.Vertex(0)->y, 6.123233995736766e-17);
  EXPECT_EQ(v.Vertex(0)->z, 1);
  CVertices3D w;
  w.Add(1, 0, 0);
  w.Add(3, 10, 0);
  // Mirroring in x reflects about the middle of the x extent (1 to 3), so 1 and 3 swap while y is
  // untouched.
  w.Mirror(true, false, false);
  EXPECT_EQ(w.Vertex(0)->x, 3);
  EXPECT_EQ(w.Vertex(1)->x, 1);
  EXPECT_EQ(w.Vertex(1)->y, 10);
}

TEST(Mesh3D, InverseTwiceRestores) {
  CMesh3D m;
  m.Add(0, 1, 2);
  m.Add(3, 4, 5, 6);
  // Inverse reorders corners differently for three- and four-cornered faces (the triangle's first
  // index becomes 2, the quad's second becomes 6). Applying it twice must restore the original,
  // including the 0 in a triangle's fourth slot.
  m.Inverse();
  EXPECT_EQ(m.Face(0)->indices[0], 2);
  EXPECT_EQ(m.Face(1)->indices[1], 6);
  EXPECT_EQ(m.Face(1)->indices[3], 4);
  m.Inverse();
  const int expected[2][4] = {{0, 1, 2, 0}, {3, 4, 5, 6}};
  for (int f = 0; f < 2; ++f) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.Face(f)->indices[i], expected[f][i]);
  }
}

TEST(Mesh3D, FaceNormalSkipsFacesNamingMissingVertices) {
  CVertices3D v;
  v.Add(0, 0, 0);
  v.Add(1, 0, 0);
  v.Add(1, 1, 0);
  CMesh3D m;
  m.Add(0, 1, 2);
  // Face 1 names vertex 99 and face 2 names -1, both outside the three vertices, so their normals
  // stay the zero vector.
  m.Add(0, 1, 99);
  m.Add(-1, 1, 2);
  m.SetFaceNormal(&v);
  // Corners 0, 1, 2 run counter-clockwise in the xy plane seen from +z, which gives the +z normal.
  EXPECT_EQ(m.Face(0)->normal, CVector3(0, 0, 1));
  EXPECT_EQ(m.Face(1)->normal, CVector3());
  EXPECT_EQ(m.Face(2)->normal, CVector3());
  EXPECT_FALSE(m.IndicesValid(100));  // face 2 names -1
  CMesh3D ok;
  ok.Add(0, 1, 99);
  // IndicesValid(n) accepts the indices 0 to n-1: 99 passes with 100 and fails with 99.
  EXPECT_TRUE(ok.IndicesValid(100));
  EXPECT_FALSE(ok.IndicesValid(99));
}

}  // namespace
}  // namespace sarn
