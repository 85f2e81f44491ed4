/*
 * Computes the print dialog's preview geometry and draws it into engine images. PrintPreviewLayout
 * fits the paper into the preview area and sizes the document thumbnail from the printer and
 * document resolutions. PrintPreviewThumbPos places that thumbnail on the fitted paper.
 * DrawPrintPreview uses both to paint the paper onto a checkerboard, blit and frame the thumbnail,
 * then frame the paper; the caller sizes the paper image from the layout first.
 */
#include "app/project/print_out_preview.h"

#include <algorithm>

#include "engine/draw/draw_line.h"
#include "engine/raster/rect.h"

namespace sarn {

namespace {

// One-pixel lines around (x, y, width, height); a one-pixel side is still drawn two
// pixels wide so that the frame stays visible.
void FramePreviewRect(CImage32* image, int x, int y, int width, int height, TBpp32 colour) {
  // For width 10 the right edge is x + 9; for width 1 or 0 it is x + 1, so even an empty side
  // still spans two columns.
  const int right = x + std::max(1, width - 1);
  const int bottom = y + std::max(1, height - 1);
  // The top and bottom lines run the full width, while the sides start one pixel below the top and
  // end one above the bottom, so no corner pixel is drawn twice.
  DrawLine(image, x, y, right, y, colour, 128);
  DrawLine(image, x, bottom, right, bottom, colour, 128);
  DrawLine(image, x, y + 1, x, bottom - 1, colour, 128);
  DrawLine(image, right, y + 1, right, bottom - 1, colour, 128);
}

}  // namespace

TPrintPreviewLayout PrintPreviewLayout(const CPrintOutInfo& info, int previewWidth, int previewHeight,
                                       int docWidth, int docHeight, int docDpi) {
  TPrintPreviewLayout layout;
  // Without a paper or preview size the header's defaults stand: a 1x1 paper, zero scales and no
  // thumbnail.
  if (info.paperWidth <= 0 || info.paperHeight <= 0 || previewWidth <= 0 || previewHeight <= 0) return layout;
  NRECT fit;
  // The fitted size is kept at least 1, so neither scale below can be zero.
  FitRect(previewWidth, previewHeight, info.paperWidth, info.paperHeight, &fit);
  layout.paperWidth = std::max(1, fit.width);
  layout.paperHeight = std::max(1, fit.height);
  layout.scaleX = static_cast<double>(layout.paperWidth) / info.paperWidth;
  layout.scaleY = static_cast<double>(layout.paperHeight) / info.paperHeight;
  // The paper and its scales are already set here, so a document without size still gets a paper,
  // only no thumbnail.
  if (docDpi <= 0 || docWidth <= 0 || docHeight <= 0) return layout;
  // The document at its own resolution on the printer's, then at preview scale.
  layout.thumbWidth = static_cast<int>(layout.paperWidth * (static_cast<double>(info.dpiX) / docDpi) *
                                       (static_cast<double>(docWidth) / info.paperWidth));
  // For a 2480-pixel document at 300 dpi on 4960-pixel paper at 600 dpi fitted to 200 preview
  // pixels, the width is 200 * 2 * 0.5 = 200, which spans the paper; the height is found the same
  // way, and both truncate toward zero.
  layout.thumbHeight = static_cast<int>(layout.paperHeight * (static_cast<double>(info.dpiY) / docDpi) *
                                        (static_cast<double>(docHeight) / info.paperHeight));
  return layout;
}

void PrintPreviewThumbPos(const TPrintPreviewLayout& layout, const CPrintOutInfo& info, int position, int* x,
                          int* y) {
  // Otherwise the printer's offsets, in printer pixels, are scaled to preview pixels and
  // truncated: offset 100 at scale 200/4960 gives 4.
  if (position == 1) {
    *x = layout.paperWidth / 2 - layout.thumbWidth / 2;
    *y = layout.paperHeight / 2 - layout.thumbHeight / 2;
  } else {
    *x = static_cast<int>(layout.scaleX * info.offsetX);
    *y = static_cast<int>(layout.scaleY * info.offsetY);
  }
}

void DrawPrintPreview(CImage32* preview, CImage32* paper, const CImage32& thumb, const TPrintPreviewLayout& layout,
                      const CPrintOutInfo& info, int position) {
  // The whole preview is repainted on each call, so it needs no clearing beforehand.
  preview->FillChecker(TBpp32(0xFFFFFFFFu), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  paper->Fill(TBpp32(0xFFFFFFFFu));
  int x = 0;
  int y = 0;
  PrintPreviewThumbPos(layout, info, position, &x, &y);
  // An empty thumbnail leaves the paper blank and unframed.
  if (thumb.width > 0 && thumb.height > 0) {
    paper->Blt(x, y, &thumb);
    FramePreviewRect(paper, x, y, thumb.width, thumb.height, TBpp32(0xFF0000FFu));
  }
  // The paper is centred on the preview the same way the centred thumbnail is on the paper, and
  // its frame is drawn after the blit so that it lies over the paper's edge.
  const int u = preview->width / 2 - paper->width / 2;
  const int v = preview->height / 2 - paper->height / 2;
  preview->Blt(u, v, paper);
  FramePreviewRect(preview, u, v, paper->width, paper->height, TBpp32(0xFF000000u));
}

}  // namespace sarn
