#pragma once
// The layer palette's list: one row per listed layer of the active document, top
// layer first, drawn into an off-screen image, and the pointer over it turned into
// activation, drags in the stack, visibility and link clicks and the clipping,
// masking and link requests the palette carries out. It owns no document data:
// every call gets the active canvas view, which may be null.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/form_update_flag.h"
#include "engine/palettes/text_image_cache.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/scroll_bar_fit.h"

namespace sarn {

class CMangaEvent;
class CMangaLayer;
class CMangaView;

// Mouse buttons as the palettes pass them.
using TButtonType = int;
constexpr TButtonType kButtonLeft = 1;
constexpr TButtonType kButtonRight = 2;
constexpr TButtonType kButtonMiddle = 4;

// What a press asks the palette to do: action 0 toggle clipping, 1 toggle masking,
// 2 link with the active layer; layer -1 means no request.
struct CMangaViewLayerEvent {
  int32_t layer = -1;
  int32_t action = -1;
};

class CMangaViewLayer {
 public:
  static constexpr int kLayerIcons = 7;

  TScrollBarState* scrollBar = nullptr;  // not owned
  bool detailView = true;
  int top = 0;
  CImageViewWin32 image;
  bool pressed = false;
  int hoverX = -1;
  int hoverY = -1;
  int pressX = 0;
  int pressY = 0;
  int hoverPos = -1;
  int dragLayer = -1;
  bool swallowPress = false;
  bool visibilityDrag = false;
  std::vector<bool> visibleAtPress;
  std::vector<bool> visited;
  const CImage32* layerIcons[kLayerIcons] = {};
  const CImage32* pinIcons[2] = {};
  CImage32 draftIcon;
  CImage32 lockIcon;
  CImage32 clipIcon;
  CImage32 folderIcons[2];

  CMangaViewLayer();
  CMangaViewLayer(const CMangaViewLayer&) = delete;
  CMangaViewLayer& operator=(const CMangaViewLayer&) = delete;

  void Initialize(TScrollBarState* bar, int topOffset);
  void Initialize(int topOffset) { top = topOffset; }
  void SetLayerIcon(const CImage32* picture, int slot);
  void SetPinIcon(const CImage32* picture, int slot);
  void SetDraftIcon(const CImage32* picture);
  void SetLockIcon(const CImage32* picture);
  void SetClipIcon(const CImage32* picture);
  void SetFolderIcon(const CImage32* picture, int slot);
  // Scales the picture by the UI scale with area averaging (nothing at 1.0).
  static void ResizeIcon(CImage32* picture);
  void OnResize(CMangaView* view, int width, int height);

  // ---- geometry
  static int H();
  static int INDENT_X();
  static int CLIP_W();
  static int VISIBLE_W();
  static int LINK_W();
  static int FOLDER_W();
  int BarPos() const { return scrollBar ? scrollBar->position : 0; }

  // ---- lookups
  static void LayerList(CMangaView* view, std::vector<CMangaLayer*>& layers, std::vector<int>& indexes);
  int CurrentPos(CMangaView* view, int* inRow = nullptr) const;
  int CurrentRegion(CMangaView* view) const;
  static int AbsIndex(CMangaView* view, int p);
  static int AbsIndex(CMangaView* view, const std::vector<int>& indexes, int p);
  static int UIIndex(const std::vector<int>& indexes, int layer);
  int InsertPos(CMangaView* view, bool* intoFolder) const;
  bool CanInsert(CMangaView* view, int target, int dragged, bool* refuse) const;
  static bool KeyClipping();
  static bool KeyMasking();
  static bool KeyLinking();
  static bool KeyActiving();

  // ---- drawing and events (positions relative to the list's top-left corner)
  void UpdateView(CMangaView* view);
  TFormUpdateFlag OnMouseMove(CMangaView* view, int x, int y);
  TFormUpdateFlag OnMouseDown(CMangaView* view, int x, int y, TButtonType button,
                              CMangaViewLayerEvent* request);
  // Drops a dragged row through the canvas's event hub (which holds the undo
  // history); uses the last hover position.
  TFormUpdateFlag OnMouseUp(CMangaView* view, CMangaEvent* hub, int x, int y, TButtonType button);
  int OnDoubleClick(CMangaView* view);

 private:
  void DrawRow(CMangaView* view, const std::vector<CMangaLayer*>& layers, const std::vector<int>& indexes,
               int p, int rowY, int hoverKind, int active, int activeGroup);
  int RowLeft(CMangaView* view, int index, int* depth, bool* clipped) const;
  CImage32 row_;
  CImage32 eye_;
  CTextImageCache texts_;
  double eyeMag_ = 0.0;
};

// Whether a floating selection or transform is waiting on the view's document: the
// list then leaves visibility and the stack alone.
bool FloatingPending(const CMangaView* view);

}  // namespace sarn
