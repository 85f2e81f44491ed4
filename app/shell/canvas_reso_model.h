#pragma once
// What the image size dialog computes without a window: the new size in pixels with
// the proportion lock (from the document or the active layer), the two units moving
// together, and the resolution typed beside them (600 when it is not an integer).

#include <string>

#include "engine/util/unit_size_manager.h"

namespace sarn {

class CCanvasResoModel {
 public:
  // The size the proportions come from (the document's or the active layer's).
  void Fill(int width, int height, int dpi, int aspectSource);
  // The resolution text as an integer, 600 when it is not one.
  int Dpi() const;
  void WidthKeyUp();
  void HeightKeyUp();
  // The width unit chosen: the height follows it (and the other way round).
  void SelectUnitX();
  void SelectUnitY();
  // The resolution was retyped: physical sizes keep their size.
  void DpiKeyUp() { sizeManager.UpdateDpi(Dpi()); }
  void AspectCorrectWidth();
  void AspectCorrectHeight();
  void Result(int* width, int* height) const;

  CUnitSizeManager sizeManager;
  std::string dpiText = "600";
  bool updating = false;
  int aspectSource = 0;  // 0 the document, 1 the active layer
  bool aspect = true;    // kept between showings
  int sourceWidth = 1;
  int sourceHeight = 1;
};

}  // namespace sarn
