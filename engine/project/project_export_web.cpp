/*
 * Exports pages as PNG or JPEG pictures sized for screens. WebExportSize picks a box, either the
 * document or, when cutting a single-comic page, the template's outer frame in pixels, and the
 * output size that fits that box within the width and height limits. WebComposite rasterises the
 * page into the box, and ExportProjectWeb stretches the box to the output size by averaging and
 * saves it. ReadWebExportSide turns a typed side limit into a number, refusing text that is not a
 * plain integer.
 */
#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_nombre.h"
#include "engine/project/project_export.h"
#include "engine/project/project_export_page.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

// For example 0 becomes 1, and anything above kWebExportMaxSide becomes kWebExportMaxSide.
int WebSideLimit(int v) { return std::clamp(v, 1, kWebExportMaxSide); }

// The composite of the document in the box: the whole document, or the box centred
// on the page centre with what lies outside it cut off (and, for a box larger than
// the page, left empty).
template <class Tile>
bool WebComposite(CMangaEngine* document, const CRasterizeOption& option, const TWebExportSize& size,
                  ProgressCallback progress, Tile* out) {
  const int w = document->width;
  const int h = document->height;
  // Without cutting, the box size is ignored and the composite is the document at its own size.
  if (!size.cut) return out->Resize(w, h) && document->raster->Rasterize(out, &option, 0, h, progress);
  Tile whole;
  if (!whole.Resize(w, h) || !document->raster->Rasterize(&whole, &option, 0, h, progress)) return false;
  if (!out->Resize(size.boxWidth, size.boxHeight)) return false;
  // Centre offsets: a 1000-wide page in an 800-wide box gives dx = 400 - 500 = -100, so sx = 100,
  // x = 0 and cw = min(900, 800) = 800. In a 1200-wide box dx = 100, so x = 100 and cw = 1000.
  const int dx = size.boxWidth / 2 - w / 2;
  const int dy = size.boxHeight / 2 - h / 2;
  // Clipped here, to both images, so that the blit sees only rectangles inside them.
  const int sx = std::max(0, -dx);
  const int sy = std::max(0, -dy);
  const int x = std::max(0, dx);
  const int y = std::max(0, dy);
  const int cw = std::min(w - sx, size.boxWidth - x);
  const int ch = std::min(h - sy, size.boxHeight - y);
  // No overlap leaves the box empty, which still counts as success.
  if (cw <= 0 || ch <= 0) return true;
  CBltInfo<typename Tile::PixelType> info;
  info.type = kBltCopy;
  info.opacity = 255;
  out->Blt(&info, x, y, whole, sx, sy, cw, ch);
  return true;
}

}  // namespace

// The box is the document, floored to 1 x 1, unless cutting is asked for on a single-comic page.
// The output is the box fitted into the clamped limits, each side at least 1.
TWebExportSize WebExportSize(const CMangaPage& page, int docWidth, int docHeight, int dpi, bool cut,
                             int maxWidth, int maxHeight) {
  TWebExportSize s;
  s.boxWidth = std::max(docWidth, 1);
  s.boxHeight = std::max(docHeight, 1);
  if (cut && page.singleComic) {
    const TComicTemplate& t = page.comicTemplate;
    s.cut = true;
    // An open template is a two-page spread, and its width limit is doubled below.
    s.spreadFactor = t.open ? 2 : 1;
    // In centimetres: an open template spans two outer widths plus the cut size, so outerWidth 18
    // and cutSize 1 give 37.
    const double cm = t.open ? 2.0 * t.outerWidth + t.cutSize : t.outerWidth;
    // A frame that reads as nothing still makes a picture of one pixel.
    s.boxWidth = std::max(TruncInt(Cm2Pixel(cm, dpi)), 1);
    s.boxHeight = std::max(TruncInt(Cm2Pixel(t.outerHeight, dpi)), 1);
  }
  NRECT fit;
  // With maxWidth 800 an open spread may fit into 1600 pixels across, while the height limit is
  // not scaled.
  FitRect(s.spreadFactor * WebSideLimit(maxWidth), WebSideLimit(maxHeight), s.boxWidth, s.boxHeight, &fit);
  s.width = std::max(fit.width, 1);
  s.height = std::max(fit.height, 1);
  return s;
}

// Accepts ASCII decimal text with at most one leading sign, and no spaces or other characters. It
// stores the value clamped to 1 .. kWebExportMaxSide, so "0" and "-5" give 1. With side null it
// only checks.
bool ReadWebExportSide(const std::u16string& text, int* side) {
  std::string narrow;
  for (char16_t c : text) {
    // Rejecting anything above 0x7F first means the narrowing cast below loses no bits.
    if (c > 0x7F) return false;
    narrow += static_cast<char>(c);
  }
  const char* first = narrow.data();
  const char* last = first + narrow.size();
  if (first != last && *first == '+') ++first;
  long long v = 0;
  const auto [end, ec] = std::from_chars(first, last, v);
  // A number too large for long long saturates: with a leading minus it becomes 0 and then 1 after
  // the clamp, and otherwise it becomes the maximum side.
  if (ec == std::errc::result_out_of_range && end == last) {
    v = (!narrow.empty() && narrow[0] == '-') ? 0 : kWebExportMaxSide;
  } else if (ec != std::errc() || end != last || first == last) {
    return false;
  }
  if (side) *side = static_cast<int>(std::clamp<long long>(v, 1, kWebExportMaxSide));
  return true;
}

TProjectExportResult ExportProjectWeb(CMangaProjectView& project, const TProjectWebExport& options,
                                      const TProjectExportContext& context) {
  TProjectExportResult result;
  const bool grey = options.depth == 1;
  // Greyscale output is always a PNG, whatever format was asked for.
  const bool jpeg = !grey && options.format != 0;
  ForEachExportPage(project, options.from, options.to, options.emptyPages, [&](int i) {
    const int number = ExportPageNumber(project, i);
    const std::u16string path =
        ExportTargetPath(options.folder, jpeg ? ExportJpegName(number) : ExportPNGName(number));
    std::unique_ptr<CMangaEngine> document = LoadExportPage(project, i, context, &result);
    if (!document) return;
    project.ReadPageInfo(i);
    const CMangaPage* page = project.Page(i);
    // The page number is drawn only when the project puts it on exports and the web options also
    // ask for it.
    if (NombreOnExport(project, i) && options.nombre) SetNombre(project, page, document.get(), context.fonts, i);
    const CRasterizeOption option =
        ExportRasterizeOption(*document, options.forceColor, options.ignoreHalftone, false);
    const TWebExportSize size = WebExportSize(*page, document->width, document->height, document->Dpi(),
                                              options.cut, options.maxWidth, options.maxHeight);
    bool ok = false;
    if (grey) {
      // Greyscale uses 8-bit tiles for both the box and the output, and the result is saved as an
      // 8-bit PNG.
      CImageTile8 box;
      CImageTile8 out;
      ok = WebComposite(document.get(), option, size, context.progress, &box) &&
           out.Resize(size.width, size.height) &&
           Stretch8(&out, &box, 0, 0, size.width, size.height, kStretchAverage, nullptr) &&
           SavePng8(path, out, nullptr);
    } else {
      CImageTile32 box;
      // The colour composite is built once; it then goes either to a JPEG at kWebExportJpegQuality
      // through a CImage32, or to a 32-bit PNG through a tile.
      ok = WebComposite(document.get(), option, size, context.progress, &box);
      if (ok && jpeg) {
        CImage32 out;
        ok = out.Resize(size.width, size.height) && out.width == size.width && out.height == size.height &&
             Stretch32(&out, &box, 0, 0, size.width, size.height, kStretchAverage, nullptr) &&
             SaveJpeg(&out, path, kWebExportJpegQuality);
      } else if (ok) {
        CImageTile32 out;
        ok = out.Resize(size.width, size.height) &&
             Stretch32(&out, &box, 0, 0, size.width, size.height, kStretchAverage, nullptr) &&
             SavePng32(path, out, nullptr);
      }
    }
    if (ok) {
      ++result.written;
    } else {
      AddExportFailure(&result, number, TProjectExportFailureKind::kWrite, path);
    }
  });
  return result;
}

}  // namespace sarn
