#pragma once
// The brush palette's list: groups first (a grey heading with a triangle, its name
// and brush count, then its brushes indented when open), then the brushes of no
// group. Drawn into an off-screen image; presses pick, open and close, and drags
// move brushes between rows and into groups. The brush vector is the palette's.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/palettes/brush_list_group.h"
#include "engine/palettes/manga_view_layer.h"
#include "engine/palettes/text_image_cache.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/scroll_bar_fit.h"

namespace sarn {

// (changed, index): changed is 1 when a different brush became active.
using TBrushListResult = std::pair<int, int>;

class CMangaBrushListView {
 public:
  TScrollBarState* scrollBar = nullptr;  // not owned
  int top = 0;
  bool showPreview = true;
  int seed = 0;
  std::vector<CBrushInfo>* brushes = nullptr;  // not owned
  std::vector<CBrushListGroup> groups;
  CImageViewWin32 image;
  CImageViewWin32 previewImage;
  int lastX = 0;
  int lastY = 0;
  bool dragging = false;
  int dragIndex = -1;
  bool swallowPress = false;
  int dragDistance = 0;
  int hoverIndex = -1;
  int hitIndex = -1;
  bool hitGroup = false;
  int activeIndex = -1;

  CMangaBrushListView();
  CMangaBrushListView(const CMangaBrushListView&) = delete;
  CMangaBrushListView& operator=(const CMangaBrushListView&) = delete;

  void Initialize(TScrollBarState* bar, int topOffset, std::vector<CBrushInfo>* list);
  int OnResize(int width, int height, int previewWidth, int previewHeight);
  void UpdateSeed();

  static int HL();
  static int GI();
  static int DragThreshold();
  int BarPos() const { return scrollBar ? scrollBar->position : 0; }
  int BrushCount() const { return brushes ? static_cast<int>(brushes->size()) : 0; }
  int ListNum() const;
  int ListHeight() const { return ListNum() * HL(); }
  std::vector<int> GetGroup(int g) const;
  int GetIndex(int y, bool* isGroup) const;
  int OnIndex(int x, int y, bool* isGroup) const;
  int IndexToOrder(int i) const;
  void GetIndexOrder(std::vector<int>& order, int* position) const;
  int PrevIndex() const;
  int NextIndex() const;
  bool CanDragInsert() const { return dragDistance > DragThreshold(); }

  void SetActiveIndex(int i);
  void SetOnIndex(int i);
  void SetOnIndexGroup(int i);
  void ClearIndex();

  // Draws the whole list into image (shown by the window at (0, top)).
  void UpdateView(bool greyed);
  void UpdateScrollbar();
  void UpdateBrushPreview();

  TBrushListResult OnMouseDown(int x, int y, TButtonType button);
  int OnMouseMove(int x, int y, TButtonType button);
  TBrushListResult OnMouseUp(int x, int y, TButtonType button);
  void OnDoubleClick() { swallowPress = true; }

  // The swatch colour of a brush type.
  static TBpp32 ThumbColor(TBrushType type);
  // The width as the row shows it: one decimal at most, the integer part from 100.
  static std::u16string WidthText(double width);
  // The name with the script or bitmap file in brackets.
  static std::u16string RowName(const CBrushInfo& b);

 private:
  bool InGroupRange(int g) const { return g >= 0 && g < static_cast<int>(groups.size()); }
  void DrawBrushRow(int x, int y, int b, bool active, bool hover);
  CTextImageCache texts_;
};

}  // namespace sarn
