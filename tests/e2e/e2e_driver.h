#pragma once
// Driving the real program on a real X display (run under xvfb-run) with X input:
// starting it with a private settings and socket folder, waiting for windows,
// keys, clicks and drags, and screenshots to compare and to look at.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace sarn::e2e {

// Where screenshots go: TAVRIK_SHOT_DIR, else the working folder.
QString ShotDir();
void Shot(const QImage& image, const QString& name);

// Gives xdotool's input commands (pointer moves, clicks, keys) from this process through
// XTEST, and runs xdotool for the rest (typed text, window focus); what it printed,
// trimmed.
QString Xdo(const QStringList& args);
// Keeps this process's event loop running for `ms` milliseconds. Only input whose
// timing is itself the test (a key held as a person holds it) pauses; everything
// else waits for what it needs (Settle, WaitFor, Up, Sync).
void Pause(int ms);
// Polls every `everyMs` until the condition holds; false after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& ok, int ms = 30000, int everyMs = 100);

QImage Screen();
// Returns once the program has handled the input sent so far and the screen has not
// changed for a while longer than the program's own timers take to show a change
// (no progress window up), and the program still answers: what it was asked to do is
// drawn. After `ms` of a screen that keeps changing (the marching ants), at once.
void Settle(int ms = 3000);
// The screen once no progress window is up, `area` has stopped changing for
// `quietMs` and the program answers: what to compare with, when the program may still be drawing on a
// loaded machine. After `ms` without that, the screen as it is.
QImage Settled(const QRect& area, int quietMs = 1000, int ms = 60000);
// The rectangle of pixels that differ between two shots (within `area`).
QRect Diff(const QImage& a, const QImage& b, const QRect& area);
// Whether any pixel within `area` differs, leaving out those in `except`.
bool Differs(const QImage& a, const QImage& b, const QRect& area, const QRegion& except = QRegion());

// The X ids of the visible windows whose titles match the regular expression, bottom
// to top.
QStringList WindowIds(const QString& pattern);
// A visible window whose title matches the regular expression.
bool WindowNamed(const QString& pattern);
// The visible window of exactly this title (a regular expression): its screen
// rectangle, empty when there is none.
QRect WindowRect(const QString& title);

// The visible window of this size within four pixels, whatever its title (windows
// that share a title, or one a name search does not find): its screen rectangle,
// empty when there is none.
QRect WindowOfSize(const QSize& size);

// Waits for a window of exactly this title (a regular expression, as WindowRect
// takes it), or of a title that matches `pattern` (as WindowNamed), to show; a
// dialog or main window then also for it to take the keyboard, so that keys typed
// next reach it (keys sent to a window a modal dialog blocks are dropped). False
// when none showed.
bool Up(const QString& title);
bool UpNamed(const QString& pattern);
// The title of the window that has the keyboard; empty when none of ours has it.
QString FocusedTitle();
// The last word of its window type (see TTopWindow), empty as above.
QString FocusedType();

// Asks the visible window of exactly this title to close, as a window manager's
// close button does (xvfb-run runs none); false when there is no such window.
bool CloseWindow(const QString& title);

// Turns the display's key repeat off: a key held longer than the repeat delay, by a
// driver descheduled between its press and its release, would arrive many times.
void NoKeyRepeat();
// Returns once the program has handled the input sent so far (it answers two pings
// in turn), or after some seconds when it is busy.
void Sync();
// Keys by their X names, separated by spaces ("ctrl+s", "Return"), one at a time,
// each handled before the next (a menu or dialog a key opens takes the keys after it).
void Keys(const QString& keys);
// One chord at a person's speed: the keys of "alt+n" pressed one after the other,
// held a moment and let go in reverse order ("alt" alone: a tap of Alt).
void PersonKeys(const QString& chord);
// Each waits for the program to take it and settle (Settle, at most `settleMs`). A
// click where the last one went waits out the double-click interval first, so that
// two clicks stay two.
void Click(int x, int y, int settleMs = 500);
// Two clicks in quick succession at a screen point.
void DoubleClick(QPoint p);
// A drag in screen pixels, in small steps as a hand would make it.
void Drag(QPoint from, QPoint to, int steps = 20, int settleMs = 700);

// A stroke through these screen points with the left button held: the pointer
// goes from each to the next in small steps, as a hand would move it.
void Stroke(const QList<QPoint>& points, int settleMs = 700);
// A path from `from` to `to` that swings `swing` pixels to either side of the
// straight line `waves` times: a hand that does not keep to a ruler.
QList<QPoint> Wavy(QPoint from, QPoint to, int swing, int waves = 3);
// The pixels within `area` that `after` shows darker than `before` by more than
// `by` grey levels: the ink a stroke laid.
QList<QPoint> Ink(const QImage& before, const QImage& after, const QRect& area, int by = 80);
// The largest distance of any of `points` from the straight line through a and b.
double FarthestFromLine(const QList<QPoint>& points, QPointF a, QPointF b);
// The pointer moved off the canvas (its brush cursor would show in a shot), once the
// program has taken the move.
void PointerAway();
// A click on the empty part of the main window, right of the canvas window: it gives
// the main window the keyboard (xvfb-run runs no window manager).
void Activate();
// The colour the screen shows at the centre of the canvas area.
QRgb CanvasPixel();
// The file's text (UTF-8); empty when it cannot be read.
QString ReadFile(const QString& path);
// Nothing is left over the program's windows (dialogs, menus, the progress window)
// and the program answers.
bool NothingUp();

// Opens a menu of the menu bar by a click on its title (x in screen pixels; the
// bar runs along the top of the full-screen main window) and waits for it to show,
// so that keys typed next reach the menu. Alt is a drawing key of the program, so
// menus are not opened with Alt.
void Menu(int x);
// Whether a menu of the program is showing.
bool MenuShown();
constexpr int kFileMenu = 20;
constexpr int kEditMenu = 55;
constexpr int kWindowMenu = 373;
// The Filter menu, two to the right of the Edit menu, opened with its first enabled
// item highlighted.
void FilterMenu();
// Edit > Undo, the first item of the Edit menu.
void EditUndo();
// The Help menu (left of File, round the bar), opened with its first item (Version)
// highlighted, whatever the font makes the menu bar's width.
void HelpMenuFirstItem();
// The Help menu with its first item highlighted, then round to the last and `ups`
// items further up: 1 Show Debug Info, 2 Developer.
// Counting from the end keeps clear of Language, which is disabled while a page is
// open.
void HelpItemFromEnd(int ups);

// The object palette: its menu bar stands above its list of 40-pixel rows.
constexpr int kObjectListTop = 20;
// The opacity slider's left end inside the object style dialog's frame.
constexpr int kStyleSliderX = 70;
constexpr int kStyleSliderY = 46;

// Window titles in either language of the run.
inline const QString kProgress = QStringLiteral("^(Processing|処理中です|正在处理)\\.\\.\\.$");
inline const QString kLayer = QStringLiteral("(Layer|レイヤー)");
inline const QString kColor = QStringLiteral("(Color|カラー)");
inline const QString kSnapAny = QStringLiteral("(Snap|スナップ): .*");
inline const QString kTools = QStringLiteral("(Tools|ツール)");
inline const QString kNavi = QStringLiteral("(Navigator|ナビゲータ)");
inline const QString kObject = QStringLiteral("(Layer Information|レイヤー情報)( \\((Bitmap|Vector)\\))?");
inline const QString kVectorCaption = QStringLiteral("(Layer Information|レイヤー情報) \\(Vector\\)");
inline const QString kStyleDialog = QStringLiteral("(Object Property|Object Properties|オブジェクト プロパティ|对象属性)");

// Waits until the layer and object palettes and the tool bar, the last palette the
// program makes, show; then lets the program settle.
bool PalettesShown();
// The navigator's picture of the page (it shows the layers, not a part that floats
// over them), between its tool bar and its status line; empty when it is not up.
QRect NaviPreview();
// The layer palette's menu bar (20 pixels) and top panel (73) stand above its list,
// whose rows are 40 pixels high: the point `x` pixels from the palette's left edge in
// the middle of row `row`.
constexpr int kLayerListTop = 20 + 73;
inline QPoint LayerRow(const QRect& layer, int row, int x = 150) {
  return QPoint(layer.left() + x, layer.top() + kLayerListTop + row * 40 + 20);
}
// The layer palette's "add vector layer" button, in the button row along its bottom.
inline QPoint VectorLayerButton(const QRect& layer) { return QPoint(layer.left() + 70, layer.bottom() - 19 - 11); }
// Its "add 32-bit layer" button, left of the vector layer's.
inline QPoint Layer32Button(const QRect& layer) { return QPoint(layer.left() + 50, layer.bottom() - 19 - 11); }
// The layer palette's own menu bar: its first menu (Layer) opened by a click on its
// title. Right goes on to Edit and Convert, each opened with its first enabled item
// highlighted.
inline void LayerPaletteMenu(const QRect& layer) {
  Click(layer.left() + 20, layer.top() + 10);
  WaitFor(MenuShown, 5000);
  Settle(400);
}

// The first canvas window opens at the MDI area's top left; its picture lies inside
// this, clear of the rulers, whose marks follow the pointer.
inline const QRect kCanvasArea(30, 70, 460, 440);

// File > New with the dialog's defaults; true once the canvas window has shown.
bool NewDocument();
// File > Save As with `path` typed over the proposed name; false when the dialog did
// not come.
bool SaveAsTyped(const QString& path);
// `path` typed over the name of the file dialog that is up, then Return once the
// dialog has stopped changing; typed again while the dialog stays.
void TypeFileName(const QString& path);

// Tool i of the tool bar: two columns of 24-pixel icons from (1, 1).
inline QPoint ToolButton(const QRect& tools, int i) {
  return QPoint(tools.left() + 1 + (i % 2) * 24 + 12, tools.top() + 1 + (i / 2) * 24 + 12);
}
void ClickTool(const QRect& tools, int i, int settleMs = 500);
// The tool option palette, whose contents follow the tool picked.
inline const QString kOption = QStringLiteral("(Option|ツールオプション|工具选项)");
// Clicks the tool button at `p` (a tool not picked yet) until the tool option palette
// shows another tool; false when three clicks changed nothing.
bool PickTool(QPoint p);

// The undo buttons' window: a grip, then Undo and Redo, 24 pixels each. A click on its
// Undo button, which does nothing when there is nothing to undo (Edit > Undo, whose
// menu item is then disabled, would highlight Redo instead).
inline const QString kUndoButtons = QStringLiteral("Undo");
void UndoButton(int settleMs = 500);

// A mapped top-level window as X shows it.
struct TTopWindow {
  unsigned long id = 0;
  QString title;
  // The last word of its _NET_WM_WINDOW_TYPE: NORMAL (the main window), UTILITY (a
  // palette), DIALOG (a dialog or the progress window), POPUP_MENU, TOOLTIP, ...
  QString type;
  QRect rect;
  // Placed by the program itself, past any window manager: menus and tool tips.
  bool popup = false;
};
// The mapped top-level windows, bottom to top (asked of the X server directly, on one
// connection kept for the run).
QList<TTopWindow> TopWindows();
// The windows over the program's own main window and palettes: dialogs, the progress
// window, menus; tooltips, which go by themselves, are left out.
QList<TTopWindow> StrayWindows();
// "title (TYPE)" of each, for a failure message.
QString Describe(const QList<TTopWindow>& windows);
// Whether the program's main window answers a window manager's ping (_NET_WM_PING)
// within `ms`: the ping is answered from its event loop, so a program that stopped
// answering fails it.
bool Answers(int ms = 10000);

// The program under test: TAVRIK_E2E_APP when set (another build of it, to replay a
// scenario on), else the one built beside the tests.
QString AppBin();

// The program's settings and socket folders inside one temporary folder.
class CHome {
 public:
  CHome();
  bool IsValid() const { return dir_.isValid(); }
  QString Path() const { return dir_.path(); }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }
  QProcessEnvironment Environment() const;
  // Writes the settings a run starts with: the language (2: English) and the side of
  // File > New's square page, and its resolution when `dpi` is given.
  bool WriteConfig(int langIndex, int side, int dpi = 0) const;

 private:
  QTemporaryDir dir_;
};

// One run of the program; killed when still running at the end.
class CProgram {
 public:
  explicit CProgram(const CHome& home);
  ~CProgram();
  // Starts it and waits for its main window.
  bool Start(const QStringList& args = {});
  // Whether the process has ended within `ms`, or had already (waitForFinished alone
  // is false for a process that ended while the driver waited on something else).
  bool Finished(int ms = 20000);
  // File > Exit; true when it has ended.
  bool Quit();
  bool Running() const { return process.state() != QProcess::NotRunning; }
  // True once the process has ended normally with exit code 0 (waiting up to `ms`).
  bool Ended(int ms = 15000);
  // The program's standard error goes to this file from the next Start, to be read
  // with SanitizerReport; its standard output still goes to the test's.
  void CaptureErrors(const QString& path);
  // The sanitizer reports (AddressSanitizer, UndefinedBehaviorSanitizer) in the
  // captured standard error; empty when there is none.
  QString SanitizerReport() const;
  QProcess process;

 private:
  QString errors_;
};

// Starts the program and waits for its Layer and Tools palettes.
bool StartWithPalettes(CProgram& program);
// Starts the program with the user's locale set to `lang` ("zh_CN.UTF-8") and nothing
// else choosing the language, and waits for its main window.
bool StartInLocale(CProgram& program, const CHome& home, const QString& lang);

// File > Quit from the main window, the question whether to save answered "No" when
// it comes; true once the program has ended.
bool QuitUnsaved(CProgram& program);

// The brush palette, and the first row of its list: rows are 20 pixels high, the
// first (Pen, active at the start) the first tinted band below the palette's menu bar
// and preview in `shot`.
inline const QString kBrushPalette = QStringLiteral("Brush|ブラシ");
int BrushListTop(const QImage& shot, const QRect& brush);

// Starts the program as a later start with these arguments and waits for it to
// end; its exit code, or -1 when it did not end normally in time.
int RunLaterStart(const CHome& home, const QStringList& args);

// Runs a command-line tool to its end (at most `ms`) and gives its output, standard
// error included, trimmed; its exit code through `exitCode` (-1 when it did not end
// normally in time).
QString ToolOutput(const QString& program, const QStringList& args, int* exitCode = nullptr, int ms = 60000);


}  // namespace sarn::e2e
