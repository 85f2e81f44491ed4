/*
 * Writes each chosen page of the project as a PSD file in the export folder and returns how many
 * were written, with a failure entry for each page that could not be. For every page the loop
 * loads the document, takes a thumbnail, draws the page number when the project asks for it,
 * flattens the page with the export rasterize options, frees the loaded document and hands the
 * flat copy to SavePSD. A memory watch is held for the whole page, so a shortage at any step turns
 * the page into a failure instead of a partial file.
 */
#include <algorithm>
#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/psd_writer.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_nombre.h"
#include "engine/project/project_export.h"
#include "engine/project/project_export_page.h"
#include "engine/raster/rect.h"
#include "engine/util/memory_shortage.h"
#include "engine/view/thumbnail.h"

namespace sarn {

TProjectExportResult ExportProjectPSD(CMangaProjectView& project, const TProjectPSDExport& options,
                                      const TProjectExportContext& context) {
  TProjectExportResult result;
  CSavePSDInfo info;
  info.compress = options.compress;
  // The composite has applied both already.
  info.forceColor = false;
  info.ignoreHalftone = false;
  // Only pages from options.from to options.to are visited, and empty pages as options.emptyPages
  // says.
  ForEachExportPage(project, options.from, options.to, options.emptyPages, [&](int i) {
    const int number = ExportPageNumber(project, i);
    const std::u16string path = ExportTargetPath(options.folder, ExportPSDName(number));
    // A thumbnail, number or composite that ran short would go into the file in part:
    // the page fails instead.
    const CMemoryWatch watch;
    std::unique_ptr<CMangaEngine> document = LoadExportPage(project, i, context, &result);
    // A page that could not be loaded is neither written nor counted as a write failure here;
    // LoadExportPage is given the result.
    if (!document) return;
    project.ReadPageInfo(i);
    // The thumbnail is taken before the number is drawn, so it shows none.
    NRECT fit;
    // The thumbnail fits within 112 x 112 pixels, and the floor of 1 below keeps a zero side from
    // failing the resize.
    FitRect(112, 112, document->width, document->height, &fit);
    CImage32 thumb;
    // A failed resize or drawing leaves haveThumb false, and the file is then saved with no
    // thumbnail rather than the page failing.
    const bool haveThumb = thumb.Resize(std::max(fit.width, 1), std::max(fit.height, 1)) &&
                           DrawThumbnail(document.get(), &thumb);
    if (NombreOnExport(project, i)) SetNombre(project, project.Page(i), document.get(), context.fonts, i);
    const CRasterizeOption option =
        ExportRasterizeOption(*document, options.forceColor, options.ignoreHalftone, options.ignoreText);
    std::unique_ptr<CMangaEngine> flat =
        FlattenExportPage(document.get(), option, options.depth == 1 ? 1 : 0, context);
    // Freed before the save, so only the flattened copy is held while the file is written.
    document.reset();
    if (flat && !watch.Short() && SavePSD(path, flat.get(), info, haveThumb ? &thumb : nullptr, SaveJpegCallback, context.progress)) {
      ++result.written;
    } else {
      AddExportFailure(&result, number, TProjectExportFailureKind::kWrite, path);
    }
  });
  return result;
}

}  // namespace sarn
