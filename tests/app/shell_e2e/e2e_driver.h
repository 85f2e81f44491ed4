#pragma once
// Driving the real program on a real X display (run under xvfb-run) with xdotool:
// starting it with a private settings and socket folder, waiting for windows,
// keys, clicks and drags, and screenshots to compare and to look at.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace sarn::e2e {

// Where screenshots go: TAVRIK_SHOT_DIR, else the working folder.
QString ShotDir();
void Shot(const QImage& image, const QString& name);

void Xdo(const QStringList& args);
// Keeps this process's event loop running for `ms` milliseconds.
void Pause(int ms);
// Polls until the condition holds; false after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& ok, int ms = 30000);

QImage Screen();
// The rectangle of pixels that differ between two shots (within `area`).
QRect Diff(const QImage& a, const QImage& b, const QRect& area);

// A visible window whose title matches the regular expression.
bool WindowNamed(const QString& pattern);

// Keys by their X names, separated by spaces ("ctrl+s", "Return").
void Keys(const QString& keys);
void Click(int x, int y);
// A drag in screen pixels, in small steps as a hand would make it.
void Drag(QPoint from, QPoint to);

// The program's settings and socket folders inside one temporary folder.
class CHome {
 public:
  CHome();
  bool IsValid() const { return dir_.isValid(); }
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
  bool Start(const QStringList& args);
  bool Running() const { return process.state() != QProcess::NotRunning; }
  QProcess process;
};

// Starts the program as a later start with these arguments and waits for it to
// end; its exit code, or -1 when it did not end normally in time.
int RunLaterStart(const CHome& home, const QStringList& args);

}  // namespace sarn::e2e
