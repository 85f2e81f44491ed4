#pragma once
// The interactive 3D area of the 3D editor: renders the scene into a window-sized
// image, centred on a checkerboard in the proportions of the edited object's frame,
// shows the rotation tracks of the rotate tool, and turns drags, the wheel and keys
// into changes of the camera or of the list's current object.
//
// Camera control does not depend on the tool: Space or Alt held orbits (left button)
// or pans (right button), with Ctrl as well it zooms. The window passes the key state
// in `keys` before it routes each event.

#include "engine/3d/key_state_3d.h"
#include "engine/3d/scene_3d.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"

namespace sarn {

// Tools of the view.
constexpr int kTool3DSelect = 0;
constexpr int kTool3DMove = 1;
constexpr int kTool3DRotate = 2;

// Results of OnMouseMove.
constexpr int kView3DNothing = 0;
constexpr int kView3DAngleSet = 1;
constexpr int kView3DMoved = 2;
constexpr int kView3DRefused = 3;

// The closest the zoom commands bring the camera to its aim point, in centimetres:
// closer, the view turns inside out.
constexpr double kCamera3DMinDistance = 1.0;

class CScene3DView {
 public:
  CScene3D* scene;                // not owned
  CImageViewWin32 window;         // the whole view area
  CImage32 sceneImage;            // the rendered scene, in the frame's proportions
  CImage32 shadowImage;           // same size
  const CImage32* overlay = nullptr;  // the scene's background when set; not owned
  NRECT showRect{0, 0, 640, 480};     // only its proportions are used
  bool dragging = false;
  int lastX = 0;
  int lastY = 0;
  TButtonType button = kButton3DLeft;
  bool trackDrag[3] = {false, false, false};  // top, right, bottom
  int tool = kTool3DSelect;
  TKeyState3D keys;

  explicit CScene3DView(CScene3D* s);
  CScene3DView(const CScene3DView&) = delete;
  CScene3DView& operator=(const CScene3DView&) = delete;

  // The largest rectangle of the frame's proportions inside w x h, at (0, 0).
  NRECT ImgRect(int w, int h) const;
  void OnResize(ViewWindow hwnd, int w, int h);
  // Renders the view; shows it when hwnd is not null. Nothing without a current object.
  void UpdateView(ViewWindow hwnd);
  void Display(ViewWindow hwnd);
  int OnMouseDown(ViewWindow hwnd, int x, int y, TButtonType b);
  // 0 nothing, 1 an angle was set from a track, 2 the current object moved, 3 a move
  // or rotation was refused for it.
  int OnMouseMove(ViewWindow hwnd, int x, int y);
  void OnMouseUp(ViewWindow hwnd, int x, int y, TButtonType b);
  void OnDoubleClick(ViewWindow /*hwnd*/) {}
  void OnKeyDown(ViewWindow hwnd, int key);
  void OnWheelDown(ViewWindow hwnd);
  void OnWheelUp(ViewWindow hwnd);
  // The object under a window point, as the scene picks it.
  int ObjectIndex(int x, int y);

  NRECT RotateTrackX() const { return NRECT(window.width - 210, 10, 180, 20); }
  NRECT RotateTrackY() const { return NRECT(window.width - 30, 30, 20, 180); }
  NRECT RotateTrackZ() const { return NRECT(10, window.height - 30, 180, 20); }

  bool NoKeyDown() const { return !keys.alt && !keys.ctrl && !keys.space; }
  bool CameraKeyDown() const { return (keys.space || keys.alt) && !keys.ctrl; }
  bool ZoomKeyDown() const { return (keys.space || keys.alt) && keys.ctrl; }

  bool CanRotateX(const CObject3D* o) const;
  bool CanRotateY(const CObject3D* o) const;
  bool CanRotateZ(const CObject3D* o) const { return CanRotateX(o); }

  // Step sizes by the camera distance: wheel and zoom keys, zoom drag, camera pan,
  // object move.
  static double correctAimDist(double d);
  static double correctZoomDrag(double d);
  static double correctAimMove(double d);
  static double correctObjectMove(double d);

 private:
  CObject3D* CurrentObject() const;
  // Brings the camera closer by step, never nearer than kCamera3DMinDistance.
  void ZoomIn(double step);
  void DrawTracks(const CObject3D* o);
};

}  // namespace sarn
