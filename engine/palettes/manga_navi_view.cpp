/*
 * Draws the navigator's fitted preview and the frame of the canvas view, and turns drags on it
 * into pans and zooms. OnResize sizes the display image, has the document size its previews to the
 * fitted rectangle, and renders. Render paints the document into the working preview at naviScale
 * on the paper colour, then reduces that into the fitted preview. UpdateView centres the fitted
 * preview in the display, draws the visible area over it, and shows the result below the tool bar.
 * A press stores a zoom anchor and then runs a move. hasPreview_ gates drawing, drags and
 * coordinate mapping alike.
 */
#include "engine/palettes/manga_navi_view.h"

#include <cmath>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/draw/draw_line.h"
#include "engine/input/manga_event.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/manga_view_preview.h"
#include "platform/worker_pool.h"

namespace sarn {

namespace {

constexpr TBpp32 kRed(0xFFFF0000u);
constexpr TBpp32 kWhite(0xFFFFFFFFu);
// Number of row bands a large high-quality reduction is split into.
constexpr int kChunks = 32;

CMangaEngine* DocOf(CMangaView* view) { return view ? view->document : nullptr; }

// One-pixel box: top and bottom edges from left to right, the sides between them.
void Box(CImageViewWin32* image, int left, int top, int right, int bottom, TBpp32 colour, uint8_t op) {
  DrawLine(image, left, top, right, top, colour, op);
  DrawLine(image, left, bottom, right, bottom, colour, op);
  DrawLine(image, left, top + 1, left, bottom - 1, colour, op);
  DrawLine(image, right, top + 1, right, bottom - 1, colour, op);
}

// Keeps each box at least one pixel across, so a deep zoom still leaves a visible frame.
int AtLeastOne(int n) { return n > 0 ? n : 1; }

}  // namespace

// The display is never empty, even before the first resize.
CMangaNaviView::CMangaNaviView() { display.Resize(1, 1); }

TBpp32 CMangaNaviView::PaperColor(const CMangaView* view) {
  const CMangaEngine* doc = view ? view->document : nullptr;
  if (!doc || doc->checkerBG) return kWhite;
  return doc->bgColor;
}

void CMangaNaviView::OnResize(CMangaView* view, int width, int height, bool highQuality) {
  CMangaEngine* doc = DocOf(view);
  // The tool bar strip is taken off only while there is a document; without one the display covers
  // the whole height.
  const int h = doc ? height - toolBarHeight_ : height;
  display.Resize(std::max(width, 1), std::max(h, 1));
  // Cleared before the early returns, so a failed fit leaves no preview and refuses drags.
  hasPreview_ = false;
  if (!doc) return;
  NRECT fit;
  FitRect(display.width, display.height, doc->width, doc->height, &fit);
  // A sliver of a window fits the page in no pixel: the preview sizes would be 0
  // and the drag would divide by them.
  if (fit.width < 1 || fit.height < 1 || doc->width < 1 || doc->height < 1) return;
  doc->ResizePreview(fit.width, fit.height);
  hasPreview_ = true;
  Render(view, highQuality);
}

void CMangaNaviView::Render(CMangaView* view, bool highQuality) {
  CMangaEngine* doc = DocOf(view);
  if (!doc || !hasPreview_) return;
  DrawPreview(view, &doc->naviImage, doc->naviScale, PaperColor(view));
  Draw(&doc->previewImage, &doc->naviImage, highQuality);
  // After a render, the merged image's pending dirty area is cleared.
  if (doc->merged) doc->merged->DirtyRect().SetNull();
}

void CMangaNaviView::Draw(CImage32* fitted, const CImage32* working, bool highQuality) {
  // Widened to 64 bits so the pixel count cannot overflow. A 320 x 320 preview (102400 pixels) is
  // always averaged; 321 x 320 is averaged only with highQuality.
  const int64_t area = static_cast<int64_t>(fitted->width) * fitted->height;
  if (area <= kAverageLimit) {
    Stretch32(fitted, working, 0, 0, fitted->width, fitted->height, kStretchAverage, nullptr);
  } else if (highQuality) {
    // A large navigator averages in chunks of rows on the workers; each row depends
    // only on its own source rows, so the chunks give the picture one call would.
    const int rows = fitted->height;
    CWorkerPool::Global().RunChunks(kChunks, [fitted, working, rows](int chunk, int) {
      // The bands split the rows exactly. With 100 rows, chunk 0 covers rows 0 to 3 and chunk 31
      // covers rows 96 to 100. When there are fewer than 32 rows, empty bands are skipped.
      const int y0 = rows * chunk / kChunks;
      const int y1 = rows * (chunk + 1) / kChunks;
      if (y1 > y0) Stretch32(fitted, working, 0, y0, fitted->width, y1 - y0, kStretchAverage, nullptr);
    });
  } else {
    fitted->BltStr(working);
  }
}

bool CMangaNaviView::UpdateView(ViewWindow window, CMangaView* view) {
  // Filled first so the area around the preview, or the whole image without a document, shows the
  // background.
  display.Fill(background_);
  int shift = 0;
  CMangaEngine* doc = DocOf(view);
  if (doc) {
    // Returns before Display, so the window keeps its last picture while the document is busy.
    if (doc->busy) return false;
    shift = toolBarHeight_;
  }
  if (doc && hasPreview_) {
    const CImage32& fitted = doc->previewImage;
    const int fw = fitted.width;
    const int fh = fitted.height;
    // Centres the preview: a 200-wide display with a 150-wide preview gives ox = 25.
    const int ox = display.width / 2 - fw / 2;
    const int oy = display.height / 2 - fh / 2;
    display.Blt(ox, oy, &fitted);

    // sx and sy scale document pixels to preview pixels. (cx, cy) is the document point at the
    // canvas centre, and vw by vh is the document area the zoom lets the canvas show.
    const double z = view->info->zoom;
    const double sx = static_cast<double>(fw) / doc->width;
    const double sy = static_cast<double>(fh) / doc->height;
    const double cw = view->ClientWidth();
    const double ch = view->ClientHeight();
    double cx = 0.0;
    double cy = 0.0;
    view->ClientToImage(0.5 * cw, 0.5 * ch, &cx, &cy);
    const double vw = cw / z;
    const double vh = ch / z;
    const double theta = view->info->rot;
    if (theta != 0.0) {
      const double c = std::cos(theta);
      const double s = std::sin(theta);
      // The view rectangle's corners relative to its centre. Each is rotated by theta, moved to
      // the centre, scaled and offset into the display.
      const double corners[4][2] = {{-vw / 2, -vh / 2}, {vw / 2, -vh / 2}, {vw / 2, vh / 2}, {-vw / 2, vh / 2}};
      double px[4];
      double py[4];
      for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0];
        const double y = corners[i][1];
        px[i] = (x * c - y * s + cx) * sx + ox;
        py[i] = (x * s + y * c + cy) * sy + oy;
      }
      // A white pass one pixel down and to the right is drawn first, so the red outline drawn over
      // it has a light edge on any preview.
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        DrawLineAA2(&display, px[i] + 1.0, py[i] + 1.0, px[j] + 1.0, py[j] + 1.0, kWhite, 255);
      }
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        DrawLineAA2(&display, px[i], py[i], px[j], py[j], kRed, 255);
      }
    } else {
      // The unrotated frame's top-left corner. For example, cx = 500, cw = 800 and z = 2 give
      // document x 300; with sx = 0.1 that is 30 + ox.
      const int x0 = ox + TruncInt((cx - 0.5 * cw / z) * sx);
      const int y0 = oy + TruncInt((cy - 0.5 * ch / z) * sy);
      const int fwid = TruncInt(vw * sx);
      const int fhei = TruncInt(vh * sy);
      // Three nested boxes, each one pixel further in: two opaque red ones, then a faint white
      // one.
      for (int k = 0; k < 3; ++k) {
        const int left = x0 + k;
        const int top = y0 + k;
        const int right = left + AtLeastOne(fwid - 1 - 2 * k);
        const int bottom = top + AtLeastOne(fhei - 1 - 2 * k);
        if (k < 2) {
          Box(&display, left, top, right, bottom, kRed, 255);
        } else {
          Box(&display, left, top, right, bottom, kWhite, 96);
        }
      }
    }
  }
  display.Display(window, 0, shift);
  return true;
}

void CMangaNaviView::OnMouseDown(ViewWindow window, CMangaView* view, CMangaEvent* event, int x, int y,
                                 TButtonType button) {
  dragging_ = hasPreview_ && DocOf(view);
  if (!event || !dragging_) return;
  double ax = 0.0;
  double ay = 0.0;
  // The anchor is the document point at the canvas centre when the press happens. It stays fixed
  // for the whole drag, so a right drag zooms about it.
  view->info->ClientToImage(view->displayBuffer->width * 0.5, view->displayBuffer->height * 0.5, &ax, &ay);
  anchorX_ = TruncInt(ax);
  anchorY_ = TruncInt(ay);
  lastY_ = y;
  // Running a move at once makes a left press jump the view to the pressed point.
  OnMouseMove(window, view, event, x, y, button);
}

void CMangaNaviView::OnMouseMove(ViewWindow window, CMangaView* view, CMangaEvent* event, int x, int y,
                                 TButtonType button) {
  mouseX_ = x;
  mouseY_ = y;
  CMangaEngine* doc = DocOf(view);
  if (!event || !dragging_ || !doc || !hasPreview_) return;
  if (button == kButtonRight) {
    // The zoom step is the upward movement since the last event. lastY_ is updated afterwards, so
    // steps do not add up.
    event->OnNaviZoom(anchorX_, anchorY_, lastY_ - y);
    view->CorrectScrollBar();
    UpdateView(window, view);
    lastY_ = y;
  } else if (button == kButtonLeft) {
    int dx = 0;
    int dy = 0;
    // The tool bar height is taken off because UpdateView shows the display that far down.
    ClientToImage(view, x, y - toolBarHeight_, &dx, &dy);
    event->OnNaviMouseMove(dx, dy);
    view->CorrectScrollBar();
    UpdateView(window, view);
  }
}

void CMangaNaviView::OnMouseUp(CMangaEvent* event) {
  // The event hears about the release only if a drag was running; the flag is cleared either way.
  const bool was = dragging_;
  dragging_ = false;
  if (event && was) event->OnNaviMouseUp();
}

void CMangaNaviView::NaviImgPos(CMangaView* view, int* x, int* y) const {
  *x = 0;
  *y = 0;
  CMangaEngine* doc = DocOf(view);
  if (!doc) return;
  *x = display.width / 2 - doc->previewImage.width / 2;
  *y = display.height / 2 - doc->previewImage.height / 2;
}

void CMangaNaviView::ClientToImage(CMangaView* view, int x, int y, int* docX, int* docY) const {
  *docX = 0;
  *docY = 0;
  CMangaEngine* doc = DocOf(view);
  if (!doc || !hasPreview_) return;
  const int fw = doc->previewImage.width;
  const int fh = doc->previewImage.height;
  if (fw < 1 || fh < 1 || doc->width < 1 || doc->height < 1) return;
  *docX = TruncInt((x + fw / 2 - display.width / 2) / (static_cast<double>(fw) / doc->width));
  *docY = TruncInt((y + fh / 2 - display.height / 2) / (static_cast<double>(fh) / doc->height));
}

}  // namespace sarn
