/*
 * Runs the brush palette: a window that lists brushes in mode 0 and patterns in mode 1, sharing
 * one list area, one scroll bar and the barState that feeds both. The constructor's FormCreate
 * builds the menu and widgets, reads saved settings and loads the brush list from the settings
 * folder, falling back to built-in defaults. Brushes are added from scripts, bitmaps or the menu,
 * edited in the shared design dialog, and every change of the active brush or its fields ends in
 * SetCurrentBrush, which hands it to the control state. The runDialog, tellMessage, chooseFile,
 * askName and askDelete hooks, when set, replace the modal dialogs.
 */
#include "app/brushes/form_brush.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/canvas/mdi_child.h"
#include "app/l10n/brush_str.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/palettes/command_key_item.h"
#include "app/palettes/engine_image.h"
#include "app/brushes/form_brush_control.h"
#include "app/brushes/form_brush_design.h"
#include "app/brushes/form_brush_size_list.h"
#include "app/brushes/form_texture_property.h"
#include "app/brushes/open_dialog_filter.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/palette_links.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_tool.h"
#include "engine/palettes/brush_list_file.h"
#include "engine/palettes/brush_size_list.h"
#include "engine/palettes/texture_folders.h"
#include "engine/util/code_page.h"
#include "engine/util/config_file.h"
#include "engine/util/config_value.h"
#include "engine/util/manga_string.h"
#include "engine/util/native_path.h"
#include "engine/util/path_util.h"
#include "engine/util/show_dialog.h"
#include "engine/util/string_util.h"
#include "engine/util/system.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/trackbar_widget.h"
#include "platform/ui_services.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

// Config section under which placement and view settings are read and written.
constexpr const char* kBrushSection = "BrushWindow";
// The least height of the palette's menu bar; taller when its font needs it (the
// Japanese captions do).
constexpr int kMenuHeight = 20;
// Height of the brush preview panel under the menu bar, counted in ListTop only while brushPreview
// is on.
constexpr int kPanelHeight = 70;
// Width of the vertical scroll bar at the right edge of the list.
constexpr int kScrollWidth = 17;



// File name without its extension, e.g. "/x/pen.bs" gives "pen".
std::u16string BaseName(const std::u16string& path) {
  const std::u16string name = GetFileName(path);
  return name.substr(0, name.size() - GetFileExt(name).size());
}

// Deletes a file; does nothing when the path has no native form, and the unlink result is ignored.
void RemoveFile(const std::u16string& path) {
  std::string native;
  if (ToNativePath(path, native)) ::unlink(native.c_str());
}

}  // namespace


// ---------------------------------------------------------------- the window

TFormBrush::TFormBrush(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control,
                       const std::u16string& settingsFolder, CPaletteLinks* links)
    : TPaletteForm(host, mainWindow, kBrushSection, true),
      links_(links),
      control_(control),
      settingsFolder_(settingsFolder.empty() ? settingsFolder : AddFolderDelimiter(settingsFolder)) {
  setObjectName(QStringLiteral("FormBrush"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  resize(212, 220);
  // FormCreate builds the widgets and loads the list, so registration and showing come after a
  // complete window.
  FormCreate();
  RegisterTranslatedWindow("FormBrush", this);
  ShowOnceMade();
}

// Clears the registration only if it still names this window, so a newer window's entry is left
// alone.
TFormBrush::~TFormBrush() {
  if (TranslatedWindow("FormBrush") == this) RegisterTranslatedWindow("FormBrush", nullptr);
  // The control state must not keep a pointer into the list that goes now.
  if (control_) {
    control_->SetBrushNormal(nullptr);
    // The stroke is bound again to whatever BrushNormal returns once the brush is cleared.
    control_->stroke.SetInfo(control_->BrushNormal());
  }
}

// Empty when there is no settings folder, which callers read as "no file storage"; with "/cfg/" it
// gives "/cfg/brush_script/".
std::u16string TFormBrush::BrushScriptFolder() const {
  return settingsFolder_.empty() ? std::u16string() : settingsFolder_ + u"brush_script/";
}

std::u16string TFormBrush::BitmapBrushFolder() const {
  return settingsFolder_.empty() ? std::u16string() : settingsFolder_ + u"brush_bitmap/";
}

// Order matters: the menu must exist before ListTop measures it, brushView before LoadBrushes sets
// its active index, and the pattern side before the saved view mode is applied.
void TFormBrush::FormCreate() {
  mode = 0;
  brushScrollPos = 0;
  // Defaults first; a readable brush_size.xml then replaces them.
  InitSizeList(sizeList);
  if (!settingsFolder_.empty()) OpenBrushSize(settingsFolder_ + u"brush_size.xml", sizeList);
  brushPreview = true;
  // UpdateView paints only while busy is false; ChangeMode sets it during the switch.
  busy = false;
  // -1 means the popup menu targets no group.
  popupGroup = -1;
  setAcceptDrops(true);

  MakeMenu();
  PanelBrush = new QWidget(this);
  PanelBrush->setObjectName(QStringLiteral("PanelBrush"));
  PaintBoxBrush = new CTrackBarWidget(PanelBrush);
  PaintBoxBrush->setObjectName(QStringLiteral("PaintBoxBrush"));
  PaintBoxBrush->move(2, 2);
  PaintBoxBrush->setMouseTracking(true);
  // Clicking the preview opens the current brush's properties, moving sets a cursor showing
  // whether there is one, and painting draws the preview image.
  PaintBoxBrush->SetHandlers(
      [this](int, int) {
        if (CurrentBrush()) PropPopupBrush();
      },
      [this](int, int) {
        PaintBoxBrush->setCursor(CurrentBrush() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
      },
      nullptr,
      [this](QPainter* painter) {
        if (brushView) painter->drawImage(0, 0, ImageOf(brushView->previewImage));
      });
  ScrollBarY = new QScrollBar(Qt::Vertical, this);
  ScrollBarY->setObjectName(QStringLiteral("ScrollBarY"));
  ScrollBarY->setEnabled(false);
  ScrollBarY->setFocusPolicy(Qt::NoFocus);
  TEngineListHandlers list;
  // The list area draws from the view of the current mode, or nothing when that view is not built
  // yet.
  list.image = [this]() -> CImage32* {
    if (mode == 1) return patternView ? &patternView->view : nullptr;
    return brushView ? &brushView->image : nullptr;
  };
  list.top = [this] { return ListTop(); };
  list.press = [this](int x, int y, int b) { FormMouseDown(x, y, b); };
  list.move = [this](int x, int y) { FormMouseMove(x, y); };
  // FormMouseUp handles the release first, so the popup's item states come from the hit state the
  // release left in the view.
  list.release = [this](int x, int y, int b, QPoint global) {
    FormMouseUp(x, y, b);
    if (b == kButtonRight && mode == 0) {
      PreparePopup();
      PopupMenuBrush->popup(global);
    }
  };
  list.doubleClick = [this] { FormDblClick(); };
  ListArea = new TEngineListArea(this, std::move(list));
  // The scroll bar writes into barState, which the views read; in pattern mode the per-folder list
  // state is updated too.
  connect(ScrollBarY, &QScrollBar::valueChanged, this, [this](int v) {
    barState.position = v;
    if (mode == 1) UpdatePatternListState();
    UpdateView();
  });

  // The view keeps pointers to barState and brushes, so both must outlive it; FormResize returns
  // early until it exists.
  brushView = std::make_unique<CMangaBrushListView>();
  brushView->Initialize(&barState, ListTop(), &brushes);
  CreatePatternSide();

  // Saved view settings are read only when the saved placement loads; otherwise a default position
  // is computed instead.
  if (CConfigFile* c = Host() ? Host()->Config() : nullptr; c && LoadPlacement()) {
    int viewMode = 0;
    if (ConfigGetNum(*c, kBrushSection, "PatternViewMode", viewMode)) patternView->SetMode(viewMode);
    ConfigGetBool(*c, kBrushSection, "BrushPreview", brushPreview);
    brushView->showPreview = brushPreview;
    ConfigGetBool(*c, kBrushSection, "PatternPreview", patternPreview);
  } else {
    InitWindowPos();
  }
  // The preview panel follows the preference, and the list top is recomputed because it depends on
  // brushPreview.
  PanelBrush->setVisible(brushPreview);
  brushView->top = ListTop();

  // Both storage folders are created if needed; mkdir failure, such as on an existing folder, is
  // ignored.
  if (!settingsFolder_.empty()) {
    for (const std::u16string& folder : {BrushScriptFolder(), BitmapBrushFolder()}) {
      std::string native;
      if (ToNativePath(folder, native)) ::mkdir(native.c_str(), 0755);
    }
    CBrushScript::SetRoot(BrushScriptFolder());
  }
  const int locale = SLocale();
  // English locales get "en", Chinese "zh", and every other locale "ja".
  CBrushScript::SetLang(locale == kLocaleEnglish ? "en" : locale == kLocaleChinese ? "zh" : "ja");
  LoadBrushes();
  // The pattern side is filled only when the pattern root folder exists or can be made.
  if (!settingsFolder_.empty() && CreateDir(PatternRoot())) {
    ListUpTextureFolder(true);
    ListUpTexture(0);
    ComboBoxPattern->setCurrentIndex(0);
  }
  UpdateCaption();
  FormResize();
  ShowActiveRow();
}

// Scrolls the least needed to show the active row; with row height 20 and row 5, top is 100, and
// at position 0 with 80 visible it becomes 100+20-80 = 40. Nothing happens when a group is hit, no
// row maps, or the bar is disabled.
void TFormBrush::ShowActiveRow() {
  const int row = brushView->hitGroup ? -1 : brushView->IndexToOrder(brushView->activeIndex);
  if (row < 0 || !barState.enabled) return;
  const int h = CMangaBrushListView::HL();
  const int top = row * h;
  const int visible = brushView->image.height;
  if (top < barState.position) {
    ForceSetScrollBar(&barState, top);
  } else if (top + h > barState.position + visible) {
    ForceSetScrollBar(&barState, top + h - visible);
  } else {
    return;
  }
  ApplyScrollBar();
  UpdateView();
}

// Loads brush.xml or, failing that, the built-in set, then clamps the active index: 9 with 5
// brushes gives 4, an empty list gives -1.
void TFormBrush::LoadBrushes() {
  int active = 0;
  if (!OpenBrushFile(&active)) {
    const std::u16string path = settingsFolder_ + u"brush.xml";
    // A list file that exists but cannot be read is kept aside, never overwritten.
    if (!settingsFolder_.empty() && PathExists(path)) {
      std::string from, to;
      if (ToNativePath(path, from) && ToNativePath(path + u".bak", to) &&
          std::rename(from.c_str(), to.c_str()) == 0)
        loadProblem = path + u".bak";
    }
    // Whatever the failed open left in the list is dropped before the defaults are built.
    brushes.clear();
    InitBrush(brushes, BrushScriptFolder(), [](int id) { return BrushStr(id); });
    active = 0;
  }
  const int count = static_cast<int>(brushes.size());
  active = count == 0 ? -1 : std::clamp(active, 0, count - 1);
  // Every brush points at the one shared material, the tip that SetCurrentBrush loads.
  for (CBrushInfo& b : brushes) b.tips = &material;
  brushView->SetActiveIndex(active);
}

// Without a settings folder this fails, so LoadBrushes uses the defaults.
bool TFormBrush::OpenBrushFile(int* active) {
  if (settingsFolder_.empty()) return false;
  return OpenBrush(settingsFolder_ + u"brush.xml", brushes, brushView->groups, active);
}

// Nothing to store counts as success; an empty list deletes the file, so the next start finds no
// file and builds the defaults.
bool TFormBrush::SaveBrushFile() {
  if (settingsFolder_.empty()) return true;
  const std::u16string path = settingsFolder_ + u"brush.xml";
  if (brushes.empty()) {
    RemoveFile(path);
    return true;
  }
  return SaveBrush(path, brushes, brushView->groups, brushView->activeIndex);
}

bool TFormBrush::SaveBrushSizeFile() {
  if (settingsFolder_.empty()) return true;
  return SaveBrushSize(settingsFolder_ + u"brush_size.xml", sizeList);
}

// Builds the two menus and the group popup; MenuItem finds items by the object names given here.
void TFormBrush::MakeMenu() {
  MainMenuBrush = new QMenuBar(this);
  MainMenuBrush->setObjectName(QStringLiteral("MainMenuBrush"));
  MainMenuBrush->setNativeMenuBar(false);
  BrushItem = MainMenuBrush->addMenu(QStringLiteral("ブラシ(&B)"));
  BrushItem->menuAction()->setObjectName(QStringLiteral("BrushItem"));
  // A null run leaves the action unconnected.
  auto item = [this](QMenu* menu, const char* name, const QString& text, std::function<void()> run) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (run) connect(a, &QAction::triggered, this, std::move(run));
    return a;
  };
  item(BrushItem, "BrushAddItem", QStringLiteral("追加(&A)..."), [this] { BrushAddItemClick(); });
  item(BrushItem, "BrushAddBtiampItem", QStringLiteral("素材ブラシの追加(&B)..."),
       [this] { BrushAddBtiampItemClick(); });
  item(BrushItem, "BrushAddScriptItem", QStringLiteral("ブラシスクリプトの追加(&S)..."),
       [this] { BrushAddScriptItemClick(); });
  BrushItem->addSeparator();
  item(BrushItem, "BrushAddGroupItem", QStringLiteral("グループの追加(&G)..."),
       [this] { BrushAddGroupItemClick(); });
  BrushItem->addSeparator();
  item(BrushItem, "BrushCopyItem", QStringLiteral("複製(&C)"), [this] { BrushCopyItemClick(); });
  item(BrushItem, "BrushDeleteItem", QStringLiteral("削除(&D)..."), [this] { BrushDeleteItemClick(); });
  BrushItem->addSeparator();
  item(BrushItem, "BrushPrevItem", QStringLiteral("前のブラシ"), [this] { OnPrevBrush(); });
  item(BrushItem, "BrushNextItem", QStringLiteral("次のブラシ"), [this] { OnNextBrush(); });
  BrushItem->addSeparator();
  item(BrushItem, "BrushLargeItem", QStringLiteral("サイズを大きく"), [this] { OnLargeSize(); });
  item(BrushItem, "BrushSmallItem", QStringLiteral("サイズを小さく"), [this] { OnSmallSize(); });
  item(BrushItem, "BrushSizeListItem", QStringLiteral("直径候補の編集(&L)..."),
       [this] { BrushSizeListItemClick(); });
  BrushItem->addSeparator();
  item(BrushItem, "BrushPropertyItem", QStringLiteral("プロパティ(&P)..."), [this] { PropPopupBrush(); });
  // Item states are recomputed each time the menu opens.
  connect(BrushItem, &QMenu::aboutToShow, this, [this] { BrushItemClick(); });

  ViewBrushItem = MainMenuBrush->addMenu(QStringLiteral("表示(&V)"));
  ViewBrushItem->menuAction()->setObjectName(QStringLiteral("ViewBrushItem"));
  QAction* preview = item(ViewBrushItem, "ViewBrushPreviewItem", QStringLiteral("プレビュー表示(&P)"),
                          [this] { ViewBrushPreviewItemClick(); });
  preview->setCheckable(true);
  // The check mark is synced to brushPreview when the menu opens.
  connect(ViewBrushItem, &QMenu::aboutToShow, this, [this, preview] { preview->setChecked(brushPreview); });

  PopupMenuBrush = new QMenu(this);
  PopupMenuBrush->setObjectName(QStringLiteral("PopupMenuBrush"));
  item(PopupMenuBrush, "RenameGroupItem", QStringLiteral("グループ名の変更(&R)..."),
       [this] { RenameGroupItemClick(); });
  item(PopupMenuBrush, "DeleteGroupItem", QStringLiteral("グループの削除(&D)"),
       [this] { DeleteGroupItemClick(); });
  PopupMenuBrush->addSeparator();
  // popupGroup is set by PreparePopup; moving up or down swaps the group with its neighbour.
  item(PopupMenuBrush, "UpperGroupItem", QStringLiteral("グループを上に移動(&U)"),
       [this] { InsertGroup(popupGroup - 1); });
  item(PopupMenuBrush, "LowerGroupItem", QStringLiteral("グループを下に移動(&L)"),
       [this] { InsertGroup(popupGroup + 1); });
}

// Searches the three menus by object name and returns null when none matches; every name used in
// this file exists in MakeMenu.
QAction* TFormBrush::MenuItem(const char* name) const {
  for (QMenu* menu : {BrushItem, ViewBrushItem, PopupMenuBrush}) {
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(name)) return a;
  }
  return nullptr;
}

void TFormBrush::ShowCommandKey(const char* action, const QKeySequence& key) {
  // The items that stand for the main window's brush commands.
  static const std::pair<const char*, const char*> kItems[] = {
      {"ActionBrushPrev", "BrushPrevItem"},
      {"ActionBrushNext", "BrushNextItem"},
      {"ActionBrushLarge", "BrushLargeItem"},
      {"ActionBrushSmall", "BrushSmallItem"},
  };
  // Actions not in the table are ignored.
  for (const auto& [command, item] : kItems)
    if (std::strcmp(command, action) == 0) sarn::ShowCommandKey(MenuItem(item), key);
}

// The dialog is made once and reused; folders and material are given only at creation.
TFormBrushDesign* TFormBrush::Design() {
  if (!design_) {
    design_ = std::make_unique<TFormBrushDesign>(this);
    design_->scriptFolder = BrushScriptFolder();
    design_->bitmapFolder = BitmapBrushFolder();
    design_->material = &material;
  }
  return design_.get();
}

// The hook, when set, stands in for the modal run and returns whether it counts as accepted.
bool TFormBrush::Run(QDialog* dialog) {
  if (runDialog) return runDialog(dialog);
  return dialog->exec() == QDialog::Accepted;
}

void TFormBrush::Tell(const std::u16string& text) {
  if (tellMessage) {
    tellMessage(text);
  } else {
    ShowDialog(ToViewWindow(this), text, kDialogWarning, kDialogOk);
  }
}

// At least kMenuHeight, and kMenuHeight itself before the bar exists.
int TFormBrush::MenuHeight() const {
  return MainMenuBrush ? std::max(kMenuHeight, MainMenuBrush->sizeHint().height()) : kMenuHeight;
}

// With a 20-pixel menu, the brush list starts at 90 with preview on and at 20 with it off; pattern
// mode adds the pattern panel's height instead.
int TFormBrush::ListTop() const {
  if (mode == 1) return MenuHeight() + PatternPanelHeight();
  return MenuHeight() + (brushPreview ? kPanelHeight : 0);
}

// Default place: the layer palette's rect, moved to its real left edge when known, gives the
// object palette's rect, under which this palette is placed.
void TFormBrush::InitWindowPos() {
  IPaletteHost* h = Host();
  if (!h) return;
  const QRect main = h->MainRect();
  QRect layer = LayerDefaultRect(main, h->MaxTop(LayerDefaultTopWanted(main, h->MainStatusBarHeight())));
  // Above the object palette, which stands left of the layer palette wherever that is.
  int left = 0;
  if (links_ && links_->LayerPaletteLeft(&left)) layer.moveLeft(left);
  const QRect object =
      ObjectDefaultRect(layer, h->MaxTop(ObjectDefaultTopWanted(main, h->MainStatusBarHeight())));
  PlaceAndShow(BrushDefaultRect(object));
}

// Writes the same keys FormCreate reads; without a pattern view the mode is saved as 0.
void TFormBrush::SaveConfig() {
  SavePlacement();
  if (CConfigFile* c = Host() ? Host()->Config() : nullptr) {
    ConfigSetNum(*c, kBrushSection, "PatternViewMode", patternView ? patternView->Mode() : 0);
    ConfigSetBool(*c, kBrushSection, "BrushPreview", brushPreview);
    ConfigSetBool(*c, kBrushSection, "PatternPreview", patternPreview);
  }
}

void TFormBrush::resizeEvent(QResizeEvent* event) {
  TPaletteForm::resizeEvent(event);
  FormResize();
}

void TFormBrush::showEvent(QShowEvent* event) {
  TPaletteForm::showEvent(event);
  FormResize();
}

// Lays out both panels, then the list and scroll bar for the current mode; the max(1, …) guards
// keep sizes positive in a tiny window. At width 212 the list is 195 wide and the bar sits at x
// 195.
void TFormBrush::FormResize() {
  if (!brushView) return;
  const int w = width();
  const int h = height();
  MainMenuBrush->setGeometry(0, 0, w, MenuHeight());
  PanelBrush->setGeometry(0, MenuHeight(), w, kPanelHeight);
  PanelBrush->setVisible(mode == 0 && brushPreview);
  PanelPattern->setGeometry(0, MenuHeight(), w, PatternPanelHeight());
  PanelPattern->setVisible(mode == 1);
  ComboBoxPattern->setGeometry(2, 2, std::max(1, w - 4), 20);
  PaintBoxPattern->setGeometry(2, 24, std::max(1, w - 4), 64);
  PaintBoxPattern->setVisible(patternPreview);
  if (mode == 1) {
    const int top = ListTop();
    patternView->top = top;
    const int listW = std::max(1, w - kScrollWidth);
    const int listH = std::max(1, h - top);
    ScrollBarY->setGeometry(listW, top, kScrollWidth, listH);
    ListArea->setGeometry(0, top, listW, listH);
    patternView->OnResize(listW, listH, PaintBoxPattern->width(), PaintBoxPattern->height());
    patternView->UpdateView();
    patternView->UpdateScrollbar();
    ApplyScrollBar();
    UpdateView();
    return;
  }
  PaintBoxBrush->setGeometry(2, 2, std::max(1, w - 5), 64);
  const int top = ListTop();
  brushView->top = top;
  const int listW = std::max(1, w - kScrollWidth);
  const int listH = std::max(1, h - top);
  ScrollBarY->setGeometry(listW, top, kScrollWidth, listH);
  ListArea->setGeometry(0, top, listW, listH);
  brushView->OnResize(listW, listH, PaintBoxBrush->width(), PaintBoxBrush->height());
  if (brushPreview) brushView->UpdateBrushPreview();
  ApplyScrollBar();
  UpdateView();
}

// Copies barState into the scroll bar widget.
void TFormBrush::ApplyScrollBar() {
  ApplyScrollBarState(ScrollBarY, barState);
}

// Skipped while busy or before the brush view exists; the brush view is told whether the tool is a
// dot, erase or stamp brush.
void TFormBrush::UpdateView() {
  if (!brushView || busy) return;
  if (mode == 1) {
    patternView->UpdateView();
    ListArea->update();
    if (patternPreview) PaintBoxPattern->update();
    UpdateControl();
    return;
  }
  const CMangaTool& tool = MangaTool();
  brushView->UpdateView(tool.IsBrushDot() || tool.IsBrushErase() || tool.IsBrushStamp());
  ListArea->update();
  if (brushPreview) PaintBoxBrush->update();
  UpdateControl();
}

void TFormBrush::UpdateCaption() { setWindowTitle(Q(BrushStr(mode == 0 ? 17 : 18))); }

// Brush mode restores the caption only when nothing is hovered; the index check keeps a stale
// hover from reading past the pattern list.
void TFormBrush::UpdateControl() {
  if (mode == 1) {
    // The hovered pattern's name, except in the list layout, which shows the names.
    const int i = patternView->onIndex;
    if (i >= 0 && i < static_cast<int>(patterns.size()) && patternView->Mode() != 1)
      setWindowTitle(Q(patterns[static_cast<size_t>(i)].name));
    else
      UpdateCaption();
    return;
  }
  if (mode != 0 || brushes.empty()) return;
  if (brushView->hoverIndex == -1) UpdateCaption();
}

// Selection or stamp tools switch to patterns unless selectPen is set; brush tools or selectPen
// switch to brushes; any other tool leaves the mode as it is.
void TFormBrush::ChangeMode() {
  const CMangaTool& tool = MangaTool();
  const bool quickMask = Host() && Host()->MangaSystem().selectPen;
  if (!quickMask && (tool.IsSelect() || tool.IsBrushStamp())) ChangeMode(1);
  else if (tool.IsBrush() || quickMask) ChangeMode(0);
}

// Values other than 0 and 1 are ignored. The brush list's scroll is saved on leaving and restored
// on return; pattern mode takes the scroll of the folder in the combo box, or 0 outside 0..63.
// Layout runs even when the mode is unchanged.
void TFormBrush::ChangeMode(int m) {
  if (m != 0 && m != 1) return;
  if (m != mode) {
    // busy keeps UpdateView from painting half-switched state.
    busy = true;
    if (mode == 0) brushScrollPos = barState.position;
    const bool patternMode = m == 1;
    PanelPattern->setVisible(patternMode);
    PanelBrush->setVisible(!patternMode && brushPreview);
    BrushItem->menuAction()->setVisible(!patternMode);
    ViewBrushItem->menuAction()->setVisible(!patternMode);
    PatternItem->menuAction()->setVisible(patternMode);
    ViewPatternItem->menuAction()->setVisible(patternMode);
    const int f = ComboBoxPattern->currentIndex();
    barState.position = patternMode ? (f >= 0 && f < 64 ? patternListState[f].scroll : 0) : brushScrollPos;
    busy = false;
    mode = m;
    UpdateCaption();
  }
  FormResize();
}

// Hover is cleared only on the move from inside to outside; FormMouseMove sets cursorInside back
// to true.
void TFormBrush::CheckCursorInside() {
  if (!brushView) return;
  const QPoint p = mapFromGlobal(QCursor::pos());
  const int top = ListTop();
  const bool inside =
      p.x() >= 0 && p.x() < brushView->image.width && p.y() >= top && p.y() < top + brushView->image.height;
  if (!inside && cursorInside) {
    brushView->SetOnIndex(-1);
    brushView->SetOnIndexGroup(-1);
    patternView->SetOnIndex(-1);
    UpdateCaption();
    UpdateView();
  }
  cursorInside = inside;
}

// While a brush is dragged above or below the list, each call scrolls one row toward the cursor.
void TFormBrush::AutoScroll() {
  if (!isVisible() || !barState.enabled || mode != 0 || !brushView->dragging || brushView->dragIndex == -1)
    return;
  const int y = mapFromGlobal(QCursor::pos()).y();
  const int t = ListTop();
  if (y < t) {
    ForceSetScrollBar(&barState, barState.position - CMangaBrushListView::HL());
  } else if (y > t + brushView->image.height) {
    ForceSetScrollBar(&barState, barState.position + CMangaBrushListView::HL());
  } else {
    return;
  }
  ApplyScrollBar();
  UpdateView();
}

// Null when the active index is -1 or out of range, e.g. on an empty list.
CBrushInfo* TFormBrush::CurrentBrush() {
  const int i = brushView ? brushView->activeIndex : -1;
  if (i < 0 || i >= static_cast<int>(brushes.size())) return nullptr;
  return &brushes[static_cast<size_t>(i)];
}

// Hands the current brush, or null, to the control state, loads its bitmap tip, sets script
// parameters, and refreshes the control window and the active canvas.
void TFormBrush::SetCurrentBrush() {
  CBrushInfo* b = CurrentBrush();
  if (control_) {
    control_->SetBrushNormal(b);
    // The stroke may still name an entry that has moved; the control window binds
    // it to the tool's brush again below.
    control_->stroke.SetInfo(control_->BrushNormal());
  }
  if (b) {
    if (b->UseBitmapFile()) {
      // Only a bare file name is loaded, from the bitmap folder; the tips pointer is set in either
      // case.
      if (!BitmapBrushFolder().empty() && IsBareFileName(b->bitmapFile)) {
        CursorHandle wait = BeginWaitCursor();
        tipLoader.Load(&material, BitmapBrushFolder() + b->bitmapFile);
        EndWaitCursor(wait);
      }
      b->tips = &material;
    }
    if (b->type == kBrushProgram) CBrushScript::SetParam(b, false);
  }
  if (brushControl) {
    brushControl->InitBrush();
    brushControl->UpdateView();
    brushControl->UpdateCaption(0);
  }
  if (IPaletteHost* h = Host()) {
    if (TMDIChild* c = h->AC()) c->update();
  }
}

// ---------------------------------------------------------------- pointer

void TFormBrush::FormMouseDown(int x, int y, int button) {
  // A press is refused while the host cannot end a transform.
  if (Host() && !Host()->EndTransforming()) return;
  // Any button but the right one counts as left.
  buttonType = button == kButtonRight ? kButtonRight : kButtonLeft;
  if (mode == 0) {
    const TBrushListResult r = brushView->OnMouseDown(x, y, buttonType);
    if (r.first) {
      SetCurrentBrush();
      UpdateView();
      UpdateControl();
    }
  } else {
    PatternMouseDown(x, y);
  }
  UpdateView();
}

void TFormBrush::FormMouseMove(int x, int y) {
  if (mode == 0) brushView->OnMouseMove(x, y, buttonType);
  else patternView->OnMouseMove(x, y, buttonType);
  UpdateView();
  UpdateControl();
  // Lets CheckCursorInside notice when the cursor leaves.
  cursorInside = true;
}

void TFormBrush::FormMouseUp(int x, int y, int button) {
  if (mode == 0) {
    const TBrushListResult r =
        brushView->OnMouseUp(x, y, button == kButtonRight ? kButtonRight : kButtonLeft);
    // The release may have changed barState in the view, so the widget is synced first.
    ApplyScrollBar();
    if (r.first) {
      CursorHandle wait = BeginWaitCursor();
      SetCurrentBrush();
      UpdateView();
      UpdateControl();
      EndWaitCursor(wait);
    }
  }
  UpdateView();
}

// Opens properties only when a brush is hovered.
void TFormBrush::FormDblClick() {
  if (mode != 0) return;
  brushView->OnDoubleClick();
  if (brushView->hoverIndex != -1) PropPopupBrush();
}

// ---------------------------------------------------------------- drops

void TFormBrush::dragEnterEvent(QDragEnterEvent* event) {
  // Only drops carrying URLs are accepted; non-local ones are skipped in dropEvent.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormBrush::dropEvent(QDropEvent* event) {
  std::vector<std::u16string> paths;
  // Paths are taken whole, however long.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdU16String());
  event->acceptProposedAction();
  // The import asks questions; they wait until the other program's drag has ended.
  QTimer::singleShot(0, this, [this, paths] { DropFiles(paths); });
}

// Pattern mode adds every file as a texture; brush mode uses only the first path, a ".bs"
// extension in any case (e.g. "PEN.BS") going to the script import and anything else to the bitmap
// import.
void TFormBrush::DropFiles(const std::vector<std::u16string>& paths) {
  if (paths.empty()) return;
  if (mode == 1) {
    for (const std::u16string& p : paths) AddTextureFile(p);
    UpdateTexturePreview();
    FormResize();
    UpdatePatternListState();
    return;
  }
  std::u16string ext = GetFileExt(GetFileName(paths[0]));
  ToLower(ext);
  if (ext == u".bs") {
    DropBrushScript(paths[0]);
  } else {
    AddBrushBitmap(paths[0]);
  }
}

// ---------------------------------------------------------------- imports

bool TFormBrush::ScriptWorks(const std::u16string& path, std::string* error) {
  // Checks the script on a scratch brush and stroke so the list is not touched; the error text is
  // copied even on success.
  CBrushInfo scratch;
  scratch.SetProgram();
  scratch.scriptFile = path;
  CBrushStroke stroke;
  stroke.SetInfo(&scratch);
  CMangaBrush engine;
  const bool ok = engine.CheckProgram(&stroke);
  *error = engine.errorText;
  return ok;
}

void TFormBrush::ShowErrorBS(const std::string& error, const std::u16string& name) {
  Tell(BrushStr(12) + u"\n\n" + name + u"\n\n" + utf8_to_unicode(error));
}

// A dropped script starts with minimum radius 0.5, radius 15 and savedWidth matching width; the
// menu import sets none of these. The message names only the file.
bool TFormBrush::DropBrushScript(const std::u16string& path) {
  std::string error;
  if (!ScriptWorks(path, &error)) {
    ShowErrorBS(error, GetFileName(path));
    return false;
  }
  CBrushInfo t;
  t.SetProgram();
  t.scriptFile = path;
  t.SetRMin(0.5);
  t.SetR(15.0);
  t.savedWidth = t.width;
  CBrushScript::SetParam(&t, true);
  t.name = BaseName(path);
  return NewBrushDialog(t);
}

// An empty path means the choice was cancelled; here the error message shows the full path.
void TFormBrush::BrushAddScriptItemClick() {
  const std::u16string filter = BrushStr(kBrushStrScriptFilter);
  std::u16string path;
  if (chooseFile) {
    path = chooseFile(filter);
  } else {
    path = QFileDialog::getOpenFileName(this, QString(), QString(), QtOpenDialogFilter(filter)).toStdU16String();
  }
  if (path.empty()) return;
  std::string error;
  if (!ScriptWorks(path, &error)) {
    ShowErrorBS(error, path);
    return;
  }
  CBrushInfo t;
  t.SetProgram();
  t.scriptFile = path;
  t.name = BaseName(path);
  CBrushScript::SetParam(&t, true);
  NewBrushDialog(t);
}

// Checks the image, copies it into the bitmap folder, loads it as the tip and opens the new-brush
// dialog; any failure or cancel deletes the copy.
bool TFormBrush::AddBrushBitmap(const std::u16string& path) {
  if (BitmapBrushFolder().empty()) return false;
  switch (CheckBrushBitmap(path)) {
    case TBitmapCheck::kTooLarge:
      Tell(BrushStr(24));
      return false;
    case TBitmapCheck::kUnsupported:
      Tell(BrushStr(20));
      return false;
    case TBitmapCheck::kOk:
      break;
  }
  // Returns the copy's name inside the folder, or empty on failure.
  const std::u16string name = ImportIntoFolder(BitmapBrushFolder(), path, std::time(nullptr));
  if (name.empty()) {
    Tell(BrushStr(20));
    return false;
  }
  const std::u16string copied = BitmapBrushFolder() + name;
  if (!tipLoader.Load(&material, copied)) {
    RemoveFile(copied);
    Tell(BrushStr(20));
    return false;
  }
  CBrushInfo t;
  t.SetBitmap();
  t.name = BaseName(path);
  t.bitmapFile = name;
  t.tips = &material;
  if (!NewBrushDialog(t)) {
    RemoveFile(copied);
    // The loader drops the cancelled tip and SetCurrentBrush loads the current brush's tip again.
    tipLoader.Forget();
    SetCurrentBrush();
    return false;
  }
  return true;
}

void TFormBrush::BrushAddBtiampItemClick() {
  const std::u16string filter = BrushStr(kBrushStrImageFilter);
  std::u16string path;
  if (chooseFile) {
    path = chooseFile(filter);
  } else {
    path = QFileDialog::getOpenFileName(this, QString(), QString(), QtOpenDialogFilter(filter)).toStdU16String();
  }
  if (!path.empty()) AddBrushBitmap(path);
}

// ---------------------------------------------------------------- commands

bool TFormBrush::NewBrushDialog(const CBrushInfo& templ) {
  // Fills the design dialog from the template; on cancel the current brush is applied again. An
  // accepted brush is appended ungrouped with group -1 and made active.
  TFormBrushDesign* d = Design();
  d->GetBrushInfo(&templ);
  d->SetDefaultSetting(templ.type);
  if (!Run(d)) {
    SetCurrentBrush();
    return false;
  }
  CBrushInfo b;
  b.SetType(d->SelectedType());
  d->SetBrushInfo(&b);
  b.group = -1;
  b.tips = &material;
  // A script from outside the script folder is copied in now, under a name that
  // replaces nothing, and the brush names the copy.
  if (b.type == kBrushProgram && !b.scriptFile.empty() && !IsBareFileName(b.scriptFile)) {
    const std::u16string copy = d->CopyScriptIn(b.scriptFile);
    // Copy failure adds nothing.
    if (copy.empty()) {
      Tell(BrushStr(20));
      SetCurrentBrush();
      return false;
    }
    b.scriptFile = copy;
  }
  brushes.push_back(b);
  brushView->SetActiveIndex(static_cast<int>(brushes.size()) - 1);
  SetCurrentBrush();
  brushView->UpdateBrushPreview();
  FormResize();
  ShowActiveRow();
  return true;
}

// Edits the current brush in the design dialog; the result goes into a copy, so a failed script
// copy leaves the entry unchanged.
bool TFormBrush::PropPopupBrush() {
  CBrushInfo* cur = CurrentBrush();
  if (!cur) return false;
  brushView->UpdateSeed();
  TFormBrushDesign* d = Design();
  d->GetBrushInfo(cur);
  if (!Run(d)) {
    SetCurrentBrush();
    return false;
  }
  // Fetched again because the earlier pointer points into brushes and may not hold after the
  // dialog.
  cur = CurrentBrush();
  if (!cur) return false;
  CBrushInfo edited = *cur;
  d->SetBrushInfo(&edited);
  if (edited.type == kBrushProgram && !edited.scriptFile.empty() && !IsBareFileName(edited.scriptFile)) {
    const std::u16string copy = d->CopyScriptIn(edited.scriptFile);
    if (copy.empty()) {
      Tell(BrushStr(20));
      SetCurrentBrush();
      return false;
    }
    edited.scriptFile = copy;
  }
  *cur = edited;
  SetCurrentBrush();
  brushView->UpdateBrushPreview();
  UpdateView();
  return true;
}

void TFormBrush::OnNextBrush() {
  const int i = brushView->NextIndex();
  if (i == -1) return;
  brushView->SetActiveIndex(i);
  SetCurrentBrush();
  UpdateView();
  ShowActiveRow();
}

void TFormBrush::OnPrevBrush() {
  const int i = brushView->PrevIndex();
  if (i == -1) return;
  brushView->SetActiveIndex(i);
  SetCurrentBrush();
  UpdateView();
  ShowActiveRow();
}

// Moves the width to the neighbouring size in the list; ForceR brings the radius in line with the
// new width.
void TFormBrush::StepSize(bool up) {
  CBrushInfo* b = CurrentBrush();
  if (!b || sizeList.empty()) return;
  b->width = StepBrushSize(sizeList, b->width, up);
  b->ForceR();
  SetCurrentBrush();
  FormResize();
}

void TFormBrush::OnLargeSize() { StepSize(true); }
void TFormBrush::OnSmallSize() { StepSize(false); }

// Delete, copy and properties need an active brush; prev and next need a neighbour; the two
// imports need a settings folder.
void TFormBrush::BrushItemClick() {
  const int active = brushView->activeIndex;
  const bool valid = active >= 0 && active < static_cast<int>(brushes.size());
  MenuItem("BrushDeleteItem")->setEnabled(valid);
  MenuItem("BrushCopyItem")->setEnabled(valid);
  MenuItem("BrushPropertyItem")->setEnabled(valid);
  MenuItem("BrushPrevItem")->setEnabled(brushView->PrevIndex() != -1);
  MenuItem("BrushNextItem")->setEnabled(brushView->NextIndex() != -1);
  const bool files = !settingsFolder_.empty();
  MenuItem("BrushAddBtiampItem")->setEnabled(files);
  MenuItem("BrushAddScriptItem")->setEnabled(files);
}

void TFormBrush::BrushAddItemClick() { NewBrushDialog(CBrushInfo()); }

// The hook, when set, edits the name in place and says whether to go on; the group is appended
// last.
void TFormBrush::BrushAddGroupItemClick() {
  std::u16string name = BrushStr(23);
  bool ok = false;
  if (askName) {
    ok = askName(name);
  } else {
    const QString text = QInputDialog::getText(this, QString(), QString(), QLineEdit::Normal, Q(name), &ok);
    name = text.toStdU16String();
  }
  if (!ok) return;
  brushView->groups.push_back(CBrushListGroup{true, name});
  FormResize();
}

// Appends a duplicate and makes it active; a name already containing S(5) is kept, any other is
// formatted through S(4) with the original as parameter 0.
void TFormBrush::BrushCopyItemClick() {
  CBrushInfo* cur = CurrentBrush();
  if (!cur) return;
  CBrushInfo copy = *cur;
  if (copy.name.find(S(static_cast<TMangaString>(5))) == std::u16string::npos) {
    SParam(0, copy.name);
    copy.name = S(static_cast<TMangaString>(4));
  }
  brushes.push_back(copy);
  brushView->SetActiveIndex(static_cast<int>(brushes.size()) - 1);
  SetCurrentBrush();
  FormResize();
  ShowActiveRow();
}

// After confirmation, removes the brush's own files, points the control state away, erases the
// entry and picks the new active one.
void TFormBrush::BrushDeleteItemClick() {
  CBrushInfo* cur = CurrentBrush();
  if (!cur) return;
  const std::u16string text = BrushStr(10) + u"\n\n" + cur->name;
  const bool ok = askDelete ? askDelete(text)
                            : ShowDialog(ToViewWindow(this), text, kDialogInformation, kDialogOkCancel) ==
                                  kDialogResultOk;
  if (!ok) return;
  const int active = brushView->activeIndex;
  if (!settingsFolder_.empty())
    RemoveMaterialAndScript(brushes, active, BrushScriptFolder(), BitmapBrushFolder());
  // The control state points into the list: point it away before the entry goes.
  if (control_) {
    control_->SetBrushNormal(nullptr);
    control_->stroke.SetInfo(control_->BrushNormal());
  }
  brushes.erase(brushes.begin() + active);
  // Deleting index 2 of 3 leaves 1 active; deleting the only brush leaves -1.
  brushView->SetActiveIndex(std::min(active, static_cast<int>(brushes.size()) - 1));
  SetCurrentBrush();
  FormResize();
}

// The list is replaced only on accept and is not written to file here.
void TFormBrush::BrushSizeListItemClick() {
  TFormBrushSizeList editor(this);
  editor.SetList(sizeList);
  if (Run(&editor)) editor.GetList(sizeList);
}

// Toggles the preview panel and moves the list top to match.
void TFormBrush::ViewBrushPreviewItemClick() {
  brushPreview = !brushPreview;
  PanelBrush->setVisible(brushPreview);
  brushView->top = ListTop();
  brushView->showPreview = brushPreview;
  FormResize();
}

// Delete needs an empty group, up needs g > 0, down needs g < count - 1; popupGroup remembers the
// group for the items.
void TFormBrush::PreparePopup() {
  const int g = brushView->hitIndex;
  const int count = static_cast<int>(brushView->groups.size());
  const bool onGroup = brushView->hitGroup && g >= 0 && g < count;
  const bool del = onGroup && brushView->GetGroup(g).empty();
  const bool up = onGroup && g > 0 && count >= 2;
  const bool down = onGroup && g < count - 1 && count >= 2;
  MenuItem("RenameGroupItem")->setEnabled(onGroup);
  MenuItem("DeleteGroupItem")->setEnabled(del);
  MenuItem("UpperGroupItem")->setEnabled(up);
  MenuItem("LowerGroupItem")->setEnabled(down);
  popupGroup = onGroup ? g : -1;
}

void TFormBrush::RenameGroupItemClick() {
  if (popupGroup < 0 || popupGroup >= static_cast<int>(brushView->groups.size())) return;
  std::u16string name = brushView->groups[static_cast<size_t>(popupGroup)].name;
  bool ok = false;
  if (askName) {
    ok = askName(name);
  } else {
    const QString text = QInputDialog::getText(this, QString(), QString(), QLineEdit::Normal, Q(name), &ok);
    name = text.toStdU16String();
  }
  if (!ok) return;
  brushView->groups[static_cast<size_t>(popupGroup)].name = name;
  FormResize();
}

// Only an empty group is deleted; brushes in later groups shift down, e.g. deleting group 1 of 3
// moves group 2's brushes to 1.
void TFormBrush::DeleteGroupItemClick() {
  const int g = popupGroup;
  if (g < 0 || g >= static_cast<int>(brushView->groups.size()) || !brushView->GetGroup(g).empty()) return;
  for (CBrushInfo& b : brushes)
    if (b.group >= g) --b.group;
  brushView->groups.erase(brushView->groups.begin() + g);
  FormResize();
}

// Swaps groups n and popupGroup and their brushes' memberships; with popupGroup 2 and n 1, brushes
// in 1 go to 2 and those in 2 go to 1.
void TFormBrush::InsertGroup(int n) {
  const int count = static_cast<int>(brushView->groups.size());
  const int g = popupGroup;
  if (n < 0 || n >= count || g < 0 || g >= count) return;
  for (CBrushInfo& b : brushes) {
    if (b.group == n) {
      b.group = g;
    } else if (b.group == g) {
      b.group = n;
    }
  }
  std::swap(brushView->groups[static_cast<size_t>(n)], brushView->groups[static_cast<size_t>(g)]);
  FormResize();
}

}  // namespace sarn
