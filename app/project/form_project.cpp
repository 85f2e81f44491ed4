/*
 * Builds the project window: an always-on-top tool window with a menu bar, a thumbnail panel and a
 * vertical scroll bar, all driven by one CMangaProjectView that holds the pages and draws the
 * image the panel shows. Mouse, wheel, resize and scroll events are passed to the view, and each
 * is followed by UpdateView, which redraws and repaints at once. The constructor creates the page
 * dialogs once, connects the Manage and Page menu actions by object name, and restores the
 * window's place, thumbnail size and empty-page flag from the settings that SaveConfig writes
 * back. Changes to the book are kept through SaveProject, which warns the user when saving fails.
 */
#include "app/project/form_project.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/l10n/project_str.h"
#include "app/palettes/dialog_place.h"
#include "app/palettes/engine_list_area.h"
#include "app/project/form_new_project.h"
#include "app/project/form_page_add.h"
#include "app/project/form_project_delete.h"
#include "app/project/form_project_insert.h"
#include "app/project/form_project_web.h"
#include "app/project/form_nombre_adjust.h"
#include "app/project/form_print_out.h"
#include "app/project/form_project_export.h"
#include "app/project/project_host.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/config_file.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

constexpr const char* kSection = "ProjectWindow";

// The panel's scroll bar as the engine sees it: the control with the state the
// panel last gave it.
class CQtProjectScrollBar final : public IProjectScrollBar {
 public:
  // Adapts the Qt scroll bar to the engine's interface. state_ points at the window's barState, so
  // the view and the window share one state.
  CQtProjectScrollBar(QScrollBar* bar, TScrollBarState* state) : bar_(bar), state_(state) {}
  TScrollBarState State() const override {
    TScrollBarState s = *state_;
    // The position is always read live from the control, because dragging the bar changes its
    // value without going through SetState.
    s.position = bar_->value();
    return s;
  }
  void SetState(const TScrollBarState& s) override {
    *state_ = s;
    ApplyScrollBarState(bar_, s);
  }

 private:
  QScrollBar* bar_;
  TScrollBarState* state_;
};

// name becomes the action's object name, which Item() looks up; a null caption makes the row a
// separator.
struct TMenuRow {
  const char* name;
  const char16_t* caption;  // empty: a separator
};

}  // namespace

TFormProject::TFormProject(IProjectHost* host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host) {
  firstActivate = true;
  FormCreate();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormProject", this);
}

TFormProject::~TFormProject() {
  // The panel keeps a pointer to the bar adapter that dies with this window.
  if (view_) view_->Initialize(nullptr, 0);
}

void TFormProject::FormCreate() {
  setObjectName(QStringLiteral("FormProject"));
  setWindowTitle(QStringLiteral("プロジェクト"));
  setAttribute(Qt::WA_InputMethodEnabled, false);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  // A non-native menu bar stays inside this tool window on platforms with a global menu bar.
  MainMenu->setNativeMenuBar(false);
  BuildMenus();

  ScrollBarY = new QScrollBar(Qt::Vertical, this);
  ScrollBarY->setObjectName(QStringLiteral("ScrollBarY"));
  ScrollBarY->setFixedWidth(17);
  // The bar starts disabled; wheelEvent ignores the wheel while it is disabled.
  ScrollBarY->setEnabled(false);
  ScrollBarY->setFocusPolicy(Qt::NoFocus);

  TEngineListHandlers on;
  // The panel asks for the image on each paint and gets null when there is no view.
  on.image = [this]() -> CImage32* { return view_ ? &view_->viewImage : nullptr; };
  on.press = [this](int x, int y, int b) { FormMouseDown(x, y, b); };
  on.move = [this](int x, int y) { FormMouseMove(x, y); };
  // The release position passed as a QPoint is dropped; only the panel coordinates and the button
  // reach FormMouseUp.
  on.release = [this](int x, int y, int b, QPoint) { FormMouseUp(x, y, b); };
  // Modifiers are read from the application at the moment of the double-click, not taken from the
  // event.
  on.doubleClick = [this] { FormDblClick(QGuiApplication::keyboardModifiers()); };
  Panel = new TEngineListArea(this, on);
  Panel->setObjectName(QStringLiteral("Panel"));

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(Panel, 1);
  body->addWidget(ScrollBarY);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->setMenuBar(MainMenu);
  top->addLayout(body, 1);
  resize(192, 320);

  formNewProject_ = std::make_unique<TFormNewProject>(this);
  // Every dialog is created once here and reused. The template folder is read from the host only
  // at this point.
  formPageAdd_ = std::make_unique<TFormPageAdd>(this, host_ ? host_->TemplateFolder() : std::u16string());
  formProjectDelete_ = std::make_unique<TFormProjectDelete>(this);
  formProjectInsert_ = std::make_unique<TFormProjectInsert>(this);
  formProjectWeb_ = std::make_unique<TFormProjectWeb>(host_ ? host_->Config() : nullptr, this);
  formProjectExport_ = std::make_unique<TFormProjectExport>(host_ ? host_->Fonts() : nullptr, this);
  // The export and nombre dialogs redraw the nombre of the page shown in the active child window
  // through FindChild.
  formProjectExport_->redrawPage = [this] { UpdateNombre(FindChild()); };
  formNombreAdjust_ = std::make_unique<TFormNombreAdjust>(this);
  formNombreAdjust_->redrawPage = [this] { UpdateNombre(FindChild()); };
  formPrintOut_ = std::make_unique<TFormPrintOut>(nullptr, this);
  for (QDialog* d : std::initializer_list<QDialog*>{formNewProject_.get(), formPageAdd_.get(),
                                                    formProjectDelete_.get(), formProjectInsert_.get(),
                                                    formProjectWeb_.get(), formProjectExport_.get(),
                                                    formNombreAdjust_.get(), formPrintOut_.get()}) {
    // Each dialog becomes its own top-level window although this window is its parent, and it is
    // centred on the screen when it is shown.
    d->setWindowFlag(Qt::Window, true);
    CentreOnScreenWhenShown(d);
  }

  view_ = std::make_unique<CMangaProjectView>();
  static_assert(sizeof(CQtProjectScrollBar) > 0);
  // The adapter writes into barState, so the view's SetState calls update this window's member
  // directly.
  auto* bar = new CQtProjectScrollBar(ScrollBarY, &barState);
  // The adapter lives as long as the window: it is owned through the bar's lifetime.
  connect(ScrollBarY, &QObject::destroyed, [bar] { delete bar; });
  view_->Initialize(bar, 0);
  // These are set after Initialize, so they stand even if the view set a state while initializing.
  barState.enabled = false;
  barState.page = 0;
  // The page-add and delete dialogs read the same view this window drives.
  formPageAdd_->project = view_.get();
  formProjectDelete_->project = view_.get();
  // Dragging the bar stores the position and redraws the panel.
  connect(ScrollBarY, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarYChange(v); });

  // The window's place and the panel's thumbnail size from the settings.
  CConfigFile* config = host_ ? host_->Config() : nullptr;
  int left = 0;
  // A missing "Left" key, or no config at all, means no place was saved. The window then takes the
  // default position and returns, so the thumbnail size and the empty-page flag are not restored
  // either.
  if (!config || !ConfigGetNum(*config, kSection, "Left", left)) {
    InitWindowPos();
    return;
  }
  // restoreVisible is set only when a saved place was found.
  restoreVisible = true;
  // Each of these keys keeps the current value when it is missing; for example, no "Width" key
  // keeps width().
  int topEdge = y(), w = width(), h = height();
  ConfigGetNum(*config, kSection, "Top", topEdge);
  ConfigGetNum(*config, kSection, "Width", w);
  ConfigGetNum(*config, kSection, "Height", h);
  move(left, topEdge);
  resize(w, h);
  int size = 0;
  // Only the five sizes offered in the View menu are accepted; a stored 128 is ignored and the
  // view keeps its own size.
  if (ConfigGetNum(*config, kSection, "ProjectThumbSize", size) &&
      (size == 70 || size == 110 || size == 150 || size == 200 || size == 256))
    view_->SetH(size);
  bool empty = false;
  if (ConfigGetBool(*config, kSection, "ProjectEmpty", empty)) Item("ManageExportEmptyItem")->setChecked(empty);
}

void TFormProject::BuildMenus() {
  // Adds the rows in order: a null caption adds a separator, and any other row adds an action
  // named for lookup by Item().
  auto add = [this](QMenu* menu, std::initializer_list<TMenuRow> rows) {
    for (const TMenuRow& r : rows) {
      if (!r.caption) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf16(r.caption));
      a->setObjectName(QString::fromLatin1(r.name));
    }
  };
  auto submenu = [](QMenu* parent, const char* name, const char16_t* caption) {
    QMenu* m = parent->addMenu(QString::fromUtf16(caption));
    // Submenus are named through their menu action so that Item() can find them too.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
  };
  QMenu* manage = MainMenu->addMenu(QStringLiteral("管理(&M)"));
  manage->menuAction()->setObjectName(QStringLiteral("ManageItem"));
  add(manage, {{"ManagePropertyItem", u"プロパティ(&P)..."}, {"N1", nullptr}});
  QMenu* exports = submenu(manage, "ManageExportItem", u"エクスポート(&E)");
  add(exports, {{"ManageExportPSDItem", u"PSDファイル(&F)..."},
                {"ManageExportWebItem", u"Web用に出力(&W)..."},
                {"ManageExportPrintItem", u"印刷(&P)..."},
                {"N2", nullptr},
                {"ManageExportEmptyItem", u"空ページも出力する(&B)"}});
  add(manage, {{"ManageNombreItem", u"ノンブル設定(&N)..."}, {"N3", nullptr}});
  QMenu* views = submenu(manage, "ManageViewItem", u"表示(&V)");
  add(views, {{"ManageViewLarge3Item", u"サムネイル・超特大(&G)"},
              {"ManageViewLarge2Item", u"サムネイル・特大(&X)"},
              {"ManageViewLargeItem", u"サムネイル・大(&L)"},
              {"ManageViewMiddleItem", u"サムネイル・中(&M)"},
              {"ManageViewSmallItem", u"サムネイル・小(&S)"}});
  add(manage, {{"ManageFolderItem", u"フォルダを開く(&F)..."}, {"N4", nullptr}, {"ManageCloseItem", u"閉じる(&Q)"}});

  QMenu* page = MainMenu->addMenu(QStringLiteral("ページ(&P)"));
  page->menuAction()->setObjectName(QStringLiteral("PageItem"));
  add(page, {{"PageCreateItem", u"作成(&N)..."}, {"N5", nullptr}, {"PageSpreadItem", u"見開き(&S)"}});
  QMenu* adjust = submenu(page, "PageNombreAdjustItem", u"ノンブル調整(&A)");
  add(adjust, {{"PageNombreDefaultItem", u"デフォルト配置(&D)"},
               {"N6", nullptr},
               {"PageNombreCenterItem", u"ページ中央に配置(&C)"},
               {"PageNombreOutsideItem", u"ページの外側に配置(&O)"},
               {"PageNombreInsideItem", u"ページの内側に配置(&I)"},
               {"PageNombreHideItem", u"隠しノンブルとして配置(&H)"},
               {"N7", nullptr},
               {"PageNombrePageAdjustItem", u"ページ単位の位置調整(&A)..."}});
  add(page, {{"PageNombreDisableItem", u"ノンブル無効(&D)"},
             {"N8", nullptr},
             {"PageInsertItem", u"挿入(&I)..."},
             {"PageRemoveItem", u"削除(&R)..."},
             {"N9", nullptr},
             {"PageClearItem", u"クリア(&C)..."}});

  // These actions become check marks. The thumbnail-size checks are reset every time the Manage
  // menu opens.
  for (const char* name : {"ManageExportEmptyItem", "ManageViewLarge3Item", "ManageViewLarge2Item",
                           "ManageViewLargeItem", "ManageViewMiddleItem", "ManageViewSmallItem", "PageSpreadItem",
                           "PageNombreDefaultItem", "PageNombreCenterItem", "PageNombreOutsideItem",
                           "PageNombreInsideItem", "PageNombreHideItem", "PageNombreDisableItem"})
    Item(name)->setCheckable(true);

  // The menus refresh their enabled and checked states when they are about to open, not when an
  // item is clicked.
  connect(manage, &QMenu::aboutToShow, this, [this] { ManageItemClick(); });
  connect(page, &QMenu::aboutToShow, this, [this] { PageItemClick(); });
  auto on = [this](const char* name, auto fn) { connect(Item(name), &QAction::triggered, this, fn); };
  on("ManagePropertyItem", [this] { ManagePropertyItemClick(); });
  on("ManageExportEmptyItem", [this] { ManageExportEmptyItemClick(); });
  on("ManageExportPSDItem", [this] { ManageExportPSDItemClick(); });
  on("ManageExportWebItem", [this] { ManageExportWebItemClick(); });
  on("ManageExportPrintItem", [this] { ManageExportPrintItemClick(); });
  on("PageNombrePageAdjustItem", [this] { PageNombrePageAdjustItemClick(); });
  on("ManageNombreItem", [this] { ManageNombreItemClick(); });
  // The default placement passes -2; the four named placements pass 0 to 3.
  on("PageNombreDefaultItem", [this] { PageNombrePlace(-2); });
  on("PageNombreCenterItem", [this] { PageNombrePlace(0); });
  on("PageNombreOutsideItem", [this] { PageNombrePlace(1); });
  on("PageNombreInsideItem", [this] { PageNombrePlace(2); });
  on("PageNombreHideItem", [this] { PageNombrePlace(3); });
  on("PageNombreDisableItem", [this] { PageNombreDisableItemClick(); });
  // These are the same five sizes that the constructor accepts from the settings and that
  // ManageItemClick checks against.
  on("ManageViewLarge3Item", [this] { ResizeProjectThumb(256); });
  on("ManageViewLarge2Item", [this] { ResizeProjectThumb(200); });
  on("ManageViewLargeItem", [this] { ResizeProjectThumb(150); });
  on("ManageViewMiddleItem", [this] { ResizeProjectThumb(110); });
  on("ManageViewSmallItem", [this] { ResizeProjectThumb(70); });
  on("ManageFolderItem", [this] { ManageFolderItemClick(); });
  on("ManageCloseItem", [this] { ManageCloseItemClick(); });
  on("PageCreateItem", [this] { PageCreateItemClick(); });
  on("PageSpreadItem", [this] { PageSpreadItemClick(); });
  on("PageInsertItem", [this] { PageInsertItemClick(); });
  on("PageRemoveItem", [this] { PageRemoveItemClick(); });
  on("PageClearItem", [this] { PageClearItemClick(); });
}

QAction* TFormProject::Item(const char* name) const {
  // Searches the whole menu bar recursively and returns null when no action has that name.
  return MainMenu->findChild<QAction*>(QString::fromLatin1(name));
}

std::u16string TFormProject::Str(int id) const { return ProjectStr(id); }
QString TFormProject::NStr(int id) const { return QString::fromStdU16String(ProjectStr(id)); }

bool TFormProject::RunDialog(QDialog* dialog) {
  // When the runDialog hook is set, it decides the outcome instead of a modal exec; true means
  // accepted.
  if (runDialog) return runDialog(dialog);
  return dialog->exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- place and settings

void TFormProject::InitWindowPos() {
  // The default place is 230 by 360 at the screen's left edge, at the top the host computes from
  // the main window; without a host, the top is 0.
  resize(230, 360);
  move(0, host_ ? host_->MaxTop(host_->MainTop()) : 0);
}

void TFormProject::SaveConfig() {
  CConfigFile* config = host_ ? host_->Config() : nullptr;
  if (!config) return;
  ConfigSetNum(*config, kSection, "Left", x());
  ConfigSetNum(*config, kSection, "Top", y());
  ConfigSetNum(*config, kSection, "Width", width());
  ConfigSetNum(*config, kSection, "Height", height());
  // The thumbnail size saved here is the value the constructor checks against the five menu sizes
  // on load.
  ConfigSetNum(*config, kSection, "ProjectThumbSize", view_->thumbSize);
  ConfigSetBool(*config, kSection, "ProjectEmpty", Item("ManageExportEmptyItem")->isChecked());
  // The web export dialog saves its own settings at the same time.
  formProjectWeb_->SaveConfig();
}

// ---------------------------------------------------------------- panel

void TFormProject::FormResize() {
  if (!view_) return;
  // Each panel dimension is raised to at least 1, so a panel collapsed to zero height passes 1.
  view_->OnResize(nullptr, nullptr, std::max(1, Panel->width()), std::max(1, Panel->height()));
  UpdateView();
}

void TFormProject::UpdateView() {
  if (!view_) return;
  view_->UpdateView(nullptr, nullptr);
  // Drawn at once, as the pointer moves.
  Panel->repaint();
}

void TFormProject::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Activating the layout first gives the panel its new size before FormResize reads it.
  if (layout()) layout()->activate();
  FormResize();
}

void TFormProject::ScrollBarYChange(int position) {
  // Keeps barState's position in step with the bar before the redraw.
  barState.position = position;
  UpdateView();
}

void TFormProject::FormMouseDown(int x, int y, int b) {
  // Button codes 4 and 2 are kept and any other code becomes 1, so b == 8 is treated as button 1.
  button = b == 4 ? 4 : (b == 2 ? 2 : 1);
  CMangaProjectViewEvent event;
  // The event record the view fills in is not used after the call.
  view_->OnMouseDown(nullptr, nullptr, x, y, button, &event);
}

void TFormProject::FormMouseMove(int x, int y) {
  view_->OnMouseMove(nullptr, x, y);
  UpdateView();
}

void TFormProject::FormMouseUp(int x, int y, int b) {
  bool moved = false;
  // The host receives the view's update flags on every release; moved reports whether a page was
  // dragged to a new place.
  const TFormUpdateFlag flags = view_->OnMouseUp(nullptr, nullptr, x, y, b, &moved);
  if (host_) host_->FormUpdate(flags);
  // A page moved by dragging is a change of the book like any other: it is kept
  // at once, not left for a later save that may never come.
  if (moved) {
    SaveProject();
    UpdateView();
  }
}

void TFormProject::FormDblClick(Qt::KeyboardModifiers modifiers) {
  // A double-click with Shift, Alt or Control held does nothing, and doubleClicked is left
  // unchanged.
  if (modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) return;
  // -1 means the double-click hit no page.
  const int i = view_->OnDoubleClick(nullptr, nullptr);
  if (i != -1) EditPage(i);
  // The flag is set even when no page was hit.
  view_->doubleClicked = true;
}

void TFormProject::FormMouseWheel(bool down) {
  TScrollBarState s = barState;
  // Each notch moves a quarter of the thumbnail size; with 110-px thumbnails that is 27 px, using
  // integer division. A result below zero is clamped to 0 after ForceScrollBar.
  s.position = ScrollBarY->value() + (down ? 1 : -1) * (view_->thumbSize / 4);
  ForceScrollBar(&s);
  if (s.position < 0) s.position = 0;
  barState = s;
  ApplyScrollBarState(ScrollBarY, s);
  UpdateView();
}

void TFormProject::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  // Any non-zero vertical delta moves exactly one step, downward when dy is negative. The event is
  // accepted even when it is ignored, so it does not reach the parent.
  if (dy != 0 && ScrollBarY->isEnabled()) FormMouseWheel(dy < 0);
  event->accept();
}

// ---------------------------------------------------------------- Manage menu

void TFormProject::ManageItemClick() {
  // Nombre settings are enabled only when the view has nombre set, and Close is disabled while the
  // host shows progress.
  Item("ManageNombreItem")->setEnabled(view_->nombre);
  Item("ManageCloseItem")->setEnabled(!(host_ && host_->ProgressVisible()));
  const struct {
    const char* name;
    int size;
  } sizes[] = {{"ManageViewLarge3Item", 256},
               {"ManageViewLarge2Item", 200},
               {"ManageViewLargeItem", 150},
               {"ManageViewMiddleItem", 110},
               {"ManageViewSmallItem", 70}};
  // Exactly one size is checked when thumbSize is one of the five sizes, and none otherwise.
  for (const auto& s : sizes) Item(s.name)->setChecked(view_->thumbSize == s.size);
}

void TFormProject::ManagePropertyItemClick() {
  TFormNewProject* form = formNewProject_.get();
  // The new-project dialog is reused as the properties dialog. Its page count shows the view's
  // count but is disabled, so the count cannot be changed here.
  form->setWindowTitle(NStr(3));
  form->LabelPageNum->setEnabled(false);
  form->ComboBoxPageNum->setEnabled(false);
  form->GetSetting(view_.get());
  form->ComboBoxPageNum->setEditText(QString::number(view_->pages.size()));
  form->ComboBoxPageBegin->setEditText(QString::number(view_->begin));
  form->ComboBoxFeed->setCurrentIndex(view_->dir);
  // Cancelling leaves the project unchanged.
  if (!RunDialog(form)) return;
  // After OK, the settings are saved, the panel is laid out again and the nombre of every open
  // child window is redrawn.
  form->SetSetting(false, view_.get());
  SaveProject();
  FormResize();
  std::vector<TMDIChild*> children;
  FindChildren(&children);
  for (TMDIChild* child : children) UpdateNombre(child);
}

void TFormProject::ResizeProjectThumb(int size) {
  CursorHandle cursor = BeginWaitCursor();
  view_->SetH(size);
  view_->UpdateThumb();
  FormResize();
  EndWaitCursor(cursor);
}

void TFormProject::ManageFolderItemClick() {
  // A project without a path has no folder to open.
  if (view_->path.empty()) return;
  CursorHandle cursor = BeginWaitCursor();
  std::u16string folder = Folder();
  // Drops a trailing slash, but keeps a lone "/" because its size is 1.
  if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  // The openFolder hook, when set, takes the place of the desktop service.
  if (openFolder) {
    openFolder(folder);
  } else {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdU16String(folder)));
  }
  EndWaitCursor(cursor);
}

void TFormProject::ManageCloseItemClick() {
  // Saves before closing; if the save fails, the user only gets a warning and the close still goes
  // ahead.
  SaveProject();
  view_->Close();
  hide();
}

void TFormProject::ManageExportEmptyItemClick() {
  // The check mark is the setting; the action toggles it itself.
}

bool TFormProject::SaveProject() {
  // On failure, the warning shows main string 46 followed by the project's path, and the method
  // returns false.
  if (view_->Save()) return true;
  ShowDialog(ToViewWindow(this), MainStr(46) + u"\n\n" + view_->path, kDialogWarning, kDialogOk);
  return false;
}

}  // namespace sarn
