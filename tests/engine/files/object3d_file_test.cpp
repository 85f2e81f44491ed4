/*
 * Checks the 3D scene element both ways. Save3DObject writes a fresh scene as an S element with
 * ObjectCount, Camera and Objects children. Open3DObject, fed text through the fixture, fills a
 * CMangaVector's rectangle, scene flags, camera and object list. The fixture parses into its own
 * document and keeps the vector, so results are read back from object_ after each read. A number
 * that does not parse makes the read return false.
 */
#include "engine/files/object3d_file.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "engine/3d/objects_3d_list.h"
#include "engine/util/xml_util.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

// Joins an element's attributes as name=value with single spaces, in document order, so the checks
// also fix the order in which the writer emits them.
std::string NamesObject3dFile(const tinyxml2::XMLElement* e) {
  std::string out;
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    if (!out.empty()) out += ' ';
    out += std::string(a->Name()) + "=" + a->Value();
  }
  return out;
}

class Object3DFile : public ::testing::Test {
 protected:
  // The object read from <S type="3d" attributes>children</S>.
  bool Read(const std::string& attributes, const std::string& children = "") {
    const std::string text = "<S type='3d' " + attributes + ">" + children + "</S>";
    EXPECT_EQ(doc_.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
    // Set before the read because the S element carries no name, and the bare-element test expects
    // this one to survive.
    object_.prop.name = u"Scene";
    return Open3DObject(&object_, doc_.RootElement());
  }
  // Dereferences without a check, so callers assert the count first.
  const CObject3D& At(int i) { return *object_.objects3d->At(i); }

  tinyxml2::XMLDocument doc_;
  CMangaVector object_;
};

TEST_F(Object3DFile, DefaultSceneAsWritten) {
  CMangaVector v;
  v.Set3D(u"Scene");
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* s = doc.NewElement("S");
  doc.InsertEndChild(s);
  Save3DObject(v, s);
  // A fresh scene saves as 640 by 480 with shadowing on, yet a bare element reads back as 0 by 0
  // with shadowing off: absent attributes do not take these defaults.
  EXPECT_EQ(NamesObject3dFile(s), "type=3d x=0 y=0 w=640 h=480 culling=false shadowing=true");
  const tinyxml2::XMLElement* counters = s->FirstChildElement();
  ASSERT_NE(counters, nullptr);
  EXPECT_STREQ(counters->Name(), "ObjectCount");
  EXPECT_EQ(NamesObject3dFile(counters), "camera=0 box=0 plane=0 roof=0 stairway=0");
  const tinyxml2::XMLElement* camera = counters->NextSiblingElement();
  EXPECT_STREQ(camera->Name(), "Camera");
  EXPECT_EQ(NamesObject3dFile(camera), "ax=0 ay=0 az=0 distance=600 rx=-0.523599 ry=0 rz=0 angle=90");
  const tinyxml2::XMLElement* objects = camera->NextSiblingElement();
  EXPECT_STREQ(objects->Name(), "Objects");
  EXPECT_EQ(objects->FirstChildElement(), nullptr);
  EXPECT_EQ(objects->NextSiblingElement(), nullptr);
}

TEST_F(Object3DFile, BareElementReadsAsAnEmptySceneWithNoRectangle) {
  ASSERT_TRUE(Read(""));
  EXPECT_EQ(object_.prop.type, kVector3D);
  EXPECT_EQ(object_.prop.name, u"Scene");
  EXPECT_EQ(object_.rect.x, 0);
  EXPECT_EQ(object_.rect.width, 0);
  EXPECT_EQ(object_.rect.height, 0);
  EXPECT_FALSE(object_.scene.culling);
  EXPECT_FALSE(object_.scene.shadowing);
  // With no Camera element the camera keeps distance 600 and angle 90; a Camera element lacking
  // them sets both to 0, as the next test shows.
  EXPECT_EQ(object_.scene.camera.distance, 600);
  EXPECT_EQ(object_.scene.camera.angle, 90);
  ASSERT_NE(object_.objects3d, nullptr);
  EXPECT_EQ(object_.objects3d->Count(), 0);
  // The scene's list pointer is the owned objects3d list itself.
  EXPECT_EQ(object_.scene.list, object_.objects3d.get());
}

TEST_F(Object3DFile, CameraElementAndCameraObjects) {
  ASSERT_TRUE(Read("x='1.9' y='-2.9' w='10' h='20' culling='true' shadowing='true'",
                   "<ObjectCount camera='1' box='2' plane='3' roof='4' stairway='5'/>"
                   "<Camera ax='1' ry='0.5'/>"
                   "<Objects><Object type='box' x='4' y='5' z='6' color='00ff00'/>"
                   "<Object type='camera' distance='300' rz='0.25' color='0000FF' defaultCamera='true'/>"
                   "</Objects>"));
  // Rectangle coordinates are truncated toward zero: 1.9 gives 1 and -2.9 gives -2.
  EXPECT_EQ(object_.rect.x, 1);
  EXPECT_EQ(object_.rect.y, -2);
  EXPECT_TRUE(object_.scene.culling);
  // Index 4 is the fifth counter, stairway='5'.
  EXPECT_EQ(object_.objects3d->primitiveCount[4], 5);
  // An absent distance or angle is 0; an absent roll keeps its value.
  const CCamera3D& c = object_.scene.camera;
  EXPECT_EQ(c.distance, 0);
  EXPECT_EQ(c.angle, 0);
  EXPECT_EQ(c.rz, 0);
  EXPECT_EQ(c.ry, 0.5);
  EXPECT_EQ(c.aim.x, 1);
  ASSERT_EQ(object_.objects3d->Count(), 2);
  EXPECT_EQ(At(0).type, kPrimitive3DBox);
  // Colours are written RRGGBB, but Word() holds alpha 0xFF on top, then blue, green and red:
  // 00ff00 gives 0xFF00FF00 and 0000FF gives 0xFFFF0000.
  EXPECT_EQ(At(0).color.Word(), 0xFF00FF00u);
  EXPECT_EQ(At(0).box.z, 6);
  EXPECT_EQ(At(1).type, kPrimitive3DCamera);
  EXPECT_EQ(At(1).camera.distance, 300);
  EXPECT_EQ(At(1).camera.rz, 0.25);
  EXPECT_TRUE(At(1).camera.defaultCamera);
  EXPECT_EQ(At(1).color.Word(), 0xFFFF0000u);
  // The last object read was a camera: the first becomes current and alone selected.
  EXPECT_EQ(object_.objects3d->current, 0);
  EXPECT_TRUE(object_.objects3d->IsSelected(0));
  EXPECT_FALSE(object_.objects3d->IsSelected(1));
}

TEST_F(Object3DFile, MeshFacesAndKinds) {
  ASSERT_TRUE(Read("", "<Objects>"
                       "<Object type='obj' x='20' y='10' z='5'>"
                       "<Vertices><Vertex x='0' y='0' z='0'/><Vertex x='10' y='0' z='0'/>"
                       "<Vertex x='10' y='5' z='0'/><Vertex x='0' y='5'/></Vertices>"
                       "<Mesh><Face num='4' idx0='0' idx1='1' idx2='2' idx3='3'/>"
                       "<Face num='3' idx0='0' idx1='1' idx2='2' idx3='99'/>"
                       "<Face num='5' idx0='0' idx1='1' idx2='2'/>"
                       "<Face num='3' idx0='0' idx1='1' idx2='4'/>"
                       "<Face num='3' idx0='-1' idx1='1' idx2='2'/></Mesh></Object>"
                       "<Object type='plane_xz' x='100' z='50' divlong='10' divshort='5' stage='true'/>"
                       "<Object type='cone' px='3' divlong='2' name='odd' visible='false' billboard='true'/>"
                       "</Objects>"));
  ASSERT_EQ(object_.objects3d->Count(), 3);
  const CObject3D& mesh = At(0);
  EXPECT_EQ(mesh.type, kPrimitive3DObj);
  EXPECT_EQ(mesh.vertices.Count(), 4);
  // Faces beyond the vertex list, and of no known size, are dropped.
  ASSERT_EQ(mesh.mesh.Count(), 2);
  EXPECT_EQ(mesh.mesh.Face(0)->n, 4);
  EXPECT_EQ(mesh.mesh.Face(0)->indices[3], 3);
  // This kept triangle lists idx3='99' too, yet only its first num indices are checked; the
  // dropped faces have num 5, index 4 past the four vertices, and index -1.
  EXPECT_EQ(mesh.mesh.Face(1)->n, 3);
  // These fit the object's size over the vertices' span: x is 20 over 10 and y is 10 over 5.
  EXPECT_DOUBLE_EQ(mesh.obj.sx, 2.0);
  EXPECT_DOUBLE_EQ(mesh.obj.sy, 2.0);
  // A flat axis keeps scale 1.
  EXPECT_DOUBLE_EQ(mesh.obj.sz, 1.0);
  const CObject3D& plane = At(1);
  EXPECT_EQ(plane.type, kPrimitive3DPlaneXZ);
  EXPECT_EQ(plane.divlong, 10);
  EXPECT_EQ(plane.divshort, 5);
  EXPECT_EQ(plane.plane.nx, 1);
  EXPECT_TRUE(plane.plane.stage);
  EXPECT_EQ(plane.mesh.Count(), 1);
  const CObject3D& odd = At(2);
  // An unknown type reads as kPrimitive3DNone, yet the shared attributes are still taken; its
  // colour defaults to opaque black and it gets no vertices.
  EXPECT_EQ(odd.type, kPrimitive3DNone);
  EXPECT_EQ(odd.px, 3);
  EXPECT_EQ(odd.divlong, 2);
  EXPECT_EQ(odd.name, u"odd");
  EXPECT_FALSE(odd.visible);
  EXPECT_TRUE(odd.billboard);
  EXPECT_EQ(odd.color.Word(), 0xFF000000u);
  EXPECT_EQ(odd.vertices.Count(), 0);
}

// Each case spoils one number: plain text, a value past int range, a fraction where a whole number
// is read, a non-finite value, or a comma decimal. Any one of them fails the whole read.
TEST_F(Object3DFile, DamagedNumbersFail) {
  for (const auto& [attributes, children] : std::vector<std::pair<std::string, std::string>>{
           {"x='a'", ""},
           {"w='3e10'", ""},
           {"", "<ObjectCount box='1.5'/>"},
           {"", "<Camera distance='inf'/>"},
           {"", "<Objects><Object type='box' x='nan'/></Objects>"},
           {"", "<Objects><Object type='stairway' n='3.0'/></Objects>"},
           {"", "<Objects><Object divlong='99999999999'/></Objects>"},
           {"", "<Objects><Object type='obj'><Vertices><Vertex x='1,2'/></Vertices></Object></Objects>"},
           {"", "<Objects><Object type='obj'><Mesh><Face num='3' idx2='x'/></Mesh></Object></Objects>"}}) {
    EXPECT_FALSE(Read(attributes, children)) << attributes << children;
  }
}

}  // namespace
}  // namespace sarn
