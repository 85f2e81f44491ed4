#pragma once
// What the canvas size dialog computes without a window: the size kept in pixels
// (shown in a unit), the proportion lock, the anchor cell picked on the 3 x 3 picker
// and where the new canvas's outline lies over the document thumbnail.

#include "engine/raster/rect.h"
#include "engine/util/unit_size_manager.h"

namespace sarn {

class CCanvasSizeModel {
 public:
  // The document the dialog is filled with; both sides show its size in pixels.
  void Fill(int docWidth, int docHeight, int dpi);
  void WidthKeyUp();
  void HeightKeyUp();
  void SelectUnitX() { sizeManager.OnSelectUnitX(dpi); }
  void SelectUnitY() { sizeManager.OnSelectUnitY(dpi); }
  // A click at (x, y) of a picker `pickerWidth` wide chooses the anchor.
  void Click(int x, int y, int pickerWidth);
  // The pixel size OK hands to the command (rounded, clamped).
  void Result(int* width, int* height) const;
  // The chosen cell of the picker: its top-left corner and side less one.
  void AnchorCell(int pickerWidth, int* x0, int* y0, int* d) const;
  // The thumbnail's scale and its place centred in the preview.
  void FitPreview(int previewWidth, int previewHeight, NRECT* thumb);
  // The new canvas's outline over that thumbnail: corner and sides less one.
  void Outline(const NRECT& thumb, int* x0, int* y0, int* dx, int* dy) const;

  CUnitSizeManager sizeManager;
  int docWidth = 1;
  int docHeight = 1;
  int dpi = 600;
  int anchor = 4;  // kept between showings
  bool aspect = false;
  double scaleX = 1.0;
  double scaleY = 1.0;
};

}  // namespace sarn
