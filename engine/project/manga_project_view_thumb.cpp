// The pictures of the pages: thumbnails read from the page documents, fitted to the
// panel's cells, and placeholders for pages without document.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/draw/draw_line.h"
#include "engine/files/vyp_container.h"
#include "engine/files/yrv_document_info.h"
#include "engine/files/yrv_thumb.h"
#include "engine/project/manga_project_view.h"
#include "engine/raster/stretch.h"
#include "engine/util/file_probe.h"
#include "engine/util/path_util.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

// A page's document lies directly in the project folder: a name that climbs out of
// it, names a folder, or holds a wildcard the file lookup would expand is no page.
// Only a regular file is a page document: a pipe would block the panel's reads.
bool IsPageFileName(const std::u16string& name) {
  return IsGoodFilename(name) && name != u"." && name != u"..";
}

// The side of a panel cell that a page picture may fill.
int PageCellSide(int thumbSize) { return std::max(1, TruncInt(thumbSize * 0.92)); }

void FramePicture(CImage32* image) {
  const int w = image->width;
  const int h = image->height;
  const int r = std::max(w - 1, 1);
  const int b = std::max(h - 1, 1);
  const TBpp32 black(0xFF000000u);
  DrawLine(image, 0, 0, r, 0, black, 255);
  DrawLine(image, 0, b, r, b, black, 255);
  DrawLine(image, 0, 1, 0, b - 1, black, 255);
  DrawLine(image, r, 1, r, b - 1, black, 255);
}

}  // namespace

bool CMangaProjectView::PageDocumentFound(int i, bool* missing) {
  CMangaPage& page = pages[static_cast<size_t>(i)];
  if (IsPageFileName(page.filename) && IsRegularFile(PagePath(i))) return true;
  page.filename.clear();
  if (missing) *missing = true;
  return false;
}

void CMangaProjectView::UpdateThumbnail(int i, bool* missing) {
  CMangaPage* page = Page(i);
  if (!page || page->filename.empty()) return;
  if (PageDocumentFound(i, missing)) ReadPageDocument(i, true, true);
}

int CMangaProjectView::UpdateThumbnail(bool* missing) {
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    CMangaPage& page = pages[static_cast<size_t>(i)];
    if (page.filename.empty() || !PageDocumentFound(i, missing)) continue;
    page.picturePending = true;
    page.infoPending = true;
  }
  return static_cast<int>(pages.size());
}

void CMangaProjectView::ReadPageInfo(int i) {
  const CMangaPage* page = Page(i);
  if (page && page->Exists() && page->infoPending) ReadPageDocument(i, false, true);
}

void CMangaProjectView::ReadPendingPicture(int i) {
  const CMangaPage& page = pages[static_cast<size_t>(i)];
  if (page.Exists() && (page.picturePending || page.infoPending))
    ReadPageDocument(i, page.picturePending, page.infoPending);
}

void CMangaProjectView::ReadPageDocument(int i, bool picture, bool info) {
  CMangaPage& page = pages[static_cast<size_t>(i)];
  const std::u16string full = PagePath(i);
  // The thumbnail and the information both come from the document's XML part: it
  // is read once for the two.
  std::vector<char> xml;
  int start = 0;
  int end = 0;
  const bool prepared = IsPageFileName(page.filename) && OpenVYPPrepareMem(full, &xml, &start, &end);
  if (picture) {
    ++pictureReads_;
    page.picturePending = false;
    CImage32 image;
    int w = 0;
    int h = 0;
    if (prepared && OpenYRVThumbFast(&image, xml, full, start, end, &w, &h)) {
      SetThumbnail(&page, &image);
      page.docWidth = w;
      page.docHeight = h;
    }
  }
  if (info) {
    page.infoPending = false;
    CYRVDocumentInfo read;
    if (prepared && read.OpenText(xml.data(), xml.size())) {
      page.singleComic = read.comicCount == 1;
      page.comicTemplate = read.comicTemplate;
      page.docDpi = read.dpi;
    }
  }
}

void CMangaProjectView::SetThumbnail(CMangaPage* page, const CImage32* image) {
  if (!page || !image) return;
  const int s = PageCellSide(thumbSize);
  NRECT fit;
  FitRect(s, s, image->width, image->height, &fit);
  // The image may be the page's own picture.
  CImage32 fitted(std::max(fit.width, 1), std::max(fit.height, 1));
  Stretch32(&fitted, image, 0, 0, fitted.width, fitted.height, kStretchAverage, nullptr);
  page->thumb.MoveFrom(fitted);
  page->picturePending = false;
}

void CMangaProjectView::UpdateThumb() {
  for (CMangaPage& page : pages)
    if (page.Exists()) page.picturePending = true;
}

int CMangaProjectView::HeldPictures() const {
  int n = 0;
  for (const CMangaPage& page : pages) n += page.HoldsPicture() ? 1 : 0;
  return n;
}

void CMangaProjectView::KeepPictures(uint64_t stamp, int shown) {
  const size_t keep = static_cast<size_t>(std::max(kKeptPictures, 2 * shown));
  // Only a picture that can be read again from its document is let go.
  auto idlePicture = [stamp](const CMangaPage& page) {
    return page.pictureUse != stamp && page.Exists() && page.HoldsPicture();
  };
  // The panel is drawn on every pointer move: most draws only count.
  if (static_cast<size_t>(std::count_if(pages.begin(), pages.end(), idlePicture)) <= keep) return;
  std::vector<std::pair<uint64_t, int>> idle;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const CMangaPage& page = pages[static_cast<size_t>(i)];
    if (idlePicture(page)) idle.emplace_back(page.pictureUse, i);
  }
  const auto cut = idle.begin() + static_cast<std::ptrdiff_t>(idle.size() - keep);
  std::nth_element(idle.begin(), cut, idle.end());
  for (auto it = idle.begin(); it != cut; ++it) {
    CMangaPage& page = pages[static_cast<size_t>(it->second)];
    page.DropPicture();
    page.picturePending = true;
  }
}

void CMangaProjectView::GetPageThumb(int i, CImage32* out) const {
  const CMangaPage* page = Page(i);
  if (!page || !out) return;
  if (page->Exists()) {
    out->Copy(page->thumb);
  } else {
    const int l = PageCellSide(thumbSize);
    // A size that reads as nothing (zero, negative) draws a square placeholder
    // rather than dividing by it.
    const int64_t pw = std::max(PixelWidth(), 1);
    const int64_t ph = std::max(PixelHeight(), 1);
    int w = l;
    int h = l;
    if (pw > ph) {
      h = static_cast<int>(l * ph / pw);
    } else {
      w = static_cast<int>(l * pw / ph);
    }
    out->Resize(std::max(w, 1), std::max(h, 1));
    out->FillChecker(TBpp32(0xFFFFFFFFu), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  }
  FramePicture(out);
}

}  // namespace sarn
