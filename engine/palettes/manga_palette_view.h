#pragma once
// The swatch palette's grid: the shown slot's swatches in rows of square cells,
// drawn into an off-screen image below the window's panel. A press selects, a
// right click sets the background colour, and a drag moves a swatch unless the
// palette is locked. The swatch list and the scroll bar belong to the window.

#include <cstdint>
#include <vector>

#include "engine/palettes/manga_view_layer.h"
#include "engine/palettes/palette_file.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/scroll_bar_fit.h"

namespace sarn {

// What a pointer operation asks of the window.
struct CPaletteUpdate {
  static constexpr int32_t kNothing = 0;
  static constexpr int32_t kSelect = 1;      // select swatch `index` (it becomes the foreground)
  static constexpr int32_t kBackground = 2;  // swatch `bgIndex` becomes the background colour
  int32_t kind = kNothing;
  int32_t index = 0;
  int32_t bgIndex = 0;
};

class CMangaPaletteView {
 public:
  TScrollBarState* scrollBar = nullptr;  // not owned
  int32_t top = 0;
  bool locked = false;
  std::vector<CMangaPalette>* list = nullptr;  // not owned
  CImageViewWin32 image;
  int32_t lastButton = kButtonLeft;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  bool dragging = false;
  int32_t dragIndex = -1;
  bool skipPress = false;
  int32_t onIndex = -1;
  int32_t activeIndex = -1;
  int32_t columns = 0;
  int32_t rows = 0;

  void Initialize(TScrollBarState* bar, int topOffset, std::vector<CMangaPalette>* swatches);
  void Initialize(int topOffset, std::vector<CMangaPalette>* swatches);
  CPaletteUpdate OnResize(int w, int h);
  // Draws the grid into `image` (the window shows it at (0, top)).
  void UpdateView();
  CPaletteUpdate OnMouseDown(int x, int y, TButtonType button);
  CPaletteUpdate OnMouseMove(int x, int y, TButtonType button);
  CPaletteUpdate OnMouseUp(int x, int y, TButtonType button);
  void OnDoubleClick() { skipPress = true; }
  void ClearIndex() { onIndex = activeIndex = -1; }
  void SetActiveIndex(int i);
  void SetOnIndex(int i);
  // Selects the first swatch equal to c in all 32 bits; unchanged when none is.
  void SetColor(TBpp32 c);
  void EraseActive();
  bool DeleteEnabled() const { return Count() > 0 && activeIndex >= 0 && activeIndex < Count(); }
  CMangaPalette* ActivePalette() { return DeleteEnabled() ? &(*list)[static_cast<size_t>(activeIndex)] : nullptr; }
  int BarPos() const { return scrollBar ? scrollBar->position : 0; }
  // The cell size.
  static int W();
  // The swatch at a window point, -1 for none.
  int OnIndex(int x, int y) const;
  int Count() const { return list ? static_cast<int>(list->size()) : 0; }
};

}  // namespace sarn
