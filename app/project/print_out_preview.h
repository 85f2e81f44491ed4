#pragma once
// What the print dialog shows: the paper fitted into the preview area, the document
// as it will stand on the paper at its physical size, and the preview drawn from
// them. Plain engine images, so the geometry is tested without a window.

#include "engine/raster/image32.h"
#include "engine/util/print_out_info.h"

namespace sarn {

// The preview area of the print dialog.
constexpr int kPrintPreviewWidth = 200;
constexpr int kPrintPreviewHeight = 256;

struct TPrintPreviewLayout {
  int paperWidth = 1;  // the paper fitted into the preview area
  int paperHeight = 1;
  double scaleX = 0.0;  // preview pixels per printer pixel
  double scaleY = 0.0;
  int thumbWidth = 0;  // the document at preview scale
  int thumbHeight = 0;
};

// The layout of a document of docWidth x docHeight pixels at docDpi on the paper of
// info. A paper or document without size gives an empty thumbnail.
TPrintPreviewLayout PrintPreviewLayout(const CPrintOutInfo& info, int previewWidth, int previewHeight,
                                       int docWidth, int docHeight, int docDpi);

// Where the thumbnail's top-left corner stands on the fitted paper: position 1
// centres it (negative when it is larger), any other value puts it at the printer's
// physical offsets.
void PrintPreviewThumbPos(const TPrintPreviewLayout& layout, const CPrintOutInfo& info, int position, int* x,
                          int* y);

// Draws the preview: a checkerboard, the white paper centred on it with the
// thumbnail placed and framed in translucent blue, the paper framed in translucent
// black. paper must have the layout's paper size.
void DrawPrintPreview(CImage32* preview, CImage32* paper, const CImage32& thumb, const TPrintPreviewLayout& layout,
                      const CPrintOutInfo& info, int position);

}  // namespace sarn
