/*
 * Holds the canvas-size dialog's pixel sizes, anchor and thumbnail scale. Key events update the
 * size manager and, with the lock on, set the other side from the document ratio. Click picks one
 * of nine anchor cells. FitPreview must run before Outline, because it sets the scales Outline
 * uses to map the new canvas onto the thumbnail.
 */
#include "app/shell/canvas_size_model.h"

#include <algorithm>

#include "app/shell/document_commands.h"
#include "engine/util/units.h"

namespace sarn {

void CCanvasSizeModel::Fill(int w, int h, int d) {
  // Clamping to at least 1 keeps the ratios and scales below defined.
  docWidth = std::max(w, 1);
  docHeight = std::max(h, 1);
  dpi = d;
  sizeManager.Set(kUnitPixel, kUnitPixel, docWidth, docHeight, dpi);
}

void CCanvasSizeModel::WidthKeyUp() {
  sizeManager.OnWidthKeyUp(dpi);
  // For an 800 x 600 document, typing a width of 400 sets the height to 600 / 800 * 400 = 300.
  if (aspect) sizeManager.SetY(static_cast<double>(docHeight) / docWidth * sizeManager.widthPx, dpi);
}

void CCanvasSizeModel::HeightKeyUp() {
  sizeManager.OnHeightKeyUp(dpi);
  if (aspect) sizeManager.SetX(static_cast<double>(docWidth) / docHeight * sizeManager.heightPx, dpi);
}

void CCanvasSizeModel::Click(int x, int y, int pickerWidth) {
  // For a 90-wide picker the cell is 30, so a click at (65, 10) gives column 2, row 0 and anchor
  // 2.
  const int cell = std::max(pickerWidth / 3, 1);
  // Clamping keeps clicks on or past the right or bottom edge inside the grid.
  const int col = std::clamp(x / cell, 0, 2);
  const int row = std::clamp(y / cell, 0, 2);
  anchor = col + row * 3;
}

void CCanvasSizeModel::Result(int* width, int* height) const {
  SizeFromDialog(sizeManager.widthPx, sizeManager.heightPx, width, height);
}

void CCanvasSizeModel::AnchorCell(int pickerWidth, int* x0, int* y0, int* d) const {
  const int cell = pickerWidth / 3;
  *x0 = (anchor % 3) * cell;
  *y0 = (anchor / 3) * cell;
  *d = std::max(cell - 1, 1);
}

void CCanvasSizeModel::FitPreview(int pw, int ph, NRECT* thumb) {
  NRECT fit;
  FitRect(pw, ph, docWidth, docHeight, &fit);
  // At least 1 pixel per side keeps both scales above zero.
  fit.width = std::max(fit.width, 1);
  fit.height = std::max(fit.height, 1);
  scaleX = static_cast<double>(fit.width) / docWidth;
  scaleY = static_cast<double>(fit.height) / docHeight;
  *thumb = NRECT(pw / 2 - fit.width / 2, ph / 2 - fit.height / 2, fit.width, fit.height);
}

void CCanvasSizeModel::Outline(const NRECT& thumb, int* x0, int* y0, int* dx, int* dy) const {
  const int w = TruncInt(sizeManager.widthPx);
  const int h = TruncInt(sizeManager.heightPx);
  // Where the new canvas lies in old-canvas coordinates for the anchor.
  const int col = anchor % 3;
  const int row = anchor / 3;
  // Column 0 aligns left, 1 centres and 2 aligns right. An 800-wide document with a 1000-wide new
  // canvas, centred, gives ox = 400 - 500 = -100, so the outline starts left of the thumbnail.
  const int ox = col == 0 ? 0 : (col == 1 ? docWidth / 2 - w / 2 : docWidth - w);
  const int oy = row == 0 ? 0 : (row == 1 ? docHeight / 2 - h / 2 : docHeight - h);
  *x0 = TruncInt(ox * scaleX + thumb.x);
  *y0 = TruncInt(oy * scaleY + thumb.y);
  *dx = std::max(TruncInt(w * scaleX) - 1, 1);
  *dy = std::max(TruncInt(h * scaleY) - 1, 1);
}

}  // namespace sarn
