// The project window's pages: opening and making page documents, the thumbnails
// after a save, and the Page menu.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/palettes/up_down.h"
#include "app/project/form_page_add.h"
#include "app/project/form_project.h"
#include "app/project/form_project_delete.h"
#include "app/project/form_project_insert.h"
#include "app/project/page_string.h"
#include "app/project/project_host.h"
#include "app/project/project_numbers.h"
#include "engine/document/manga_engine.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_nombre.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

// Returns the project path up to and including its last '/', so a page file name can be appended
// directly: "a/b/x" gives "a/b/". A path with no '/' gives an empty folder.
std::u16string TFormProject::Folder() const {
  const size_t slash = view_->path.find_last_of(u'/');
  return slash == std::u16string::npos ? std::u16string() : view_->path.substr(0, slash + 1);
}

// Nothing happens for a window without an engine. Before the number is stamped, page info is
// re-read: for the page at index when that is the page given, otherwise for the current page when
// the given page is the current one.
void TFormProject::SetNombre(CMangaPage* page, TMDIChild* child, int index) {
  if (!child || !child->Engine()) return;
  if (page == view_->Page(index)) {
    view_->ReadPageInfo(index);
  } else if (page == view_->Page()) {
    view_->ReadPageInfo(view_->current);
  }
  // The font list is null when there is no host.
  sarn::SetNombre(*view_, page, child->Engine(), host_ ? host_->Fonts() : nullptr, index);
}

// The number is redrawn into the window's engine, keyed on the engine's title. The window is
// resized only when that call returns true.
void TFormProject::UpdateNombre(TMDIChild* child) {
  if (!child || !child->Engine()) return;
  if (!sarn::UpdateNombre(*view_, child->Engine()->title, child->Engine(), host_ ? host_->Fonts() : nullptr))
    return;
  child->FormResize();
}

// Appends to children without clearing it first, adding each open window whose document title is
// one of the project's pages. With no host, nothing is added.
void TFormProject::FindChildren(std::vector<TMDIChild*>* children) {
  if (!host_) return;
  for (TMDIChild* child : host_->Children())
    if (child && child->core && view_->PageIncluded(child->core->title)) children->push_back(child);
}

// Matches the current page's full path against each window's title. Returns null when there is no
// host, no current page or no matching window.
TMDIChild* TFormProject::FindChild() {
  if (!host_ || !view_->Page()) return nullptr;
  const std::u16string path = view_->PagePath();
  for (TMDIChild* child : host_->Children())
    if (child && child->core && child->core->title == path) return child;
  return nullptr;
}

// Returns the first page that has a file name, or else whatever Page(0) gives.
CMangaPage* TFormProject::FirstExistPage() {
  for (CMangaPage& page : view_->pages)
    if (!page.filename.empty()) return &page;
  return view_->Page(0);
}

// Pages without a file are skipped before their path is built. Every page whose path equals path
// gets a new thumbnail, and the view is redrawn once at the end, only if any page matched.
void TFormProject::UpdateThumb(const std::u16string& path) {
  bool any = false;
  for (int i = 0; i < static_cast<int>(view_->pages.size()); ++i) {
    if (view_->pages[i].filename.empty() || view_->PagePath(i) != path) continue;
    bool missing = false;
    view_->UpdateThumbnail(i, &missing);
    any = true;
  }
  if (any) UpdateView();
}

void TFormProject::EditPage(int index) {
  CMangaPage* page = view_->Page();
  if (!page || !host_) return;
  const std::u16string folder = Folder();
  if (!page->filename.empty()) {
    const std::u16string p = folder + page->filename;
    // When the document is already open, its window is brought forward instead of a second copy
    // being opened.
    if (host_->AlreadyOpened(p)) {
      std::vector<TMDIChild*> children;
      FindChildren(&children);
      for (TMDIChild* child : children) {
        if (child->core && child->core->title == p) {
          host_->Activate(child);
          break;
        }
      }
      return;
    }
    if (host_->OpenDocument(p, false)) {
      // After a successful open, and only when view_->nombre is set, the window from AC() gets
      // this page's number and is redrawn.
      if (TMDIChild* child = host_->AC(); child && view_->nombre) {
        SetNombre(page, child, index);
        child->UpdateView();
      }
    }
    return;
  }
  // The covered half of a spread lives in its facing page's document.
  const int n = view_->NeighborIndex(index);
  // n is -1 when there is no neighbour; then the document is made.
  if (n != -1 && view_->Page(n) && view_->Page(n)->spread) return;
  CreatePageDocument(index);
}

// Prepares the page-add dialog with the template folder, the project folder's list and the project
// settings, and suggests a file name from the page number. The tab chosen then decides the route:
// a new blank document, a copy of a template, or an existing file. Only the first two save a
// document.
void TFormProject::CreatePageDocument(int index) {
  TFormPageAdd* form = formPageAdd_.get();
  const std::u16string folder = Folder();
  form->SetTemplateFolder(host_->TemplateFolder());
  form->UpdateList(folder);
  form->projectFolder = folder;
  form->GetSetting(view_.get());
  // The suggested name counts from the project's first page number: index 0 with begin 1 gives
  // "0001".
  form->EditFilename->setText(QString::fromStdString(PageString(index + view_->begin)));
  if (!RunDialog(form)) return;

  // The extension is always added. The page keeps only name, while the file is written at folder
  // plus name.
  const std::u16string name = form->FileName() + u".vyp";
  const std::u16string path = folder + name;
  // The window that is to hold the page document saves it into the project folder;
  // the page takes the name only once the file is there.
  auto saveInto = [this, &path](TMDIChild* child) {
    if (child->SaveProject(path, false)) return true;
    // A failed save warns only when it was not cancelled and no message about it was already
    // shown, so the user never sees two messages.
    if (child->lastSave.outcome != TSaveOutcome::Cancelled && !child->lastSave.explained)
      ShowDialog(ToViewWindow(this), MainStr(46) + u"\n\n" + path, kDialogWarning, kDialogOk);
    return false;
  };
  // The page is looked up by index again after the save; when no page is there, nothing is
  // recorded.
  auto adopt = [this, index, &name](TMDIChild* child) {
    CMangaPage* page = view_->Page(index);
    if (!page) return;
    page->filename = name;
    bool missing = false;
    view_->UpdateThumbnail(index, &missing);
    SaveProject();
    if (child && view_->nombre) {
      SetNombre(view_->Page(index), child, index);
      child->UpdateView();
    }
    UpdateView();
  };

  if (form->NewTabActive()) {
    // A dpi text that is no whole number gives 600, and a value of zero or less is also replaced
    // by 600 when the document is made.
    const int dpi = ReadWholeNumber(form->ComboBoxDpi->currentText()).value_or(600);
    const int layer = form->ComboBoxLayer->currentIndex();
    // Layer choices 1 to 3 pass through as the kind. Any other index, including -1 for no
    // selection, becomes kind 0.
    const int kind = layer >= 1 && layer <= 3 ? layer : 0;
    // The pixel sizes are truncated to whole numbers.
    const int w = static_cast<int>(form->unitSize.widthPx);
    const int h = static_cast<int>(form->unitSize.heightPx);
    TMDIChild* child = host_->CreateDocument(w, h, dpi > 0 ? dpi : 600, kind, form->ComboBoxType->currentIndex());
    if (child && saveInto(child)) adopt(child);
  } else if (form->TemplateTabActive()) {
    const std::u16string chosen = form->SelectedTemplate();
    if (chosen.empty()) return;
    // If the template does not open, nothing changes and the page stays without a file.
    if (!host_->OpenDocument(host_->TemplateFolder() + chosen, false)) return;
    TMDIChild* child = host_->AC();
    // The window now holds the page document; the template file stays as it was.
    if (child && saveInto(child)) {
      child->UpdateCaption();
      adopt(child);
    }
  } else {
    // The third tab links an existing file. No document is opened or saved; the page just takes
    // the chosen name and a new thumbnail.
    const std::u16string chosen = form->SelectedFile();
    if (chosen.empty()) return;
    CMangaPage* page = view_->Page(index);
    if (!page) return;
    page->filename = chosen;
    bool missing = false;
    view_->UpdateThumbnail(index, &missing);
    SaveProject();
    UpdateView();
  }
}

// ---------------------------------------------------------------- Page menu

void TFormProject::PageItemClick() {
  // Sets the enabled and checked states of the Page menu from the current page, after re-reading
  // its info. e is the page's own number position, where -1 means none; f is the project's
  // position.
  view_->ReadPageInfo(view_->current);
  const CMangaPage* page = view_->Page();
  if (!page) return;
  // A page counts as created once it has a file name.
  const bool created = !page->filename.empty();
  const int e = page->nombrePos;
  const int f = view_->nombreInfo.pos;
  QAction* adjust = Item("PageNombreAdjustItem");
  QAction* disable = Item("PageNombreDisableItem");
  // Adjust needs numbers on, the page's number not disabled and a created page. Disable needs only
  // numbers on. Both are switched off for a page that is not singleComic.
  if (view_->nombre) {
    adjust->setEnabled(!page->nombreDisabled);
    disable->setEnabled(true);
    if (!created) adjust->setEnabled(false);
  } else {
    adjust->setEnabled(false);
    disable->setEnabled(false);
  }
  if (!page->singleComic) {
    adjust->setEnabled(false);
    disable->setEnabled(false);
  }
  // Default is checked when the page has no position of its own or its own equals the project's,
  // and it is enabled only when they differ. Example: project at 1, page at 2 makes Default
  // unchecked but enabled, with Inside checked.
  Item("PageNombreDefaultItem")->setEnabled(e != -1 && e != f);
  Item("PageNombreDefaultItem")->setChecked(e == -1 || e == f);
  const char* positions[] = {"PageNombreCenterItem", "PageNombreOutsideItem", "PageNombreInsideItem",
                             "PageNombreHideItem"};
  // Each position item is checked when it is the page's own position. The item matching the
  // project's position is disabled, because picking it gives the same result as Default.
  for (int p = 0; p < 4; ++p) {
    Item(positions[p])->setEnabled(f != p);
    Item(positions[p])->setChecked(e == p);
  }
  // The per-page adjust item is off when the position in effect (the page's own, or else the
  // project's) is 3, the Hide item.
  Item("PageNombrePageAdjustItem")->setEnabled((e == -1 ? f : e) != 3);
  Item("PageCreateItem")->setEnabled(!created);
  Item("PageClearItem")->setEnabled(created);
  Item("PageSpreadItem")->setChecked(page->spread);
  disable->setChecked(page->nombreDisabled);
  // At least two pages are needed before one can be removed.
  Item("PageRemoveItem")->setEnabled(view_->pages.size() > 1);
  // Spread needs a neighbouring page. When that neighbour is already spread, this page is its
  // covered half, so neither Spread nor Create is offered.
  const int n = view_->NeighborIndex(view_->current);
  if (n == -1) {
    Item("PageSpreadItem")->setEnabled(false);
  } else if (view_->Page(n) && view_->Page(n)->spread) {
    Item("PageSpreadItem")->setEnabled(false);
    Item("PageCreateItem")->setEnabled(false);
  } else {
    Item("PageSpreadItem")->setEnabled(true);
  }
}

void TFormProject::PageCreateItemClick() { EditPage(view_->current); }

void TFormProject::PageSpreadItemClick() {
  CMangaPage* page = view_->Page();
  if (!page) return;
  page->spread = !page->spread;
  SaveProject();
  UpdateView();
}

// The dialog is reset to 1 every time, so an earlier count is not reused. The project is saved and
// resized only when Insert reports success.
void TFormProject::PageInsertItemClick() {
  if (!view_->Page()) return;
  TFormProjectInsert* form = formProjectInsert_.get();
  form->UpDown->SetPosition(1);
  form->EditNum->setText(QStringLiteral("1"));
  if (!RunDialog(form)) return;
  if (!view_->Insert(form->UpDown->Position())) return;
  SaveProject();
  FormResize();
}

void TFormProject::PageRemoveItemClick() {
  if (!view_->Page()) return;
  TFormProjectDelete* form = formProjectDelete_.get();
  form->UpDown->SetPosition(1);
  form->EditNum->setText(QStringLiteral("1"));
  form->UpdateCaption();
  if (!RunDialog(form)) return;
  // The count is passed on as read; the project is then saved and resized.
  view_->Remove(form->UpDown->Position());
  SaveProject();
  FormResize();
}

void TFormProject::PageClearItemClick() {
  CMangaPage* page = view_->Page();
  if (!page) return;
  // Asks for confirmation, showing the page's file name. Only OK clears the page.
  if (ShowDialog(ToViewWindow(this), Str(4) + u"\n\n" + page->filename, kDialogInformation, kDialogOkCancel) !=
      kDialogResultOk)
    return;
  page->Clear();
  SaveProject();
  UpdateView();
}

}  // namespace sarn
