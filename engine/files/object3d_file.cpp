/*
 * Writes a 3D scene object as attributes plus `ObjectCount`, `Camera` and `Objects` children, and
 * reads them back into a vector object. Save3DObject hands each primitive to SaveObject, which
 * writes the kind's dimensions, then the placement shared by every kind but cameras, then name,
 * visibility, colour and billboard, and last the vertex and face lists of an imported mesh.
 * Open3DObject first calls Set3D, then fills the object list reached through it. ReadObject
 * applies the kind's setter before it reads placement, and it stores the colour only at the end.
 */
#include "engine/files/object3d_file.h"

#include <tinyxml2.h>

#include "engine/3d/objects_3d_list.h"
#include "engine/files/xml_values.h"
#include "engine/util/xml_util.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

using tinyxml2::XMLElement;

// The counters the file keeps, by kind: camera, box, plane, roof, stairway.
constexpr const char* kCounterNames[5] = {"camera", "box", "plane", "roof", "stairway"};

// Creates the element in the parent's own document and appends it, so children appear in the order
// of the calls.
XMLElement* NewChild(XMLElement* parent, const char* name) {
  XMLElement* e = parent->GetDocument()->NewElement(name);
  parent->InsertEndChild(e);
  return e;
}

// Shared by camera objects and the scene's `Camera` child, so both read back through
// ReadViewpoint.
void SaveViewpoint(XMLElement* e, double ax, double ay, double az, double distance, double rx, double ry,
                   double rz, double angle) {
  SetDoubleValue(e, "ax", ax);
  SetDoubleValue(e, "ay", ay);
  SetDoubleValue(e, "az", az);
  SetDoubleValue(e, "distance", distance);
  SetDoubleValue(e, "rx", rx);
  SetDoubleValue(e, "ry", ry);
  SetDoubleValue(e, "rz", rz);
  SetDoubleValue(e, "angle", angle);
}

// The viewpoint of a camera element: absent values are 0 except the roll, which an
// absent `rz` leaves as it was.
bool ReadViewpoint(const XMLElement* e, TPrimitive3DCamera* c) {
  return ReadDoubleValue(e, "ax", 0.0, &c->ax) && ReadDoubleValue(e, "ay", 0.0, &c->ay) &&
         ReadDoubleValue(e, "az", 0.0, &c->az) && ReadDoubleValue(e, "distance", 0.0, &c->distance) &&
         ReadDoubleValue(e, "rx", 0.0, &c->rx) && ReadDoubleValue(e, "ry", 0.0, &c->ry) &&
         ReadDoubleValue(e, "rz", c->rz, &c->rz) && ReadDoubleValue(e, "angle", 0.0, &c->angle);
}

// Flattens a camera into the form that ReadViewpoint fills and Set takes. It seeds the read, so an
// absent `rz` keeps this camera's roll.
TPrimitive3DCamera ViewpointOf(const CCamera3D& c) {
  TPrimitive3DCamera v;
  v.ax = c.aim.x;
  v.ay = c.aim.y;
  v.az = c.aim.z;
  v.distance = c.distance;
  v.rx = c.rx;
  v.ry = c.ry;
  v.rz = c.rz;
  v.angle = c.angle;
  return v;
}

// Vertices are written in list order, so a face's indices are positions in `Vertices`.
void SaveMesh(const CObject3D& o, XMLElement* e) {
  XMLElement* vertices = NewChild(e, "Vertices");
  for (int i = 0; i < o.vertices.Count(); ++i) {
    const CVertex3D* v = o.vertices.Vertex(i);
    XMLElement* x = NewChild(vertices, "Vertex");
    SetDoubleValue(x, "x", v->x);
    SetDoubleValue(x, "y", v->y);
    SetDoubleValue(x, "z", v->z);
  }
  XMLElement* mesh = NewChild(e, "Mesh");
  static const char* kIndex[4] = {"idx0", "idx1", "idx2", "idx3"};
  for (int i = 0; i < o.mesh.Count(); ++i) {
    const CFace3D* f = o.mesh.Face(i);
    XMLElement* x = NewChild(mesh, "Face");
    SetIntValue(x, "num", f->n);
    // Only a four-corner face writes idx3. Any other count writes idx0 to idx2, and the reader
    // later drops a face whose num is neither 3 nor 4.
    for (int k = 0; k < (f->n == 4 ? 4 : 3); ++k) SetIntValue(x, kIndex[k], f->indices[k]);
  }
}

// An unrecognised type writes no `type` and no dimensions. It still gets the shared placement and
// attributes below.
void SaveObject(const CObject3D& o, XMLElement* e) {
  switch (o.type) {
    case kPrimitive3DCamera: {
      e->SetAttribute("type", "camera");
      const TPrimitive3DCamera& c = o.camera;
      SaveViewpoint(e, c.ax, c.ay, c.az, c.distance, c.rx, c.ry, c.rz, c.angle);
      SetBoolValue(e, "defaultCamera", c.defaultCamera);
      break;
    }
    case kPrimitive3DBox:
      e->SetAttribute("type", "box");
      SetDoubleValue(e, "x", o.box.x);
      SetDoubleValue(e, "y", o.box.y);
      SetDoubleValue(e, "z", o.box.z);
      break;
    case kPrimitive3DRoof:
      e->SetAttribute("type", "roof");
      SetDoubleValue(e, "x", o.roof.x);
      SetDoubleValue(e, "y", o.roof.y);
      SetDoubleValue(e, "z", o.roof.z);
      SetDoubleValue(e, "m", o.roof.m);
      break;
    case kPrimitive3DStairway:
      e->SetAttribute("type", "stairway");
      SetDoubleValue(e, "x", o.stairway.x);
      SetDoubleValue(e, "y", o.stairway.y);
      SetDoubleValue(e, "z", o.stairway.z);
      SetIntValue(e, "n", o.stairway.n);
      break;
    case kPrimitive3DPlaneXZ:
      e->SetAttribute("type", "plane_xz");
      SetDoubleValue(e, "x", o.plane.x);
      SetDoubleValue(e, "z", o.plane.z);
      SetBoolValue(e, "stage", o.plane.stage);
      break;
    case kPrimitive3DObj:
      e->SetAttribute("type", "obj");
      SetDoubleValue(e, "x", o.obj.x);
      SetDoubleValue(e, "y", o.obj.y);
      SetDoubleValue(e, "z", o.obj.z);
      break;
    default:
      break;
  }
  // A camera's place lies in its viewpoint, so only other kinds write position, rotation and
  // subdivisions.
  if (o.type != kPrimitive3DCamera) {
    SetDoubleValue(e, "px", o.px);
    SetDoubleValue(e, "py", o.py);
    SetDoubleValue(e, "pz", o.pz);
    SetDoubleValue(e, "rx", o.rx);
    SetDoubleValue(e, "ry", o.ry);
    SetDoubleValue(e, "rz", o.rz);
    SetIntValue(e, "divlong", o.divlong);
    SetIntValue(e, "divshort", o.divshort);
  }
  SetAttributeNstring(e, "name", o.name);
  SetBoolValue(e, "visible", o.visible);
  SetColorValue(e, "color", o.color);
  SetBoolValue(e, "billboard", o.billboard);
  if (o.type == kPrimitive3DObj) SaveMesh(o, e);
}

// An imported mesh's vertices and faces; a face naming a vertex the list does not
// hold is dropped, so that no drawing walks off the list.
bool ReadMesh(const XMLElement* e, CObject3D* o) {
  // Any damaged number fails the whole read. Missing `Vertices` or `Mesh` children just give empty
  // lists.
  double x = 0.0, y = 0.0, z = 0.0;
  if (!ReadDoubleValue(e, "x", 0.0, &x) || !ReadDoubleValue(e, "y", 0.0, &y) ||
      !ReadDoubleValue(e, "z", 0.0, &z)) {
    return false;
  }
  CVertices3D vertices;
  CMesh3D mesh;
  const XMLElement* list = e->FirstChildElement("Vertices");
  for (const XMLElement* v = list ? list->FirstChildElement("Vertex") : nullptr; v;
       v = v->NextSiblingElement("Vertex")) {
    double vx = 0.0, vy = 0.0, vz = 0.0;
    if (!ReadDoubleValue(v, "x", 0.0, &vx) || !ReadDoubleValue(v, "y", 0.0, &vy) ||
        !ReadDoubleValue(v, "z", 0.0, &vz)) {
      return false;
    }
    vertices.Add(vx, vy, vz);
  }
  // The bound each face index is checked against. With 5 vertices, an index of 5 or -1 drops the
  // face.
  const int count = vertices.Count();
  const XMLElement* faces = e->FirstChildElement("Mesh");
  for (const XMLElement* f = faces ? faces->FirstChildElement("Face") : nullptr; f;
       f = f->NextSiblingElement("Face")) {
    int n = 0;
    int idx[4] = {0, 0, 0, 0};
    if (!ReadIntValue(f, "num", 0, &n) || !ReadIntValue(f, "idx0", 0, &idx[0]) ||
        !ReadIntValue(f, "idx1", 0, &idx[1]) || !ReadIntValue(f, "idx2", 0, &idx[2])) {
      return false;
    }
    // idx3 is parsed only for a four-corner face, so a triangle never fails on its idx3.
    if (n == 4 && !ReadIntValue(f, "idx3", 0, &idx[3])) return false;
    // A face with another corner count is skipped rather than failing the open.
    if (n != 3 && n != 4) continue;
    bool inside = true;
    for (int k = 0; k < n; ++k) inside = inside && idx[k] >= 0 && idx[k] < count;
    if (!inside) continue;
    if (n == 3) {
      mesh.Add(idx[0], idx[1], idx[2]);
    } else {
      mesh.Add(idx[0], idx[1], idx[2], idx[3]);
    }
  }
  // Every failure returns before this call, so the object never receives a partly read mesh.
  o->SetObj(&vertices, &mesh, x, y, z);
  return true;
}

// The shared flags are read first. A camera then returns at once. Other kinds apply their setter
// and read placement, and an unknown type goes straight to placement.
bool ReadObject(const XMLElement* e, CObject3D* o) {
  const TBpp32 colour = ReadColorValue(e, "color");
  o->name = AttributeNstring(e, "name");
  // An absent `visible` keeps the current value, and any text other than "true" hides the object.
  // An absent `billboard`, by contrast, turns it off.
  const std::string visible = Attribute(e, "visible");
  if (!visible.empty()) o->visible = visible == "true";
  o->billboard = Attribute(e, "billboard") == "true";
  const std::string type = Attribute(e, "type");
  if (type == "camera") {
    // The viewpoint starts from a fresh camera's values, so a missing `rz` keeps that camera's
    // roll while the other absent values become 0.
    CCamera3D camera;
    TPrimitive3DCamera c = ViewpointOf(camera);
    if (!ReadViewpoint(e, &c)) return false;
    camera.Set(c);
    o->SetCamera(&camera);
    // Assigned after SetCamera, so the flag read here is the one the object keeps.
    o->camera.defaultCamera = Attribute(e, "defaultCamera") == "true";
    // A camera keeps its own colour and has no place of its own.
    return true;
  }
  double x = 0.0, y = 0.0, z = 0.0, m = 0.0;
  if (type == "box") {
    if (!ReadDoubleValue(e, "x", 0.0, &x) || !ReadDoubleValue(e, "y", 0.0, &y) ||
        !ReadDoubleValue(e, "z", 0.0, &z)) {
      return false;
    }
    o->SetBox(x, y, z);
  } else if (type == "roof") {
    if (!ReadDoubleValue(e, "x", 0.0, &x) || !ReadDoubleValue(e, "y", 0.0, &y) ||
        !ReadDoubleValue(e, "z", 0.0, &z) || !ReadDoubleValue(e, "m", 0.0, &m)) {
      return false;
    }
    o->SetRoof(x, y, z, m);
  } else if (type == "stairway") {
    int n = 0;
    if (!ReadDoubleValue(e, "x", 0.0, &x) || !ReadDoubleValue(e, "y", 0.0, &y) ||
        !ReadDoubleValue(e, "z", 0.0, &z) || !ReadIntValue(e, "n", 0, &n)) {
      return false;
    }
    o->SetStairway(x, y, z, n);
  } else if (type == "plane_xz") {
    if (!ReadDoubleValue(e, "x", 0.0, &x) || !ReadDoubleValue(e, "z", 0.0, &z)) return false;
    // The plane is built before `stage` is read, so an absent `stage` keeps what SetPlaneXZ left.
    o->SetPlaneXZ(x, z, 1, 1);
    const std::string stage = Attribute(e, "stage");
    if (!stage.empty()) o->plane.stage = stage == "true";
  } else if (type == "obj") {
    if (!ReadMesh(e, o)) return false;
  }
  // Absent placement values become 0. A damaged one fails the object.
  if (!ReadDoubleValue(e, "px", 0.0, &o->px) || !ReadDoubleValue(e, "py", 0.0, &o->py) ||
      !ReadDoubleValue(e, "pz", 0.0, &o->pz) || !ReadDoubleValue(e, "rx", 0.0, &o->rx) ||
      !ReadDoubleValue(e, "ry", 0.0, &o->ry) || !ReadDoubleValue(e, "rz", 0.0, &o->rz) ||
      !ReadIntValue(e, "divlong", 0, &o->divlong) || !ReadIntValue(e, "divshort", 0, &o->divshort)) {
    return false;
  }
  // The colour read at the start is stored only now, after the kind's setter has run.
  o->color = colour;
  return true;
}

}  // namespace

// Writes the rectangle, the scene flags, the five counters (each 0 when there is no object list)
// and the scene camera. The `Objects` child is always written, even when empty, and null list
// entries are skipped.
void Save3DObject(const CMangaVector& v, XMLElement* e) {
  e->SetAttribute("type", "3d");
  SetIntValue(e, "x", v.rect.x);
  SetIntValue(e, "y", v.rect.y);
  SetIntValue(e, "w", v.rect.width);
  SetIntValue(e, "h", v.rect.height);
  SetBoolValue(e, "culling", v.scene.culling);
  SetBoolValue(e, "shadowing", v.scene.shadowing);
  XMLElement* counters = NewChild(e, "ObjectCount");
  for (int k = 0; k < 5; ++k) SetIntValue(counters, kCounterNames[k], v.objects3d ? v.objects3d->primitiveCount[k] : 0);
  const TPrimitive3DCamera c = ViewpointOf(v.scene.camera);
  SaveViewpoint(NewChild(e, "Camera"), c.ax, c.ay, c.az, c.distance, c.rx, c.ry, c.rz, c.angle);
  XMLElement* objects = NewChild(e, "Objects");
  if (!v.objects3d) return;
  for (int i = 0; i < v.objects3d->Count(); ++i) {
    if (const CObject3D* o = v.objects3d->At(i)) SaveObject(*o, NewChild(objects, "Object"));
  }
}

// Set3D runs before anything is read, and the object list is taken only after it.
bool Open3DObject(CMangaVector* v, const XMLElement* e) {
  v->Set3D(v->prop.name);
  int r[4] = {0, 0, 0, 0};
  if (!ReadTruncValue(e, "x", 0, &r[0]) || !ReadTruncValue(e, "y", 0, &r[1]) ||
      !ReadTruncValue(e, "w", 0, &r[2]) || !ReadTruncValue(e, "h", 0, &r[3])) {
    return false;
  }
  v->rect.Set(r[0], r[1], r[2], r[3]);
  v->scene.culling = Attribute(e, "culling") == "true";
  v->scene.shadowing = Attribute(e, "shadowing") == "true";
  CObjects3DList* list = v->objects3d.get();
  // Each child is optional. A missing `ObjectCount` leaves the counters as they are, and a missing
  // `Camera` leaves the scene camera.
  if (const XMLElement* counters = e->FirstChildElement("ObjectCount")) {
    for (int k = 0; k < 5; ++k) {
      if (!ReadIntValue(counters, kCounterNames[k], 0, &list->primitiveCount[k])) return false;
    }
  }
  if (const XMLElement* camera = e->FirstChildElement("Camera")) {
    // Seeded from the scene camera, so an absent `rz` keeps its roll.
    TPrimitive3DCamera c = ViewpointOf(v->scene.camera);
    if (!ReadViewpoint(camera, &c)) return false;
    v->scene.camera.Set(c);
  }
  if (const XMLElement* objects = e->FirstChildElement("Objects")) {
    for (const XMLElement* o = objects->FirstChildElement("Object"); o; o = o->NextSiblingElement("Object")) {
      int at = 0;
      // The entry is added before it is read. When the list hands out none, the remaining objects
      // are ignored without failing the open.
      CObject3D* object = list->Add(&at);
      if (!object) break;
      if (!ReadObject(o, object)) return false;
    }
  }
  // Reached only on success: each early false return skips AfterEdit.
  list->AfterEdit();
  return true;
}

}  // namespace sarn
