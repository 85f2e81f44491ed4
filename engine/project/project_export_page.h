#pragma once
// The steps the three project exports share: walking the chosen pages, loading one
// page into a private document with its number, and flattening it into a document
// of one layer.

#include <functional>
#include <memory>
#include <string>

#include "engine/document/rasterize_option.h"
#include "engine/project/project_export.h"

namespace sarn {

// Calls visit(index) for every page index the range of page numbers from .. to
// names, in order, that takes part (IsExportPage).
void ForEachExportPage(const CMangaProjectView& project, int from, int to, bool emptyPages,
                       const std::function<void(int)>& visit);

// A fresh document holding page index, or null (the failure recorded in result).
std::unique_ptr<CMangaEngine> LoadExportPage(const CMangaProjectView& project, int index,
                                             const TProjectExportContext& context, TProjectExportResult* result);

// Whether page index carries its number on export: numbers are on, and the page has
// a document (a blank page stands in for a page not drawn yet and is never numbered,
// whatever guide a stale record still names).
bool NombreOnExport(const CMangaProjectView& project, int index);

// The composite's options: the paper is the document's background colour when it
// hides the checkerboard, else white.
CRasterizeOption ExportRasterizeOption(const CMangaEngine& document, bool forceColor, bool ignoreHalftone,
                                       bool ignoreText);

// A fresh document of one layer, 8-bit (depth 1) or 32-bit (depth 0), holding the
// document's composite at its resolution; null when memory runs out or the document
// is busy.
std::unique_ptr<CMangaEngine> FlattenExportPage(CMangaEngine* document, const CRasterizeOption& option, int depth,
                                                const TProjectExportContext& context);

// The number printed on page index (index + begin), held to the int range.
int ExportPageNumber(const CMangaProjectView& project, int index);

// The folder joined with a file name.
std::u16string ExportTargetPath(const std::u16string& folder, const std::string& name);

void AddExportFailure(TProjectExportResult* result, int number, TProjectExportFailureKind kind,
                      const std::u16string& file);

}  // namespace sarn
