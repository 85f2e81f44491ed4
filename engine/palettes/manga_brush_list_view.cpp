/*
 * Draws and drives the brush list: one header row per group, then that group's brushes indented
 * when it is expanded, and then every brush whose group is -1. ListNum, GetIndex, IndexToOrder,
 * GetIndexOrder and UpdateView all walk rows in this same order, so they stay in step with each
 * other. The brush vector and scroll bar come in through Initialize, which must run before
 * anything reads `brushes`. The mouse handlers share activeIndex, hoverIndex, hitIndex, hitGroup
 * and the drag fields. OnMouseUp uses them to move a dragged brush into a group or to a new place
 * in the vector.
 */
#include "engine/palettes/manga_brush_list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/brush/brush_preview.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_polygon.h"
#include "engine/util/string_util.h"
#include "engine/util/tick.h"
#include "engine/util/ui_color.h"
#include "engine/util/ui_mag.h"

namespace sarn {

namespace {

constexpr uint32_t kFrame = 0xFF808080u;
constexpr uint32_t kGroupFill = 0xFFDBDBDBu;

// Scales a base size by the UI magnification: at 1.5, HL gives 30.
int UI(int base) { return static_cast<int>(base * UIMag()); }

void HLine(CImage32* img, int x0, int x1, int y, TBpp32 c, uint8_t op) { DrawLine(img, x0, y, x1, y, c, op); }
// Draws nothing for rows too short to have an inside.
void VLine(CImage32* img, int x, int y0, int y1, TBpp32 c, uint8_t op) {
  if (y1 >= y0) DrawLine(img, x, y0, x, y1, c, op);
}

}  // namespace

// The tick-based seed varies the random preview stroke. UpdateSeed draws a new one.
CMangaBrushListView::CMangaBrushListView() : seed(static_cast<int>(NTick())) {
  image.Resize(8, 8);
  previewImage.Resize(8, 8);
}

void CMangaBrushListView::Initialize(TScrollBarState* bar, int topOffset, std::vector<CBrushInfo>* list) {
  scrollBar = bar;
  top = topOffset;
  brushes = list;
}

int CMangaBrushListView::OnResize(int width, int height, int previewWidth, int previewHeight) {
  image.Resize(std::max(width, 1), std::max(height, 1));
  previewImage.Resize(std::max(previewWidth, 1), std::max(previewHeight, 1));
  UpdateScrollbar();
  return 0;
}

void CMangaBrushListView::UpdateSeed() { seed = static_cast<int>(NTick()); }

int CMangaBrushListView::HL() { return UI(20); }
int CMangaBrushListView::GI() { return UI(20); }
// A drag counts once the pointer has moved 65% of a row vertically: 13 pixels at a row height of
// 20.
int CMangaBrushListView::DragThreshold() { return static_cast<int>(HL() * 0.65); }

// One row per group. Brushes with group -1 always get a row; grouped brushes get one only when
// their group is in range and expanded.
int CMangaBrushListView::ListNum() const {
  int n = static_cast<int>(groups.size());
  for (int b = 0; b < BrushCount(); ++b) {
    const int g = (*brushes)[b].group;
    if (g == -1 || (InGroupRange(g) && groups[g].expand)) ++n;
  }
  return n;
}

// Brush indices of one group, in vector order.
std::vector<int> CMangaBrushListView::GetGroup(int g) const {
  std::vector<int> out;
  for (int b = 0; b < BrushCount(); ++b) {
    if ((*brushes)[b].group == g) out.push_back(b);
  }
  return out;
}

// Example: row height 20, top 0, no scroll, group 0 expanded with brushes 3 and 5, group 1
// collapsed. y 45 is row 2 and gives brush 5. y 65 is row 3 and gives group 1 with *isGroup set.
// Past the last row, or above top, the result is -1.
int CMangaBrushListView::GetIndex(int y, bool* isGroup) const {
  if (isGroup) *isGroup = false;
  const int h = HL();
  if (h <= 0) return -1;
  const int rel = y - top + BarPos();
  if (rel < 0) return -1;
  int row = rel / h;
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    if (row == 0) {
      if (isGroup) *isGroup = true;
      return g;
    }
    --row;
    if (groups[g].expand) {
      for (int b : GetGroup(g)) {
        if (row == 0) return b;
        --row;
      }
    }
  }
  for (int b = 0; b < BrushCount(); ++b) {
    if ((*brushes)[b].group != -1) continue;
    if (row == 0) return b;
    --row;
  }
  return -1;
}

int CMangaBrushListView::OnIndex(int, int y, bool* isGroup) const { return GetIndex(y, isGroup); }

// The inverse of GetIndex. The member hitGroup, not a parameter, says whether i is a group or a
// brush. A brush in a collapsed group, or not shown, gives -1.
int CMangaBrushListView::IndexToOrder(int i) const {
  if (i == -1) return -1;
  int row = 0;
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    if (hitGroup && g == i) return row;
    ++row;
    if (groups[g].expand) {
      for (int b : GetGroup(g)) {
        if (!hitGroup && b == i) return row;
        ++row;
      }
    }
  }
  if (hitGroup) return -1;
  for (int b = 0; b < BrushCount(); ++b) {
    if ((*brushes)[b].group != -1) continue;
    if (b == i) return row;
    ++row;
  }
  return -1;
}

// Unlike the display, this order includes brushes in collapsed groups. If the active brush is not
// found, *position takes activeIndex itself.
void CMangaBrushListView::GetIndexOrder(std::vector<int>& order, int* position) const {
  order.clear();
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    for (int b : GetGroup(g)) order.push_back(b);
  }
  for (int b = 0; b < BrushCount(); ++b) {
    if ((*brushes)[b].group == -1) order.push_back(b);
  }
  const auto it = std::find(order.begin(), order.end(), activeIndex);
  *position = it != order.end() ? static_cast<int>(it - order.begin()) : activeIndex;
}

// With no active brush the position is -1, so there is no previous brush, while NextIndex then
// gives order[0].
int CMangaBrushListView::PrevIndex() const {
  if (BrushCount() < 2) return -1;
  std::vector<int> order;
  int pos = 0;
  GetIndexOrder(order, &pos);
  if (pos - 1 < 0 || pos - 1 >= static_cast<int>(order.size())) return -1;
  return order[pos - 1];
}

int CMangaBrushListView::NextIndex() const {
  if (BrushCount() < 2) return -1;
  std::vector<int> order;
  int pos = 0;
  GetIndexOrder(order, &pos);
  if (pos + 1 < 0 || pos + 1 >= static_cast<int>(order.size())) return -1;
  return order[pos + 1];
}

// An index out of range clears both active and hover and skips the preview update.
void CMangaBrushListView::SetActiveIndex(int i) {
  hoverIndex = -1;
  activeIndex = -1;
  if (i >= 0 && i < BrushCount()) {
    hoverIndex = i;
    activeIndex = i;
    UpdateBrushPreview();
  }
}

// Values other than -1 that are out of range are ignored, and the previous hover stays.
void CMangaBrushListView::SetOnIndex(int i) {
  if (i == -1) {
    hoverIndex = -1;
  } else if (i >= 0 && i < BrushCount()) {
    hoverIndex = i;
  }
}

void CMangaBrushListView::SetOnIndexGroup(int i) {
  if (i == -1) {
    hitIndex = -1;
  } else if (InGroupRange(i)) {
    hitIndex = i;
  }
}

void CMangaBrushListView::ClearIndex() {
  hoverIndex = -1;
  activeIndex = -1;
}

// The fill colour of the kind square in each row. Unlisted kinds are white.
TBpp32 CMangaBrushListView::ThumbColor(TBrushType type) {
  switch (type) {
    case kBrushPen:
      return TBpp32(0xFF303030u);
    case kBrushErase:
      return TBpp32(0xFFFFFFFFu);
    case kBrushWaterColor:
      return TBpp32(0xFF83E6FFu);
    case kBrushAir:
      return TBpp32(0xFFD0D0D0u);
    case kBrushEdge:
      return TBpp32(0xFF1BBB00u);
    case kBrushBlur:
      return TBpp32(0xFFFFB4FEu);
    case kBrushPattern:
      return TBpp32(0xFFFFAC00u);
    case kBrushProgram:
      return TBpp32(0xFFFF3A3Au);
    case kBrushBitmap:
      return TBpp32(0xFFEEE323u);
    case kBrushScatter:
      return TBpp32(0xFF3A59F8u);
    case kBrushScatterWC:
      return TBpp32(0xFFBE22FFu);
    case kBrushFinger:
      return TBpp32(0xFFFFE4CFu);
    case kBrushBitmapWC:
      return TBpp32(0xFFC6ED74u);
    default:
      return TBpp32(0xFFFFFFFFu);
  }
}

// Widths of 100 or more show as truncated integers (123.7 gives "123"). Smaller widths show one
// decimal, and non-finite widths show nothing.
std::u16string CMangaBrushListView::WidthText(double width) {
  if (!std::isfinite(width)) return u"";
  if (std::trunc(width) >= 100) return IntToStringN(static_cast<int>(width));
  return DoubleToStringN(width, 1);
}

std::u16string CMangaBrushListView::RowName(const CBrushInfo& b) {
  if (b.type == kBrushProgram) return b.name + u" [" + b.scriptFile + u"]";
  if (b.UseBitmapFile()) return b.name + u" [" + b.bitmapFile + u"]";
  return b.name;
}

// Fits the scroll bar to ListNum rows of HL pixels against the image height.
void CMangaBrushListView::UpdateScrollbar() {
  if (!scrollBar) return;
  FitScrollBar(scrollBar, ListNum(), HL(), image.height);
  ForceScrollBar(scrollBar);
}

// x is 0 for ungrouped brushes and GI for grouped ones. The highlight is strong (128) for the
// active row and faint (24) for hover. The bottom frame line at y + H is also the top line of the
// next row. At H 20 the kind square is 14 pixels wide, set 3 pixels in, and the text is 12 pixels
// tall.
void CMangaBrushListView::DrawBrushRow(int x, int y, int index, bool active, bool hover) {
  const CBrushInfo& b = (*brushes)[index];
  const int w = image.width;
  const int H = HL();
  image.Fill(x, y, w, H, TBpp32(0xFFFFFFFFu));
  if (active) {
    image.Fill(x, y, w - x, H, UIColorHighlight(), 128);
  } else if (hover) {
    image.Fill(x, y, w - x, H, UIColorHighlight(), 24);
  }
  const int xr = x + std::max(w - x - 1, 1);
  HLine(&image, x, xr, y, TBpp32(kFrame), 255);
  HLine(&image, x, xr, y + H, TBpp32(kFrame), 255);
  VLine(&image, x, y + 1, y + H - 1, TBpp32(kFrame), 255);
  VLine(&image, xr, y + 1, y + H - 1, TBpp32(kFrame), 255);
  const int K = static_cast<int>(H * 0.7);
  const int sx = x + H / 2 - K / 2;
  const int sy = y + H / 2 - K / 2;
  image.Fill(sx, sy, K, K, ThumbColor(b.type));
  if (K > 0) {
    image.Fill(sx, sy, K, 1, TBpp32(0xFF000000u), 128);
    if (K > 1) image.Fill(sx, sy + K - 1, K, 1, TBpp32(0xFF000000u), 128);
    if (K > 2) {
      image.Fill(sx, sy + 1, 1, K - 2, TBpp32(0xFF000000u), 128);
      image.Fill(sx + K - 1, sy + 1, 1, K - 2, TBpp32(0xFF000000u), 128);
    }
  }
  const int size = (H / 3) * 2;
  const uint32_t widthColour = b.width != b.savedWidth ? 0xFFFF0000u : 0xFF000000u;
  const int tx = x + UI(22);
  const int nx = x + UI(54);
  // The width text is red when the width differs from the saved width. It is cut off at the name
  // column.
  texts_.Draw(&image, tx, y + 4, WidthText(b.width), size, active, std::max(nx - tx, 1), widthColour);
  texts_.Draw(&image, nx, y + 4, RowName(b), size, active, std::max(w - nx, 1));
}

void CMangaBrushListView::UpdateView(bool greyed) {
  const int w = image.width;
  const int H = HL();
  const int xr = std::max(w - 1, 1);
  const double m = UIMag();
  // Rows are laid out from the scroll offset upward, so the first rows can start above the image.
  int y = -BarPos();
  // The rows cover the image down to the last one; only the rest shows the
  // checkerboard (the rows are drawn opaque over it, so nothing else differs).
  const int below = std::max(0, y + ListHeight());
  if (below < image.height)
    image.FillChecker(0, below, w, image.height - below, TBpp32(0xFFFFFFFFu), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  const int size = (H / 3) * 2;
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    const std::vector<int> members = GetGroup(g);
    // Rows wholly outside the image draw nothing visible; skipping them keeps a
    // long list as cheap to redraw as a short one.
    const bool visible = y + H >= 0 && y < image.height;
    if (visible) {
      image.Fill(0, y, w, H, TBpp32(kGroupFill));
      if (hitGroup && hitIndex == g) image.Fill(0, y, w, H, TBpp32(0xFFFF0000u), 12);
      // r = H/4 uses integer division. An expanded group's triangle points down (angle π); a
      // collapsed one points right (π/2).
      const double r = H / 4;
      const double cx = H / 2;
      const double cy = y + H / 2;
      const double theta = groups[g].expand ? M_PI : M_PI / 2;
      std::vector<CVector2<double>> pts;
      for (int k = 0; k < 3; ++k) {
        const double a = theta + k * 2 * M_PI / 3;
        pts.push_back(CVector2<double>(cx + r * std::sin(a), cy - r * std::cos(a)));
      }
      CPolygonInfo info;
      info.antialias = true;
      info.oversample = true;
      // An empty group's triangle is drawn faint, since clicking it does not toggle it.
      FillPolygon(&image, pts, TBpp32(0xFF000000u), members.empty() ? 32 : 255, &info);
      HLine(&image, 0, xr, y, TBpp32(kFrame), 255);
      HLine(&image, 0, xr, y + H, TBpp32(kFrame), 255);
      VLine(&image, 0, y + 1, y + H - 1, TBpp32(kFrame), 255);
      VLine(&image, xr, y + 1, y + H - 1, TBpp32(kFrame), 255);
      std::u16string label = groups[g].name;
      if (!members.empty()) label += u" [" + IntToStringN(static_cast<int>(members.size())) + u"]";
      const int gx = static_cast<int>(24 * m);
      texts_.Draw(&image, gx, y + 4, label, size, false, std::max(w - gx, 1));
    }
    // y advances for every row, visible or not, so the rows below stay where they belong.
    y += H;
    if (groups[g].expand) {
      for (int b : members) {
        if (y + H >= 0 && y < image.height) DrawBrushRow(GI(), y, b, b == activeIndex, b == hoverIndex);
        y += H;
      }
    }
  }
  for (int b = 0; b < BrushCount(); ++b) {
    if ((*brushes)[b].group != -1) continue;
    if (y + H >= 0 && y < image.height) DrawBrushRow(0, y, b, b == activeIndex, b == hoverIndex);
    y += H;
  }
  // Drag feedback: the list is veiled white unless the pointer is back on the dragged row. Past
  // the threshold, a copy of the dragged row floats at the hovered row's place, framed twice in
  // blue.
  if (dragging && (hoverIndex != -1 || (hitGroup && hitIndex != -1)) && dragIndex >= 0 &&
      dragIndex < BrushCount()) {
    if (dragIndex != hoverIndex) image.Fill(0, 0, w, image.height, TBpp32(0xFFFFFFFFu), 128);
    const int r = hitGroup ? IndexToOrder(hitIndex) : IndexToOrder(hoverIndex);
    if (dragDistance > DragThreshold() && r >= 0) {
      const int x0 = (*brushes)[dragIndex].group != -1 ? GI() : 0;
      // Converts the target's row order back to image y.
      const int y0 = r * H - BarPos();
      DrawBrushRow(x0, y0, dragIndex, true, false);
      const TBpp32 blue(0xFF0000FFu);
      const int ox = x0 + std::max(w - 1, 1), oy = y0 + std::max(H - 1, 1);
      const int ix = x0 + std::max(w - 3, 1) + 1, iy = y0 + std::max(H - 3, 1) + 1;
      HLine(&image, x0, ox, y0, blue, 255);
      HLine(&image, x0, ox, oy, blue, 255);
      VLine(&image, x0, y0 + 1, oy - 1, blue, 255);
      VLine(&image, ox, y0 + 1, oy - 1, blue, 255);
      HLine(&image, x0 + 1, ix, y0 + 1, blue, 255);
      HLine(&image, x0 + 1, ix, iy, blue, 255);
      VLine(&image, x0 + 1, y0 + 2, iy - 1, blue, 255);
      VLine(&image, ix, y0 + 2, iy - 1, blue, 255);
    }
  }
  // The greyed state puts a strong white veil over everything already drawn.
  if (greyed) image.Fill(0, 0, w, image.height, TBpp32(0xFFFFFFFFu), 192);
}

// Nothing is drawn while the preview is hidden. Without an active brush, null goes to
// BrushPreview.
void CMangaBrushListView::UpdateBrushPreview() {
  if (!showPreview) return;
  CBrushInfo* b = activeIndex >= 0 && activeIndex < BrushCount() ? &(*brushes)[activeIndex] : nullptr;
  BrushPreview(b, &previewImage, seed, true, 0);
  const int pw = std::max(previewImage.width - 1, 1);
  const int ph = std::max(previewImage.height - 1, 1);
  const TBpp32 black(0xFF000000u);
  HLine(&previewImage, 0, pw, 0, black, 128);
  HLine(&previewImage, 0, pw, ph, black, 128);
  VLine(&previewImage, 0, 1, ph - 1, black, 128);
  VLine(&previewImage, pw, 1, ph - 1, black, 128);
}

TBrushListResult CMangaBrushListView::OnMouseDown(int x, int y, TButtonType button) {
  // A flagged press is swallowed once, and the flag is cleared.
  if (swallowPress) {
    swallowPress = false;
    return {0, 0};
  }
  dragDistance = 0;
  lastX = x;
  lastY = y;
  bool isGroup = false;
  const int i = GetIndex(y, &isGroup);
  if (i == -1) return {0, 0};
  if (isGroup) {
    // Only the left button toggles a header, and only when the group has brushes.
    if (button == kButtonLeft && !GetGroup(i).empty()) groups[i].expand = !groups[i].expand;
    return {0, 0};
  }
  TBrushListResult result{0, 0};
  if (button == kButtonLeft) {
    // Pressing the active row starts a drag without reporting a change. Left-clicking another row
    // selects it and reports {1, i}. Any other button starts a drag without selecting.
    if (i == activeIndex) {
      dragging = true;
      dragIndex = i;
      return {0, 0};
    }
    SetActiveIndex(i);
    result = {1, i};
  }
  dragging = true;
  dragIndex = i;
  return result;
}

int CMangaBrushListView::OnMouseMove(int x, int y, TButtonType) {
  // Only vertical travel counts toward the drag threshold.
  dragDistance += std::abs(y - lastY);
  lastX = x;
  lastY = y;
  bool isGroup = false;
  const int i = GetIndex(y, &isGroup);
  // Over a header, hover is cleared and hitIndex holds the group index. Over a brush, both hover
  // and hitIndex hold the brush index.
  hoverIndex = isGroup ? -1 : i;
  hitIndex = i;
  hitGroup = isGroup;
  return 0;
}

TBrushListResult CMangaBrushListView::OnMouseUp(int, int, TButtonType) {
  TBrushListResult result{0, 0};
  // A drop needs a drag past the threshold. On a header, the brush joins that group and the group
  // opens. On another brush row, the brush moves to that row's index.
  if (dragging && dragDistance > DragThreshold() && dragIndex >= 0 && dragIndex < BrushCount()) {
    if (hitGroup && InGroupRange(hitIndex)) {
      (*brushes)[dragIndex].group = hitIndex;
      groups[hitIndex].expand = true;
    } else if (!hitGroup && hoverIndex >= 0 && hoverIndex < BrushCount() && hoverIndex != dragIndex) {
      const int t = hoverIndex;
      // The copy takes the target brush's group before rotating, so the moved brush lands in the
      // group it was dropped into.
      CBrushInfo moved = (*brushes)[dragIndex];
      moved.group = (*brushes)[t].group;
      std::vector<CBrushInfo>& list = *brushes;
      // Shifts the brushes between the two positions by one. [a,b,c,d] dragged from 0 to 2 becomes
      // [b,c,a,d]; dragged from 3 to 1 it becomes [a,d,b,c]. Either way the dragged brush ends up
      // at index t.
      if (dragIndex < t) {
        std::rotate(list.begin() + dragIndex, list.begin() + dragIndex + 1, list.begin() + t + 1);
      } else {
        std::rotate(list.begin() + t, list.begin() + dragIndex, list.begin() + dragIndex + 1);
      }
      list[t] = moved;
      SetActiveIndex(t);
      result = {1, t};
    }
  }
  dragging = false;
  dragIndex = -1;
  // Refreshed because a drop can open a group or change which brushes have rows.
  UpdateScrollbar();
  return result;
}

}  // namespace sarn
