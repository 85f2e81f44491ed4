#pragma once
// Exporting a whole project page by page: flattened PSD files, images for the web
// (fitted into a size box, optionally cut to the finished frame) and prints, one
// print job per page. Every page is read from its file into a private document, so
// open canvas windows and their unsaved changes play no part; the page number is
// drawn on that copy as an overlay and composited with it.
//
// The window side picks the folder, asks before overwriting, shows the options
// dialogs and the progress window, and prints through a print target of its own;
// what it chose reaches these functions as plain values. Pages that cannot be read
// and pages a writer fails on do not stop the export: the others are still written
// (each file replaced atomically, so no half file is left), and the result names
// them all for one message at the end.

#include <functional>
#include <string>
#include <vector>

#include "engine/util/progress.h"

namespace sarn {

class CFontList;
class CMangaAlign;
class CMangaEngine;
class CMangaPage;
class CMangaProjectView;
class CMangaSystem;

// The largest side of a web image.
constexpr int kWebExportMaxSide = 5000;
// JPEG quality of web images.
constexpr int kWebExportJpegQuality = 95;

// File names of an exported page: its number padded with zeros to four digits
// (negative numbers get three zeros before the sign), then the extension.
std::string ExportPSDName(int number);
std::string ExportPNGName(int number);
std::string ExportJpegName(int number);

// What the private documents need of the application.
struct TProjectExportContext {
  CMangaAlign* align = nullptr;    // the shared snap state (may be null)
  CMangaSystem* system = nullptr;  // the shared engine settings (may be null)
  CFontList* fonts = nullptr;      // installed fonts: text of pages, page numbers
  ProgressCallback progress = nullptr;
};

// The PSD export's choices. The range is of page numbers, ends included.
struct TProjectPSDExport {
  std::u16string folder;
  int from = 1;
  int to = 1;
  int depth = 1;  // 0 32-bit colour, 1 8-bit greyscale
  bool compress = true;
  bool forceColor = true;  // 1-bit and 8-bit layers in black or white
  bool ignoreHalftone = false;
  bool ignoreText = false;
  bool emptyPages = false;  // pages without document come out blank
};

// The web export's choices.
struct TProjectWebExport {
  std::u16string folder;
  int from = 1;
  int to = 1;
  int maxWidth = 512;  // limited to 1 .. kWebExportMaxSide
  int maxHeight = 512;
  int depth = 1;   // 0 32-bit colour, 1 8-bit greyscale (always written as PNG)
  int format = 0;  // 0 PNG, otherwise JPEG
  bool cut = true;      // only the inside of the finished frame
  bool nombre = false;  // page numbers, when the project outputs them at all
  bool forceColor = true;
  bool ignoreHalftone = true;
  bool emptyPages = false;
};

// The print export's choices.
struct TProjectPrintExport {
  bool forceColor = true;
  bool ignoreHalftone = false;
  bool emptyPages = false;
};

// Where the print export sends its pages; the window implements it with its printer.
class IProjectPrintTarget {
 public:
  virtual ~IProjectPrintTarget() = default;
  // Prints one page as one print job: page is a document of one 8-bit layer holding
  // the page's composite, at the page's resolution. False when the job failed.
  virtual bool PrintPage(CMangaEngine* page, int pageNumber) = 0;
};

enum class TProjectExportFailureKind {
  kLoad,  // the page's document could not be read (or is no page document)
  kWrite  // the page could not be composited or its file written (or printed)
};

struct TProjectExportFailure {
  int number = 0;  // the page number
  TProjectExportFailureKind kind = TProjectExportFailureKind::kLoad;
  std::u16string file;  // the page's document, or the file that was not written
};

struct TProjectExportResult {
  int written = 0;  // files written or pages printed
  std::vector<TProjectExportFailure> failures;
  bool Ok() const { return failures.empty(); }
  // The failed page numbers, "3, 7, 12", for the message at the end.
  std::u16string FailedPages() const;
};

enum class TProjectExportKind { kPSD, kWeb };

// Whether the export would replace a file in folder: for any page of the project,
// its PSD name, or its PNG or JPEG name whichever format will be written.
bool ProjectExportWouldOverwrite(const CMangaProjectView& project, const std::u16string& folder,
                                 TProjectExportKind kind);
// Asks (ask returns true to go on) only when the export would overwrite; true to go
// on.
bool ConfirmProjectExportOverwrite(const CMangaProjectView& project, const std::u16string& folder,
                                   TProjectExportKind kind, const std::function<bool()>& ask);

// Whether page index takes part: not the covered half of a spread, and not a page
// without document unless emptyPages.
bool IsExportPage(const CMangaProjectView& project, int index, bool emptyPages);

// Loads a page into a fresh document: a page without document becomes a blank page
// of the project's pixel size with one 1-bit layer; a page document is read from the
// project folder. False when it cannot be read, or is not a page document (".vyp").
bool SetExportCore(const CMangaProjectView& project, CMangaEngine* document, const CMangaPage* page,
                   const TProjectExportContext& context);

// Loads the page the print dialog previews: the first page with a document, page 0
// when none has one. False when it could not be read (the document is then blank).
bool LoadPrintPreviewPage(const CMangaProjectView& project, CMangaEngine* document,
                          const TProjectExportContext& context);

// The sizes of one web image.
struct TWebExportSize {
  int boxWidth = 1;  // the composite's area: the document, or the finished frame
  int boxHeight = 1;
  bool cut = false;  // the box is the finished frame, centred on the page
  int spreadFactor = 1;  // 2 for a spread guide: twice the width limit
  int width = 1;  // the written image
  int height = 1;
};
TWebExportSize WebExportSize(const CMangaPage& page, int docWidth, int docHeight, int dpi, bool cut,
                             int maxWidth, int maxHeight);
// A size limit as typed: a whole number, held to 1 .. kWebExportMaxSide. False when
// the text is no whole number.
bool ReadWebExportSide(const std::u16string& text, int* side);

// The exports. Nothing is written when to < from. The range may name numbers
// outside the book; those are not pages and are passed over. Each page's document
// information is read first where it still is to be (ReadPageInfo).
TProjectExportResult ExportProjectPSD(CMangaProjectView& project, const TProjectPSDExport& options,
                                      const TProjectExportContext& context);
TProjectExportResult ExportProjectWeb(CMangaProjectView& project, const TProjectWebExport& options,
                                      const TProjectExportContext& context);
TProjectExportResult ExportProjectPrint(CMangaProjectView& project, const TProjectPrintExport& options,
                                        const TProjectExportContext& context, IProjectPrintTarget* target);

}  // namespace sarn
