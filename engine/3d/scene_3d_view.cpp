/*
 * Renders the scene into sceneImage and shadowImage, centres both on a checkerboard in the window,
 * and draws the rotate tool's tracks on top. It also turns mouse, wheel and key events into
 * changes of the camera's distance, aim or angles, or of the current object's angles and position.
 * Step sizes grow with the camera distance through threshold tables. A press sets dragging, lastX,
 * lastY, button and trackDrag, each move reads and advances them, and a release clears them.
 */
#include "engine/3d/scene_3d_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/3d/vector3.h"
#include "engine/draw/draw_line.h"
#include "engine/raster/blt_info.h"
#include "engine/util/angle.h"

namespace sarn {

namespace {

constexpr TBpp32 kView3DBlack{0xFF000000u};
constexpr TBpp32 kView3DWhite{0xFFFFFFFFu};
constexpr TBpp32 kView3DRed{0xFFFF0000u};

// The first value whose bound |d| lies below; the last value otherwise.
template <size_t N>
double StepByDistance3D(double d, const double (&bounds)[N], const double (&values)[N + 1]) {
  // Example with bounds {300, 1000, 3000}: d = -500 gives a = 500, which fails the first bound and
  // passes the second, so values[1] is returned.
  const double a = std::fabs(d);
  for (size_t i = 0; i < N; ++i) {
    if (a < bounds[i]) return values[i];
  }
  return values[N];
}

// One-pixel frame around (x, y, w, h), the corners drawn once.
void FrameRect3D(CImage32* image, int x, int y, int w, int h, uint8_t op) {
  // The max keeps a 0- or 1-pixel size from giving a negative extent. The side lines start and
  // stop one pixel inside, so they skip the corners the top and bottom lines already drew.
  const int r = std::max(w - 1, 1);
  const int b = std::max(h - 1, 1);
  DrawLine(image, x, y, x + r, y, kView3DBlack, op);
  DrawLine(image, x, y + b, x + r, y + b, kView3DBlack, op);
  DrawLine(image, x, y + 1, x, y + b - 1, kView3DBlack, op);
  DrawLine(image, x + r, y + 1, x + r, y + b - 1, kView3DBlack, op);
}

bool InRect3D(const NRECT& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Half an angle in degrees, truncated toward zero: its offset from a track's centre.
int TrackOffset3D(double radians) { return static_cast<int>(std::trunc(Deg(radians) / 2)); }

double TrackAngle3D(double pixelsFromCentre) {
  // This is the inverse of TrackOffset3D: 45 pixels from the centre gives pi/2, which draws back
  // at offset 45. Points beyond the track's ends clamp to ±pi.
  return std::clamp(pixelsFromCentre / 90.0 * std::numbers::pi, -std::numbers::pi, std::numbers::pi);
}

// Whole degrees toward zero; the tolerance keeps 30 degrees that came back as
// 29.999999 from the radian round trip at 30.
int WholeDegrees3D(double radians) {
  const double deg = Deg(radians);
  return static_cast<int>(std::trunc(deg + std::copysign(1e-9, deg)));
}

// Both results lie strictly past a: 30 becomes 45 above and 15 below, and -7 becomes 0 above and
// -15 below.
int NextMultipleAbove3D(int a) { return static_cast<int>(std::floor(a / 15.0) + 1) * 15; }
int NextMultipleBelow3D(int a) { return static_cast<int>(std::ceil(a / 15.0) - 1) * 15; }

}  // namespace

CScene3DView::CScene3DView(CScene3D* s) : scene(s) {}

NRECT CScene3DView::ImgRect(int w, int h) const {
  NRECT r;
  FitRect(w, h, showRect.width, showRect.height, &r);
  return r;
}

void CScene3DView::OnResize(ViewWindow hwnd, int w, int h) {
  const NRECT r = ImgRect(w, h);
  sceneImage.Resize(r.width, r.height);
  shadowImage.Resize(r.width, r.height);
  window.Resize(w, h);
  UpdateView(hwnd);
}

CObject3D* CScene3DView::CurrentObject() const {
  if (!scene || !scene->list) return nullptr;
  return scene->list->At(scene->list->current);
}

bool CScene3DView::CanRotateX(const CObject3D* o) const {
  return o && tool == kTool3DRotate && !o->IsStage() && o->type != kPrimitive3DCamera;
}

bool CScene3DView::CanRotateY(const CObject3D* o) const { return CanRotateX(o) && !o->billboard; }

// Example: d = 250 is under 400 but not under 100, so the step is 10.
double CScene3DView::correctAimDist(double d) {
  static constexpr double kBounds[] = {10, 30, 100, 400, 600, 800, 2000};
  static constexpr double kValues[] = {1, 2, 5, 10, 15, 20, 40, 100};
  return StepByDistance3D(d, kBounds, kValues);
}

double CScene3DView::correctZoomDrag(double d) {
  static constexpr double kBounds[] = {10, 30, 100, 400, 600, 800, 2000};
  static constexpr double kValues[] = {0.5, 1, 2.5, 5, 7.5, 10, 20, 50};
  return StepByDistance3D(d, kBounds, kValues);
}

double CScene3DView::correctAimMove(double d) {
  static constexpr double kBounds[] = {10, 30, 100, 500, 1000};
  static constexpr double kValues[] = {0.1, 0.25, 0.5, 1, 2, 5};
  return StepByDistance3D(d, kBounds, kValues);
}

double CScene3DView::correctObjectMove(double d) {
  static constexpr double kBounds[] = {300, 1000, 3000};
  static constexpr double kValues[] = {0.25, 1, 2, 5};
  return StepByDistance3D(d, kBounds, kValues);
}

void CScene3DView::ZoomIn(double step) {
  double& d = scene->camera.distance;
  // Only this path is clamped; zooming out adds to the distance with no upper bound.
  d = std::max(d - step, kCamera3DMinDistance);
}

void CScene3DView::UpdateView(ViewWindow hwnd) {
  const CObject3D* o = CurrentObject();
  if (!o) return;
  window.FillChecker(TBpp32(0xFFD0D0D0u), TBpp32(0xFFE8E8E8u), 8);
  // The overlay may be smaller than the frame: what it does not cover stays white.
  sceneImage.Fill(kView3DWhite);
  if (overlay) sceneImage.Blt(0, 0, overlay);
  // Red works as a colour key. The shadows Rasterlize paints replace some of it, and the blit at
  // 243 skips every pixel still red, so only the shadows blend in at opacity 16.
  shadowImage.Fill(kView3DRed);
  scene->camera.SetAim();
  const int sw = sceneImage.width;
  const int sh = sceneImage.height;
  NRECT rect(0, 0, sw, sh);
  scene->Rasterlize(&sceneImage, &shadowImage, &rect);

  // The same centring offsets are subtracted in ObjectIndex, so picks land on the drawn image.
  const int ox = window.width / 2 - sw / 2;
  const int oy = window.height / 2 - sh / 2;
  window.Blt(ox, oy, &sceneImage);
  CBltInfo<TBpp32> shadow;
  shadow.type = kBltColorKey;
  shadow.opacity = 16;
  shadow.key = kView3DRed;
  window.Blt(&shadow, ox, oy, &shadowImage);
  // The frame goes on after the shadow blit so the shadows cannot cover it.
  FrameRect3D(&window, ox, oy, sw, sh, 128);

  if (CanRotateX(o)) DrawTracks(o);
  Display(hwnd);
}

void CScene3DView::DrawTracks(const CObject3D* o) {
  const NRECT tracks[3] = {RotateTrackX(), RotateTrackY(), RotateTrackZ()};
  for (const NRECT& t : tracks) window.Fill(t.x, t.y, t.width, t.height, kView3DWhite);
  // Ticks sit at 0, 45, 90 and 135 pixels. The third, at 90, is the centre (angle 0) and is drawn
  // 6 pixels long instead of 4.
  for (int i = 0; i < 4; ++i) {
    const int offset = i * (180 / 4);
    const int len = (i == 2 ? 6 : 4) - 1;
    const NRECT& tx = tracks[0];
    const NRECT& ty = tracks[1];
    const NRECT& tz = tracks[2];
    DrawLine(&window, tx.x + offset, tx.y, tx.x + offset, tx.y + len, kView3DBlack, 128);
    DrawLine(&window, ty.x, ty.y + offset, ty.x + len, ty.y + offset, kView3DBlack, 128);
    DrawLine(&window, tz.x + offset, tz.y, tz.x + offset, tz.y + len, kView3DBlack, 128);
  }
  const NRECT& tx = tracks[0];
  const NRECT& ty = tracks[1];
  const NRECT& tz = tracks[2];
  // A billboard cannot turn about y, so its top track gets no marker and is darkened at 275.
  if (!o->billboard) {
    // The minus sign here matches the negation at 325, so the marker stays under the pointer while
    // dragging.
    const int x = tx.x + 90 - TrackOffset3D(o->ry);
    DrawLine(&window, x, tx.y, x, tx.y + tx.height - 1, kView3DRed, 255);
  }
  const int y = ty.y + 90 + TrackOffset3D(o->rx);
  DrawLine(&window, ty.x, y, ty.x + ty.width - 1, y, kView3DRed, 255);
  const int z = tz.x + 90 + TrackOffset3D(o->rz);
  DrawLine(&window, z, tz.y, z, tz.y + tz.height - 1, kView3DRed, 255);
  for (const NRECT& t : tracks) FrameRect3D(&window, t.x, t.y, t.width, t.height, 255);
  if (o->billboard) window.Fill(tx.x, tx.y, tx.width, tx.height, kView3DBlack, 64);
}

void CScene3DView::Display(ViewWindow hwnd) {
  if (hwnd) window.Display(hwnd, 0, 0);
}

int CScene3DView::ObjectIndex(int x, int y) {
  if (!scene) return -1;
  const int sw = sceneImage.width;
  const int sh = sceneImage.height;
  NRECT rect(0, 0, sw, sh);
  // Converts window to image coordinates. Example: window 800 wide and image 640 wide, window x
  // 100 becomes x 20.
  return scene->ObjectIndex(&rect, x + sw / 2 - window.width / 2, y + sh / 2 - window.height / 2);
}

int CScene3DView::OnMouseDown(ViewWindow hwnd, int x, int y, TButtonType b) {
  button = b;
  lastX = x;
  lastY = y;
  dragging = true;
  CObject3D* o = CurrentObject();
  if (tool == kTool3DRotate && o) {
    const NRECT tracks[3] = {RotateTrackX(), RotateTrackY(), RotateTrackZ()};
    // The top track drives ry and the right track drives rx. A right click on a track resets its
    // angle; a left click starts a drag.
    double* angles[3] = {&o->ry, &o->rx, &o->rz};
    for (int i = 0; i < 3; ++i) {
      if (!InRect3D(tracks[i], x, y)) continue;
      if (b == kButton3DRight) *angles[i] = 0;
      if (b == kButton3DLeft) trackDrag[i] = true;
    }
  }
  if (tool == kTool3DSelect && NoKeyDown() && scene && scene->list) {
    CObjects3DList* list = scene->list;
    int i = ObjectIndex(x, y);
    const int current = list->Empty() ? -1 : list->current;
    if (i != current) {
      // Empty space selects the stage. When there is no stage, the index stays -1 and the
      // selection is unchanged.
      if (i == -1) i = list->StageIndex();
      if (i >= 0 && i < list->Count()) list->SelectOnly(i);
    }
  }
  // Running the move handler at once applies a clicked track angle immediately; dx and dy are 0 on
  // this call.
  return OnMouseMove(hwnd, x, y);
}

int CScene3DView::OnMouseMove(ViewWindow hwnd, int x, int y) {
  CObject3D* o = CurrentObject();
  if (!dragging || !o) return kView3DNothing;
  const int dx = x - lastX;
  const int dy = y - lastY;
  int result = kView3DNothing;
  if (trackDrag[0]) {
    if (CanRotateY(o)) {
      // The angle comes from the pointer's absolute position on the track, not from dx.
      // window.width - 210 is the track's left end, and 90 pixels further is 0.
      o->ry = -TrackAngle3D((x - (window.width - 210)) - 90);
      result = kView3DAngleSet;
    } else {
      result = kView3DRefused;
    }
  }
  if (trackDrag[1]) {
    if (CanRotateX(o)) {
      // Track Y starts at y = 30, so its centre is at 120. Track Z at 341 starts at x = 10, so its
      // centre is at 100.
      o->rx = TrackAngle3D(y - 120);
      result = kView3DAngleSet;
    } else {
      result = kView3DRefused;
    }
  }
  if (trackDrag[2]) {
    if (CanRotateZ(o)) {
      o->rz = TrackAngle3D(x - 100);
      result = kView3DAngleSet;
    } else {
      result = kView3DRefused;
    }
  }
  CCamera3D& camera = scene->camera;
  if (CameraKeyDown()) {
    if (button == kButton3DRight) {
      // Pan: screen x and y turned by the camera's angles and scaled by a distance-based step, so
      // the pan covers more ground when the camera is far away.
      CVector3 u(-1, 0, 0);
      CVector3 v(0, 1, 0);
      u.RotateArroundX(camera.rx);
      u.RotateArroundY(camera.ry);
      v.RotateArroundX(camera.rx);
      v.RotateArroundY(camera.ry);
      const double s = correctAimMove(camera.distance);
      u.Mul(dx * s);
      v.Mul(dy * s);
      camera.aim.Add(&u);
      camera.aim.Add(&v);
    } else if (button == kButton3DLeft) {
      // Orbit turns 0.01 radian per pixel dragged.
      camera.rx -= dy * 0.01;
      camera.ry -= dx * 0.01;
    }
  } else if (ZoomKeyDown()) {
    const double s = correctZoomDrag(camera.distance);
    // Dragging down zooms in and dragging up zooms out.
    if (dy > 0) ZoomIn(s);
    if (dy < 0) camera.distance += s;
  } else if (tool == kTool3DMove && o->type != kPrimitive3DCamera) {
    if (o->IsStage()) {
      result = kView3DRefused;
    } else {
      const double f = correctObjectMove(camera.distance);
      if (button == kButton3DLeft) {
        // The drag is turned by the camera's yaw so the object follows the pointer on the ground.
        // With ry = 0, mx = dx and mz = -dy.
        const double mx = dx * std::cos(camera.ry) + dy * std::sin(camera.ry);
        const double mz = dx * std::sin(camera.ry) - dy * std::cos(camera.ry);
        o->MovePos(mx * f, mz * f);
        result = kView3DMoved;
      } else if (button == kButton3DRight) {
        o->MoveY(-dy * f);
        result = kView3DMoved;
      }
    }
  }
  UpdateView(hwnd);
  // Updated after the work is done, so the next event's dx and dy count from this position.
  lastX = x;
  lastY = y;
  return result;
}

void CScene3DView::OnMouseUp(ViewWindow /*hwnd*/, int /*x*/, int /*y*/, TButtonType /*b*/) {
  dragging = false;
  trackDrag[0] = trackDrag[1] = trackDrag[2] = false;
}

void CScene3DView::OnKeyDown(ViewWindow hwnd, int key) {
  CObject3D* o = CurrentObject();
  if (!o) return;
  switch (key) {
    // The first three codes zoom in by one wheel step and the next three zoom out.
    case 33:
    case 107:
    case 187:
      ZoomIn(correctAimDist(scene->camera.distance));
      UpdateView(hwnd);
      return;
    case 34:
    case 109:
    case 189:
      scene->camera.distance += correctAimDist(scene->camera.distance);
      UpdateView(hwnd);
      return;
    default:
      break;
  }
  if (key < 37 || key > 40) return;
  // Up and Down tilt, Left and Right turn; only what the tracks would let turn.
  const bool tilt = key == 38 || key == 40;
  if (tilt ? !CanRotateX(o) : !CanRotateY(o)) return;
  // Both angles are written back, so a tilt also truncates ry to whole degrees: 12.7 becomes 12.
  // Example: an rx of 30 plus Up becomes 45.
  int a = WholeDegrees3D(o->rx);
  int b = WholeDegrees3D(o->ry);
  if (key == 38) a = NextMultipleAbove3D(a);
  if (key == 40) a = NextMultipleBelow3D(a);
  if (key == 39) b = NextMultipleAbove3D(b);
  if (key == 37) b = NextMultipleBelow3D(b);
  o->rx = Rad(a);
  o->ry = Rad(b);
  UpdateView(hwnd);
}

void CScene3DView::OnWheelDown(ViewWindow hwnd) {
  if (!scene) return;
  ZoomIn(correctAimDist(scene->camera.distance));
  UpdateView(hwnd);
}

void CScene3DView::OnWheelUp(ViewWindow hwnd) {
  if (!scene) return;
  scene->camera.distance += correctAimDist(scene->camera.distance);
  UpdateView(hwnd);
}

}  // namespace sarn
