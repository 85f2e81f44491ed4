/*
 * Prints each page that takes part, across the whole book. For each page it loads a private copy,
 * reads the page information, adds the number overlay, flattens the copy to 8-bit and passes it to
 * the target. A page that fails is recorded and the loop goes on to the next one.
 */
#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_nombre.h"
#include "engine/project/project_export.h"
#include "engine/project/project_export_page.h"

namespace sarn {

TProjectExportResult ExportProjectPrint(CMangaProjectView& project, const TProjectPrintExport& options,
                                        const TProjectExportContext& context, IProjectPrintTarget* target) {
  TProjectExportResult result;
  if (!target || project.pages.empty()) return result;
  // The range runs from begin to the last page's number, so every page index is visited.
  const int last = ExportPageNumber(project, static_cast<int>(project.pages.size()) - 1);
  ForEachExportPage(project, project.begin, last, options.emptyPages, [&](int i) {
    const int number = ExportPageNumber(project, i);
    std::unique_ptr<CMangaEngine> document = LoadExportPage(project, i, context, &result);
    if (!document) return;
    // The page information is read after loading and before SetNombre, which requires it.
    project.ReadPageInfo(i);
    if (NombreOnExport(project, i)) SetNombre(project, project.Page(i), document.get(), context.fonts, i);
    const CRasterizeOption option = ExportRasterizeOption(*document, options.forceColor, options.ignoreHalftone, false);
    // Printed pages are greyscale.
    std::unique_ptr<CMangaEngine> flat = FlattenExportPage(document.get(), option, 1, context);
    // The layered copy is released before printing, so only the flat page stays in memory.
    document.reset();
    if (flat && target->PrintPage(flat.get(), number)) {
      ++result.written;
    } else {
      // A failed flatten or print job is recorded with no file name because no file is written.
      AddExportFailure(&result, number, TProjectExportFailureKind::kWrite, std::u16string());
    }
  });
  return result;
}

}  // namespace sarn
