/*
 * Projects the object list into an image as wireframes with division lines, axis labels and a
 * horizon, fills ground shadows into a second image, and picks the object under a screen point.
 * Every entry point first calls SetShowRect, which derives the focal factor and pixel scale that
 * ToScreen uses. Objects reach camera space through Object2WorldMatrix and World2CameraMatrix.
 * TransformVertices caches the camera and screen positions of one object's vertices in member
 * buffers that DrawEdge and ObjectIndex read, so those buffers hold only the last object
 * transformed. Lines and polygons crossing the near plane or lying far off screen are cut in
 * doubles before they reach the integer drawing code.
 */
#include "engine/3d/scene_3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw/draw_line.h"
#include "engine/draw/fill_polygon.h"
#include "engine/draw/geometry.h"
#include "engine/draw/line.h"
#include "engine/raster/blt_info.h"
#include "engine/util/angle.h"

namespace sarn {

namespace {

// Stands for infinite depth: it is the stage's sorting depth, the far point that finds the
// horizon, and the start of the nearest-face search.
constexpr double kFar = 999999999.9;
constexpr TBpp32 kBlack{0xFF000000u};
constexpr TBpp32 kWhite{0xFFFFFFFFu};
constexpr TBpp32 kLabelKey{0xFF0000FFu};
constexpr TBpp32 kHorizonColour{0xFF000000u};
constexpr uint8_t kHorizonOpacity = 96;

TBpp32 Blend(TBpp32 colour, TBpp32 over, uint8_t opacity) {
  PixelSet(&colour, &over, opacity);
  return colour;
}

CVector3 Lerp(const CVector3* a, const CVector3* b, double t) {
  return CVector3(a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t);
}

// A face whose corners all name vertices of the list (files may hold others).
bool FaceUsable(const CFace3D* f, int vertexCount) {
  // Only triangles and quads are drawn, and only when every corner indexes the list; a quad naming
  // vertex 8 of an 8-vertex list is skipped.
  if (f->n != 3 && f->n != 4) return false;
  for (int i = 0; i < f->n; ++i) {
    if (f->indices[i] < 0 || f->indices[i] >= vertexCount) return false;
  }
  return true;
}

// One-pixel or two-pixel line at an opacity; the second line sits one pixel below a
// flat line, right of a steep one.
void DrawLineKind(CImage32* image, const CVector2<double>& p, const CVector2<double>& q, TBpp32 colour, int kind,
                  uint8_t opacity) {
  if (kind != 1 && kind != 2) return;
  DrawLine(image, p.x, p.y, q.x, q.y, colour, opacity);
  if (kind != 2) return;
  // The wider extent decides: a line from (0,0) to (10,3) is flat, so its second line is drawn at
  // y + 1.
  if (std::fabs(p.x - q.x) > std::fabs(p.y - q.y)) {
    DrawLine(image, p.x, p.y + 1, q.x, q.y + 1, colour, opacity);
  } else {
    DrawLine(image, p.x + 1, p.y, q.x + 1, q.y, colour, opacity);
  }
}

// Clips a polygon to the rectangle in doubles, so that no far-off or non-finite
// corner reaches the integer scanline code. The result replaces pts; spare is the
// second buffer of the passes, so that the many faces of a mesh allocate nothing.
void ClipPolygon(std::vector<CVector2<double>>& pts, std::vector<CVector2<double>>& spare, double x0, double y0,
                 double x1, double y1) {
  bool allInside = true;
  bool left = true, right = true, above = true, below = true;
  for (const CVector2<double>& p : pts) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      pts.clear();
      return;
    }
    allInside = allInside && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    left = left && p.x < x0;
    right = right && p.x > x1;
    above = above && p.y < y0;
    below = below && p.y > y1;
  }
  // Most shadow faces lie wholly inside or wholly beyond one side (under the view
  // when the camera looks level); the passes would keep all or nothing of them.
  if (allInside) return;
  // Each flag stays true only if every corner lies beyond that same side, so a polygon straddling
  // two sides is not rejected here.
  if (left || right || above || below) {
    pts.clear();
    return;
  }
  // Sutherland–Hodgman clipping runs one pass per side. Each pass keeps inside corners, adds the
  // crossing point on every edge that leaves or enters, then swaps the buffers.
  auto clipEdge = [&](auto inside, auto cross) {
    spare.clear();
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      const CVector2<double>& a = pts[i];
      const CVector2<double>& b = pts[(i + 1) % n];
      const bool ia = inside(a), ib = inside(b);
      if (ia) spare.push_back(a);
      if (ia != ib) spare.push_back(cross(a, b));
    }
    pts.swap(spare);
  };
  auto atX = [](const CVector2<double>& a, const CVector2<double>& b, double x) {
    // Called only for an edge whose ends lie on opposite sides of x, so b.x - a.x is not zero.
    return CVector2<double>(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
  };
  auto atY = [](const CVector2<double>& a, const CVector2<double>& b, double y) {
    return CVector2<double>(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y);
  };
  clipEdge([&](const CVector2<double>& p) { return p.x >= x0; },
           [&](const CVector2<double>& a, const CVector2<double>& b) { return atX(a, b, x0); });
  clipEdge([&](const CVector2<double>& p) { return p.x <= x1; },
           [&](const CVector2<double>& a, const CVector2<double>& b) { return atX(a, b, x1); });
  clipEdge([&](const CVector2<double>& p) { return p.y >= y0; },
           [&](const CVector2<double>& a, const CVector2<double>& b) { return atY(a, b, y0); });
  clipEdge([&](const CVector2<double>& p) { return p.y <= y1; },
           [&](const CVector2<double>& a, const CVector2<double>& b) { return atY(a, b, y1); });
}

}  // namespace

void CScene3D::Copy(const CScene3D* src) {
  if (!src || src == this) return;
  // Only the camera and the two switches are copied; the list, show rectangle and cached buffers
  // stay as they were. SetAim runs after every camera value is in place.
  camera.position = src->camera.position;
  camera.ry = src->camera.ry;
  camera.rx = src->camera.rx;
  camera.rz = src->camera.rz;
  camera.angle = src->camera.angle;
  camera.aim = src->camera.aim;
  camera.distance = src->camera.distance;
  camera.SetAim();
  culling = src->culling;
  shadowing = src->shadowing;
}

void CScene3D::SetShowRect(const NRECT* rect) {
  showRect = *rect;
  // Dividing by 10 before squaring and multiplying back gives the diagonal: a 600 x 800 rect gives
  // 60² + 80² = 10000, so scale is 1000 pixels per projected unit.
  const double w = rect->width / 10.0, h = rect->height / 10.0;
  const double sum = w * w + h * h;
  scale = sum > 0 ? std::sqrt(sum) * 10 : 0;
  focal = 1.0;
  // In extended precision, so that the default 90 degrees gives exactly 1.
  if (camera.angle > 0 && camera.angle < 180) {
    // focal is cot(angle / 2): 90 degrees gives 1 and 60 degrees about 1.732, while angles outside
    // 0 .. 180 keep 1.
    focal = static_cast<double>(
        std::tan(std::numbers::pi_v<long double> / 2 - static_cast<long double>(Rad(camera.angle * 0.5))));
  }
  roll = camera.rz;
}

void CScene3D::ToScreen(const CVector3* p, CVector2<double>* out) const {
  // Perspective divide by z / focal. With focal 1, (50, 0, 100) gives X = 0.5, which scale 1000
  // puts 500 pixels right of the centre. A point at z = 0 maps to the centre.
  const double k = (focal == 0 || p->z == 0) ? 0 : 1 / (p->z / focal);
  double X = p->x * k, Y = p->y * k;
  // Roll turns the projected point about the view centre.
  if (roll != 0) {
    const double c = std::cos(roll), s = std::sin(roll);
    const double rx = X * c - Y * s, ry = X * s + Y * c;
    X = rx, Y = ry;
  }
  out->x = showRect.x + showRect.width * 0.5 + X * scale;
  // Screen y grows downward, so positive camera y is subtracted.
  out->y = showRect.y + showRect.height * 0.5 - Y * scale;
}

bool CScene3D::NearClip(CVector3* a, CVector3* b) const {
  const double n = nearClip;
  // With both ends behind the near plane there is nothing to draw; with both in front, the ends
  // are unchanged.
  if (a->z < n && b->z < n) return false;
  if (a->z >= n && b->z >= n) return true;
  CVector3* lo = a->z <= b->z ? a : b;
  CVector3* hi = lo == a ? b : a;
  // Guards the division in t.
  if (hi->z == lo->z) return true;
  // Moves the nearer end onto the plane: with nearClip 10, a.z = -10 and b.z = 30 give t = 20 / 40
  // = 0.5, halfway along.
  const double t = (n - lo->z) / (hi->z - lo->z);
  lo->x += (hi->x - lo->x) * t;
  lo->y += (hi->y - lo->y) * t;
  lo->z = n;
  return true;
}

void CScene3D::DrawLine3D(CImage32* image, const CVector3* a, const CVector3* b, TBpp32 colour, int kind) const {
  CVector3 p(a), q(b);
  if (!NearClip(&p, &q)) return;
  CVector2<double> sp, sq;
  ToScreen(&p, &sp);
  ToScreen(&q, &sq);
  DrawLine2D(image, sp, sq, colour, kind);
}

void CScene3D::DrawLine2D(CImage32* image, const CVector2<double>& p, const CVector2<double>& q, TBpp32 colour,
                          int kind) const {
  if (!image) return;
  DrawLineKind(image, p, q, colour, kind, 255);
}

void CScene3D::DrawLineDiv(CImage32* image, const CVector3* a0, const CVector3* a1, const CVector3* b0,
                           const CVector3* b1, TBpp32 colour, int count) const {
  if (count <= 0) return;
  count = std::min(count, 1024);
  // count - 1 lines split the two edges into count equal parts. With count 20, the line at i = 10
  // (the midpoint) uses the darker colour.
  const TBpp32 dark = Blend(colour, kBlack, 32);
  for (int i = 1; i < count; ++i) {
    const double t = static_cast<double>(i) / count;
    const CVector3 p = Lerp(a0, a1, t), q = Lerp(b0, b1, t);
    DrawLine3D(image, &p, &q, i % 10 == 0 ? dark : colour, 1);
  }
}

void CScene3D::DrawXYZ(CImage32* image, const CVector3* a, const CVector3* b, int axis) const {
  if (!image || axis < 0 || axis > 2 || !axisImage[axis]) return;
  const CVector3 m((a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5);
  // Written as a negated comparison so that a NaN depth is rejected too.
  if (!(m.z > nearClip)) return;
  CVector2<double> p;
  ToScreen(&m, &p);
  const CImage32* label = axisImage[axis];
  // Only a label that can touch the image reaches integer coordinates.
  if (!(p.x > -label->width - 1.0 && p.x < image->width + 1.0 && p.y > -label->height - 1.0 &&
        p.y < image->height + 1.0)) {
    return;
  }
  CBltInfo<TBpp32> info;
  info.type = kBltColorKey;
  info.opacity = 255;
  info.key = kLabelKey;
  // The label is drawn with kLabelKey as the colour key at full opacity, its top-left corner at
  // the projected edge midpoint.
  image->Blt(&info, static_cast<int>(p.x), static_cast<int>(p.y), label);
}

void CScene3D::FillShadow(CImage32* image, const CVector3* points, int n, TBpp32 colour) const {
  if (!image || n < 3) return;
  // A mesh casts one polygon per face: the corners go into a list kept between calls.
  std::vector<CVector2<double>>& pts = shadowPoints_;
  pts.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // A single corner before the near plane drops the whole face's shadow rather than clipping it.
    if (points[i].z < nearClip) return;
    ToScreen(&points[i], &pts[i]);
  }
  // The clip rectangle is the image plus a two-pixel margin, so edges just outside still fill up
  // to the border.
  ClipPolygon(pts, shadowSpare_, -2.0, -2.0, image->width + 2.0, image->height + 2.0);
  if (pts.size() < 3) return;
  CPolygonInfo info;
  FillPolygon(image, pts, colour, 255, &info);
}

void CScene3D::Object2WorldMatrix(const CObject3D* object, C44Matrix* out) const {
  const CVector3 pos = object->Position();
  const double ry = object->billboard ? camera.ry : object->ry;
  if (object->type == kPrimitive3DObj) {
    // Only imported meshes carry a scale; a billboard takes the camera's yaw in place of its own
    // ry.
    out->SetRotorMatrixMul(&pos, object->rx, ry, object->rz, object->obj.sx, object->obj.sy, object->obj.sz);
  } else {
    out->SetRotorMatrix(&pos, object->rx, ry, object->rz);
  }
}

void CScene3D::World2CameraMatrix(C44Matrix* out) const {
  C44Matrix t, y, x, ty;
  // The camera is moved to the origin, then its yaw and pitch are undone; roll is left to
  // ToScreen.
  t.SetMove(-camera.position.x, -camera.position.y, -camera.position.z);
  y.SetYRotation(-camera.ry);
  x.SetXRotation(-camera.rx);
  ty.GetMul(&t, &y);
  out->GetMul(&ty, &x);
}

void CScene3D::FaceNormalMatrix(const CObject3D* object, C44Matrix* out) const {
  const CVector3 origin;
  C44Matrix r, y, x, ry;
  // Rotation only, with no translation or mesh scale, so it turns direction vectors into camera
  // space.
  r.SetRotorMatrix(&origin, object->rx, object->ry, object->rz);
  y.SetYRotation(-camera.ry);
  x.SetXRotation(-camera.rx);
  ry.GetMul(&r, &y);
  out->GetMul(&ry, &x);
}

int CScene3D::GetAxis(const CVector3* a, const CVector3* b) {
  const double dx = std::fabs(a->x - b->x), dy = std::fabs(a->y - b->y), dz = std::fabs(a->z - b->z);
  // Comparisons are strict, so ties go to a later axis: dx = dy = 5 and dz = 0 return 2.
  if (dx > dy && dx > dz) return 0;
  if (dy > dz && dy > dx) return 1;
  return 2;
}

int CScene3D::OtherAxis(int i, int j) {
  // Returns the axis absent from i and j: (2, 1) gives 0. Every other pair, including (0, 2) and i
  // == j, gives 1.
  if ((i == 0 && j == 1) || (i == 1 && j == 0)) return 2;
  if ((i == 1 && j == 2) || (i == 2 && j == 1)) return 0;
  return 1;
}

void CScene3D::TransformVertices(const CObject3D* object, const C44Matrix* objectToCamera) {
  const int n = object->vertices.Count();
  // Resized per object and indexed like the vertex list; reusing them across objects means
  // allocation happens only when a larger object comes.
  cameraPoints_.resize(static_cast<size_t>(n));
  screenPoints_.resize(static_cast<size_t>(n));
  const CVertex3D* v = object->vertices.Data();
  for (int i = 0; i < n; ++i) {
    const CVector3 p(v[i].x, v[i].y, v[i].z);
    objectToCamera->Transform(&p, &cameraPoints_[i]);
    ToScreen(&cameraPoints_[i], &screenPoints_[i]);
  }
}

void CScene3D::DrawEdge(CImage32* image, int i, int j, TBpp32 colour, int kind) const {
  const CVector3& a = cameraPoints_[i];
  const CVector3& b = cameraPoints_[j];
  // Edges wholly in front reuse the cached screen points; the rest go through NearClip and are
  // projected again.
  if (a.z >= nearClip && b.z >= nearClip) {
    DrawLineKind(image, screenPoints_[i], screenPoints_[j], colour, kind, 255);
  } else {
    DrawLine3D(image, &a, &b, colour, kind);
  }
}

void CScene3D::CollectGuides(const CVector2<double>* p) {
  // 0.1 degree: opposite edges whose screen directions differ by less than this count as parallel.
  const double tol = Rad(0.1);
  auto dir = [](const CVector2<double>& a, const CVector2<double>& b) { return Atan3(b.y - a.y, b.x - a.x); };
  auto pair = [&](const CVector2<double>& a0, const CVector2<double>& a1, const CVector2<double>& b0,
                  const CVector2<double>& b1) {
    // Lines a0-a1 and b0-b1 (b0 toward b1 runs against a0 toward a1 on a face).
    const double alpha = dir(a0, a1);
    // Both orientations of b are tried, so opposite edges match whichever way they run.
    if (std::fabs(alpha - dir(b1, b0)) < tol || std::fabs(alpha - dir(b0, b1)) < tol) {
      if (std::isfinite(alpha)) parallelAngles.push_back(alpha);
      return;
    }
    // The snap divides by these: a face projected from broken values offers none.
    CVector2<double> cross;
    if (CLine(a0, a1).GetCrossPoint(CLine(b0, b1), &cross) && std::isfinite(cross.x) && std::isfinite(cross.y)) {
      vanishPoints.push_back(cross);
    }
  };
  // Pairs the quad's opposite edges: 0-1 with 3-2, and 1-2 with 0-3.
  pair(p[0], p[1], p[3], p[2]);
  pair(p[1], p[2], p[0], p[3]);
}

void CScene3D::RasterlizeObject(CImage32* image, const NRECT* rect, const CObject3D* object, bool selected) {
  if (!list || !image || !object || !object->visible || object->type == kPrimitive3DCamera) return;
  SetShowRect(rect);
  C44Matrix world, toCamera, objectToCamera;
  World2CameraMatrix(&world);
  Object2WorldMatrix(object, &toCamera);
  // Object to world, then world to camera, multiplied once so that each vertex is transformed by
  // one matrix.
  objectToCamera.GetMul(&toCamera, &world);
  TransformVertices(object, &objectToCamera);

  const TPrimitive3D kind = object->type;
  const bool isMesh = kind == kPrimitive3DObj;
  const int vertexCount = object->vertices.Count();
  TBpp32 colour = object->color;
  if (!selected && fadeOthers) colour = Blend(colour, kWhite, 196);
  const int edgeKind = isMesh ? 1 : 2;
  // Culling applies only to boxes, roofs and meshes; planes and stairways always show both sides.
  const bool cull = culling && (kind == kPrimitive3DBox || kind == kPrimitive3DRoof || isMesh);
  CVector3 labels[3][2];

  const CMesh3D& mesh = object->mesh;
  for (int f = 0; f < mesh.Count(); ++f) {
    const CFace3D* face = mesh.Face(f);
    if (!FaceUsable(face, vertexCount)) continue;
    const int n = face->n;
    const int* idx = face->indices;
    const CVector3* q[4];
    for (int i = 0; i < n; ++i) q[i] = &cameraPoints_[idx[i]];

    if (selected && n == 4) {
      // Picks faces whose first two edges run along X and Z: the box's face 0, any plane face, and
      // face 1 of a roof or stairway. Box face 1 gives the Y edge. The last matching face wins.
      const bool xz = (kind == kPrimitive3DBox && f == 0) || kind == kPrimitive3DPlaneXZ ||
                      ((kind == kPrimitive3DRoof || kind == kPrimitive3DStairway) && f == 1);
      if (xz) {
        labels[0][0] = *q[0], labels[0][1] = *q[1];
        labels[2][0] = *q[1], labels[2][1] = *q[2];
      }
      if (kind == kPrimitive3DBox && f == 1) labels[1][0] = *q[0], labels[1][1] = *q[1];
    }

    if (cull) {
      const CVector2<double>& p0 = screenPoints_[idx[0]];
      const CVector2<double>& p1 = screenPoints_[idx[1]];
      const CVector2<double>& p2 = screenPoints_[idx[2]];
      // This is the z of the screen-space cross product of edges 0-1 and 1-2. With y growing
      // downward, a negative value means the corners run the other way round on screen.
      const double c = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
      if (c < 0) continue;  // seen from behind
    }

    // i % n closes the outline from the last corner back to corner 0.
    for (int i = 1; i <= n; ++i) DrawEdge(image, idx[i - 1], idx[i % n], colour, edgeKind);

    if (n != 4 || isMesh) continue;
    const double s1 = q[0]->Distance(q[1]);
    const double s2 = q[1]->Distance(q[2]);
    // s1 is edge 0-1 and s2 is edge 1-2, measured in camera space. When edge 0-1 is the shorter,
    // it is split by divshort: s1 = 100 and s2 = 300 give fcount = divshort and gcount = divlong.
    int fcount = s2 > s1 ? object->divshort : object->divlong;
    int gcount = s2 > s1 ? object->divlong : object->divshort;
    // A square face cannot tell long from short by length, so its normal axis in object space
    // decides. divlong is used only when that axis is the vertex list's short axis and not its
    // long axis, with no flat axis.
    if (std::fabs(s1 - s2) < 0.1) {
      const CVertex3D* v = object->vertices.Data();
      const CVector3 v0(v[idx[0]].x, v[idx[0]].y, v[idx[0]].z);
      const CVector3 v1(v[idx[1]].x, v[idx[1]].y, v[idx[1]].z);
      const CVector3 v2(v[idx[2]].x, v[idx[2]].y, v[idx[2]].z);
      const int third = OtherAxis(GetAxis(&v0, &v1), GetAxis(&v1, &v2));
      int c = object->divshort;
      if (object->vertices.flatAxis == -1 && third == object->vertices.shortAxis &&
          third != object->vertices.longAxis) {
        c = object->divlong;
      }
      fcount = gcount = c;
    }
    if (fcount > 1) DrawLineDiv(image, q[0], q[1], q[3], q[2], colour, fcount);
    if (gcount > 1) DrawLineDiv(image, q[1], q[2], q[0], q[3], colour, gcount);

    if (selected && collectGuides) {
      CVector2<double> p[4];
      for (int i = 0; i < 4; ++i) p[i] = screenPoints_[idx[i]];
      CollectGuides(p);
    }
  }

  const CVector3 zero;
  for (int axis = 0; axis < 3; ++axis) {
    // A pair still equal to a default-constructed vector was set by no face, so that label is
    // skipped.
    if (!(labels[axis][0] == zero)) DrawXYZ(image, &labels[axis][0], &labels[axis][1], axis);
  }
}

void CScene3D::RasterlizeShadow(CImage32* shadowImage, const NRECT* rect, const CObject3D* object,
                                bool selected) {
  if (!list || !shadowImage || !object || !object->visible || object->type == kPrimitive3DCamera ||
      object->IsStage()) {
    return;
  }
  SetShowRect(rect);
  if (object->mesh.Count() == 0) return;
  C44Matrix world, toWorld, shadow, flat, p;
  World2CameraMatrix(&world);
  Object2WorldMatrix(object, &toWorld);
  // The shadow matrix sits between object-to-world and world-to-camera, so it acts on world
  // coordinates.
  shadow.SetShadowMatrix();
  flat.GetMul(&toWorld, &shadow);
  p.GetMul(&flat, &world);
  const TBpp32 colour = (!selected && fadeOthers) ? Blend(kBlack, kWhite, 128) : kBlack;
  const int vertexCount = object->vertices.Count();
  const CVertex3D* v = object->vertices.Data();
  // Each vertex once, rather than once for every face that shares it.
  shadowVertices_.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const CVector3 src(v[i].x, v[i].y, v[i].z);
    p.Transform(&src, &shadowVertices_[static_cast<size_t>(i)]);
  }
  for (int f = 0; f < object->mesh.Count(); ++f) {
    const CFace3D* face = object->mesh.Face(f);
    if (!FaceUsable(face, vertexCount)) continue;
    CVector3 pts[4];
    for (int i = 0; i < face->n; ++i) pts[i] = shadowVertices_[static_cast<size_t>(face->indices[i])];
    FillShadow(shadowImage, pts, face->n, colour);
  }
}

void CScene3D::Rasterlize(CImage32* image, CImage32* shadowImage, const NRECT* rect) {
  if (!list || !rect) return;
  SetShowRect(rect);
  if (collectGuides) {
    // With collection on, the guide lists are rebuilt from scratch each pass; otherwise the
    // previous ones are kept.
    snapLines.clear();
    vanishPoints.clear();
    parallelAngles.clear();
  }
  C44Matrix world;
  World2CameraMatrix(&world);

  if (image) {
    // A ground point far along X and Z; its projected height gives the horizon's screen y.
    const CVector3 far(kFar, 0, kFar);
    CVector3 h;
    world.Transform(&far, &h);
    const double k = (focal == 0 || h.z == 0) ? 0 : 1 / (h.z / focal);
    const double yc = showRect.y + showRect.height * 0.5 - h.y * k * scale;
    // Drawn only when the horizon lies within two image heights above or below the top edge, so
    // far-off values never reach DrawLine.
    if (yc >= -2.0 * image->height && yc < 2.0 * image->height) {
      const double cx = showRect.x + showRect.width / 2;
      const double cy = showRect.y + showRect.height / 2;
      const double dy = yc - cy;
      const double c = std::cos(roll), s = std::sin(roll);
      // The endpoints lie two widths either side of the centre, along the roll direction through
      // the horizon height, so the line spans the view at any roll.
      const double u = 2.0 * showRect.width;
      const CVector2<double> a(cx - u * c + dy * s, cy + u * s + dy * c);
      const CVector2<double> b(cx + u * c + dy * s, cy - u * s + dy * c);
      DrawLineKind(image, a, b, kHorizonColour, 2, kHorizonOpacity);
    }
  }

  // Back to front by the camera depth of each object's position; the stage first.
  const int count = list->Count();
  std::vector<std::pair<double, int>> order;
  order.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const CObject3D* o = list->At(i);
    // The stage keeps kFar and so sorts first; a NaN depth becomes -infinity and is drawn last.
    double depth = kFar;
    if (!o->IsStage()) {
      const CVector3 pos = o->Position();
      CVector3 c;
      world.Transform(&pos, &c);
      depth = std::isnan(c.z) ? -INFINITY : c.z;
    }
    order.emplace_back(depth, i);
  }
  // stable_sort keeps list order among equal depths, so ties are drawn in the same order every
  // pass.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  for (const auto& [depth, i] : order) {
    const CObject3D* o = list->At(i);
    const bool selected = i == list->current;
    RasterlizeObject(image, rect, o, selected);
    if (o->type == kPrimitive3DObj && selected) {
      // A selected mesh also gets its scaled bounding box, drawn as an opaque box with the same
      // position and rotations.
      CObject3D box;
      const TPrimitive3DObj& b = o->obj;
      box.color = o->color;
      box.color.a = 255;
      box.vertices.SetBound(b.xmin * b.sx, b.xmax * b.sx, b.ymin * b.sy, b.ymax * b.sy, b.zmin * b.sz,
                            b.zmax * b.sz, box.color);
      box.mesh.SetBox4();
      box.type = kPrimitive3DBox;
      box.px = o->px, box.py = o->py, box.pz = o->pz;
      box.rx = o->rx, box.ry = o->ry, box.rz = o->rz;
      box.billboard = o->billboard;
      RasterlizeObject(image, rect, &box, true);
    }
    // Shadows are filled in the same back-to-front order.
    if (shadowing) RasterlizeShadow(shadowImage, rect, o, selected);
  }
}

int CScene3D::ObjectIndex(const NRECT* rect, int x, int y) {
  if (!list || !rect) return -1;
  // TransformVertices overwrites the cached buffers here, so they no longer hold what the last
  // drawing pass left in them.
  SetShowRect(rect);
  C44Matrix world;
  World2CameraMatrix(&world);
  int best = -1;
  double bestDepth = kFar;
  for (int i = 0; i < list->Count(); ++i) {
    const CObject3D* o = list->At(i);
    if (o->type == kPrimitive3DCamera || !o->visible || o->IsStage()) continue;
    C44Matrix toWorld, m;
    Object2WorldMatrix(o, &toWorld);
    m.GetMul(&toWorld, &world);
    TransformVertices(o, &m);
    const int vertexCount = o->vertices.Count();
    for (int f = 0; f < o->mesh.Count(); ++f) {
      const CFace3D* face = o->mesh.Face(f);
      if (!FaceUsable(face, vertexCount)) continue;
      const int n = face->n;
      double sum = 0;
      for (int k = 0; k < n; ++k) sum += cameraPoints_[face->indices[k]].z;
      // Faces are ranked by the mean camera depth of their corners, so the nearest face under the
      // point wins across all objects.
      const double depth = n == 3 ? sum / 3.0 : sum * 0.25;
      if (!(depth < bestDepth && depth >= nearClip)) continue;
      int positive = 0, negative = 0;
      for (int k = 0; k < n; ++k) {
        const CVector2<double>& a = screenPoints_[face->indices[k]];
        const CVector2<double>& b = screenPoints_[face->indices[(k + 1) % n]];
        // Cross product of the edge with the vector to (x, y): inside a convex face every edge
        // gives the same sign. A point on an edge gives 0 there and is not counted, so it misses.
        const double e = (a.x - x) * (b.y - a.y) - (b.x - a.x) * (a.y - y);
        if (e > 0) ++positive;
        if (e < 0) ++negative;
      }
      if (positive == n || negative == n) {
        best = i;
        bestDepth = depth;
      }
    }
  }
  if (best != -1) return best;
  // With no face hit, the ground stage is picked, or -1 when there is none.
  return list->StageIndex();
}

}  // namespace sarn
