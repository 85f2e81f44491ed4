/*
 * Lays the swatches out as square cells of W() pixels, left to right, starting a new row when the
 * next cell would reach the image's right edge. UpdateView both draws the grid and records columns
 * and rows. OnIndex maps points back through those values, so hit testing relies on an earlier
 * UpdateView. A press records the drag source, and also the selection for a left press. A move
 * tracks the hovered cell. A release either reorders the list or, after a right click on the same
 * swatch, asks for the background colour.
 */
#include "engine/palettes/manga_palette_view.h"

#include <algorithm>

#include "engine/util/ui_mag.h"

namespace sarn {

namespace {

constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFF);

void Outline(CImage32& img, int x0, int y0, int x1, int y1, TBpp32 c, uint8_t op) {
  for (int x = x0; x <= x1; ++x) {
    img.PixelSet(x, y0, c, op);
    if (y1 != y0) img.PixelSet(x, y1, c, op);
  }
  for (int y = y0 + 1; y < y1; ++y) {
    img.PixelSet(x0, y, c, op);
    if (x1 != x0) img.PixelSet(x1, y, c, op);
  }
}

}  // namespace

// Scales 14 pixels by the UI magnification, never below 1.
int CMangaPaletteView::W() { return std::max(1, static_cast<int>(UIMag() * 14)); }

void CMangaPaletteView::Initialize(TScrollBarState* bar, int topOffset, std::vector<CMangaPalette>* swatches) {
  scrollBar = bar;
  Initialize(topOffset, swatches);
}

void CMangaPaletteView::Initialize(int topOffset, std::vector<CMangaPalette>* swatches) {
  top = topOffset;
  list = swatches;
}

CPaletteUpdate CMangaPaletteView::OnResize(int w, int h) {
  image.Resize(std::max(w, 1), std::max(h, 1));
  if (scrollBar) {
    // rows comes from the last UpdateView, so it is zero before the first draw.
    FitScrollBar(scrollBar, rows, W(), h);
    ForceScrollBar(scrollBar);
  }
  return {};
}

void CMangaPaletteView::UpdateView() {
  image.FillChecker(kWhite, Bpp32(0xFFE8E8E8), 5);
  const int s = W();
  // g is the offset of a cell's last pixel, so outlines span all s pixels; j sizes the inner
  // outline one pixel further in.
  const int g = std::max(s - 1, 1);
  const int j = std::max(s - 3, 1);
  const int p = BarPos();
  const int n = Count();
  int x = 0, y = 0, wraps = 0, wrapsBeforeLast = 0;
  bool wrapped = false;
  int dropX = 0, dropY = 0;
  bool haveDrop = false;
  // Positions are kept so that highlights are drawn in a second pass, where later cells cannot
  // paint over them.
  std::vector<std::pair<int, int>> places(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    places[static_cast<size_t>(i)] = {x, y};
    // Only wraps before the last swatch count as rows, so a wrap after the final cell adds no
    // empty row.
    wrapsBeforeLast = wraps;
    image.Fill(x, y - p, s, s, kWhite);
    image.Fill(x + 1, y - p + 1, s - 2, s - 2, (*list)[static_cast<size_t>(i)].color);
    Outline(image, x, y - p, x + g, y - p + g, Bpp32(0xFF000000), 24);
    if (dragging && i == onIndex) {
      dropX = x;
      dropY = y - p;
      haveDrop = true;
    }
    x += s;
    // Wraps when the next cell would reach the edge. With width 50 and s = 14, cells sit at x = 0,
    // 14 and 28; then 42 + 14 ≥ 50 wraps, giving 3 columns.
    if (x + s >= image.width) {
      if (!wrapped) columns = i + 1;
      wrapped = true;
      ++wraps;
      x = 0;
      y += s;
    }
  }
  if (!wrapped) columns = n;
  rows = 1 + wrapsBeforeLast;
  for (int i = 0; i < n; ++i) {
    const int cx = places[static_cast<size_t>(i)].first;
    const int cy = places[static_cast<size_t>(i)].second - p;
    if (i == onIndex) Outline(image, cx, cy, cx + g, cy + g, Bpp32(0xFFFF0000), 128);
    if (i == activeIndex) {
      Outline(image, cx, cy, cx + g, cy + g, Bpp32(0xFFFF0000), 196);
      Outline(image, cx + 1, cy + 1, cx + j + 1, cy + j + 1, Bpp32(0xFFFF0000), 196);
    }
  }
  // The drop preview needs an unlocked palette. Over a different cell it first dims the whole
  // grid, then draws the dragged swatch's colour at the target with a blue double outline.
  if (dragging && onIndex != -1 && !locked && haveDrop && dragIndex >= 0 && dragIndex < n) {
    if (onIndex != dragIndex) image.Fill(kWhite, 96);
    image.Fill(dropX, dropY, s, s, kWhite);
    image.Fill(dropX + 1, dropY + 1, s - 2, s - 2, (*list)[static_cast<size_t>(dragIndex)].color);
    Outline(image, dropX, dropY, dropX + g, dropY + g, Bpp32(0xFF0000FF), 255);
    Outline(image, dropX + 1, dropY + 1, dropX + j + 1, dropY + j + 1, Bpp32(0xFF0000FF), 255);
  }
}

int CMangaPaletteView::OnIndex(int x, int y) const {
  const int s = W();
  // The point is converted to list coordinates: the panel offset is taken off and the scroll
  // position added back.
  if (x < 0 || y - top + BarPos() < 0) return -1;
  const int column = x / s;
  const int row = (y - top + BarPos()) / s;
  // The column test rejects points right of the grid; the final index test rejects empty cells in
  // the last row.
  if (column >= columns || row >= rows) return -1;
  const int index = column + row * columns;
  return index < Count() ? index : -1;
}

CPaletteUpdate CMangaPaletteView::OnMouseDown(int x, int y, TButtonType button) {
  CPaletteUpdate u;
  lastButton = button;
  // A press right after a double click is swallowed once.
  if (skipPress) {
    skipPress = false;
    return u;
  }
  const int i = OnIndex(x, y);
  if (i < 0) return u;
  if (button == kButtonLeft) {
    u.kind = CPaletteUpdate::kSelect;
    u.index = i;
  }
  // A right press also starts a drag but does not select.
  if (button == kButtonLeft || button == kButtonRight) {
    dragging = true;
    dragIndex = i;
  }
  return u;
}

CPaletteUpdate CMangaPaletteView::OnMouseMove(int x, int y, TButtonType) {
  mouseX = x;
  mouseY = y;
  onIndex = OnIndex(x, y);
  return {};
}

CPaletteUpdate CMangaPaletteView::OnMouseUp(int, int, TButtonType) {
  CPaletteUpdate u;
  const int n = Count();
  if (dragging && dragIndex >= 0 && onIndex >= 0 && dragIndex < n && onIndex < n) {
    // Right press and release on the same swatch picks the background. A right drag onto another
    // swatch falls through and moves it like a left drag.
    if (dragIndex == onIndex && lastButton == kButtonRight) {
      u.kind = CPaletteUpdate::kBackground;
      u.bgIndex = dragIndex;
    } else if (!locked) {
      auto& v = *list;
      const CMangaPalette moved = v[static_cast<size_t>(dragIndex)];
      // Erasing and then inserting leaves the swatch at onIndex: dragging 0 onto 2 in [A,B,C]
      // gives [B,C,A].
      v.erase(v.begin() + dragIndex);
      v.insert(v.begin() + onIndex, moved);
      u.kind = CPaletteUpdate::kSelect;
      u.index = onIndex;
    }
  }
  dragging = false;
  dragIndex = -1;
  return u;
}

void CMangaPaletteView::SetActiveIndex(int i) {
  // Out-of-range indexes are ignored.
  if (i >= 0 && i < Count()) activeIndex = i;
}

void CMangaPaletteView::SetOnIndex(int i) {
  if (i == -1) onIndex = -1;
  else if (i >= 0 && i < Count()) onIndex = i;
}

void CMangaPaletteView::SetColor(TBpp32 c) {
  for (int i = 0; i < Count(); ++i) {
    if ((*list)[static_cast<size_t>(i)].color == c) {
      activeIndex = i;
      return;
    }
  }
}

void CMangaPaletteView::EraseActive() {
  // Both indexes are cleared even when there was nothing to erase.
  if (DeleteEnabled()) list->erase(list->begin() + activeIndex);
  onIndex = activeIndex = -1;
}

}  // namespace sarn
