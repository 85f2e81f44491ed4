/*
 * Draws a pattern list into the view image in one of three layouts, draws a tiled sample of the
 * active pattern into the preview image, and maps pointer positions back to entries. SetMode picks
 * the layout and UpdateView redraws it. Drawing a grid records perRow and rows, which
 * UpdateScrollbar and OnIndex read afterwards, so a grid must be drawn before they give current
 * answers. onIndex marks the hovered entry and activeIndex the chosen one; each is -1 when unset
 * and is checked against Count when set. The mouse handlers only update these indexes and report
 * what changed.
 */
#include "engine/palettes/manga_texture_view.h"

#include <algorithm>

#include "engine/draw/draw_line.h"

namespace sarn {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kHighlight = 0xFF80C4F7u;

// Wraps DrawLine so callers pass a plain 32-bit colour word and a separate blend alpha.
void Line(CImage32* img, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t alpha) {
  DrawLine(img, x0, y0, x1, y1, TBpp32(colour), alpha);
}

// A frame of the given size at (x, y): top, bottom, then the sides between them.
void Frame(CImage32* img, int x, int y, int r, int b, uint32_t colour, uint8_t alpha) {
  // r and b are offsets to the far edges, so the frame spans r + 1 by b + 1 pixels. The side lines
  // stop one pixel short of each corner, so no corner is blended twice.
  Line(img, x, y, x + r, y, colour, alpha);
  Line(img, x, y + b, x + r, y + b, colour, alpha);
  Line(img, x, y + 1, x, y + b - 1, colour, alpha);
  Line(img, x + r, y + 1, x + r, y + b - 1, colour, alpha);
}

// Guards the tiling lookups against an empty image: when m is zero it yields 0 instead of dividing
// by zero.
int Mod(int v, int m) { return m > 0 ? v % m : 0; }

}  // namespace

void CMangaTextureView::Initialize(TScrollBarState* scrollBar, int topOffset, std::vector<CTextureInfo>* entries) {
  bar = scrollBar;
  top = topOffset;
  list = entries;
}

// Values outside 0..2 leave the current layout unchanged.
void CMangaTextureView::SetMode(int m) {
  if (m >= 0 && m <= 2) mode = m;
}

void CMangaTextureView::UpdateView() {
  // Mode 1 is the list. Mode 2 is the catalogue of 25-pixel cells that wraps at 50. Any other mode
  // is the 50-pixel thumbnail grid that wraps at 100.
  if (mode == 1) UpdateViewList();
  else if (mode == 2) UpdateViewGrid(25, 50, true);
  else UpdateViewGrid(50, 100, false);
}

void CMangaTextureView::DrawThumb(CImage32* target, int x, int y, const CTextureInfo& e) {
  // The checker shows through the transparent parts of the thumbnail blitted over it.
  target->FillChecker(x, y, e.thumb.width, e.thumb.height, TBpp32(kWhite), TBpp32(0xFFE0E0E0u), 6, 0, 0);
  target->Blt(x, y, &e.thumb, 255);
}

void CMangaTextureView::DrawThumbPart(CImage32* target, int x, int y, const CTextureInfo& e) {
  target->FillChecker(x, y, e.listLoop.width, e.listLoop.height, TBpp32(kWhite), TBpp32(0xFFE0E0E0u), 6, 0, 0);
  target->Blt(x, y, &e.listLoop, 255);
  Frame(target, x, y, 25, 25, 0xFF000000u, 128);
}

void CMangaTextureView::UpdateViewGrid(int cell, int wrapAt, bool catalogue) {
  view.FillChecker(TBpp32(kWhite), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  // The scroll position shifts every cell up by s pixels; unlike the list layout, no cell is
  // skipped here.
  const int s = ScrollPos();
  const int n = Count();
  perRow = 0;
  int wraps = 0;
  bool wrapped = false;
  // Placement: the next entry stays on the row while x + wrapAt < the view width.
  auto place = [&](auto&& each) {
    int x = 0;
    int y = 0;
    for (int i = 0; i < n; ++i) {
      each(i, x, y);
      // Example: width 230, cell 50, wrapAt 100. The checks at x 0, 50 and 100 (100, 150, 200 <
      // 230) pass; at x 150 the check 250 fails after the fourth entry, so perRow becomes 4.
      if (x + wrapAt < view.width) {
        x += cell;
      } else {
        x = 0;
        y += cell;
        if (!wrapped) perRow = i + 1;
        wrapped = true;
        // A wrap after the final entry opens no new row, so it is not counted; rows = 1 + wraps,
        // which is 1 even for an empty list.
        if (i != n - 1) ++wraps;
      }
    }
  };
  place([&](int i, int x, int y) {
    const CTextureInfo& e = (*list)[static_cast<size_t>(i)];
    if (catalogue) DrawThumbPart(&view, x, y - s, e);
    else DrawThumb(&view, x, y - s, e);
  });
  // With no wrap, every entry sits on one row.
  if (!wrapped) perRow = n;
  rows = 1 + wraps;
  const int last = cell - 1;
  wrapped = true;  // the counting is done; the second walk only draws
  // The marks are drawn in a second walk after all thumbnails, so no later cell paints over a
  // frame.
  place([&](int i, int x, int y) {
    const int yy = y - s;
    // The hovered entry gets one half-opaque frame; the active entry gets two stronger nested
    // frames, the inner one inset by a pixel.
    if (i == onIndex) Frame(&view, x, yy, last, last, 0xFFFF0000u, 128);
    if (i == activeIndex) {
      Frame(&view, x, yy, last, last, 0xFFFF0000u, 196);
      Frame(&view, x + 1, yy + 1, last - 2, last - 2, 0xFFFF0000u, 196);
    }
  });
}

void CMangaTextureView::UpdateViewList() {
  view.FillChecker(TBpp32(kWhite), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  const int s = ScrollPos();
  const int w = view.width;
  const int r = std::max(1, w - 1);
  for (int i = 0; i < Count(); ++i) {
    // Rows are 25 pixels tall and t is the row top after scrolling; for example, i 2 with s 60
    // gives -10, a partly visible row.
    const int t = 25 * i - s;
    // Rows lying wholly above or below the view are skipped.
    if (t + 25 <= 0 || t >= view.height) continue;
    const CTextureInfo& e = (*list)[static_cast<size_t>(i)];
    // An opaque white base is laid first, so the highlight tints blend against white rather than
    // against the checker.
    view.Fill(0, t, w, 25, TBpp32(kWhite), 255);
    if (i == activeIndex) view.Fill(0, t, w, 25, TBpp32(kHighlight), 128);
    else if (i == onIndex) view.Fill(0, t, w, 25, TBpp32(kHighlight), 24);
    view.FillChecker(0, t, e.listThumb.width, e.listThumb.height, TBpp32(kWhite), TBpp32(0xFFE8E8E8u), 4, 0, 0);
    view.Blt(0, t, &e.listThumb, 255);
    view.FillChecker(27, t, e.listLoop.width, e.listLoop.height, TBpp32(kWhite), TBpp32(0xFFE8E8E8u), 4, 0, 0);
    view.Blt(27, t, &e.listLoop, 255);
    Frame(&view, 27, t, 24, 24, 0xFF000000u, 128);
    // The name starts at x 60 and is clipped to the remaining width, at least 1; the active flag
    // is passed to the text cache.
    texts_.Draw(&view, 60, t + 6, e.name, 13, i == activeIndex, std::max(1, w - 60));
    Frame(&view, 0, t, r, 25, 0xFF808080u, 255);
  }
}

void CMangaTextureView::UpdateScrollbar() {
  if (!bar) return;
  // The list counts entries of 25 pixels, while the grids use rows from the last grid draw, so
  // UpdateView should run first.
  if (mode == 1) FitScrollBar(bar, Count(), 25, view.height);
  else FitScrollBar(bar, rows, mode == 2 ? 25 : 50, view.height);
  ForceScrollBar(bar);
}

int CMangaTextureView::OnResize(int viewWidth, int viewHeight, int previewWidth, int previewHeight) {
  // Both sizes are clamped to at least 1 pixel; the return value is always 0.
  view.Resize(std::max(1, viewWidth), std::max(1, viewHeight));
  preview.Resize(std::max(1, previewWidth), std::max(1, previewHeight));
  UpdateTexturePreview();
  UpdateScrollbar();
  return 0;
}

void CMangaTextureView::UpdateTexturePreview() {
  // Drops an active index that a shrunk list no longer holds, before it is used to index the list.
  if (activeIndex >= Count()) activeIndex = -1;
  preview.FillChecker(TBpp32(kWhite), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  if (activeIndex >= 0) {
    const CImage32& loop = (*list)[static_cast<size_t>(activeIndex)].loop;
    for (int y = 0; y < preview.height; ++y)
      for (int x = 0; x < preview.width; ++x)
        preview.PixelSetDA(x, y, loop.PixelGet(Mod(x, loop.width), Mod(y, loop.height)), 255);
  }
  Frame(&preview, 0, 0, std::max(1, preview.width - 1), std::max(1, preview.height - 1), 0xFF000000u, 128);
}

void CMangaTextureView::SetActiveIndex(int i) {
  // Choosing an active entry clears the hover mark; an out-of-range index clears the selection
  // instead.
  onIndex = -1;
  activeIndex = (i >= 0 && i < Count()) ? i : -1;
}

void CMangaTextureView::SetOnIndex(int i) {
  // Out-of-range values other than -1 are ignored and the previous hover is kept.
  if (i == -1 || (i >= 0 && i < Count())) onIndex = i;
}

void CMangaTextureView::ClearIndex() { onIndex = activeIndex = -1; }

int CMangaTextureView::OnIndex(int x, int y) const {
  // v is y in content coordinates: the window y, less the view's top offset, plus the scroll.
  const int v = y - top + ScrollPos();
  int index = -1;
  if (mode == 1) {
    if (v < -24) return -1;
    // For example, v 60 gives row 2.
    index = v / 25;
  } else {
    const int cell = mode == 2 ? 25 : 50;
    const int column = x / cell;
    const int row = v / cell;
    // Example: perRow 4, cell 50, x 120, v 70 gives column 2, row 1, index 6. A column past perRow
    // or a row past rows lies outside the grid.
    if (column >= perRow || row >= rows) return -1;
    index = perRow * row + column;
  }
  // The last row may be only partly filled, so an index past Count is rejected here.
  return (index < -1 || index >= Count()) ? -1 : index;
}

CTextureUpdate CMangaTextureView::OnMouseDown(int x, int y, TButtonType button) {
  const int i = OnIndex(x, y);
  // Only the left button selects. Pressing the active entry again reports a click without changing
  // state.
  if (i == -1 || button != kButtonLeft) return kTextureNothing;
  if (i == activeIndex) return kTextureActiveClicked;
  onIndex = -1;
  activeIndex = i;
  return kTextureActiveChanged;
}

CTextureUpdate CMangaTextureView::OnMouseMove(int x, int y, TButtonType) {
  onIndex = OnIndex(x, y);
  return kTextureNothing;
}

CTextureUpdate CMangaTextureView::OnMouseUp(int, int, TButtonType) { return kTextureNothing; }

void CMangaTextureView::GetLoopImg(CImage32* dst, const CImage32* src) {
  // An empty source leaves dst untouched; otherwise each dst pixel reads the source at its
  // coordinates wrapped by the source size.
  if (src->width < 1 || src->height < 1) return;
  for (int y = 0; y < dst->height; ++y)
    for (int x = 0; x < dst->width; ++x) dst->PixelSetDA(x, y, src->PixelGet(x % src->width, y % src->height), 255);
}

void CMangaTextureView::GetLoopImg(CImage32* dst, const CImage8* src) {
  if (src->width < 1 || src->height < 1) return;
  for (int y = 0; y < dst->height; ++y)
    for (int x = 0; x < dst->width; ++x)
      dst->PixelSetDA(x, y, TBpp32(0xFF000000u), src->PixelGet(x % src->width, y % src->height).v);
}

void CMangaTextureView::GetLoopImg(CImage32* dst, const CImage1* src) {
  if (src->width < 1 || src->height < 1) return;
  for (int y = 0; y < dst->height; ++y)
    for (int x = 0; x < dst->width; ++x)
      if (src->PixelGet(x % src->width, y % src->height).v & 1) dst->PixelSetDA(x, y, TBpp32(0xFF000000u), 255);
}

}  // namespace sarn
