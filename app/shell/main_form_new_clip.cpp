// File > New via Clipboard.

#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/clipboard_image.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/clipboard.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

void TMainForm::ActionFileClipboardExecute() {
  CImage32 image32;
  CImage8 image8;
  CImage1 image1;
  // GetClipImage fills in exactly one of the three images and reports its depth here; only 32, 8
  // and 1 make a document.
  int bpp = 0;
  const ViewWindow owner = ToViewWindow(this);
  // A picture that memory cannot hold makes no document, and the user is told why.
  const CMemoryWatch watch;
  const bool got = ShortageSafe([&] { return GetClipImage(&image32, &image8, &image1, &bpp); });
  if (!got || (bpp != 32 && bpp != 8 && bpp != 1)) {
    // The watch's own text goes out when memory ran short while reading, otherwise the general
    // message.
    ShowDialog(owner, watch.Short() ? watch.Text() : MainStr(19), kDialogWarning, kDialogOk);
    AfterSelectMenu();
    return;
  }
  TMDIChild* child = nullptr;
  const int dpi = MangaSystem.copyDpi;
  if (bpp == 32) {
    // Another program's alpha is often meaningless: keep it only when asked to.
    if (!IsLocalClippedBitmap() &&
        ShowDialog(owner, S(TMangaString(0)), kDialogInformation, kDialogYesNo) != kDialogResultYes) {
      // Sets every pixel's alpha to 255, so the whole picture becomes opaque.
      for (int y = 0; y < image32.height; ++y) {
        TBpp32* row = image32.PixelAddress(0, y);
        for (int x = 0; x < image32.width; ++x) row[x].a = 255;
      }
    }
    // Each depth passes only its own image, with the other two pointers null.
    child = CreateNewChild(&image32, nullptr, nullptr, dpi);
  } else if (bpp == 8) {
    child = CreateNewChild(nullptr, &image8, nullptr, dpi);
  } else {
    child = CreateNewChild(nullptr, nullptr, &image1, dpi);
  }
  if (child && child->core) {
    if (CMangaLayer* layer = child->core->ActiveLayer()) layer->name = MainStr(18);
  } else if (watch.Short() && !watch.Shown()) {
    ShowDialog(owner, watch.Text(), kDialogWarning, kDialogOk);
  }
  RefreshAll();
  AfterSelectMenu();
}

}  // namespace sarn
