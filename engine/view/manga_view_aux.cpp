#include "engine/view/manga_view_aux.h"

namespace sarn {

void CMangaViewAux::ResizeRuler(int w, int h) {
  rulerH.Resize(w, 20);
  rulerV.Resize(20, h);
  rulerH.Fill(TBpp32(0xFFFFFFFFu));
  rulerV.Fill(TBpp32(0xFFFFFFFFu));
}

}  // namespace sarn
