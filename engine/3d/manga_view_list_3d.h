#pragma once
// The list of primitives beside the 3D view: one 40-pixel row per object, the most
// recently added at the top, each with a visibility "eye" cell (x 0..19), the type
// icon, a description, the name and a colour swatch. A press in the name area makes
// the object current (a camera also gives the scene its viewpoint) and starts a
// drag that reorders the list; a press in the eye cell toggles visibility (with
// Ctrl: of every other object). Cameras are never hidden or shown from the list.
//
// Positions handed in are window coordinates; the panel keeps them relative to its
// own top-left (`left`, `top`). The window passes the key state in `keys`.

#include <string>

#include "engine/3d/key_state_3d.h"
#include "engine/3d/list_3d_scroll_bar.h"
#include "engine/3d/list_3d_text.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/3d/scene_3d.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

class CMangaViewList3D {
 public:
  static constexpr int kRowHeight = 40;
  static constexpr int kEyeWidth = 20;

  IList3DScrollBar* scrollBar = nullptr;  // not owned; position in pixels
  CObjects3DList* list = nullptr;         // not owned
  CScene3D* scene = nullptr;              // not owned
  int top = 0;
  int left = 0;
  CImageViewWin32 image;
  int lastX = 0;
  int lastY = 0;
  int downX = 0;
  int downY = 0;
  int dragSource = -1;
  bool ignorePress = false;
  const CImage32* icons[6] = {};  // camera, box, plane, roof, stairway, mesh; not owned
  int hover = -1;
  TKeyState3D keys;

  CMangaViewList3D() = default;
  CMangaViewList3D(const CMangaViewList3D&) = delete;
  CMangaViewList3D& operator=(const CMangaViewList3D&) = delete;

  void Initialize(IList3DScrollBar* bar, int panelTop) {
    scrollBar = bar;
    top = panelTop;
  }
  void SetLayerIcon(const CImage32* icon, int i);
  void OnResize(ViewWindow hwnd, int w, int h);
  // Draws the panel and shows it at (left, top) when hwnd is not null.
  void UpdateView(ViewWindow hwnd);
  // The object under (lastX, lastY); -1 when none.
  int CurrentPos() const { return IndexAt(lastX, lastY); }
  // Where a drag in progress would drop; -1 when nowhere.
  int DragPos() const;
  int BarPos() const;
  int OnMouseDown(ViewWindow hwnd, int x, int y, TButtonType b);
  int OnMouseMove(int x, int y);
  int OnMouseUp(ViewWindow hwnd, int x, int y, TButtonType b);
  // The object whose name was double-clicked (the window opens its properties), -1
  // otherwise. The press that comes with the double click is swallowed.
  int OnDoubleClick(ViewWindow hwnd);

 private:
  int Count() const { return list ? list->Count() : 0; }
  // The object under a panel point; -1 when none.
  int IndexAt(int x, int y) const;
  void DrawRow(CImage32* row, int i, int eyeMode, int underPointer);

  CImage32 row_;
  CImage32 dragImage_;
  CList3DText text_;
};

}  // namespace sarn
