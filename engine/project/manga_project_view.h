#pragma once
// The open project: its pages in book order with the book's settings, the project
// file (.vyps, an XML list of the settings and of the page file names), and the
// panel that shows the pages as rows of facing thumbnails, drawn into an engine
// image and driven by the pointer events the project window forwards.
//
// No project is open while there are no pages (IsClosed). The model never saves by
// itself: every caller that changes it calls Save afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/form_update_flag.h"
#include "engine/project/manga_nombre_info.h"
#include "engine/project/manga_page.h"
#include "engine/project/project_label_cache.h"
#include "engine/project/project_scroll_bar.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

class CMangaView;

// Mouse buttons as the windows pass them: 1 left, 2 right, 4 middle.
using TButtonType = int;

// The press record the window hands to OnMouseDown; the panel asks nothing of it.
struct CMangaProjectViewEvent {};

// A project holds at most this many pages (four-digit page documents).
constexpr int kProjectMaxPages = 9999;

class CMangaProjectView {
 public:
  // ---- model
  int thumbSize = 70;  // panel row height and cell size
  int begin = 1;       // page number of the first page
  int dir = 0;         // binding: 0 right side, 1 left side
  bool nombre = true;  // page numbers are output
  std::vector<CMangaPage> pages;
  std::u16string path;  // the project file
  int current = -1;     // current page, -1 none
  double width = 1024.0;
  double height = 1024.0;
  int unitx = 0;  // 0 pixel, 1 cm, 2 inch
  int unity = 0;
  int layerType = 0;  // layer kind of new pages; not kept in the file
  int dpi = 600;
  int type = -1;  // paper template: -1 none, 0 professional, 1 small-press
  CMangaNombreInfo nombreInfo;

  // ---- panel
  IProjectScrollBar* scrollBar = nullptr;  // the window's, not owned
  int viewTop = 0;
  CImageViewWin32 viewImage;
  int mouseX = -1;
  int mouseY = -1;
  bool dragging = false;
  int dragIndex = -1;
  bool doubleClicked = false;
  int hoverIndex = -1;

  CMangaProjectView();
  CMangaProjectView(const CMangaProjectView&) = delete;
  CMangaProjectView& operator=(const CMangaProjectView&) = delete;

  // ---- settings and pages
  // Settings back to their defaults and every page removed; path, current,
  // thumbSize and the panel stay.
  void InitProject();
  void InitNombre() { nombreInfo.Init(); }
  // Every page removed, then n pages without document (n limited to 0..9999).
  void SetPageNum(int n);
  void SetPageBegin(int n) { begin = n; }
  void SetPageDir(int d) { dir = d; }
  void SetNombre(bool on) { nombre = on; }

  // Null outside the pages.
  CMangaPage* Page(int i);
  const CMangaPage* Page(int i) const;
  // The current page; null when there is none.
  CMangaPage* Page() { return Page(current); }
  // The first page whose full path equals fullPath exactly; *index receives its
  // index. Null (index untouched) when none does.
  CMangaPage* Page(const std::u16string& fullPath, int* index);
  // The project folder (up to and including the last '/' of path) and the page's
  // file name; i must be a page.
  std::u16string PagePath(int i) const;
  std::u16string PagePath() const { return PagePath(current); }
  // Whether fullPath is exactly the full path of a page with a document.
  bool PageIncluded(const std::u16string& fullPath) const;

  // The page size in pixels, truncated toward zero.
  int PixelWidth() const;
  int PixelHeight() const;

  // ---- facing pages
  // Pair index (and panel row) of page i; -1 outside the pages.
  int LayerPos(int i) const;
  // The facing page of page i; -1 when it stands alone.
  int NeighborIndex(int i) const;
  bool IsSinglePage(int i) const { return NeighborIndex(i) < 0; }
  // Page i belongs to a spread (its own flag or its facing page's).
  bool SpreadLayer(int i) const;
  // 1 for the left-hand page of a pair as the panel draws it, 0 for the right-hand.
  int Side(int i) const;
  // Clears spread flags of pages without a facing page, and of the higher page of
  // a pair flagged twice.
  void UpdateSpreadPage();

  // n pages without document before index i (0 <= i <= count); never more than
  // kProjectMaxPages pages in all. False when nothing was inserted.
  bool Insert(int i, int n);
  // The same before the current page.
  bool Insert(int n) { return current >= 0 && Insert(current, n); }
  // Up to n pages from index i on, never the last page.
  void Remove(int i, int n);
  void Remove(int n) { Remove(current, n); }
  // Every page back to the project's page-number placement.
  void ResetAllNombre();

  // ---- thumbnails
  // Reloads page i's thumbnail, document size and document information now. A page
  // whose document is gone (or whose name is no plain file name) loses its name and
  // sets *missing.
  void UpdateThumbnail(int i, bool* missing);
  // The same for every page in order, except that only the documents' presence is
  // looked at now: each page's thumbnail and information are read when first needed.
  // Returns the page count.
  int UpdateThumbnail(bool* missing);
  // Reads page i's document information (docDpi, singleComic, comicTemplate) if it
  // is still to be read; every use of them on a page of an opened project calls
  // this first.
  void ReadPageInfo(int i);
  // Fits the panel's picture of the page from image (the image is not kept).
  void SetThumbnail(CMangaPage* page, const CImage32* image);
  // After thumbSize changed: every page's picture is to be read again, which the
  // panel does for the pages it shows.
  void UpdateThumb();
  // The picture the panel shows for page i (a placeholder for a page without
  // document), framed in black.
  void GetPageThumb(int i, CImage32* out) const;
  // Page documents read so far for the panel's pictures, and the pictures held now.
  int64_t PictureReads() const { return pictureReads_; }
  int HeldPictures() const;
  // The panel keeps at least this many pictures of pages out of view.
  static constexpr int kKeptPictures = 200;

  // ---- project
  void Close() { pages.clear(); }
  bool IsClosed() const { return pages.empty(); }
  // Writes the project file to path, replacing it only once the whole file is
  // written. False when it could not be written (the old file is then untouched).
  bool Save();
  // Reads a project file. On success the project is replaced by the file's (path
  // set, the first page current, every page document looked for but none read) and
  // *missing tells whether some page document could not be found. False, leaving the open project as it was,
  // when the file cannot be read, is not a project file, or holds no pages or more
  // than kProjectMaxPages.
  bool Open(const std::u16string& filePath, bool* missing);

  // ---- panel
  void Initialize(IProjectScrollBar* bar, int top) {
    scrollBar = bar;
    viewTop = top;
  }
  void SetH(int size) { thumbSize = size; }
  int BarPos() const;
  // Number of panel rows.
  int LayerNum() const;
  void OnResize(ViewWindow window, CMangaView* view, int w, int h);
  // Draws the whole panel and shows it on the window (null: draws only).
  void UpdateView(ViewWindow window, CMangaView* view);
  TFormUpdateFlag OnMouseDown(ViewWindow window, CMangaView* view, int x, int y, TButtonType button,
                              CMangaProjectViewEvent* event);
  TFormUpdateFlag OnMouseMove(CMangaView* view, int x, int y);
  TFormUpdateFlag OnMouseUp(ViewWindow window, CMangaView* view, int x, int y, TButtonType button, bool* moved);
  // The page under the pointer, -1 for none.
  int OnDoubleClick(ViewWindow window, CMangaView* view);
  void ResetMousePos();

 private:
  // Copies the book's settings and pages (not the panel) from another model.
  void TakeProject(CMangaProjectView& other);
  void DrawPageLabel(int i, int x, int top, int w, int h);
  // Whether page i's document is there; when it is not, the page loses its name
  // and *missing is set.
  bool PageDocumentFound(int i, bool* missing);
  // Reads what is still to be read of page i's document for the panel.
  void ReadPendingPicture(int i);
  // Reads page i's thumbnail and / or information from one read of its document;
  // what cannot be read keeps its previous value.
  void ReadPageDocument(int i, bool picture, bool info);
  // Lets go of the pictures not shown for longest beyond the number kept; the pages
  // drawn by the current pass (stamp) are kept whatever their number.
  void KeepPictures(uint64_t stamp, int shown);
  CProjectLabelCache labels_;
  uint64_t drawStamp_ = 0;
  int64_t pictureReads_ = 0;
};

}  // namespace sarn
