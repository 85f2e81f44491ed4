#pragma once
// The application's frame window: the MDI area of the canvas windows, the menus,
// the two-panel status bar and the timers. It owns the application-wide objects
// that every window reaches through the one main-window reference.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/palettes/palette_links.h"
#include "app/settings/main_config.h"
#include "app/settings/settings_keeper.h"
#include "app/settings/tavrik_shortcut.h"
#include "app/shell/lock_info.h"
#include "engine/util/class_array.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/raster/pixel.h"
#include "engine/util/font_list.h"
#include "engine/util/mru.h"

class QAction;
class QDialog;
class QInputEvent;
class QLabel;
class QMdiArea;
class QTimer;
class QUrl;

namespace sarn {

class CImage1;
class CImage32;
class CImage8;
class CMangaEngine;
class CMangaLayer;
class CMangaVector;
class CShellProjectHost;
class TFormNew;
class TFormProject;
class TFormDebugLog;
class TFormDevBench;
class TFormDevTest;
class TMDIChild;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Constructs the members and runs the creation handler: settings folder,
  // configuration, menus, status bar, window geometry.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // ---- refresh dispatcher and active-document access
  void FormUpdate(int flags);
  void RefreshAll();
  void AfterSelectMenu();
  // Fills the active layer of the active canvas: 0 the selection with the
  // foreground colour, 1 through the pattern fill panel. Nothing without a canvas.
  void LayerFill(int kind);
  // The active canvas window, or none; ACI only once its view is ready.
  TMDIChild* AC() const;
  TMDIChild* ACI() const;
  void BeginTransforming();
  bool EndTransforming();
  void MDIChildItemClick(int index);
  int MaxTop(int y) const;

  // The palettes the dispatcher and the timers refresh (not owned; none restores
  // the do-nothing set).
  void SetPalettes(CPaletteLinks* palettes);
  CPaletteLinks& Palettes() const { return *palettes_; }

  // ---- configuration
  void LoadConfig();
  void SaveConfig();
  void SetLanguage();
  void ExitLanguage();
  std::u16string Str(int id) const;
  QString NStr(int id) const;

  // Opens a file by its type (OpenProject), remembered in the recent lists when
  // `remember` is set; every request is also announced.
  void OpenFileByType(const std::u16string& path, bool remember);

  // ---- opening and creating documents
  // Opens a file by its lower-case extension into a new canvas window. True when a
  // window was made (or a project opened). A file that fails to read leaves no
  // window, no recent entry and no lock. The third argument is not used.
  bool OpenProject(const std::u16string& path, bool addToRecent, bool unused = false);
  // The open dialog (with previews), starting in initialFolder when it is not
  // empty; opens every chosen file; true when the last one opened.
  bool OpenProjectDialog(const std::u16string& initialFolder);
  void ActionFileOpenExecute();
  // Finishes an open in a canvas window: first view, refreshes, recent lists, name.
  void AfterOpenProject(TMDIChild* child, const std::u16string& path, bool addToRecent);
  // First zoom and centring of a new canvas window; sets its view-ready flag.
  void SetChildViewSetting(TMDIChild* child);
  // Warns about fonts of text objects that are not installed.
  void FontCaution(const CMangaEngine& engine);
  bool LackFont(const CMangaEngine& engine);
  // An open canvas window holds a document of this name (".yrvbin" as ".yrv").
  bool AlreadyOpened(const std::u16string& path) const;
  // A new canvas window holding one image as a one-layer document (dpi <= 0: 600).
  TMDIChild* CreateNewChild(const CImage32* image32, const CImage8* image8, const CImage1* image1, int dpi);
  // A new empty document of a size, resolution and first layer kind.
  TMDIChild* CreateDocument(int width, int height, int dpi, TLayerType layerKind, bool opaqueBackground,
                            TBpp32 backgroundColour, int comicTemplate);
  void ActionFileNewExecute();
  // File > New via Clipboard: the clipboard's bitmap as a new one-layer document.
  void ActionFileClipboardExecute();
  // File > Shortcut Settings: the key-binding editor; OK gives the actions the new
  // keys, any other close puts back every binding as it was.
  void ActionFileShortcutExecute();
  // Every command of the key-binding table gets its key on the action that its menu
  // item, palette item or key runs.
  void ApplyShortcuts();
  // The palettes' items that run the same commands show their keys.
  void ShowKeysInPalettes();
  // The new-canvas dialog, made on first use (tests reach its fields through it).
  TFormNew* FormNew();
  // The project window, made on first use (start-up makes it).
  TFormProject* FormProject();
  // File > New Project: the project dialog, a project file name in a folder that
  // holds no project yet, then the project written and its window shown.
  void ActionFileProjectExecute();
  // Opens a project file into the project window. False when it does not read (the
  // open project stays) or when the user declined to open it with pages missing
  // (*declined is then set and no project is open).
  bool OpenProjectFile(const std::u16string& path, bool addToRecent, bool* declined);
  // How New Project's two steps are answered in tests and scripted runs: the dialog
  // (true for OK) and the project file chosen (empty: cancelled).
  std::function<bool(QDialog* dialog)> runProjectDialog;
  std::function<QString()> chooseProjectFile;
  // A canvas window made by the open and new commands: in the MDI area, active, its
  // lock given back when it closes.
  TMDIChild* NewChildWindow();

  // ---- recent files and folders
  bool OpenMRUFile(int index);
  bool OpenMRUFolder(int index);
  bool SaveMRUFolder(int index);
  // Shows the recent lists in the File menu's three submenus.
  void FillRecentMenus();

  // ---- saving through the canvas window's road
  // Writes the document to the path (the lock moves with it, the recent lists learn
  // it); "Failed to save the file" when it failed unexplained.
  bool SaveChildAs(TMDIChild* child, const std::u16string& path);
  // Save As (folder): the window's save dialog started in the folder, then the save.
  bool SaveAsDialog(const std::u16string& folder);
  // Save As: the window's save dialog in the document's folder.
  void ActionFileSaveAsExecute();
  // The open dialog as a test or a scripted run answers it: when set, it is called
  // with the dialog's start folder and returns the chosen files (none: cancelled).
  std::function<QStringList(const QString& folder)> chooseOpenFiles;
  // The command-line document opened at the first activation when it exists.
  void SetCommandLineFile(const std::u16string& path) { commandLineFile_ = path; }
  // The first activation runs the translation pass unless it ran already (or the
  // language is Japanese), then opens the command-line document when it exists;
  // later activations do nothing.
  void FormActivate();
  // The translation pass, unless the language is Japanese or it ran for this window.
  void TranslateOnce();
  // The caption built anew: the program's name and, while a canvas window is
  // maximised, that window's caption in brackets.
  void UpdateTitle();
  // A path handed over by a second start (empty: only come to the front).
  void ReceiveHandOff(const std::u16string& path);
  // Files dropped on the window: opened one after the other in drop order, each
  // reporting its own failure before the next one is tried.
  void DropFiles(const QList<QUrl>& urls);
  // Starts the timers: the last step of start-up.
  void StartTimers();
  // The last step of start-up: a window whose centre lies on no screen may be put
  // back at the origin (the user is asked), the translation pass runs, and the timers
  // start.
  void FinishStartUp();
  // A tablet event seen by the application's hook: the diagnostics in status panel 1
  // without a canvas, and the switch to the eraser when the pen is turned over.
  void OnTabletEvent(bool inProximity, bool eraserEnd, double pressure, double x, double y);

  // ---- timers and keyboard
  void TimerWatchTimer();
  void TimerTabletTimer();
  void TimerAntTimer();
  void OnWheneverKeydown(int virtualKey);
  void OnWheneverKeyup(int virtualKey);

  // ---- Help menu
  void HelpLanguageItemClick(int langIndex);
  void HelpDevViewItemClick();
  void HelpDevSCItemClick();
  // The developer windows: the benchmark window (modal), the test window (its item
  // stays disabled) and the debug log, which the Help menu shows and hides.
  void ConnectDevTools();
  void FillDevMenu();
  void ActionHelpDevBenchExecute();
  void ActionHelpDevTestExecute();
  void ActionHelpDebugExecute();
  TFormDebugLog* FormDebugLog() const { return formDebugLog_.get(); }
  TFormDevBench* FormDevBench() const { return formDevBench_.get(); }

  // The application-wide hook over every event (installed on the application):
  // tablet diagnostics and the pen tail, and Alt kept from the menus while it
  // serves as a drawing key. True when the event was taken.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Holds the held keys to the real keyboard: the modifiers of a pointer event (or,
  // without one, of the system, and then no other key either) decide which are up,
  // and the active canvas releases what it still holds of them.
  void FollowKeyboard(const QInputEvent* pointer);

  QAction* Item(const QString& name) const;
  // The command action of that name (as the key-binding catalogue names them), or
  // none while its command is not built.
  QAction* Action(const char* name) const;
  QMdiArea* MDIArea() const { return mdiArea_; }
  QLabel* StatusPanel(int index) const { return index == 0 ? panel0_ : panel1_; }

  CMangaSystem MangaSystem;
  CMRU MRUFiles;
  // The installed fonts, listed once at creation; documents look their text fonts up here.
  CFontList FontList;
  bool fontsListed = false;
  CMRU MRUFolders;
  std::u16string TemplateFolder;
  // The per-user settings folder with a trailing '/'; empty when it could not be
  // made, and then no settings file is written.
  std::u16string SettingsFolder;
  CMainConfig MainConfig;
  CTavrikShortcut TavrikShortcut;
  // config.xml, label.xml and shortcut.xml as found at start-up: those that could
  // not be read were copied aside before anything is written over them.
  CSettingsKeeper SettingsKeeper;
  // The settings files that could not be written at close (shortcut.xml is written
  // by SaveConfig, the others by FormClose); reported once.
  std::vector<std::u16string> SettingsUnsaved;
  // File locking ("FileLock", "FileLockUser" of section "MainWindow").
  CLockInfo LockInfo;
  // Gives back the lock of a document the canvas window closes or saves away from.
  void LockRelease(const std::u16string& documentPath);
  // After a canvas window saved its document: the lock moves to the new path and the
  // path enters the recent lists.
  void ChildSaved(TMDIChild* child, const std::u16string& oldPath, const std::u16string& path, bool addToRecent);
  bool FirstActivation = true;
  bool PalettesShown = true;
  int lastFilter = 0;
  bool TailEraser = false;

  QTimer* TimerWatch = nullptr;
  QTimer* TimerTablet = nullptr;
  QTimer* TimerAnt = nullptr;

 signals:
  // Raised for every open-by-type request (the path in UTF-8 or as given).
  void openRequested(const QString& path, bool remember);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  void ConnectMenus();
  void FillWindowMenu();
  void FillHelpMenu();
  void ConnectFileMenu();

  QMdiArea* mdiArea_ = nullptr;
  QLabel* panel0_ = nullptr;
  QLabel* panel1_ = nullptr;
  std::map<QString, QAction*> items_;
  CPaletteLinks defaultPalettes_;
  CPaletteLinks* palettes_ = &defaultPalettes_;
  std::u16string commandLineFile_;
  // The canvas window the watch timer saw last; starts as a value no window has.
  const void* lastWatchedChild_ = nullptr;
  // Tells a window that died from a new one made at the same address.
  QPointer<QObject> lastWatchedAlive_;
  int antsPhase_ = 0;
  bool tabletInProximity_ = false;
  bool closed_ = false;
  std::unique_ptr<TFormNew> formNew_;
  // The host goes after the window that refers to it.
  std::unique_ptr<CShellProjectHost> projectHost_;
  std::unique_ptr<TFormProject> formProject_;
  std::unique_ptr<TFormDebugLog> formDebugLog_;
  std::unique_ptr<TFormDevBench> formDevBench_;
  std::unique_ptr<TFormDevTest> formDevTest_;
  // The canvas windows' lock releases; cut when the main window goes, before its
  // children (the canvas windows) are destroyed.
  std::vector<QMetaObject::Connection> childReleases_;
  QMetaObject::Connection focusWatch_;
};

// Adds the comic page guide of paper preset 0-3 (professional, small-press, and
// their two-page spreads) in a vector layer "Background" below the first layer,
// which stays active.
void AddComicGuide(CMangaEngine* engine, int comicTemplate);

// The one main window, or none before it is made and after it is gone.
TMainForm* MainForm();

// The parts of the active canvas window, through the main window; none without one.
TMDIChild* ActChild();
CMangaLayer* ActLayer();
class_array_sel<CMangaVector, 1024>* ActVectors();
CMangaVector* ActVector();

// The status text of the tablet diagnostics: the pen's pressure (raw of maximum),
// position and altitude (negative for the eraser end); without the pen in
// proximity MainStr 25.
std::u16string TabletInfoText(bool inProximity, int pressure, int pressureMax, double x, double y,
                              double altitude);

// The ants timer's next interval for a drawing that took `ms` milliseconds.
int AntsInterval(uint64_t ms);

}  // namespace sarn
