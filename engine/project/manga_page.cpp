/*
 * Puts a page into the state of having no document: the constructor and Clear both leave the empty
 * 1 x 1 picture, and Clear also returns the document fields to their initial values.
 */
#include "engine/project/manga_page.h"

namespace sarn {

CMangaPage::CMangaPage() { DropPicture(); }

void CMangaPage::DropPicture() {
  thumb.Resize(1, 1);
  thumb.Fill(TBpp32(0u));
}

void CMangaPage::Clear() {
  filename.clear();
  DropPicture();
  picturePending = false;
  infoPending = false;
  spread = false;
  nombreDisabled = false;
  singleComic = false;
  docWidth = 1;
  docHeight = 1;
  docDpi = 600;
  nombrePos = -1;
  ResetNombreAdjust();
}

}  // namespace sarn
