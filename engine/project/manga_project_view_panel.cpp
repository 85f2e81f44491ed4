// The project panel: rows of facing pages drawn into the panel image, and the
// pointer turned into choosing, moving and opening pages.

#include <algorithm>
#include <cstdlib>

#include "engine/draw/draw_line.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_parity.h"
#include "engine/util/string_util.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

const TBpp32 kPanelGrey(0xFF808080u);
const TBpp32 kRowGrey(0xFFE0E0E0u);
const TBpp32 kPanelBlack(0xFF000000u);
const TBpp32 kPanelRed(0xFFFF0000u);
constexpr uint32_t kLabelBlack = 0xFF000000u;
constexpr uint32_t kLabelRed = 0xFFFF0000u;
constexpr uint32_t kLabelGrey = 0xFFA0A0A0u;

// A one-pixel outline of the rectangle between two corners, every pixel blended
// once (the corners included), so that a translucent frame is even all round.
void FrameOnce(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, uint8_t opacity) {
  const int w = x1 - x0 + 1;
  image->Fill(x0, y0, w, 1, colour, opacity);
  if (y1 > y0) image->Fill(x0, y1, w, 1, colour, opacity);
  if (y1 - y0 > 1) {
    image->Fill(x0, y0 + 1, 1, y1 - y0 - 1, colour, opacity);
    if (x1 > x0) image->Fill(x1, y0 + 1, 1, y1 - y0 - 1, colour, opacity);
  }
}

// A line drawn twice, the second time one pixel below a flat line or right of a
// steep one, so that it reads as two pixels wide.
void CrossLine(CImage32* image, int x0, int y0, int x1, int y1) {
  DrawLine(image, x0, y0, x1, y1, kPanelRed, 255);
  if (std::abs(x1 - x0) > std::abs(y1 - y0)) {
    DrawLine(image, x0, y0 + 1, x1, y1 + 1, kPanelRed, 255);
  } else {
    DrawLine(image, x0 + 1, y0, x1 + 1, y1, kPanelRed, 255);
  }
}

std::u16string PageNumberText(int64_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

int CMangaProjectView::BarPos() const { return scrollBar ? scrollBar->State().position : 0; }

int CMangaProjectView::LayerNum() const {
  const int count = static_cast<int>(pages.size());
  if (count == 0) return 0;
  return count / 2 + ((IsOddPageNumber(begin) || IsOddPageNumber(count)) ? 1 : 0);
}

void CMangaProjectView::OnResize(ViewWindow /*window*/, CMangaView* /*view*/, int w, int h) {
  viewImage.Resize(w, h);
  if (!scrollBar) return;
  TScrollBarState state = scrollBar->State();
  FitScrollBar(&state, LayerNum(), thumbSize, h);
  ForceScrollBar(&state);
  scrollBar->SetState(state);
}

void CMangaProjectView::DrawPageLabel(int i, int x, int top, int w, int h) {
  const CMangaPage& page = pages[static_cast<size_t>(i)];
  const int64_t m = static_cast<int64_t>(i) + begin;
  const bool left = Side(i) == 1;
  std::u16string text = PageNumberText(m);
  const int j = NeighborIndex(i);
  if (j >= 0 && (page.spread || pages[static_cast<size_t>(j)].spread)) {
    // The left-hand page's number first, as the pair lies open.
    const std::u16string other = PageNumberText(static_cast<int64_t>(j) + begin);
    text = left ? text + u"/" + other : other + u"/" + text;
  }
  int lx = x + w + 5;
  if (left) {
    int reach = m <= 9 ? 10 : (m <= 99 ? 14 : 18);
    if (page.spread) reach *= 2;
    lx = x - reach;
  }
  uint32_t colour = kLabelBlack;
  // A number that cannot be placed: the page holds no single comic guide.
  if (page.Exists() && nombre && !page.singleComic) colour = kLabelRed;
  if (page.nombrePos == 3) colour = kLabelRed;
  if (page.nombreDisabled) colour = kLabelGrey;
  labels_.Draw(&viewImage, lx, top + h - 10, text, colour);
}

void CMangaProjectView::UpdateView(ViewWindow window, CMangaView* /*view*/) {
  const int panelW = viewImage.width;
  const int panelH = viewImage.height;
  viewImage.Fill(kPanelGrey);
  const int s = thumbSize;
  const int cx = panelW / 2;
  const int barPos = BarPos();
  int row = 0;
  bool rowStart = true;
  CImage32 picture;
  const uint64_t stamp = ++drawStamp_;
  int shown = 0;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    CMangaPage& page = pages[static_cast<size_t>(i)];
    const int64_t m = static_cast<int64_t>(i) + begin;
    const int y = row * s - barPos;
    const int cy = y + s / 2;
    page.rect.SetNull();
    // A row well clear of the panel leaves no pixel on it (its spine marks reach at
    // most a row's height beyond its band): a long book is walked, not drawn.
    if (static_cast<int64_t>(y) + 2 * static_cast<int64_t>(std::abs(s)) + 4 <= 0 ||
        static_cast<int64_t>(y) - std::abs(s) - 4 >= panelH) {
      rowStart = false;
      if (IsOddPageNumber(m)) {
        ++row;
        rowStart = true;
      }
      continue;
    }
    const int n = NeighborIndex(i);
    const bool covered = !page.spread && n >= 0 && pages[static_cast<size_t>(n)].spread;
    if (rowStart) {
      viewImage.Fill(0, y, panelW, s, kRowGrey);
      const int r = std::max(panelW - 1, 1);
      const int b = s - 1 < 1 ? y + 1 : y + s - 1;
      DrawLine(&viewImage, 0, y, r, y, kPanelBlack, 255);
      DrawLine(&viewImage, 0, b, r, b, kPanelBlack, 255);
      DrawLine(&viewImage, 0, y + 1, 0, b - 1, kPanelBlack, 255);
      DrawLine(&viewImage, r, y + 1, r, b - 1, kPanelBlack, 255);
      rowStart = false;
    }
    int h = TruncInt(s * 0.92);
    if (y < panelH && y + s > 0) {
      ReadPendingPicture(i);
      page.pictureUse = stamp;
      ++shown;
      GetPageThumb(i, &picture);
      const int w = picture.width;
      h = picture.height;
      const int top = cy - h / 2;
      const int x = Side(i) == 1 ? cx - 3 - w : cx + 4;
      uint8_t opacity = 255;
      if (dragging) {
        if (i == hoverIndex) opacity = 96;
        if (i == dragIndex) opacity = 128;
      }
      viewImage.Blt(x, top, &picture, opacity);
      if (i == current) {
        FrameOnce(&viewImage, x - 1, top - 1, x + w, top + h, kPanelRed, 168);
        FrameOnce(&viewImage, x - 2, top - 2, x + w + 1, top + h + 1, kPanelRed, 168);
      } else if (i == hoverIndex && !dragging) {
        viewImage.Fill(x, top, w, h, kPanelRed, 24);
      }
      if (covered) {
        viewImage.Fill(x, top, w, h, kPanelBlack, 32);
        CrossLine(&viewImage, x + 1, top + 1, x + w - 2, top + h - 2);
        CrossLine(&viewImage, x + w - 2, top + 1, x + 1, top + h - 2);
      }
      page.rect.Set(x, top, w, h);
      if (!covered) DrawPageLabel(i, x, top, w, h);
    }
    if (IsOddPageNumber(m)) {
      const double d = h * 0.35;
      DrawLine(&viewImage, cx, cy - 3, cx, cy + 3, kPanelBlack, 128);
      DrawLine(&viewImage, cx, cy - 3 - d, cx, cy + 3 - d, kPanelBlack, 128);
      DrawLine(&viewImage, cx, cy - 3 + d, cx, cy + 3 + d, kPanelBlack, 128);
      ++row;
      rowStart = true;
    }
  }
  // The dragged page follows the pointer.
  if (dragging && hoverIndex != dragIndex && Page(dragIndex)) {
    ReadPendingPicture(dragIndex);
    pages[static_cast<size_t>(dragIndex)].pictureUse = stamp;
    GetPageThumb(dragIndex, &picture);
    const int x = mouseX - picture.width / 2;
    const int y = mouseY - picture.height / 2;
    if (hoverIndex != -1) {
      viewImage.Fill(x + 3, y + 3, picture.width, picture.height, kPanelBlack, 96);
      viewImage.Blt(x, y, &picture);
    } else {
      viewImage.Blt(x, y, &picture, 128);
    }
  }
  KeepPictures(stamp, shown);
  viewImage.Display(window, 0, viewTop);
}

TFormUpdateFlag CMangaProjectView::OnMouseDown(ViewWindow window, CMangaView* view, int /*x*/, int /*y*/,
                                               TButtonType /*button*/, CMangaProjectViewEvent* /*event*/) {
  if (hoverIndex != -1 && Page(hoverIndex)) {
    current = hoverIndex;
    dragIndex = hoverIndex;
  }
  UpdateView(window, view);
  return 0;
}

TFormUpdateFlag CMangaProjectView::OnMouseMove(CMangaView* /*view*/, int x, int y) {
  mouseX = x;
  mouseY = y;
  if (doubleClicked) {
    // The second press of a double click never starts a drag.
    doubleClicked = false;
    dragging = false;
    dragIndex = -1;
  }
  hoverIndex = -1;
  for (int i = static_cast<int>(pages.size()) - 1; i >= 0; --i) {
    const NRECT& r = pages[static_cast<size_t>(i)].rect;
    if (!r.IsNull() && r.Inside(x, y)) {
      hoverIndex = i;
      break;
    }
  }
  if (dragIndex != -1 && dragIndex != hoverIndex) dragging = true;
  return 0;
}

TFormUpdateFlag CMangaProjectView::OnMouseUp(ViewWindow /*window*/, CMangaView* /*view*/, int /*x*/, int /*y*/,
                                             TButtonType /*button*/, bool* moved) {
  if (moved) *moved = false;
  const int count = static_cast<int>(pages.size());
  if (dragging && hoverIndex != -1 && hoverIndex != dragIndex && hoverIndex < count && dragIndex >= 0 &&
      dragIndex < count) {
    CMangaPage page = std::move(pages[static_cast<size_t>(dragIndex)]);
    pages.erase(pages.begin() + dragIndex);
    pages.insert(pages.begin() + hoverIndex, std::move(page));
    current = hoverIndex;
    if (moved) *moved = true;
    UpdateSpreadPage();
  }
  dragIndex = -1;
  dragging = false;
  return 0;
}

int CMangaProjectView::OnDoubleClick(ViewWindow /*window*/, CMangaView* /*view*/) {
  doubleClicked = true;
  return hoverIndex;
}

void CMangaProjectView::ResetMousePos() {
  hoverIndex = -1;
  mouseX = -1;
  mouseY = -1;
}

}  // namespace sarn
