// The pictures of the pages: thumbnails read from the page documents, fitted to the
// panel's cells, and placeholders for pages without document.

#include <algorithm>

#include "engine/draw/draw_line.h"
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

void CMangaProjectView::UpdateThumbnail(int i, bool* missing) {
  CMangaPage* page = Page(i);
  if (!page || page->filename.empty()) return;
  const std::u16string full = PagePath(i);
  if (!IsPageFileName(page->filename) || !IsFileExists(full)) {
    page->filename.clear();
    if (missing) *missing = true;
    return;
  }
  CImage32 image;
  int w = 0;
  int h = 0;
  if (OpenVYPThumb(&image, full, &w, &h)) {
    SetThumbnail(page, &image);
    page->docWidth = w;
    page->docHeight = h;
  }
  CYRVDocumentInfo info;
  if (OpenVYPDocumentInfo(full, &info)) {
    page->singleComic = info.comicCount == 1;
    page->comicTemplate = info.comicTemplate;
    page->docDpi = info.dpi;
  }
}

int CMangaProjectView::UpdateThumbnail(bool* missing) {
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) UpdateThumbnail(i, missing);
  return static_cast<int>(pages.size());
}

void CMangaProjectView::SetThumbnail(CMangaPage* page, const CImage32* image) {
  if (!page || !image) return;
  // The image may be the page's own kept thumbnail.
  if (image != &page->thumbSource) page->thumbSource.Copy(*image);
  const int s = PageCellSide(thumbSize);
  NRECT fit;
  FitRect(s, s, page->thumbSource.width, page->thumbSource.height, &fit);
  page->thumb.Resize(std::max(fit.width, 1), std::max(fit.height, 1));
  Stretch32(&page->thumb, &page->thumbSource, 0, 0, page->thumb.width, page->thumb.height, kStretchAverage,
            nullptr);
}

void CMangaProjectView::UpdateThumb() {
  for (CMangaPage& page : pages) SetThumbnail(&page, &page.thumbSource);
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
