#pragma once
// One page of a project: the name of its document in the project folder (empty
// while the page has none), the panel's picture of it, what was read of its
// document, and its own page-number settings. A value type: copies copy the picture
// too.
//
// A large book is not read whole when it opens: a page's picture and document
// information are read when first needed (the panel shows the page, a page number
// is placed on it), and the panel lets go of the pictures of pages it has not shown
// for long, to read them again when they come back into view.

#include <cstdint>
#include <string>

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"
#include "engine/vector/manga_vector_prop.h"

namespace sarn {

class CMangaPage {
 public:
  std::u16string filename;  // relative to the project folder; "" = not created
  NRECT rect;               // where the panel drew the page last; for hit tests
  CImage32 thumb;           // the panel's picture; 1 x 1 while none is held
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
  // The document's thumbnail is to be read (again) before the panel shows the page;
  // thumb holds the last picture, if any, until then.
  bool picturePending = false;
  // docDpi, singleComic and comicTemplate are to be read from the document.
  bool infoPending = false;
  uint64_t pictureUse = 0;  // when the panel last showed the picture, for letting go

  CMangaPage();
  CMangaPage(const CMangaPage& other) = default;
  CMangaPage& operator=(const CMangaPage& other) = default;

  // Back to a page without document; rect and comicTemplate stay.
  void Clear();
  // thumb back to the empty 1 x 1 picture, its memory freed.
  void DropPicture();
  bool HoldsPicture() const { return thumb.width > 1 || thumb.height > 1; }
  void Copy(const CMangaPage& other) { *this = other; }
  void ResetNombreAdjust() {
    nombreAdjustX = 0;
    nombreAdjustY = 0;
  }
  // The page has a document name (the disk is not looked at).
  bool Exists() const { return !filename.empty(); }
};

}  // namespace sarn
