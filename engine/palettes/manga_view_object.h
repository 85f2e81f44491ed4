#pragma once
// The object palette's list: for a vector layer one row of 40 pixels per object,
// the front-most object on top, with its eye, thumbnail, kind, name and colours, and
// the pointer over it turned into selection, visibility and reordering; for a raster
// layer the information panels of that layer (histograms, the binarisation and
// halftone previews and a thumbnail). It owns no document data: every call gets the
// active canvas view, which may be null.

#include <cstdint>
#include <vector>

#include "engine/document/form_update_flag.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/class_array.h"
#include "engine/util/scroll_bar_fit.h"

namespace sarn {

class CDither;
class CMangaUndo;
class CMangaView;

using TVectorList = class_array_sel<CMangaVector, CMangaLayer::kMaxVectors>;

class CMangaViewObject {
 public:
  static constexpr int kIcons = 11;
  static constexpr int kRowHeight = 40;
  static constexpr int kEyeWidth = 20;
  // Travel from the press below which a drag never reorders.
  static constexpr int kDragTravel = 20;

  bool buttonDown = false;
  int mouseX = -1;
  int mouseY = -1;
  int downX = 0;
  int downY = 0;
  // What UpdateView drew last: -1 nothing, 1 object rows, 0 raster panels.
  int viewKind = -1;
  bool dragging = false;
  int dragSource = -1;
  bool doubleClicked = false;
  int hoverIndex = -1;
  int hoverPanel32 = -1;
  int hoverPanel8 = -1;
  int hoverPanel1 = -1;
  bool visibilityDrag = false;
  std::vector<bool> visibleBefore;
  std::vector<bool> visibilityDone;
  TScrollBarState* scrollBar = nullptr;  // not owned
  CImageViewWin32 view;
  const CImage32* icons[kIcons] = {};  // not owned

  CMangaViewObject();
  CMangaViewObject(const CMangaViewObject&) = delete;
  CMangaViewObject& operator=(const CMangaViewObject&) = delete;

  void Initialize(TScrollBarState* bar) { scrollBar = bar; }
  void SetLayerIcon(const CImage32* icon, int slot);
  int BarPos() const { return scrollBar ? scrollBar->position : 0; }

  // Resizes the list image, fits the bar to the objects, puts the active layer's
  // own scroll position back on it and redraws.
  void OnResize(CMangaView* view, int width, int height);
  void UpdateView(CMangaView* view);
  void UpdateViewVector(CMangaLayer* layer, TVectorList* list);
  void UpdateViewBitmap(CMangaLayer* layer, const CDither* dither);

  // The object index under the pointer, -1 none.
  int CurrentPos(const TVectorList* list) const;
  // The drop index of a reorder drag, -1 for no move.
  int DragPos(const TVectorList* list) const;

  TFormUpdateFlag OnMouseDown(CMangaView* view, int x, int y, bool left);
  TFormUpdateFlag OnMouseMove(CMangaView* view, int x, int y);
  // Drops a reorder drag at the place of the last move (x, y and the button are not
  // looked at), with one undo record in the canvas's history.
  TFormUpdateFlag OnMouseUp(CMangaView* view, CMangaUndo* undo, int x, int y, bool left);
  // The object whose properties a double click opens, -1 for none (the eye column
  // toggles again on the press that follows instead).
  int OnDoubleClick(CMangaView* view);

  // A white-to-black ramp over the rectangle of any image, put through the layer's
  // halftone screen when it has one (the screen's phase follows the image
  // coordinates). The layer palette's halftone window draws its swatch with it.
  static void DrawHalftonePreview(CImage32* image, int x, int y, int w, int h, const CMangaLayer* layer);
  // A layer thumbnail over a checkerboard at (0, top + 5) of the list image; an
  // 8-bit one as coverage of black.
  void DrawLayerThumb(const CImage32* image, int top);
  void DrawLayerThumb(const CImage8* image, int top);

 private:
  static TVectorList* Vectors(CMangaView* view);
  static CMangaLayer* ActiveLayer(CMangaView* view);
  int RowAt(const TVectorList* list, int y) const;
  void DrawRow(CImage32* row, const CMangaVector& object, int index, bool selected, bool current, int hoverRow,
               int eyeMode);
  void PanelFrame(int panel);
  void HoverFrame(int panel);
  void DrawThumbnail(const CMangaLayer* layer, int top);

  CImage32 row_;
  CImage32 ghost_;
  CImage32 histogram_;
  CImage32 panel_;
};

}  // namespace sarn
