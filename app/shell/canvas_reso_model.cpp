/*
 * Tracks the resize dialog's values: the source size whose ratio the lock keeps, the dpi text, and
 * a unit size manager holding the width and height. Key and unit events go to the manager first.
 * The aspect step then recomputes the other side from the source ratio, unless the lock is off or
 * Fill is running.
 */
#include "app/shell/canvas_reso_model.h"

#include <algorithm>

#include "app/shell/dialog_text.h"
#include "app/shell/document_commands.h"

namespace sarn {

void CCanvasResoModel::Fill(int width, int height, int dpi, int source) {
  // The flag keeps the aspect steps idle while Set loads the manager.
  updating = true;
  // Clamping to at least 1 keeps the ratios in the aspect steps free of division by zero.
  sourceWidth = std::max(width, 1);
  sourceHeight = std::max(height, 1);
  dpiText = std::to_string(dpi);
  sizeManager.Set(kUnitPixel, kUnitPixel, sourceWidth, sourceHeight, dpi);
  updating = false;
  aspectSource = source;
}

int CCanvasResoModel::Dpi() const { return ParseIntOr(dpiText, 600); }

void CCanvasResoModel::WidthKeyUp() {
  sizeManager.OnWidthKeyUp(Dpi());
  AspectCorrectHeight();
}

void CCanvasResoModel::HeightKeyUp() {
  sizeManager.OnHeightKeyUp(Dpi());
  AspectCorrectWidth();
}

void CCanvasResoModel::SelectUnitX() {
  sizeManager.OnSelectUnitX(Dpi());
  // The height takes the width's new unit, so both sides always show the same unit.
  sizeManager.SetUnitY(sizeManager.unitX, Dpi());
}

void CCanvasResoModel::SelectUnitY() {
  sizeManager.OnSelectUnitY(Dpi());
  sizeManager.SetUnitX(sizeManager.unitY, Dpi());
}

void CCanvasResoModel::AspectCorrectWidth() {
  if (updating || !aspect) return;
  // For a 1000 x 500 source and a height of 300 px, the width becomes 1000 / 500 * 300 = 600 px.
  sizeManager.SetX(static_cast<double>(sourceWidth) / sourceHeight * sizeManager.heightPx, Dpi());
}

void CCanvasResoModel::AspectCorrectHeight() {
  if (updating || !aspect) return;
  sizeManager.SetY(static_cast<double>(sourceHeight) / sourceWidth * sizeManager.widthPx, Dpi());
}

void CCanvasResoModel::Result(int* width, int* height) const {
  SizeFromDialog(sizeManager.widthPx, sizeManager.heightPx, width, height);
}

}  // namespace sarn
