#pragma once
// Page numbers ("nombre"): the number of a page rendered as a small text image and
// put on the page's document as an overlay, on the bottom line of the page's
// finished frame (centred, at its outer or inner corner) or hidden at the inner
// edge. Overlays are drawn over the composite and never saved with the document, so
// the number follows the project's settings wherever the page is shown or exported.

#include <string>

#include "engine/raster/image32.h"

namespace sarn {

class CFontList;
class CMangaEngine;
class CMangaPage;
class CMangaProjectView;

// The largest page-number size in pixels, whatever the points and resolution ask.
constexpr int kNombreMaxPixels = 512;

// Renders the number of page index (index + begin) with the project's settings and
// the page's own, at the document's resolution, into image; *x, *y receive the
// image's top-left corner relative to the page centre. The font is the project's
// when fonts lists it, else the list's first (fonts may be null: the project's font
// is asked for as it is). False, with *x = *y = 0, when the page gets no number: no
// single comic page guide, numbers disabled on the page, or the text cannot be drawn.
bool GetNombreImage(const CMangaProjectView& project, const CMangaPage* page, const CMangaEngine* document,
                    const CFontList* fonts, CImage32* image, int* x, int* y, int index);

// Replaces the document's overlays by the number of page index, or by both numbers
// of a spread (the facing page's number uses this page's settings with its own
// number and side). A page without a single comic guide, and a spread without a
// facing page, get none. The page's document information must have been read
// (CMangaProjectView::ReadPageInfo).
void SetNombre(const CMangaProjectView& project, const CMangaPage* page, CMangaEngine* document,
               const CFontList* fonts, int index);

// Removes the document's overlays.
void ClearNombre(CMangaEngine* document);

// Draws again the numbers of the page whose document lies at documentPath: its
// numbers when the project outputs numbers, none otherwise. False, with the document
// untouched, when no page of the project has that path; the window then has nothing
// to redraw.
bool UpdateNombre(CMangaProjectView& project, const std::u16string& documentPath, CMangaEngine* document,
                  const CFontList* fonts);

}  // namespace sarn
