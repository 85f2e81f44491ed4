#pragma once
// The blur, mosaic, noise and effect-line dialog tests: a canvas with a painted
// layer, a dialog answered by the test while it is shown, and pixel comparisons.

#include <QCoreApplication>
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "app/filters/filter_host.h"
#include "engine/filters/filter_info.h"
#include "engine/util/tick.h"
#include "engine/view/manga_view_info.h"
#include "engine/raster/image_tile.h"
#include "tests/app/filters/filter_env.h"

namespace sarn::test {

// Every pixel of a tiled image, row by row.
template <class T>
std::vector<uint32_t> TilePixels(const T& img) {
  std::vector<uint32_t> out;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const auto p = img.PixelGet(x, y);
      if constexpr (T::kIs32) out.push_back(p.Word());
      else if constexpr (T::kIs8) out.push_back(p.v);
      else out.push_back(p.Bit());
    }
  return out;
}

class CFilterDialogTest : public CFilterCanvasTest {
 protected:
  // The dialog is shown, answer runs (true for OK) and it is hidden again.
  void Answer(const std::function<bool(QDialog*)>& answer) {
    FilterHost().runDialog = [answer](QDialog* d) {
      d->show();
      QCoreApplication::processEvents();
      const bool ok = answer(d);
      d->hide();
      return ok;
    };
  }
  int Steps() const { return canvas->child->undo.steps; }
  std::string LastLabel() const {
    const auto* u = canvas->child->undo.NextUndo();
    return u ? u->label : std::string();
  }
  // A copy of the active layer's 32-bit tiles, filtered directly over the whole layer.
  template <class TRun>
  std::vector<uint32_t> Direct32(const TRun& run) {
    CImageTile32 copy;
    copy.Copy(Layer()->img32);
    CFilterInfo info;
    info.rect = NRECT(0, 0, copy.Width(), copy.Height());
    run(&info, &copy);
    return TilePixels(copy);
  }
  template <class TRun>
  std::vector<uint32_t> Direct8(const TRun& run) {
    CImageTile8 copy;
    copy.Copy(Layer()->img8);
    CFilterInfo info;
    info.rect = NRECT(0, 0, copy.Width(), copy.Height());
    run(&info, &copy);
    return TilePixels(copy);
  }
};

}  // namespace sarn::test
