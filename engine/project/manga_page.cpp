#include "engine/project/manga_page.h"

namespace sarn {

CMangaPage::CMangaPage() {
  thumb.Resize(1, 1);
  thumb.Fill(TBpp32(0u));
  thumbSource.Resize(1, 1);
  thumbSource.Fill(TBpp32(0u));
}

void CMangaPage::Clear() {
  filename.clear();
  thumb.Resize(1, 1);
  thumb.Fill(TBpp32(0u));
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
