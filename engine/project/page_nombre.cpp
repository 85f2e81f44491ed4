/*
 * Renders a page's number as a text-balloon image and puts it on the page's document as an
 * overlay. GetNombreImage draws the text and works out the image's top-left corner relative to the
 * page centre from the position setting, the page side and the project's and page's adjustments.
 * SetNombre clears the overlays, then shifts one offset (or two for a spread) by the document
 * centre and adds each image. UpdateNombre finds the page by its document path and calls
 * ReadPageInfo, which SetNombre needs first, before drawing or clearing.
 */
#include "engine/project/page_nombre.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/project/manga_page.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/font_list.h"
#include "engine/util/units.h"
#include "engine/vector/text_balloon.h"

namespace sarn {
namespace {

// The decimal text is built in narrow chars and widened one by one, which is exact because it
// holds only digits and '-', so -3 becomes u"-3".
std::u16string NombreText(int64_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// Offsets are added in 64 bits and held to the int range: a template read from a
// file may be any size.
int NombreClampInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// x and y arrive in 64 bits because the page-centre offset plus the document centre, plus a spread
// shift, may pass the int range; they are clamped only at the end.
void PlaceNombre(CMangaEngine* document, const CImage32& image, int64_t x, int64_t y) {
  COverlayImage* overlay = document->overlay->AddOverlay(&image);
  // Eight overlays already: this number is left out.
  if (overlay) overlay->SetOfs(NombreClampInt(x), NombreClampInt(y));
}

}  // namespace

bool GetNombreImage(const CMangaProjectView& project, const CMangaPage* page, const CMangaEngine* document,
                    const CFontList* fonts, CImage32* image, int* x, int* y, int index) {
  // The outputs are zeroed before any check, so that every false return leaves *x = *y = 0.
  if (x) *x = 0;
  if (y) *y = 0;
  if (!page || !document || !image || !page->singleComic || page->nombreDisabled) return false;
  const CMangaNombreInfo& info = project.nombreInfo;

  std::u16string face = info.font;
  uint32_t charset = 0;
  // The first listed font replaces the project's only when the list has the project's font missing
  // and is not empty. The charset is then looked up for whichever face won. Without a list the
  // charset stays 0.
  if (fonts) {
    if (!fonts->FontExists(face) && fonts->FontNum() > 0) face = fonts->FontName(0);
    charset = fonts->Charset(face);
  }
  CTextBalloon balloon;
  balloon.SetFont(face, charset);
  balloon.unit = 0;
  balloon.cs = info.size;
  balloon.aa = false;
  // The index and begin are added in 64 bits before the text is made, so index 2 with begin -1
  // prints "1" and no int sum can overflow.
  balloon.AddLine(NombreText(static_cast<int64_t>(index) + project.begin));
  balloon.color = TBpp32(0xFF000000u);
  // The white edge is drawn only when it is enabled and has a positive width; any other case sets
  // the width to 0.
  if (info.edgeEnabled && info.edgePixel > 0) {
    balloon.edgePixel = info.edgePixel;
    balloon.edgeColor = TBpp32(0xFFFFFFFFu);
  } else {
    balloon.edgePixel = 0;
  }
  const int dpi = document->Dpi();
  if (!balloon.UpdateImage(image, dpi)) return false;
  // The placement below uses the size of the rendered image, not the font size.
  const int w = image->width;
  const int h = image->height;

  const double ow = Cm2Pixel(page->comicTemplate.outerWidth, dpi);
  const double oh = Cm2Pixel(page->comicTemplate.outerHeight, dpi);
  const int side = project.Side(index);
  // The adjustments are scaled by 0.1 before the centimetre conversion, so they count tenths of a
  // centimetre. The project's and the page's values add up.
  const double ax = Cm2Pixel(info.adjustX * 0.1, dpi) + Cm2Pixel(page->nombreAdjustX * 0.1, dpi);
  const double ay = Cm2Pixel(info.adjustY * 0.1, dpi) + Cm2Pixel(page->nombreAdjustY * 0.1, dpi);
  // Toward the binding: leftwards on a right-hand page, rightwards on a left-hand one.
  const double dx = side == 0 ? -ax : ax;
  // A positive Y adjustment lowers y, moving the number up from the bottom line.
  const double dy = -ay;
  // A page value of -1 means the page follows the project's position.
  const int pos = page->nombrePos == -1 ? info.pos : page->nombrePos;

  double fx = 0.0;
  double fy = 0.0;
  bool offsets = true;
  // The top edge that puts the image's bottom edge on the frame's bottom line: with oh 1000 and h
  // 40 it is 460, so the image spans 460 to 500.
  const double bottom = oh * 0.5 - h;
  switch (pos) {
    case 0:  // centre of the bottom line
      // Integer halving: with w 41 the offset is -20, so the image sits one pixel right of exact
      // centre.
      fx = -(w / 2);
      fy = bottom;
      break;
    case 1:  // outer corner
      // On side 0 the image's right edge meets the frame's right edge; on the other side its left
      // edge meets the frame's left edge. Case 2 mirrors this.
      fx = side == 0 ? ow * 0.5 - w : -(ow * 0.5);
      fy = bottom;
      break;
    case 2:  // inner corner
      fx = side == 0 ? -(ow * 0.5) : ow * 0.5 - w;
      fy = bottom;
      break;
    case 3:  // hidden in the gutter, level with the page centre
      fx = side == 0 ? -(ow * 0.5) : ow * 0.5 - w;
      fy = -(w / 2);
      // The adjustments are not applied here, so they cannot move the hidden number.
      offsets = false;
      break;
    // Any other position value leaves the top-left corner at the page centre, with the adjustments
    // still added.
    default:
      break;
  }
  if (offsets) {
    fx += dx;
    fy += dy;
  }
  if (x) *x = TruncInt(fx);
  if (y) *y = TruncInt(fy);
  return true;
}

void SetNombre(const CMangaProjectView& project, const CMangaPage* page, CMangaEngine* document,
               const CFontList* fonts, int index) {
  if (!document) return;
  // The overlays are cleared before any check, so a page without a guide, or a spread without a
  // facing page, ends with no number.
  document->overlay->ClearOverlay();
  if (!page || !page->singleComic) return;
  // GetNombreImage's offsets are relative to the page centre; adding the document centre turns
  // them into document coordinates.
  const int64_t cx = document->width / 2;
  const int64_t cy = document->height / 2;
  CImage32 image;
  int x = 0;
  int y = 0;
  if (!page->spread) {
    if (GetNombreImage(project, page, document, fonts, &image, &x, &y, index)) {
      PlaceNombre(document, image, x + cx, y + cy);
    }
    return;
  }
  // A spread: two pages side by side, each centred half a finished width (plus the
  // guide's own offset) away from the document centre.
  const int n = project.NeighborIndex(index);
  if (n < 0) return;
  const int dpi = document->Dpi();
  // The open offset and the half width are each truncated before they are added.
  const int64_t off = static_cast<int64_t>(TruncInt(Cm2Pixel(page->comicTemplate.openOffset, dpi))) +
                      TruncInt(Cm2Pixel(page->comicTemplate.outerWidth, dpi) * 0.5);
  // The own page's centre moves left on side 1 and right otherwise, and the facing page goes the
  // opposite way. With off 2000 on side 0, this page gets +2000 and the facing page gets -2000.
  const int64_t own = project.Side(index) == 1 ? -off : off;
  if (GetNombreImage(project, page, document, fonts, &image, &x, &y, index)) {
    PlaceNombre(document, image, x + cx + own, y + cy);
  }
  // The same page record is passed with the facing index, so the second image takes n's number and
  // side but this page's position and adjustments.
  if (GetNombreImage(project, page, document, fonts, &image, &x, &y, n)) {
    PlaceNombre(document, image, x + cx - own, y + cy);
  }
}

void ClearNombre(CMangaEngine* document) {
  if (document) document->overlay->ClearOverlay();
}

bool UpdateNombre(CMangaProjectView& project, const std::u16string& documentPath, CMangaEngine* document,
                  const CFontList* fonts) {
  if (!document) return false;
  int index = -1;
  // Page fills index with the page's position, which ReadPageInfo and SetNombre both need.
  CMangaPage* page = project.Page(documentPath, &index);
  if (!page) return false;
  project.ReadPageInfo(index);
  if (project.nombre) {
    SetNombre(project, page, document, fonts, index);
  } else {
    ClearNombre(document);
  }
  // True once the page is found, whether numbers were drawn or cleared.
  return true;
}

}  // namespace sarn
