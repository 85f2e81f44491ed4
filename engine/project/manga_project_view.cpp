/*
 * Holds the book model behind the project panel: it looks up pages by index or by full path,
 * converts the page size to pixels, pairs pages into facing spreads, and inserts and removes
 * pages. The pairing depends only on a page's index and `begin`: `LayerPos` groups indices, and
 * `NeighborIndex`, `SpreadLayer` and `Side` build on it. Because of this, `UpdateSpreadPage` has
 * to run after every change to page order or count, so that each pair keeps at most one spread
 * flag and no lone page keeps one.
 */
#include "engine/project/manga_project_view.h"

#include <algorithm>

#include "engine/project/page_parity.h"
#include "engine/util/path_util.h"
#include "engine/util/units.h"

namespace sarn {

// The panel image starts at 1×1; `OnResize` gives it its real size.
CMangaProjectView::CMangaProjectView() : viewImage(1, 1) {}

void CMangaProjectView::InitProject() {
  width = 1024.0;
  height = 1024.0;
  unitx = 0;
  unity = 0;
  layerType = 0;
  dpi = 600;
  type = -1;
  begin = 1;
  dir = 0;
  nombre = true;
  // With no pages the project reads as closed, and `current` may now lie outside the pages, where
  // `Page()` gives null.
  pages.clear();
  nombreInfo.Init();
}

void CMangaProjectView::SetPageNum(int n) {
  pages.clear();
  // A negative n yields zero pages, and so a closed project.
  pages.resize(static_cast<size_t>(std::clamp(n, 0, kProjectMaxPages)));
}

CMangaPage* CMangaProjectView::Page(int i) {
  if (i < 0 || i >= static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<size_t>(i)];
}

const CMangaPage* CMangaProjectView::Page(int i) const {
  if (i < 0 || i >= static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<size_t>(i)];
}

CMangaPage* CMangaProjectView::Page(const std::u16string& fullPath, int* index) {
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    // A page without document has no path of its own: the bare folder is no page.
    if (!pages[static_cast<size_t>(i)].Exists() || PagePath(i) != fullPath) continue;
    if (index) *index = i;
    return &pages[static_cast<size_t>(i)];
  }
  return nullptr;
}

std::u16string CMangaProjectView::PagePath(int i) const {
  const CMangaPage* page = Page(i);
  if (!page) return std::u16string();
  return GetFileFolder(path) + page->filename;
}

bool CMangaProjectView::PageIncluded(const std::u16string& fullPath) const {
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    if (pages[static_cast<size_t>(i)].Exists() && PagePath(i) == fullPath) return true;
  }
  return false;
}

namespace {

int ProjectPixelLength(double length, int unit, int resolution) {
  // Any unit code other than 1 or 2 takes the length as pixels already.
  switch (unit) {
    case 1:
      return TruncInt(Cm2Pixel(length, resolution));
    case 2:
      return TruncInt(Inch2Pixel(length, resolution));
    default:
      return TruncInt(length);
  }
}

}  // namespace

int CMangaProjectView::PixelWidth() const { return ProjectPixelLength(width, unitx, dpi); }
int CMangaProjectView::PixelHeight() const { return ProjectPixelLength(height, unity, dpi); }

int CMangaProjectView::LayerPos(int i) const {
  if (i < 0 || i >= static_cast<int>(pages.size())) return -1;
  // With an odd first number the first page stands alone.
  return IsOddPageNumber(begin) ? (i + 1) / 2 : i / 2;
}

int CMangaProjectView::NeighborIndex(int i) const {
  const int p = LayerPos(i);
  if (p < 0) return -1;
  // The lower index is checked first, but at most one of the two neighbours can share the pair.
  // For index 0, `LayerPos(-1)` is -1 and never matches.
  if (LayerPos(i - 1) == p) return i - 1;
  if (LayerPos(i + 1) == p) return i + 1;
  return -1;
}

bool CMangaProjectView::SpreadLayer(int i) const {
  const CMangaPage* page = Page(i);
  if (!page) return false;
  if (page->spread) return true;
  const CMangaPage* facing = Page(NeighborIndex(i));
  return facing && facing->spread;
}

int CMangaProjectView::Side(int i) const {
  const bool odd = IsOddPageNumber(static_cast<int64_t>(i) + begin);
  // Example: begin = 1, dir = 0, index 0 is page 1, which is odd, so it gives 1 (left-hand). With
  // dir = 1 the same page gives 0.
  return ((dir != 0) != odd) ? 1 : 0;
}

void CMangaProjectView::UpdateSpreadPage() {
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    CMangaPage& page = pages[static_cast<size_t>(i)];
    if (!page.spread) continue;
    // Pages are walked upward, so when both pages of a pair are flagged the lower one clears the
    // higher one's flag before it is reached.
    const int n = NeighborIndex(i);
    if (n < 0) {
      page.spread = false;
    } else {
      pages[static_cast<size_t>(n)].spread = false;
    }
  }
}

bool CMangaProjectView::Insert(int i, int n) {
  const int count = static_cast<int>(pages.size());
  if (i < 0 || i > count || n <= 0) return false;
  // Example: with 9998 pages and n = 5, only 1 page is inserted.
  const int room = kProjectMaxPages - count;
  if (room <= 0) return false;
  pages.insert(pages.begin() + i, static_cast<size_t>(std::min(n, room)), CMangaPage());
  // The pairing after the insertion point has shifted.
  UpdateSpreadPage();
  return true;
}

void CMangaProjectView::Remove(int i, int n) {
  if (n <= 0) return;
  for (int k = 0; k < n; ++k) {
    // The last remaining page is never removed, so an open project stays open.
    if (pages.size() < 2) break;
    // Past the last page nothing more can go, however large n is.
    if (i < 0 || i >= static_cast<int>(pages.size())) break;
    pages.erase(pages.begin() + i);
  }
  // If pages was already empty, `current` becomes -1.
  if (current >= static_cast<int>(pages.size())) current = static_cast<int>(pages.size()) - 1;
  UpdateSpreadPage();
}

void CMangaProjectView::ResetAllNombre() {
  for (CMangaPage& page : pages) {
    page.nombrePos = -1;
    page.ResetNombreAdjust();
  }
}

}  // namespace sarn
