// The brush palette's pattern mode: the pattern folders in a combo box, the pattern
// list of the chosen folder, the Pattern and View menus, and the current pattern
// the fill panel pastes and the stamp stamps with.

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QUrl>

#include "app/canvas/mdi_child.h"
#include "app/l10n/brush_str.h"
#include "app/palettes/engine_image.h"
#include "app/brushes/form_brush.h"
#include "app/brushes/form_texture_name.h"
#include "app/brushes/form_texture_property.h"
#include "app/brushes/open_dialog_filter.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/palettes/texture_folders.h"
#include "engine/util/path_util.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/view/manga_view_filter.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {


}  // namespace

// Builds the pattern side of the palette, which starts hidden along with its two menus. Pointer
// phase 0 on a pattern opens the paste dialog. Phase 1 only refreshes the cursor. The paint box
// draws whatever preview patternView holds.
void TFormBrush::CreatePatternSide() {
  PanelPattern = new QWidget(this);
  PanelPattern->setObjectName(QStringLiteral("PanelPattern"));
  PanelPattern->hide();
  ComboBoxPattern = new QComboBox(PanelPattern);
  ComboBoxPattern->setObjectName(QStringLiteral("ComboBoxPattern"));
  ComboBoxPattern->setMaxVisibleItems(20);
  HookControl(ComboBoxPattern);
  connect(ComboBoxPattern, &QComboBox::activated, this, [this] { ComboBoxPatternSelect(); });
  PaintBoxPattern = new TPaintBox(PanelPattern);
  PaintBoxPattern->setObjectName(QStringLiteral("PaintBoxPattern"));
  PaintBoxPattern->setMouseTracking(true);
  // The null check matters because this lambda is installed before patternView is created below.
  PaintBoxPattern->onPaint = [this](QPainter* p) {
    if (patternView) p->drawImage(0, 0, ImageOf(patternView->preview));
  };
  PaintBoxPattern->onPointer = [this](int, int, int phase) {
    if (phase == 0 && ActivePattern()) PropPopupTexture();
    if (phase == 1) UpdateTextureCursor();
  };
  patternView = std::make_unique<CMangaTextureView>();
  // The view is handed the scroll-bar state and the pattern list by address. ListUpTexture
  // replaces that same vector.
  patternView->Initialize(&barState, PatternPanelHeight(), &patterns);
  MakePatternMenu();
  PatternItem->menuAction()->setVisible(false);
  ViewPatternItem->menuAction()->setVisible(false);
}

// Every action gets an object name, so the aboutToShow handlers can find it again with findChild.
// A handler is connected only when one is given.
void TFormBrush::MakePatternMenu() {
  auto item = [this](QMenu* menu, const char* name, const QString& text, std::function<void()> run) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (run) connect(a, &QAction::triggered, this, std::move(run));
    return a;
  };
  PatternItem = MainMenuBrush->addMenu(QStringLiteral("パターン(&P)"));
  PatternItem->setObjectName(QStringLiteral("PatternItemMenu"));
  PatternItem->menuAction()->setObjectName(QStringLiteral("PatternItem"));
  item(PatternItem, "PatternAddFileItem", QStringLiteral("ファイルから追加(&F)..."), [this] { TextureAddDialog(); });
  item(PatternItem, "PatternAddDocumentItem", QStringLiteral("編集中のファイルを追加(&C)"),
       [this] { PatternAddDocumentItemClick(); });
  item(PatternItem, "PatternMoveItem", QStringLiteral("移動(&M)..."), [this] { PatternMoveItemClick(); });
  item(PatternItem, "PatternNameItem", QStringLiteral("名前の変更(&N)..."), [this] { PatternNameItemClick(); });
  PatternItem->addSeparator();
  item(PatternItem, "PatternFolderOpenItem", QStringLiteral("フォルダを開く(&O)..."),
       [this] { PatternFolderOpenItemClick(); });
  item(PatternItem, "PatternFolderCreateItem", QStringLiteral("フォルダの作成(&C)..."),
       [this] { PatternFolderCreateItemClick(); });
  PatternItem->addSeparator();
  item(PatternItem, "PatternDeleteItem", QStringLiteral("削除(&D)..."), [this] { PatternDeleteItemClick(); });
  // Delete, rename and move need a listed pattern. Adding the edited file needs an active canvas
  // whose document title is not "Untitled", because PatternAddDocumentItemClick passes that title
  // to AddTextureFile as a file path.
  connect(PatternItem, &QMenu::aboutToShow, this, [this] {
    const bool any = !patterns.empty();
    for (const char* n : {"PatternDeleteItem", "PatternNameItem", "PatternMoveItem"})
      if (QAction* a = PatternItem->findChild<QAction*>(QString::fromLatin1(n))) a->setEnabled(any);
    TMDIChild* c = Host() ? Host()->AC() : nullptr;
    if (QAction* a = PatternItem->findChild<QAction*>(QStringLiteral("PatternAddDocumentItem")))
      a->setEnabled(c && c->Engine()->title != u"Untitled");
  });

  ViewPatternItem = MainMenuBrush->addMenu(QStringLiteral("表示(&H)"));
  ViewPatternItem->menuAction()->setObjectName(QStringLiteral("ViewPatternItem"));
  // Array position i is the mode number passed to SetPatternViewMode. That lets the check marks be
  // set by comparing Mode() with i.
  QAction* modes[3] = {
      item(ViewPatternItem, "ViewPatternNormalItem", QStringLiteral("通常表示(&N)"), [this] { SetPatternViewMode(0); }),
      item(ViewPatternItem, "ViewPatternListItem", QStringLiteral("リスト表示(&L)"), [this] { SetPatternViewMode(1); }),
      item(ViewPatternItem, "ViewPatternCatalogueItem", QStringLiteral("一覧表示(&C)"),
           [this] { SetPatternViewMode(2); }),
  };
  ViewPatternItem->addSeparator();
  QAction* preview = item(ViewPatternItem, "ViewPatternPreviewItem", QStringLiteral("プレビュー表示(&P)"),
                          [this] { ViewPatternPreviewItemClick(); });
  for (QAction* a : modes) a->setCheckable(true);
  preview->setCheckable(true);
  // The array and the preview action are captured by value. Each time the menu opens, its checks
  // are re-read from the view mode and patternPreview.
  connect(ViewPatternItem, &QMenu::aboutToShow, this, [this, modes, preview] {
    for (int i = 0; i < 3; ++i) modes[i]->setChecked(patternView->Mode() == i);
    preview->setChecked(patternPreview);
  });
}

// The result is empty when no settings folder is known. Otherwise "pattern/" is appended with no
// separator added, so settingsFolder_ has to end in one.
std::u16string TFormBrush::PatternRoot() const {
  return settingsFolder_.empty() ? std::u16string() : settingsFolder_ + u"pattern/";
}

// Returns empty for any index outside patternFolders, including -1 from an empty combo box;
// callers treat that as "no folder". Example: folders {"A","B"} and i = 1 give PatternRoot() +
// "B/".
std::u16string TFormBrush::TextureFolder(int i) const {
  if (i < 0 || i >= static_cast<int>(patternFolders.size())) return {};
  return PatternRoot() + patternFolders[static_cast<size_t>(i)] + u"/";
}

// The combo entries are rebuilt in the same order as patternFolders, so combo index and folder
// index stay interchangeable. When the first item goes into the cleared combo, Qt makes it
// current.
void TFormBrush::ListUpTextureFolder(bool createDefaults) {
  patternFolders = sarn::ListUpTextureFolder(PatternRoot(), createDefaults);
  ComboBoxPattern->clear();
  for (const std::u16string& f : patternFolders) ComboBoxPattern->addItem(Q(f));
}

// A bad folder index leaves the current list untouched. Otherwise the list is replaced and the
// selection goes back to the first entry. ComboBoxPatternSelect restores the saved selection
// afterwards.
void TFormBrush::ListUpTexture(int folder) {
  const std::u16string path = TextureFolder(folder);
  if (path.empty()) return;
  CursorHandle wait = BeginWaitCursor();
  patterns = sarn::ListUpTexture(path);
  patternView->SetActiveIndex(0);
  EndWaitCursor(wait);
}

void TFormBrush::ListUpTexture() { ListUpTexture(ComboBoxPattern->currentIndex()); }

// Returns null with no view, a negative index, or an index past the list, as in an empty folder.
// The pointer aims into patterns, so any change to that vector invalidates it. That is why the
// rename and delete handlers copy the path first.
const CTextureInfo* TFormBrush::ActivePattern() const {
  const int i = patternView ? patternView->activeIndex : -1;
  return i >= 0 && i < static_cast<int>(patterns.size()) ? &patterns[static_cast<size_t>(i)] : nullptr;
}

// With nothing selected, the result just says whether some pattern is already loaded. The same
// file already loaded returns true without reading it again. After any load attempt, the property
// panel is reset to its default density, hue and zoom, and its preview is rebuilt from what was
// loaded.
bool TFormBrush::UpdateCurrentTexture() {
  const CTextureInfo* e = ActivePattern();
  if (!e) return currentTexture.valid;
  if (currentTexture.valid && currentTexture.loadedPath == e->path) return true;
  CursorHandle wait = BeginWaitCursor();
  const bool ok = currentTexture.Load(e->path);
  EndWaitCursor(wait);
  if (TFormTextureProperty* panel = TextureProperty()) {
    panel->Initialize();
    panel->UpdatePreviewImage();
  }
  return ok;
}

void TFormBrush::UpdateTexturePreview() {
  patternView->UpdateTexturePreview();
  PaintBoxPattern->update();
}

// Only the first 64 folders remember their active entry and scroll position. Folders beyond that
// always reopen at the first entry.
void TFormBrush::UpdatePatternListState() {
  const int f = ComboBoxPattern->currentIndex();
  if (f < 0 || f >= 64) return;
  patternListState[f].active = patternView->activeIndex;
  patternListState[f].scroll = barState.position;
}

void TFormBrush::UpdateTextureCursor() {
  PaintBoxPattern->setCursor(ActivePattern() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

// -1 means the combo is empty. The saved active entry is restored right after listing, which had
// reset it to 0. The saved scroll is forced only after FormResize has run.
void TFormBrush::ComboBoxPatternSelect() {
  const int a = ComboBoxPattern->currentIndex();
  if (a == -1) return;
  ListUpTexture(a);
  if (a < 64) patternView->SetActiveIndex(patternListState[a].active);
  FormResize();
  if (a < 64) {
    ForceSetScrollBar(&barState, patternListState[a].scroll);
    ApplyScrollBar();
    UpdateView();
  }
  UpdateTextureCursor();
}

// The first branch applies when a click selects a different pattern: the preview, view and caption
// are refreshed, then the per-folder state is saved. The second applies to a click on the entry
// that was already active, which opens the paste dialog instead.
void TFormBrush::PatternMouseDown(int x, int y) {
  const CTextureUpdate r = patternView->OnMouseDown(x, y, buttonType);
  if (r == kTextureActiveChanged) {
    CursorHandle wait = BeginWaitCursor();
    UpdateTexturePreview();
    UpdateView();
    UpdateCaption();
    EndWaitCursor(wait);
    UpdatePatternListState();
  } else if (r == kTextureActiveClicked) {
    PropPopupTexture();
  }
}

// The image is decoded first, so a file that cannot be read is reported by name before the folder
// is touched. On success the last list entry is selected, which is where AddTexture put the new
// pattern.
bool TFormBrush::AddTextureFile(const std::u16string& path) {
  CImage32 image;
  if (!OpenTextureImage(&image, path)) {
    Tell(BrushStr(20) + u"\n\n" + GetFileName(path));
    return false;
  }
  const std::u16string folder = TextureFolder(ComboBoxPattern->currentIndex());
  if (folder.empty()) return false;
  switch (AddTexture(folder, image, path, &patterns)) {
    case TTextureFileResult::kOk:
      patternView->SetActiveIndex(static_cast<int>(patterns.size()) - 1);
      // The next use loads the new entry.
      currentTexture.loadedPath.clear();
      return true;
    case TTextureFileResult::kExists:
      Tell(BrushStr(19) + u"\n\n" + GetFileName(path));
      return false;
    case TTextureFileResult::kFailed:
    default:
      Tell(u"Could not add:\n" + path);
      return false;
  }
}

void TFormBrush::TextureAddDialog() {
  // The filter is written as "description (patterns)|patterns". When chooseFile is set it replaces
  // the Qt dialog; otherwise QtOpenDialogFilter converts the filter for QFileDialog.
  const std::u16string filter = BrushStr(22) + u" (*.bmp;*.png;*.jpg;*.psd)|*.bmp;*.png;*.jpeg;*.jpg;*.psd";
  std::u16string path;
  if (chooseFile) {
    path = chooseFile(filter);
  } else {
    path = QFileDialog::getOpenFileName(this, QString(), QString(), QtOpenDialogFilter(filter)).toStdU16String();
  }
  // An empty path means the chooser was cancelled.
  if (path.empty()) return;
  AddTextureFile(path);
  UpdateTexturePreview();
  FormResize();
  UpdatePatternListState();
}

// The active document's title is used as the file to add. The menu keeps this disabled for an
// unsaved "Untitled" document.
void TFormBrush::PatternAddDocumentItemClick() {
  TMDIChild* c = Host() ? Host()->AC() : nullptr;
  if (!c) return;
  AddTextureFile(c->Engine()->title);
  UpdateTexturePreview();
  FormResize();
  UpdatePatternListState();
}

// The chooser returns a folder index. Cancelling (-1) or picking the current folder does nothing.
// The Qt fallback maps the chosen text back to an index with indexOf.
void TFormBrush::PatternMoveItemClick() {
  const int current = ComboBoxPattern->currentIndex();
  int d = -1;
  if (askMoveFolder) {
    d = askMoveFolder(patternFolders, current);
  } else {
    QStringList items;
    for (const std::u16string& f : patternFolders) items << Q(f);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QString(), QString(), items, 0, false, &ok);
    d = ok ? static_cast<int>(items.indexOf(chosen)) : -1;
  }
  if (d >= 0 && d != current) MoveTexture(d);
}

// When the target folder already has the file, a message is shown and nothing moves. After a move
// the current folder is listed again, so the selection returns to its first entry.
void TFormBrush::MoveTexture(int d) {
  const CTextureInfo* e = ActivePattern();
  const std::u16string to = TextureFolder(d);
  if (!e || to.empty()) return;
  switch (sarn::MoveTexture(e->path, to)) {
    case TTextureFileResult::kExists:
      Tell(BrushStr(11));
      return;
    case TTextureFileResult::kFailed:
      Tell(u"Could not move:\n" + e->path);
      return;
    case TTextureFileResult::kOk:
      break;
  }
  ListUpTexture();
  FormResize();
  UpdatePatternListState();
}

void TFormBrush::PatternNameItemClick() {
  const CTextureInfo* e = ActivePattern();
  if (!e) return;
  // The path is copied because ListUpTexture below replaces patterns and leaves e dangling.
  const std::u16string path = e->path;
  std::u16string stem;
  bool ok = false;
  if (askPatternName) {
    ok = askPatternName(path, stem);
  } else {
    TFormTextureName dialog(this);
    dialog.SetPattern(path);
    ok = dialog.exec() == QDialog::Accepted;
    stem = dialog.EditName->text().toStdU16String();
  }
  if (!ok) return;
  switch (RenameTexture(path, stem)) {
    case TTextureFileResult::kExists:
      Tell(BrushStr(14));
      return;
    case TTextureFileResult::kFailed:
      Tell(u"Could not rename:\n" + path);
      return;
    case TTextureFileResult::kOk:
      break;
  }
  // Clearing the loaded path makes the next paste read the pattern under its new name.
  if (currentTexture.loadedPath == path) currentTexture.loadedPath.clear();
  ListUpTexture();
  FormResize();
  UpdateTextureCursor();
}

// e is patterns[activeIndex], so that same index is erased. Example: with three patterns, deleting
// index 2 leaves two, and 2 >= 2 resets the selection to 0. Deleting index 1 keeps index 1, which
// is now the former third pattern.
void TFormBrush::PatternDeleteItemClick() {
  const CTextureInfo* e = ActivePattern();
  if (ComboBoxPattern->currentIndex() < 0 || !e) return;
  const std::u16string text = BrushStr(21) + u"\n\n" + e->name;
  const bool yes = askDelete ? askDelete(text)
                             : ShowDialog(ToViewWindow(this), text, kDialogInformation, kDialogOkCancel) == kDialogResultOk;
  if (!yes) return;
  const std::u16string path = e->path;
  if (!DeleteTexture(path)) {
    Tell(u"Could not delete:\n" + path);
    return;
  }
  patterns.erase(patterns.begin() + patternView->activeIndex);
  if (currentTexture.loadedPath == path) currentTexture.loadedPath.clear();
  if (patternView->activeIndex >= static_cast<int>(patterns.size())) patternView->SetActiveIndex(0);
  FormResize();
  UpdatePatternListState();
}

// The suggested name is "Folder". After creating it, the folder list is re-read without defaults
// and the new folder is found by name; it falls back to index 0 if not found. Its patterns are
// listed explicitly, because setCurrentIndex does not emit activated.
void TFormBrush::PatternFolderCreateItemClick() {
  std::u16string name = u"Folder";
  bool ok = false;
  if (askName) {
    ok = askName(name);
  } else {
    const QString text = QInputDialog::getText(this, QString(), QString(), QLineEdit::Normal, Q(name), &ok);
    name = text.toStdU16String();
  }
  if (!ok) return;
  if (!CreateTextureFolder(PatternRoot(), name, true)) {
    Tell(u"Could not create the folder:\n" + name);
    return;
  }
  ListUpTextureFolder(false);
  int a = 0;
  for (int i = 0; i < static_cast<int>(patternFolders.size()); ++i)
    if (patternFolders[static_cast<size_t>(i)] == name) a = i;
  ListUpTexture(a);
  ComboBoxPattern->setCurrentIndex(a);
  FormResize();
}

void TFormBrush::PatternFolderOpenItemClick() {
  const std::u16string folder = TextureFolder(ComboBoxPattern->currentIndex());
  if (folder.empty()) return;
  // With no openFolder hook, the folder is opened through the desktop's handler for local file
  // URLs.
  if (openFolder) openFolder(folder);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(Q(folder)));
}

// The mode numbers 0 to 2 come from the View menu's three entries.
void TFormBrush::SetPatternViewMode(int m) {
  patternView->SetMode(m);
  FormResize();
}

void TFormBrush::ViewPatternPreviewItemClick() {
  patternPreview = !patternPreview;
  // The panel height is read after the flag flips, so the list moves to its new top.
  patternView->top = PatternPanelHeight();
  FormResize();
}

// The property dialog is created the first time it is needed and then kept. Its canvas getter asks
// the host on every call, so it follows whichever canvas is active.
TFormTextureProperty* TFormBrush::TextureProperty() {
  if (!textureProperty_) {
    textureProperty_ = std::make_unique<TFormTextureProperty>(this, &currentTexture);
    textureProperty_->canvas = [this]() -> TMDIChild* { return Host() ? Host()->AC() : nullptr; };
    textureProperty_->UpdatePreviewImage();
  }
  return textureProperty_.get();
}

// The chosen pattern is loaded, then the modal paste dialog is set up. Pasting is enabled only for
// a visible, unlocked bitmap layer. The hue label is enabled only for a 32bpp pattern, and the
// status bar shows the loaded size, e.g. "256 * 256 pixel (8bpp)".
bool TFormBrush::PropPopupTexture() {
  if (!ActivePattern()) return false;
  CursorHandle wait = BeginWaitCursor();
  const bool loaded = UpdateCurrentTexture();
  EndWaitCursor(wait);
  if (!loaded) {
    // A pattern that cannot be decoded is not pasted, nor is the previous one in its place.
    Tell(BrushStr(20) + u"\n\n" + ActivePattern()->name);
    return false;
  }
  TFormTextureProperty* panel = TextureProperty();
  TMDIChild* c = Host() ? Host()->AC() : nullptr;
  bool enable = c != nullptr;
  if (c) {
    const CMangaLayer* l = c->Engine()->ActiveLayer();
    if (!l || !l->TypeBitmap() || !l->visible || l->locked) enable = false;
  }
  panel->BitBtnOk->setEnabled(enable);
  panel->LabelHue->setEnabled(currentTexture.bpp == 32);
  const char16_t* depth = currentTexture.bpp == 8 ? u" pixel (8bpp)" : currentTexture.bpp == 1 ? u" pixel (1bpp)"
                                                                                                  : u" pixel (32bpp)";
  const int w = currentTexture.bpp == 8   ? currentTexture.texture8.width
                : currentTexture.bpp == 1 ? currentTexture.texture1.width
                                          : currentTexture.texture32.width;
  const int h = currentTexture.bpp == 8   ? currentTexture.texture8.height
                : currentTexture.bpp == 1 ? currentTexture.texture1.height
                                          : currentTexture.texture32.height;
  panel->StatusBar->setText(QStringLiteral("%1 * %2").arg(w).arg(h) + Q(depth));
  panel->UpdateCaption();
  panel->UpdateView();
  // The large-area question is installed only once, unless a caller supplied its own beforehand.
  if (!panel->askLarge) {
    panel->askLarge = [this](const std::u16string& text) {
      return ShowDialog(ToViewWindow(this), text, kDialogInformation, kDialogOkCancel) == kDialogResultOk;
    };
  }
  bool pasted = false;
  panel->setModal(true);
  // The dialog is shown before UpdateChildView, because that call returns at once while the dialog
  // is invisible.
  panel->show();
  panel->UpdateChildView(false);
  const bool ok = runTextureProperty ? runTextureProperty(panel) : panel->exec() == QDialog::Accepted;
  panel->hide();
  if (ok && enable) {
    // The active canvas is looked up again, since it may have changed while the dialog was open.
    c = Host() ? Host()->AC() : nullptr;
    pasted = panel->Paste(c);
    if (pasted && Host()) Host()->RefreshAll();
  }
  // The filter's work tile, which held the live preview, is cleared whether or not anything was
  // pasted.
  if (c) {
    if (c->view.filter) c->view.filter->WorkClear();
    c->UpdateViewDirty();
  }
  UpdateTexturePreview();
  UpdateView();
  return pasted;
}

}  // namespace sarn
