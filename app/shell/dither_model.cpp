/*
 * Applies the dialog's binarization style to the application's dither, and skips the work when the
 * halftone style is already set at the document's dpi.
 */
#include "app/shell/dither_model.h"

#include "engine/draw/dither.h"

namespace sarn {

bool DitherUpdate(CDither* dither, int styleIndex, int documentDpi, bool force) {
  if (!dither) return false;
  if (!force && styleIndex == 0 && dither->type == 0 && dither->dpi == documentDpi) return false;
  dither->SetHalftoneInfo(dither->lpi, documentDpi);
  dither->SetType(static_cast<TDither>(styleIndex));
  return true;
}

}  // namespace sarn
