#include "app/shell/main_form.h"
#include "app/devtools/form_debug_log.h"
#include "app/devtools/form_dev_bench.h"
#include "app/devtools/form_dev_test.h"
#include "app/imageio/form_psd_option.h"
#include "app/shell/main_form_document.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabletEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/canvas/mdi_child.h"
#include "app/l10n/language_of_run.h"
#include "app/l10n/main_str.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translation_pass.h"
#include "app/settings/form_shortcut.h"
#include "engine/document/form_update_flag.h"
#include "app/project/form_project.h"
#include "app/shell/project_host_link.h"
#include "app/shell/filter_commands.h"
#include "app/shell/form_new.h"
#include "app/shell/main_menu.h"
#include "app/shell/main_form_commands.h"
#include "app/shell/main_menu_state.h"
#include "app/shell/main_form_brush.h"
#include "app/shell/main_form_layer.h"
#include "app/shell/progress.h"
#include "app/shell/progress_state.h"
#include "app/shell/settings_folder.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/view/manga_view_floating.h"
#include "engine/util/manga_string.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_ui_services.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/random.h"
#include "platform/user_language.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

TMainForm* g_mainForm = nullptr;

constexpr char16_t kMainTitle[] = u"tavrik+ (64bit)";

constexpr const char* kMainWindow = "MainWindow";

// A value no canvas window has and that differs from none, so that the first watch
// tick always refreshes the palettes.
const char kNoWindowYet = 0;


// The size of the desktop's work area, for a window placed without a stored size.
QRect FullScreenArea() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect(0, 0, 1280, 800);
}

}  // namespace

TMainForm* MainForm() { return g_mainForm; }

void TMainForm::UpdateTitle() {
  QString title = QString::fromUtf16(kMainTitle);
  const QMdiSubWindow* child = mdiArea_ ? mdiArea_->currentSubWindow() : nullptr;
  if (child && child->isMaximized() && !child->windowTitle().isEmpty())
    title += QStringLiteral(" - [") + child->windowTitle() + QLatin1Char(']');
  if (windowTitle() != title) setWindowTitle(title);
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(QString::fromUtf16(kMainTitle));
  FirstActivation = true;
  PalettesShown = true;
  lastFilter = 0;
  g_mainForm = this;
  FormCreate();
  ConnectDevTools();
  // The main menu's translator and the translation pass find the window here.
  RegisterTranslatedWindow("MainForm", this);
}

TMainForm::~TMainForm() {
  // The children go after this part of the window: none of their events may reach it.
  qApp->removeEventFilter(this);
  disconnect(focusWatch_);
  for (const QMetaObject::Connection& c : childReleases_) disconnect(c);
  if (g_mainForm == this) g_mainForm = nullptr;
}

void TMainForm::FormCreate() {
  qApp->installEventFilter(this);
  // A key released while a dialog had the keyboard is up again when ours gets it back.
  focusWatch_ = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { FollowKeyboard(nullptr); });
  SetDialogTitle(u"tavrik+");
  FontList.ListUpFonts(true);
  fontsListed = true;
  SRand(static_cast<uint32_t>(NTick()));
  setAcceptDrops(true);

  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName(QStringLiteral("MDIArea"));
  mdiArea_->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(mdiArea_);
  // Disconnected by the destructor: the area outlives this part of the window.
  childReleases_.push_back(connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateTitle(); }));

  panel0_ = new QLabel(this);
  panel0_->setObjectName(QStringLiteral("StatusPanel0"));
  panel0_->setFixedWidth(250);
  panel1_ = new QLabel(this);
  panel1_->setObjectName(QStringLiteral("StatusPanel1"));
  panel1_->setMinimumWidth(200);
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->addWidget(panel0_);
  statusBar()->addWidget(panel1_);

  TimerWatch = new QTimer(this);
  TimerWatch->setInterval(50);
  connect(TimerWatch, &QTimer::timeout, this, [this] { TimerWatchTimer(); });
  TimerTablet = new QTimer(this);
  TimerTablet->setInterval(100);
  connect(TimerTablet, &QTimer::timeout, this, [this] { TimerTabletTimer(); });
  TimerAnt = new QTimer(this);
  TimerAnt->setInterval(200);
  connect(TimerAnt, &QTimer::timeout, this, [this] { TimerAntTimer(); });

  // Settings folder. When it cannot be made the program says so once and runs on
  // defaults; it never falls back to the current folder.
  std::u16string failed;
  SettingsFolder = MakeSettingsFolder(&failed);
  if (SettingsFolder.empty()) {
    const QString where = failed.empty() ? QStringLiteral("(no home folder)") : Q(failed);
    ShowDialog(
        nullptr,
        u"The settings folder cannot be created; the settings will not be kept.\n\n" + where.toStdU16String(),
        kDialogWarning, kDialogOk);
  }
  if (!SettingsFolder.empty() && IsKeydown(kVkShift)) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(SettingsFolder)));
  }
  if (!SettingsFolder.empty()) {
    MainConfig.ConfigPath = SettingsFolder + u"config.xml";
    SettingsKeeper.Note(MainConfig.ConfigPath, MainConfig.ConfigStore.Load(MainConfig.ConfigPath));
    MainConfig.LabelPath = SettingsFolder + u"label.xml";
    SettingsKeeper.Note(MainConfig.LabelPath, MainConfig.LabelStore.Load(MainConfig.LabelPath));
    TemplateFolder = SettingsFolder + u"template";
    const QString tpl = Q(TemplateFolder);
    if (!QFileInfo(tpl).isDir()) QDir().mkpath(tpl);
    TemplateFolder += u"/";
  }

  items_ = BuildMainMenu(menuBar());
  lastWatchedChild_ = &kNoWindowYet;
  ConnectMenus();

  MRUFiles.Initialize(&MainConfig.ConfigStore, 16, "Config", "MRUFiles");
  MRUFiles.Open();
  MRUFolders.Initialize(&MainConfig.ConfigStore, 8, "Config", "MRUFolders");
  MRUFolders.Open();

  MangaSystem.scrollCache = true;
  MangaSystem.rotFastPath = true;

  MainConfig.LoadConfig(MangaSystem);
  MainConfig.LoadConfigLabel();
  LoadConfig();
  SetLanguage();
  // The menu's key texts only now: the canvas gestures are named in the language of
  // the run, which the configuration has just given.
  if (QAction* a = Item(QStringLiteral("SelectConvertItem")))
    a->setText(a->text() + QLatin1Char('\t') + NStr(37));
  if (QAction* a = Item(QStringLiteral("SelectConvertAddItem")))
    a->setText(a->text() + QLatin1Char('\t') + NStr(38));
  ApplyShortcuts();
  // One message for every settings file that had to be kept aside, shown as the
  // settings folder's own trouble is: before the window appears.
  const std::u16string kept = SettingsKeeper.Message();
  if (!kept.empty()) ShowDialog(nullptr, kept, kDialogWarning, kDialogOk);
}

QAction* TMainForm::Action(const char* name) const {
  const QString command = QString::fromLatin1(name);
  for (const auto& [item, action] : items_) {
    if (action->property(kCommandProperty).toString() == command) return action;
  }
  // The layer and brush commands have no item in the main menu: the main window
  // holds them as its own actions.
  return findChild<QAction*>(command, Qt::FindDirectChildrenOnly);
}

QAction* TMainForm::Item(const QString& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

void TMainForm::ConnectMenus() {
  for (int i = 0; i < 5; ++i) {
    QAction* a = Item(QStringLiteral("MDIChildItem%1").arg(i));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, i] { MDIChildItemClick(i); });
  }
  const char* langs[] = {"HelpLangAutoItem", "HelpLangJapaneseItem", "HelpLangEnglishItem",
                         "HelpLangChineseItem"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = Item(QString::fromLatin1(langs[i]));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, i] { HelpLanguageItemClick(i); });
  }
  QAction* dev = Item(QStringLiteral("HelpDevViewItem"));
  dev->setEnabled(true);
  connect(dev, &QAction::triggered, this, [this] { HelpDevViewItemClick(); });
  connect(Item(QStringLiteral("HelpDevSCItem")), &QAction::triggered, this, [this] { HelpDevSCItemClick(); });
  connect(Item(QStringLiteral("WindowItem"))->menu(), &QMenu::aboutToShow, this,
          [this] { FillWindowMenu(); });
  connect(Item(QStringLiteral("HelpItem"))->menu(), &QMenu::aboutToShow, this, [this] { FillHelpMenu(); });
  FillWindowMenu();
  FillHelpMenu();
  ConnectFileMenu();
  ConnectDocumentMenus(this);
  ConnectFilterMenus(this);
  ConnectCommands(*this);
  ConnectBrushCommands(*this);
  ConnectLayerCommands(*this);
  ConnectMenuState(*this);
}

void TMainForm::FillWindowMenu() {
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
  QAction* sep = Item(QStringLiteral("MDIChildSepalate"));
  sep->setVisible(false);
  TMDIChild* active = AC();
  for (int i = 0; i < 5; ++i) {
    QAction* a = Item(QStringLiteral("MDIChildItem%1").arg(i));
    a->setVisible(false);
    if (active && i < children.size()) {
      auto* child = qobject_cast<TMDIChild*>(children[i]);
      const QString path = child && child->core ? Q(child->core->title) : children[i]->windowTitle();
      sep->setVisible(true);
      a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
      a->setCheckable(true);
      a->setChecked(children[i] == active);
      a->setVisible(true);
    }
  }
  QAction* tab = Item(QStringLiteral("WindowTabItem"));
  const QString tabText = NStr(PalettesShown ? 4 : 5);
  if (!tabText.isEmpty()) tab->setText(tabText);
}

void TMainForm::FillHelpMenu() {
  const bool canvas = AC() != nullptr;
  Item(QStringLiteral("HelpDevSCItem"))->setEnabled(canvas);
  Item(QStringLiteral("HelpLangItem"))->setEnabled(!canvas);
  const char* langs[] = {"HelpLangAutoItem", "HelpLangJapaneseItem", "HelpLangEnglishItem",
                         "HelpLangChineseItem"};
  for (int i = 0; i < 4; ++i) Item(QString::fromLatin1(langs[i]))->setChecked(MainConfig.LangIndex == i);
  FillDevMenu();
}

void TMainForm::SetPalettes(CPaletteLinks* palettes) {
  palettes_ = palettes ? palettes : &defaultPalettes_;
  ShowKeysInPalettes();
}

// ---------------------------------------------------------------- refresh dispatcher

void TMainForm::FormUpdate(int flags) {
  if (flags == 0) return;
  CPaletteLinks& p = *palettes_;
  if (flags & fuBrushResize) {
    CursorHandle cursor = BeginWaitCursor();
    p.BrushFormResize();
    p.BrushUpdateView();
    EndWaitCursor(cursor);
  }
  if (flags & fuBrushControl) {
    p.BrushControlTakeBrushSize();
    p.BrushControlFormResize();
    p.BrushControlUpdateCaption(0);
  }
  if (TMDIChild* child = AC()) {
    if (flags & fuCanvasView) child->UpdateView();
    if (flags & fuCanvasResize) child->FormResize();
    if (flags & fuScrollBar) {
      child->ResizeScrollBar();
      child->CorrectScrollBar();
    }
    if (flags & fuLayerPreview) child->DisplayLayerPreview(p.LayerPreviewIndex());
    if (flags & fuLayerActiveTop) {
      p.LayerShowActiveTop();
      p.LayerUpdateControl();
    }
  }
  if (flags & fuColorView) p.ColorUpdateView();
  if (flags & fuColorSpoit) p.ColorOnSpoit();
  if (flags & fuLayerView) {
    p.LayerUpdateView();
    p.LayerUpdateControl();
  }
  if (flags & fuLayerResize) {
    p.LayerFormResize();
    p.LayerUpdateControl();
  }
  if (flags & fuObjectView) p.ObjectUpdateView();
  if (flags & fuObjectResize) p.ObjectFormResize();
  if (flags & fuNaviView) p.NaviUpdateView();
  if (flags & fuNaviResize) p.NaviFormResize();
  if (flags & fuAlignControl) p.AlignUpdateControl();
  if (flags & fuControlView) p.ControlUpdateView();
  if (flags & fuToolbarView) {
    p.ToolbarUpdateView();
    p.ControlUpdateView();
  }
  if (flags & fuToolChange) {
    p.ToolbarSetActiveToolAuto();
    p.BrushChangeMode();
  }
}

void TMainForm::RefreshAll() {
  TMDIChild* child = AC();
  if (!child) return;
  child->FormResize();
  palettes_->NaviFormResize();
  palettes_->LayerFormResize();
  palettes_->ObjectFormResize();
}

void TMainForm::AfterSelectMenu() {
  if (TMDIChild* child = AC()) {
    child->ClearKeyState();
    child->UpdateView();
  }
  palettes_->NaviUpdateControl();
  palettes_->UndoUpdateControl();
}

TMDIChild* TMainForm::AC() const {
  // The current window, not only an activated one: the frame may not have the
  // focus (a palette has it) while its canvas is still the one being worked on.
  return qobject_cast<TMDIChild*>(mdiArea_->currentSubWindow());
}

TMDIChild* TMainForm::ACI() const {
  TMDIChild* child = AC();
  return child && child->viewReady ? child : nullptr;
}

void TMainForm::BeginTransforming() {
  TMDIChild* child = AC();
  if (!child) return;
  CursorHandle cursor = BeginWaitCursor();
  // A lift that ran short is refused with the layer as it was (the watch around the
  // command tells it): no transform begins.
  if (child->view.floating && !child->view.floating->BeginTransform()) {
    EndWaitCursor(cursor);
    return;
  }
  child->transforming = true;
  child->transformChanged = false;
  if (child->ComboBoxFilter) {
    const CMangaLayer* layer = child->Engine() ? child->Engine()->ActiveLayer() : nullptr;
    child->ComboBoxFilter->setEnabled(!layer || layer->type != kLayer1bpp);
  }
  if (child->BitBtnOk) child->BitBtnOk->setEnabled(false);
  child->FormResize();
  EndWaitCursor(cursor);
}

bool TMainForm::EndTransforming() {
  TMDIChild* child = AC();
  if (!child || !child->transforming) return true;
  // A transform whose Apply or Cancel ran short stays pending: what was to follow waits.
  if (!child->transformChanged) {
    child->CancelTransform();
    return !child->transforming;
  }
  switch (ShowDialog(ToViewWindow(this), Str(28), kDialogInformation, kDialogYesNoCancel)) {
    case kDialogResultYes:
      child->ApplyTransform();
      return !child->transforming;
    case kDialogResultNo:
      child->CancelTransform();
      return !child->transforming;
    default:
      return false;
  }
}

void TMainForm::MDIChildItemClick(int index) {
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
  if (index < 0 || index >= children.size()) return;
  QMdiSubWindow* child = children[index];
  mdiArea_->setActiveSubWindow(child);
  child->setFocus();
  if (child->isMinimized()) child->showNormal();
  AfterSelectMenu();
}

int TMainForm::MaxTop(int y) const {
  const int menuBottom =
      frameGeometry().top() + (geometry().top() - frameGeometry().top()) + menuBar()->height() + 1 + 8;
  return std::max(y, menuBottom);
}

TMDIChild* ActChild() { return MainForm() ? MainForm()->AC() : nullptr; }

CMangaLayer* ActLayer() {
  TMDIChild* child = ActChild();
  if (!child || !child->core) return nullptr;
  const CMangaEngine& engine = *child->core;
  const int index = engine.layers.current;
  if (index < 0 || index >= engine.layers.Count()) return nullptr;
  return engine.layers.At(index);
}

class_array_sel<CMangaVector, 1024>* ActVectors() {
  CMangaLayer* layer = ActLayer();
  if (!layer || layer->type != kLayerVector) return nullptr;
  return &layer->vectors;
}

CMangaVector* ActVector() {
  auto* vectors = ActVectors();
  if (!vectors || vectors->Count() < 1) return nullptr;
  const int index = vectors->current;
  if (index < 0 || index >= vectors->Count()) return nullptr;
  return vectors->At(index);
}

// ---------------------------------------------------------------- configuration

void TMainForm::LoadConfig() {
  const CConfigFile& c = MainConfig.ConfigStore;
  int left = x(), top = y(), state = 0, width = 0, height = 0;
  const bool hasLeft = ConfigGetNum(c, kMainWindow, "Left", left);
  const bool hasTop = ConfigGetNum(c, kMainWindow, "Top", top);
  if (ConfigGetNum(c, kMainWindow, "WindowState", state)) {
    if (hasLeft || hasTop) move(left, top);
    if (state == 0) {
      int w = 0, h = 0;
      if (ConfigGetNum(c, kMainWindow, "Width", w) && ConfigGetNum(c, kMainWindow, "Height", h) && w > 0 &&
          h > 0) {
        resize(w, h);
      } else {
        resize(FullScreenArea().size());
      }
      setWindowState(Qt::WindowNoState);
    } else if (state == 1) {
      setWindowState(Qt::WindowMaximized);
    }
  } else {
    const QRect area = FullScreenArea();
    move(0, 0);
    resize(area.size());
  }
  (void)width;
  (void)height;
  bool mouse = false;
  ConfigGetBool(c, kMainWindow, "MouseCoordinates", mouse);
  Item(QStringLiteral("FileTabletMouseItem"))->setChecked(mouse);
  SyncMouseCoordinates(*this);
  ConfigGetBool(c, kMainWindow, "FileLock", LockInfo.enabled);
  ConfigGetStrW(c, kMainWindow, "FileLockUser", LockInfo.userName);
  // Locks left by an earlier run that ended without closing (a crash, a kill).
  if (!SettingsFolder.empty()) CLockInfo::LockReleaseAll(SettingsFolder);
  if (!SettingsFolder.empty()) {
    const std::u16string shortcuts = SettingsFolder + u"shortcut.xml";
    SettingsKeeper.Note(shortcuts, TavrikShortcut.Open(shortcuts));
  }
  TailEraser = false;
}

void TMainForm::SaveConfig() {
  CConfigFile& c = MainConfig.ConfigStore;
  const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
  ConfigSetNum(c, kMainWindow, "Left", isMaximized() ? normal.x() : x());
  ConfigSetNum(c, kMainWindow, "Top", isMaximized() ? normal.y() : y());
  if (!isMinimized()) {
    ConfigSetNum(c, kMainWindow, "Width", normal.width());
    ConfigSetNum(c, kMainWindow, "Height", normal.height());
    ConfigSetNum(c, kMainWindow, "WindowState", 0);
    if (isMaximized()) ConfigSetNum(c, kMainWindow, "WindowState", 1);
  }
  ConfigSetBool(c, kMainWindow, "MouseCoordinates", Item(QStringLiteral("FileTabletMouseItem"))->isChecked());
  if (!SettingsFolder.empty()) {
    const std::u16string shortcuts = SettingsFolder + u"shortcut.xml";
    if (SettingsKeeper.MayWrite(shortcuts) && !TavrikShortcut.Save(shortcuts)) SettingsUnsaved.push_back(shortcuts);
  }
  ConfigSetBool(c, kMainWindow, "FileLock", LockInfo.enabled);
  ConfigSetStrW(c, kMainWindow, "FileLockUser", LockInfo.userName);
}

void TMainForm::LockRelease(const std::u16string& documentPath) {
  if (LockInfo.enabled && !SettingsFolder.empty()) LockInfo.LockRelease(SettingsFolder, documentPath);
}

void TMainForm::SetLanguage() {
  if (const std::optional<int> locale = LanguageOfRun(MainConfig.LangIndex, UserDefaultLangID()))
    SetSLocale(*locale);
}

void TMainForm::ExitLanguage() {
  ShowDialog(ToViewWindow(this), MainStr(47), kDialogInformation, kDialogOk);
  close();
}

void TMainForm::HelpLanguageItemClick(int langIndex) {
  FillHelpMenu();
  if (MainConfig.LangIndex == langIndex) return;
  MainConfig.LangIndex = langIndex;
  ExitLanguage();
}

void TMainForm::HelpDevViewItemClick() {
  const bool checked = Item(QStringLiteral("HelpDevViewItem"))->isChecked();
  MangaSystem.scrollCache = !checked;
  MangaSystem.rotFastPath = !checked;
  if (TMDIChild* child = AC()) child->FormResize();
}

void TMainForm::HelpDevSCItemClick() {
  if (TMDIChild* child = AC()) child->ClearScrollCache();
}

std::u16string TMainForm::Str(int id) const { return MainStr(id); }
QString TMainForm::NStr(int id) const { return Q(MainStr(id)); }

void TMainForm::ReceiveHandOff(const std::u16string& path) {
  if (!path.empty()) OpenFileByType(path, true);
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TMainForm::FinishStartUp() {
  const QRect frame = frameGeometry();
  const QPoint centre(frame.left() + frame.width() / 2, frame.top() + frame.height() / 2);
  const QList<QScreen*> screens = QGuiApplication::screens();
  bool onScreen = screens.isEmpty();
  for (QScreen* screen : screens) onScreen = onScreen || screen->geometry().contains(centre);
  if (!onScreen &&
      ShowDialog(nullptr, S(TMangaString(1)), kDialogInformation, kDialogYesNo) == kDialogResultYes) {
    setWindowState(Qt::WindowNoState);
    move(0, 0);
    resize(FullScreenArea().size());
  }
  // The menus and dialogs take the language of the run before the window is first
  // painted: the first activation can come after the first click (a loaded machine,
  // no window manager handing out focus), and a menu opened then, or a dialog made
  // then, would show its design texts.
  TranslateOnce();
  // A fresh start takes the input focus, so that its first activation (the file
  // named on the command line) comes at once, also where no window manager hands out
  // focus.
  activateWindow();
  StartTimers();
}

void TMainForm::TranslateOnce() {
  if (SLocale() != kLocaleJapanese && !TranslationPassRan()) TavrikMenuTranslate();
}

void TMainForm::StartTimers() {
  TimerWatch->start();
  TimerTablet->start();
  TimerAnt->start();
}

// ---------------------------------------------------------------- events

void TMainForm::FormActivate() {
  if (!FirstActivation) return;
  // Cleared first: a message box of the opening below activates this window again,
  // and that activation must neither translate again nor open the file twice.
  FirstActivation = false;
  TranslateOnce();
  if (!commandLineFile_.empty()) {
    const QFileInfo info(Q(commandLineFile_));
    if (info.exists() && info.isFile()) OpenFileByType(commandLineFile_, true);
  }
}

void TMainForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(event);
}

void TMainForm::FormClose() {
  TimerWatch->stop();
  TimerAnt->stop();
  TimerTablet->stop();
  palettes_->SaveConfigs();
  SaveConfig();
  if (formNew_) formNew_->SaveConfig();
  if (formProject_) formProject_->SaveConfig();
  FormPSDOption()->SaveConfig();
  MainConfig.SaveConfig(MangaSystem);
  MainConfig.SaveConfigLabel();
  MRUFiles.Save();
  MRUFolders.Save();
  if (!SettingsFolder.empty()) CLockInfo::LockReleaseAll(SettingsFolder);
  // Without a settings folder nothing is written: never into the current folder.
  if (!SettingsFolder.empty()) {
    for (auto [store, path] : {std::pair<const CConfigFile*, const std::u16string*>{&MainConfig.ConfigStore,
                                                                                     &MainConfig.ConfigPath},
                               {&MainConfig.LabelStore, &MainConfig.LabelPath}}) {
      if (SettingsKeeper.MayWrite(*path) && !store->Save(*path)) SettingsUnsaved.push_back(*path);
    }
  }
  if (!SettingsUnsaved.empty()) {
    ShowDialog(nullptr, SettingsSaveFailureMessage(SettingsUnsaved), kDialogWarning, kDialogOk);
    SettingsUnsaved.clear();
  }
  palettes_->HideAll();
  if (formProject_) formProject_->hide();
  if (TMDIChild* child = AC()) {
    if (child->isMaximized()) child->showNormal();
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Canvas windows may refuse (unsaved work, an operation in progress). The first
  // refusal ends the quit: after Cancel no further window asks and none is closed.
  // The window on top asks first.
  const QList<QMdiSubWindow*> children = mdiArea_->subWindowList(QMdiArea::StackingOrder);
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    const QPointer<QMdiSubWindow> child = *it;
    if (child && !child->close()) {
      event->ignore();
      return;
    }
  }
  if (!mdiArea_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  // Opened once the drop has ended: an opening can show a message box, and its
  // event loop must not run inside the drag and drop of another program.
  const QList<QUrl> urls = event->mimeData()->urls();
  event->acceptProposedAction();
  QMetaObject::invokeMethod(this, [this, urls] { DropFiles(urls); }, Qt::QueuedConnection);
}

void TMainForm::DropFiles(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) OpenFileByType(url.toLocalFile().toStdU16String(), true);
  }
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  OnWheneverKeydown(QtKeyToVirtualKey(event->key(), event->modifiers()));
  QMainWindow::keyPressEvent(event);
}

void TMainForm::keyReleaseEvent(QKeyEvent* event) {
  OnWheneverKeyup(QtKeyToVirtualKey(event->key(), event->modifiers()));
  QMainWindow::keyReleaseEvent(event);
}

void TMainForm::OnWheneverKeydown(int virtualKey) {
  TMDIChild* child = AC();
  if (!child || palettes_->LayerPreviewShowing() || virtualKey == 0) return;
  FormUpdate(child->KeyDown(virtualKey));
  child->UpdateCursorAndCaption();
}

void TMainForm::OnWheneverKeyup(int virtualKey) {
  TMDIChild* child = AC();
  if (!child || palettes_->LayerPreviewShowing() || virtualKey == 0) return;
  FormUpdate(child->KeyUp(virtualKey));
  child->UpdateCursorAndCaption();
  palettes_->NaviUpdateControl();
  palettes_->UndoUpdateControl();
}

std::u16string TabletInfoText(bool inProximity, int pressure, int pressureMax, double x, double y,
                              double altitude) {
  if (!inProximity) return MainStr(25);
  auto num = [](long long v) { return QString::number(v).toStdU16String(); };
  return MainStr(24) + u" : " + u" p " + num(pressure) + u"/" + num(pressureMax) + u" x " +
         num(static_cast<long long>(std::trunc(x))) + u" y " + num(static_cast<long long>(std::trunc(y))) +
         u" alt " + FixedText(altitude, 3);
}

void TMainForm::OnTabletEvent(bool inProximity, bool eraserEnd, double pressure, double x, double y) {
  tabletInProximity_ = inProximity;
  const double altitude = eraserEnd ? -1.0 : 1.0;
  if (!AC()) {
    // Pressure is reported 0..1; shown on the 1024 levels common to pens.
    constexpr int kPressureMax = 1023;
    const int raw = static_cast<int>(std::lround(std::clamp(pressure, 0.0, 1.0) * kPressureMax));
    const QString text =
        QString::fromStdU16String(TabletInfoText(inProximity, raw, kPressureMax, x, y, altitude));
    if (panel1_->text() != text) panel1_->setText(text);
  }
  if (TailEraser && altitude >= 0) {
    palettes_->ToolbarRestoreRememberedTool();
    palettes_->BrushUpdateView();
    TailEraser = false;
  }
  TMDIChild* child = AC();
  const bool drag = child && child->DragInProgress();
  if (MainConfig.TailMode == 1 && !TailEraser && !drag && altitude < 0) {
    if (!MangaSystem.selectPen) palettes_->ToolbarSelectEraserAuto();
    palettes_->BrushUpdateView();
    TailEraser = true;
  }
}

// The application-wide hook: Alt held as a drawing key must not open the menu bar
// or the window menu when it is released or combined with Space.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The MDI area puts a maximised window's caption after whatever caption the main
  // window has at that moment, also when that already holds an older one; ours is
  // built anew after every change of a caption or of a window's state.
  if ((type == QEvent::WindowTitleChange || type == QEvent::WindowStateChange) &&
      (watched == this || (mdiArea_ && watched->parent() == mdiArea_->viewport()))) {
    UpdateTitle();
    return QMainWindow::eventFilter(watched, event);
  }
  if (IsPointerEvent(*event)) {
    FollowKeyboard(static_cast<QInputEvent*>(event));
  } else if ((type == QEvent::ApplicationActivate && watched == qApp) ||
             (type == QEvent::WindowActivate && watched == this)) {
    // Not every platform moves its focus window with the active one.
    FollowKeyboard(nullptr);
  }
  switch (type) {
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: {
      // Tablet events reach their widget as usual; the hook only watches them.
      // An unaccepted event travels on to the parents, which the handling bears.
      auto* tablet = static_cast<QTabletEvent*>(event);
      const bool eraser = tablet->pointerType() == QPointingDevice::PointerType::Eraser;
      const QPointF at = tablet->globalPosition();
      OnTabletEvent(type != QEvent::TabletLeaveProximity, eraser, tablet->pressure(), at.x(), at.y());
      return QMainWindow::eventFilter(watched, event);
    }
    default:
      break;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QMainWindow::eventFilter(watched, event);
  TMDIChild* child = AC();
  if (!child) return QMainWindow::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool isAlt = key->key() == Qt::Key_Alt;
  const bool isSpace = key->key() == Qt::Key_Space;
  // The key of this very event may not be in the tracked key state yet.
  const bool altHeld = isAlt || (key->modifiers() & Qt::AltModifier) || IsKeydown(kVkMenu);
  const bool spaceHeld = isSpace || IsKeydown(kVkSpace);
  // A key taken here must still reach the tracked key state, or it stays down there.
  CQtUiServices* keys = CQtUiServices::Installed();
  if (type == QEvent::KeyPress && (isAlt || isSpace) && altHeld && spaceHeld) {
    if (keys) keys->TrackKeyEvent(*key);
    child->KeyDown(isAlt ? kVkMenu : kVkSpace);
    child->UpdateCursorAndCaption();
    return true;
  }
  if (type == QEvent::KeyRelease && isAlt && !key->isAutoRepeat() && NTick() - child->lastKeyTick > 400) {
    if (keys) keys->TrackKeyEvent(*key);
    child->KeyUp(kVkMenu);
    child->UpdateCursorAndCaption();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FollowKeyboard(const QInputEvent* pointer) {
  // Without a tracked key state there is nothing to hold to the keyboard.
  CQtUiServices* keys = CQtUiServices::Installed();
  if (!keys || !mdiArea_) return;
  if (pointer) {
    keys->FollowModifiers(pointer->modifiers().toInt());
  } else {
    keys->FollowKeyboardFocus();
  }
  if (TMDIChild* child = AC()) child->ReleaseKeysUp();
}

// ---------------------------------------------------------------- timers

void TMainForm::TimerWatchTimer() {
  TMDIChild* child = AC();
  if (child && (!child->viewReady || (child->core && child->core->busy))) return;
  CPaletteLinks& p = *palettes_;
  const bool sameWindow = static_cast<const void*>(child) == lastWatchedChild_ &&
                          (child == nullptr || lastWatchedAlive_.data() == child);
  if (!sameWindow) {
    CursorHandle cursor = BeginWaitCursor();
    if (child) {
      child->InitStates(true);
      child->FormResize();
    }
    p.UndoUpdateControl();
    p.NaviUpdateToolbar();
    p.NaviFormResize();
    p.LayerFormResize();
    p.LayerUpdateControl();
    p.LayerUpdateStatus();
    p.ObjectFormResize();
    p.ToolbarUpdateView();
    p.ControlUpdateView();
    p.ControlSetFillWidth();
    p.AlignUpdateControl();
    p.BrushUpdateView();
    p.BrushControlUpdateView();
    p.BrushControlUpdateCaption(0);
    if (child) {
      panel0_->clear();
      panel1_->clear();
    }
    lastWatchedChild_ = child;
    lastWatchedAlive_ = child;
    EndWaitCursor(cursor);
  }
  if (child && child->core) {
    CMangaEngine& engine = *child->core;
    CMangaLayer* layer = engine.layers.At(engine.layers.current);
    if (layer) {
      const uint64_t now = NTick();
      const uint64_t age = now > layer->EditTime() ? now - layer->EditTime() : 0;
      const bool locked = EventLocked();
      const bool drag = child->DragInProgress();
      const bool busy = locked || drag;
      if (age > 1000 && layer->IsEdited() && !locked && !drag) {
        CursorHandle cursor = BeginWaitCursor();
        layer->UpdateHistogram();
        p.LayerUpdateStatus();
        p.LayerUpdateView();
        p.ObjectUpdateView();
        EndWaitCursor(cursor);
      }
      if (age > 1000 && !drag) p.NaviCheckDirty();
      p.LayerAutoScroll();
      p.ObjectAutoScroll();
      if (CMangaSelect* select = engine.ActiveSelect()) {
        const uint64_t selectAge = now > select->EditTime() ? now - select->EditTime() : 0;
        if (selectAge > 5000 && select->IsEdited() && !busy) {
          CursorHandle cursor = BeginWaitCursor();
          select->SetEdited(false);
          p.LayerUpdateStatus();
          EndWaitCursor(cursor);
        }
      }
    }
  }
  p.BrushAutoScroll();
}

void TMainForm::TimerTabletTimer() {
  CPaletteLinks& p = *palettes_;
  p.BrushCheckCursorInside();
  p.BrushControlCheckCursorInside();
  p.PaletteCheckCursorInside();
  p.LayerCheckCursorInside();
  p.ObjectCheckCursorInside();
  p.ToolbarCheckCursorInside();
  if (TMDIChild* child = AC()) {
    child->CheckCursorInside();
    // The navigator's frame follows the view the edge scroll moved.
    if (child->EdgeScroll(child->EdgeScrollWanted())) p.NaviUpdateView();
  }
}

int AntsInterval(uint64_t ms) {
  if (ms > 300) return 1500;
  if (ms > 200) return 1000;
  if (ms > 100) return 500;
  return 200;
}

void TMainForm::TimerAntTimer() {
  TMDIChild* child = AC();
  if (!child) return;
  if ((child->core && child->core->busy) || child->StrokeOrHandActive() || ProgressVisible()) return;
  const uint64_t start = NTick();
  child->DrawAnts(antsPhase_++);
  const uint64_t now = NTick();
  const int interval = AntsInterval(now > start ? now - start : 0);
  if (TimerAnt->interval() != interval) TimerAnt->setInterval(interval);
}

}  // namespace sarn
