/*
 * Unit tests for a single 3D object and for the object list that holds up to 1024 of them. The
 * object tests call a primitive's setter and read back the stored kind, sizes, vertex and face
 * counts and flags. SetObj is checked for how it turns a model's bounding box and a target size
 * into per-axis scales. The list tests follow the current index, the selection, the stage index
 * and the default camera index through adding, deleting, duplicating and deep copying.
 */
#include "engine/3d/object_3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/objects_3d_list.h"

namespace sarn {
namespace {

// A fresh object has no kind, is opaque red, visible, neither billboard nor stage, has division
// counts of 1 and no vertices.
TEST(Object3D, ConstructorDefaults) {
  CObject3D o;
  EXPECT_EQ(o.type, kPrimitive3DNone);
  EXPECT_EQ(o.color, TBpp32(0xFFFF0000u));
  EXPECT_TRUE(o.visible);
  EXPECT_FALSE(o.billboard);
  EXPECT_FALSE(o.plane.stage);
  EXPECT_EQ(o.divlong, 1);
  EXPECT_EQ(o.divshort, 1);
  EXPECT_EQ(o.vertices.Count(), 0);
}

TEST(Object3D, SettersStoreParametersKindAndGeometry) {
  CObject3D o;
  // The box gets its 8 corners, and face 0 is expected to face +y.
  o.SetBox(100, 50, 30);
  EXPECT_EQ(o.type, kPrimitive3DBox);
  EXPECT_EQ(o.box.y, 50);
  EXPECT_EQ(o.vertices.Count(), 8);
  EXPECT_EQ(o.mesh.Face(0)->normal, CVector3(0, 1, 0));
  // The stage flag is set before SetPlaneXZ, so the test can check that the setter keeps it and
  // that a stage can be neither deleted nor moved.
  o.plane.stage = true;
  o.SetPlaneXZ(364, 273, 1, 1);
  EXPECT_TRUE(o.IsStage());  // stage kept
  EXPECT_FALSE(o.CanDelete());
  EXPECT_FALSE(o.CanMove());
  EXPECT_EQ(o.mesh.Count(), 1);
  // Each setter rebuilds the geometry, so the face count follows the newest shape: 5 for the roof,
  // then 10 for a stairway with n = 5.
  o.SetRoof(100, 20, 30, 0.5);
  EXPECT_EQ(o.type, kPrimitive3DRoof);
  EXPECT_EQ(o.mesh.Count(), 5);
  o.SetStairway(100, 20, 20, 5);
  EXPECT_EQ(o.stairway.n, 5);
  EXPECT_EQ(o.mesh.Count(), 10);
  CCamera3D cam;
  // SetCamera clears defaultCamera and takes distance 600 from a default CCamera3D, but keeps the
  // stairway's 10 faces.
  o.camera.defaultCamera = true;
  o.SetCamera(&cam);
  EXPECT_EQ(o.type, kPrimitive3DCamera);
  EXPECT_FALSE(o.camera.defaultCamera);
  EXPECT_EQ(o.camera.distance, 600);
  EXPECT_EQ(o.mesh.Count(), 10);  // geometry left alone
  EXPECT_FALSE(o.CanMove());
}

// The box spans x 1..3, y 0..6 and z -2..2, so targets 10, 30 and 10 give sx = 10/2 = 5, sy = 30/6
// = 5 and sz = 10/4 = 2.5.
TEST(Object3D, SetObjScalesToTheTargetSize) {
  CVertices3D v;
  v.Add(1, 0, -2);
  v.Add(3, 6, 2);
  CMesh3D m;
  m.Add(0, 1, 0);
  CObject3D o;
  o.SetObj(&v, &m, 10, 30, 10);
  EXPECT_EQ(o.type, kPrimitive3DObj);
  EXPECT_EQ(o.obj.sx, 5);
  EXPECT_EQ(o.obj.sy, 5);
  EXPECT_EQ(o.obj.sz, 2.5);
  EXPECT_EQ(o.obj.xmin, 1);
  EXPECT_EQ(o.obj.zmax, 2);
  EXPECT_EQ(o.vertices.Count(), 2);
  EXPECT_EQ(o.mesh.Count(), 1);
  // Without new vertices the stored bounds are reused: 20 / 2 = 10.
  o.SetObj(20, 30, 10);
  EXPECT_EQ(o.obj.sx, 10);
}

// Both vertices have y = 0, so sy stays 1 instead of 50 / 0; sx = 8/4 = 2 and sz = 4/2 = 2.
TEST(Object3D, FlatModelKeepsScaleOneOnItsFlatAxis) {
  CVertices3D v;
  v.Add(0, 0, 0);
  v.Add(4, 0, 2);
  CMesh3D m;
  CObject3D o;
  o.SetObj(&v, &m, 8, 50, 4);
  EXPECT_EQ(o.obj.sx, 2);
  EXPECT_EQ(o.obj.sy, 1);
  EXPECT_EQ(o.obj.sz, 2);
  CVertices3D none;
  // With no vertices at all, every scale must still be finite.
  o.SetObj(&none, &m, 8, 50, 4);
  EXPECT_TRUE(std::isfinite(o.obj.sx) && std::isfinite(o.obj.sy) && std::isfinite(o.obj.sz));
}

TEST(Object3D, SetBottom) {
  CObject3D o;
  o.SetBox(100, 100, 100);
  // With no rotation, SetBottom(0) leaves py = 0 for this box.
  o.SetBottom(0);
  EXPECT_EQ(o.py, 0);
  o.rx = 3.141592653589793 / 4;
  o.SetBottom(0);
  // Turned about X, the bottom edge at z = -50 dips to y = -50 sin 45 degrees.
  EXPECT_NEAR(o.py, 50 * std::sqrt(0.5), 1e-9);
  // An object without vertices has no lowest point, so py keeps 12.
  CObject3D empty;
  empty.py = 12;
  empty.SetBottom(0);
  EXPECT_EQ(empty.py, 12);  // nothing to measure: left where it was
}

// Copy must take the kind, name, position, division count, colour, vertices, faces and obj scales;
// sy = 30 / 6 = 5.
TEST(Object3D, CopyTakesEverythingAndTheMeshLists) {
  CVertices3D v;
  v.Add(0, 0, 0);
  v.Add(2, 6, 4);
  CMesh3D m;
  m.Add(0, 1, 1);
  CObject3D a;
  a.SetObj(&v, &m, 10, 30, 10);
  a.name = u"model";
  a.px = 5;
  a.divlong = 7;
  a.color = TBpp32(0xFF00FF00u);
  CObject3D b;
  b.Copy(&a);
  EXPECT_EQ(b.type, kPrimitive3DObj);
  EXPECT_EQ(b.name, u"model");
  EXPECT_EQ(b.px, 5);
  EXPECT_EQ(b.divlong, 7);
  EXPECT_EQ(b.vertices.Count(), 2);
  EXPECT_EQ(b.mesh.Count(), 1);
  EXPECT_EQ(b.obj.sy, 5);
  // A null source leaves the object unchanged.
  b.Copy(nullptr);
  EXPECT_EQ(b.name, u"model");
}

// The first Add writes index 0, and that object becomes current and selected.
TEST(Objects3DList, AddUpToCapacity) {
  CObjects3DList list;
  int index = -1;
  ASSERT_NE(list.Add(&index), nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.current, 0);
  EXPECT_TRUE(list.IsSelected(0));
  // Each Add moves the single selection to the new object, so after 1024 adds only 1023 is
  // selected.
  for (int i = 1; i < 1024; ++i) ASSERT_NE(list.Add(&index), nullptr);
  // The 1025th Add returns null and the count stays 1024.
  EXPECT_EQ(list.Add(&index), nullptr);
  EXPECT_EQ(list.Count(), 1024);
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_TRUE(list.IsSelected(1023));
}

// Objects are box 0, camera 1 and camera 2; camera 1 is the default.
TEST(Objects3DList, DeleteActivePassesTheDefaultCameraOn) {
  CObjects3DList list;
  int i;
  list.Add(&i)->SetBox(1, 1, 1);
  CCamera3D cam;
  list.Add(&i)->SetCamera(&cam);
  list.Add(&i)->SetCamera(&cam);
  list.SetDefaultCamera(1);
  EXPECT_EQ(list.DefaultCameraIndex(), 1);
  list.SelectOnly(1);
  // When the default camera is deleted, the other camera takes over the role, and its index drops
  // from 2 to 1.
  list.DeleteActive();
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.DefaultCameraIndex(), 1);  // the other camera, now at 1
  // Deleting the last object leaves the current index on the new last one.
  list.Add(&i)->SetBox(2, 2, 2);
  // The list is box, camera, box; the box at 2 is current and is deleted, so current moves to 1
  // and one camera remains.
  list.DeleteActive();
  EXPECT_EQ(list.current, 1);
  EXPECT_TRUE(list.IsSelected(1));
  EXPECT_EQ(list.ObjectNum(kPrimitive3DCamera), 1);
}

// With a box current, AfterEdit keeps it at 1; with the newly added camera current, it moves to 0
// and selects only that.
TEST(Objects3DList, AfterEditMovesOffACamera) {
  CObjects3DList list;
  int i;
  list.Add(&i)->SetBox(1, 1, 1);
  list.Add(&i)->SetBox(1, 1, 1);
  list.AfterEdit();
  EXPECT_EQ(list.current, 1);
  CCamera3D cam;
  list.Add(&i)->SetCamera(&cam);
  list.AfterEdit();
  EXPECT_EQ(list.current, 0);
  EXPECT_TRUE(list.IsSelected(0));
  EXPECT_EQ(list.SelectedCount(), 1);
}

TEST(Objects3DList, DuplicateInsertsACopyAfterTheCurrentObject) {
  CObjects3DList list;
  int i = -7;
  // On an empty list Duplicate makes one new object and does not write the index.
  list.Duplicate(&i);
  EXPECT_EQ(i, -7);  // empty list: a new object, index not written
  EXPECT_EQ(list.Count(), 1);
  list.At(0)->SetBox(10, 20, 30);
  list.Add(&i)->SetRoof(1, 2, 3, 0.5);
  // Box at 0 and roof at 1: the copy of the box goes in at 1, the roof shifts to 2, and current
  // follows the copy.
  list.SelectOnly(0);
  CObject3D* copy = list.Duplicate(&i);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(copy, list.At(1));
  EXPECT_EQ(copy->type, kPrimitive3DBox);
  EXPECT_EQ(copy->box.z, 30);
  EXPECT_EQ(list.At(2)->type, kPrimitive3DRoof);
  EXPECT_EQ(list.current, 1);
  EXPECT_EQ(list.SelectedCount(), 1);
}

TEST(Objects3DList, CopyIsDeepAndKeepsCountersAndCurrent) {
  CObjects3DList a;
  int i;
  CObject3D* stage = a.Add(&i);
  stage->plane.stage = true;
  stage->SetPlaneXZ(364, 273, 1, 1);
  a.Add(&i)->SetBox(1, 2, 3);
  a.Add(&i)->SetRoof(1, 2, 3, 0.5);
  // Any counter value will do; 4 only shows that Copy carries primitiveCount across.
  a.primitiveCount[1] = 4;
  a.SelectOnly(1);
  CObjects3DList b;
  b.Add(&i);
  // b's own object is replaced, not appended to: the count is 3, and current, selection, counters
  // and stage index come from a.
  b.Copy(&a);
  EXPECT_EQ(b.Count(), 3);
  EXPECT_EQ(b.current, 1);
  EXPECT_EQ(b.SelectedCount(), 1);
  EXPECT_EQ(b.primitiveCount[1], 4);
  EXPECT_EQ(b.StageIndex(), 0);
  // A deep copy gives b its own object at 1 with equal content.
  EXPECT_NE(b.At(1), a.At(1));
  EXPECT_EQ(b.At(1)->box.z, 3);
  // A null source empties the list and resets the stage and default camera indices to -1.
  b.Copy(nullptr);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.StageIndex(), -1);
  EXPECT_EQ(b.DefaultCameraIndex(), -1);
}

}  // namespace
}  // namespace sarn
