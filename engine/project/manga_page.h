#pragma once
// One page of a project: the name of its document in the project folder (empty
// while the page has none), its thumbnails, what was read of its document, and its
// own page-number settings. A value type: copies copy the images too.

#include <string>

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"
#include "engine/vector/manga_vector_prop.h"

namespace sarn {

class CMangaPage {
 public:
  std::u16string filename;  // relative to the project folder; "" = not created
  NRECT rect;               // where the panel drew the page last; for hit tests
  CImage32 thumb;           // the panel's picture
  CImage32 thumbSource;     // the thumbnail as read, kept to rebuild thumb
  int docWidth = 1;
  int docHeight = 1;
  int docDpi = 600;
  bool spread = false;  // this page and its facing page are one document, this one
  bool nombreDisabled = false;
  int nombrePos = -1;  // -1 project default, 0 centre, 1 outside, 2 inside, 3 hidden
  int nombreAdjustX = 0;
  int nombreAdjustY = 0;
  bool singleComic = false;  // the document holds exactly one comic page guide
  TComicTemplate comicTemplate;

  CMangaPage();
  CMangaPage(const CMangaPage& other) = default;
  CMangaPage& operator=(const CMangaPage& other) = default;

  // Back to a page without document; rect, thumbSource and comicTemplate stay.
  void Clear();
  void Copy(const CMangaPage& other) { *this = other; }
  void ResetNombreAdjust() {
    nombreAdjustX = 0;
    nombreAdjustY = 0;
  }
  // The page has a document name (the disk is not looked at).
  bool Exists() const { return !filename.empty(); }
};

}  // namespace sarn
