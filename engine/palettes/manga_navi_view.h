#pragma once
// The navigator's picture: the whole document of the active canvas reduced to fit,
// with a red frame around the part the canvas shows, and the drags on it (left
// moves the canvas view, right zooms it). The document keeps the fitted preview and
// the working preview it is made from; this class only fills and reads them.

#include <cstdint>

#include "engine/palettes/manga_view_layer.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaEvent;
class CMangaView;

class CMangaNaviView {
 public:
  static constexpr uint32_t kBackground = 0xFF808080u;
  // Fitted previews of at most this many pixels are always area-averaged.
  static constexpr int64_t kAverageLimit = 102400;

  CImageViewWin32 display;

  CMangaNaviView();

  void Initialize(int toolBarHeight) { toolBarHeight_ = toolBarHeight; }
  int ToolBarHeight() const { return toolBarHeight_; }
  // Sizes the display image to width x height (less the tool bar while there is a
  // view) and renders the fitted preview. A document that fits in less than one
  // pixel either way gets no preview and takes no drag.
  void OnResize(CMangaView* view, int width, int height, bool highQuality);
  // Draws the preview and the view frame and shows them on the window. False, with
  // nothing shown, while the document is busy.
  bool UpdateView(ViewWindow window, CMangaView* view);
  // Re-renders the working preview and the fitted one from it, when the view has a
  // preview.
  void Render(CMangaView* view, bool highQuality);
  bool HasPreview() const { return hasPreview_; }

  // The drags: event is the canvas window's input hub (none without a canvas).
  void OnMouseDown(ViewWindow window, CMangaView* view, CMangaEvent* event, int x, int y, TButtonType button);
  void OnMouseMove(ViewWindow window, CMangaView* view, CMangaEvent* event, int x, int y, TButtonType button);
  void OnMouseUp(CMangaEvent* event);
  bool Dragging() const { return dragging_; }

  // The fitted preview from the working one: area average up to kAverageLimit
  // pixels or with highQuality, else the nearest pixel.
  static void Draw(CImage32* fitted, const CImage32* working, bool highQuality);

  void SetBGColor(TBpp32 colour) { background_ = colour; }
  // Where the fitted preview sits in the display image (0, 0 without a view).
  void NaviImgPos(CMangaView* view, int* x, int* y) const;
  // A display-image point in document pixels (0, 0 without a view or preview).
  void ClientToImage(CMangaView* view, int x, int y, int* docX, int* docY) const;

  // The paper the previews are rendered on: the document's background colour, or
  // white over the checker background.
  static TBpp32 PaperColor(const CMangaView* view);

 private:
  int toolBarHeight_ = 0;
  int anchorX_ = 0;
  int anchorY_ = 0;
  int lastY_ = 0;
  int mouseX_ = 0;
  int mouseY_ = 0;
  bool dragging_ = false;
  bool hasPreview_ = false;
  TBpp32 background_{kBackground};
};

}  // namespace sarn
