/*
 * Loads project pages into private documents and flattens them for the exports. IsExportPage and
 * ForEachExportPage choose which indexes take part. LoadExportPage makes a fresh engine, fills it
 * through SetExportCore (a blank page, or a ".vyp" file read from the project folder) and records
 * a load failure when it cannot. FlattenExportPage rasterizes a loaded document into a new
 * document of one layer at the same resolution.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/files/vyp_project.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/project_export.h"
#include "engine/project/project_export_page.h"
#include "engine/raster/image_tile.h"
#include "engine/util/path_util.h"

namespace sarn {
namespace {

// Only plain ".vyp" names inside the project folder are page documents.
bool IsExportPageDocument(const std::u16string& name) {
  // "." and ".." are refused by name because, joined to the project folder, they would name the
  // folder itself or its parent rather than a file in it.
  if (!IsGoodFilename(name) || name == u"." || name == u"..") return false;
  std::u16string ext = GetFileExt(name);
  // Only ASCII letters are lowered, so that "PAGE.VYP" and "page.Vyp" both match.
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return ext == u".vyp";
}

}  // namespace

int ExportPageNumber(const CMangaProjectView& project, int index) {
  // The add is done in 64 bits and then clamped, so index INT32_MAX with begin 1 gives INT32_MAX
  // instead of overflowing.
  const int64_t n = static_cast<int64_t>(index) + project.begin;
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

bool IsExportPage(const CMangaProjectView& project, int index, bool emptyPages) {
  const CMangaPage* page = project.Page(index);
  if (!page) return false;
  // The covered half of a spread comes out inside its facing page.
  const CMangaPage* facing = project.Page(project.NeighborIndex(index));
  // When the facing page is a spread, this page lies under it and is skipped; with no facing page
  // the page counts normally.
  if (facing && facing->spread) return false;
  return page->Exists() || emptyPages;
}

bool SetExportCore(const CMangaProjectView& project, CMangaEngine* document, const CMangaPage* page,
                   const TProjectExportContext& context) {
  if (!document || !page) return false;
  // A page not drawn yet becomes a blank document at the project's pixel size with one 1-bit
  // layer.
  if (!page->Exists()) return document->Initialize(project.PixelWidth(), project.PixelHeight(), kLayer1bpp);
  // A page naming any other kind of file (a hand-edited project) cannot be exported:
  // it is reported rather than written out as an empty picture.
  if (!IsExportPageDocument(page->filename)) return false;
  const std::u16string full = GetFileFolder(project.path) + page->filename;
  CYRVOpenInfo info;
  return OpenVYPProject(document, full, context.fonts, &info, context.progress);
}

bool LoadPrintPreviewPage(const CMangaProjectView& project, CMangaEngine* document,
                          const TProjectExportContext& context) {
  // First stays 0 when no page has a document, so the preview falls back to page 0.
  int first = 0;
  for (int i = 0; i < static_cast<int>(project.pages.size()); ++i) {
    if (project.pages[static_cast<size_t>(i)].Exists()) {
      first = i;
      break;
    }
  }
  return SetExportCore(project, document, project.Page(first), context);
}

void ForEachExportPage(const CMangaProjectView& project, int from, int to, bool emptyPages,
                       const std::function<void(int)>& visit) {
  const int64_t count = static_cast<int64_t>(project.pages.size());
  // Only the part of the range that names pages is walked, however wide it is.
  const int64_t first = std::max<int64_t>(static_cast<int64_t>(from) - project.begin, 0);
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(to) - project.begin, count - 1);
  for (int64_t i = first; i <= last; ++i) {
    if (IsExportPage(project, static_cast<int>(i), emptyPages)) visit(static_cast<int>(i));
  }
}

std::unique_ptr<CMangaEngine> LoadExportPage(const CMangaProjectView& project, int index,
                                             const TProjectExportContext& context, TProjectExportResult* result) {
  // Each load gets its own engine that shares only the context's snap and settings objects.
  auto document = std::make_unique<CMangaEngine>(context.align, context.system);
  const CMangaPage* page = project.Page(index);
  if (!SetExportCore(project, document.get(), page, context)) {
    // The failure names the full path of the page's document, or an empty path when the index has
    // no page.
    AddExportFailure(result, ExportPageNumber(project, index), TProjectExportFailureKind::kLoad,
                     page ? GetFileFolder(project.path) + page->filename : std::u16string());
    return nullptr;
  }
  return document;
}

bool NombreOnExport(const CMangaProjectView& project, int index) {
  const CMangaPage* page = project.Page(index);
  return project.nombre && page && page->Exists();
}

CRasterizeOption ExportRasterizeOption(const CMangaEngine& document, bool forceColor, bool ignoreHalftone,
                                       bool ignoreText) {
  CRasterizeOption option;
  option.background = document.checkerBG ? TBpp32(0xFFFFFFFFu) : document.bgColor;
  option.forceMono = forceColor;
  option.ignoreHalftone = ignoreHalftone;
  option.withoutText = ignoreText;
  return option;
}

std::unique_ptr<CMangaEngine> FlattenExportPage(CMangaEngine* document, const CRasterizeOption& option, int depth,
                                                const TProjectExportContext& context) {
  if (!document || !document->raster) return nullptr;
  auto flat = std::make_unique<CMangaEngine>(context.align, context.system);
  bool ok;
  // Only depth 1 gives an 8-bit image; every other depth value takes the 32-bit branch.
  if (depth == 1) {
    CImageTile8 image;
    // The chain stops at the first failing step, whether the image could not be sized, the
    // rasterizing over the whole height failed or the image could not be taken in, and any of
    // these returns null.
    ok = image.Resize(document->width, document->height) &&
         document->raster->Rasterize(&image, &option, 0, document->height, context.progress) &&
         flat->SetImage(image);
  } else {
    CImageTile32 image;
    ok = image.Resize(document->width, document->height) &&
         document->raster->Rasterize(&image, &option, 0, document->height, context.progress) &&
         flat->SetImage(image);
  }
  if (!ok) return nullptr;
  // The source resolution is copied so that the flat page keeps its physical size.
  flat->SetDpi(document->Dpi());
  return flat;
}

}  // namespace sarn
