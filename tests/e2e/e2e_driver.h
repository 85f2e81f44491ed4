#pragma once
// Driving the real program on a real X display (run under xvfb-run) with xdotool:
// starting it with a private settings and socket folder, waiting for windows,
// keys, clicks and drags, and screenshots to compare and to look at.

#include <QImage>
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

// Runs xdotool; what it printed, trimmed.
QString Xdo(const QStringList& args);
// Keeps this process's event loop running for `ms` milliseconds.
void Pause(int ms);
// Polls every `everyMs` until the condition holds; false after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& ok, int ms = 30000, int everyMs = 100);

QImage Screen();
// The rectangle of pixels that differ between two shots (within `area`).
QRect Diff(const QImage& a, const QImage& b, const QRect& area);
// Whether any pixel within `area` differs, leaving out those in `except`.
bool Differs(const QImage& a, const QImage& b, const QRect& area, const QRegion& except = QRegion());

// A visible window whose title matches the regular expression.
bool WindowNamed(const QString& pattern);
// The visible window of exactly this title (a regular expression): its screen
// rectangle, empty when there is none.
QRect WindowRect(const QString& title);

// Asks the visible window of exactly this title to close, as a window manager's
// close button does (xvfb-run runs none); false when there is no such window.
bool CloseWindow(const QString& title);

// Keys by their X names, separated by spaces ("ctrl+s", "Return").
void Keys(const QString& keys);
void Click(int x, int y);
// Two clicks in quick succession at a screen point.
void DoubleClick(QPoint p);
// A drag in screen pixels, in small steps as a hand would make it.
void Drag(QPoint from, QPoint to, int steps = 20);

// Opens a menu of the menu bar by a click on its title (x in screen pixels; the
// bar runs along the top of the full-screen main window). Alt is a drawing key of
// the program, so menus are not opened with Alt.
void Menu(int x);
constexpr int kFileMenu = 20;
constexpr int kEditMenu = 55;
constexpr int kWindowMenu = 373;
// The Filter menu, two to the right of the Edit menu, opened with its first enabled
// item highlighted.
void FilterMenu();
// The Help menu (left of File, round the bar), opened with its first item (Version)
// highlighted, whatever the font makes the menu bar's width.
void HelpMenuFirstItem();
// The Help menu with its first item highlighted, then round to the last and `ups`
// items further up: 1 Show Debug Info, 2 Developer.
// Counting from the end keeps clear of Language, which is disabled while a page is
// open.
void HelpItemFromEnd(int ups);

// Window titles in either language of the run.
inline const QString kLayer = QStringLiteral("(Layer|レイヤー)");
inline const QString kTools = QStringLiteral("(Tools|ツール)");
inline const QString kObject = QStringLiteral("(Layer Information|レイヤー情報)( \\((Bitmap|Vector)\\))?");
inline const QString kVectorCaption = QStringLiteral("(Layer Information|レイヤー情報) \\(Vector\\)");
inline const QString kStyleDialog = QStringLiteral("(Object Property|Object Properties|オブジェクト プロパティ|对象属性)");

// Waits until the layer and object palettes show, then lets the program settle.
bool PalettesShown();
// The layer palette's "add vector layer" button, in the button row along its bottom.
inline QPoint VectorLayerButton(const QRect& layer) { return QPoint(layer.left() + 70, layer.bottom() - 19 - 11); }

// The first canvas window opens at the MDI area's top left; its picture lies inside
// this, clear of the rulers, whose marks follow the pointer.
inline const QRect kCanvasArea(30, 70, 460, 440);

// File > New with the dialog's defaults; true once the canvas window has shown.
bool NewDocument();

// The program's settings and socket folders inside one temporary folder.
class CHome {
 public:
  CHome();
  bool IsValid() const { return dir_.isValid(); }
  QString Path() const { return dir_.path(); }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }
  QProcessEnvironment Environment() const;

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
  // File > Exit; true when it has ended.
  bool Quit();
  bool Running() const { return process.state() != QProcess::NotRunning; }
  QProcess process;
};

// Starts the program as a later start with these arguments and waits for it to
// end; its exit code, or -1 when it did not end normally in time.
int RunLaterStart(const CHome& home, const QStringList& args);

}  // namespace sarn::e2e
