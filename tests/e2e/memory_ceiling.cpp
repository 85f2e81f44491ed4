/*
 * Helpers the ceiling scenarios share: a byte scan of the program's binary for the sanitizer's
 * runtime, a config giving File > New an A4 page, the ceiling applied in the child process, and
 * waits for progress windows and message boxes. StartWithNewPage runs them in order: it captures
 * errors, sets the ceiling, then starts the program, waits for its palettes, activates the main
 * window and makes the page. The ceiling must be set before Start, since it takes effect only in
 * the child it starts.
 */
#include "memory_ceiling.h"

#include <cstring>

#include <QDir>
#include <QFile>

namespace sarn::e2e {

// The sanitized executable names the sanitizer's runtime.
bool ProgramSanitized() {
  QFile file(AppBin());
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A file that cannot be mapped counts as not sanitized, the same as one that cannot be opened.
  const uchar* bytes = file.map(0, file.size());
  if (!bytes) return false;
  static const char kRuntime[] = "__asan_init";
  const size_t n = sizeof(kRuntime) - 1;
  // The search is over raw bytes; `n` leaves out the terminating NUL, so the name also matches
  // inside a longer string of the symbol table.
  const bool found = memmem(bytes, static_cast<size_t>(file.size()), kRuntime, n) != nullptr;
  file.unmap(const_cast<uchar*>(bytes));
  return found;
}

bool WriteA4Config(const CHome& home) {
  QDir(home.Path()).mkpath(QStringLiteral("config/tavrik++"));
  QFile f(home.FilePath(QStringLiteral("config/tavrik++/config.xml")));
  if (!f.open(QIODevice::WriteOnly)) return false;
  // The `%1` and `%2` placeholders take `kPageWidth` and `kPageHeight`, in that order.
  f.write(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Config><MainWindow><LangIndex type=\"num\" value=\"2\"/>"
                     "<SelectAnts type=\"bool\" value=\"false\"/><SelectColor type=\"bool\" value=\"true\"/>"
                     "</MainWindow>"
                     "<NewWindow><Width type=\"num\" value=\"%1\"/><Height type=\"num\" value=\"%2\"/>"
                     "<Dpi type=\"num\" value=\"600\"/><Layer type=\"num\" value=\"2\"/>"
                     "<Alpha type=\"num\" value=\"1\"/><ColorR type=\"num\" value=\"255\"/>"
                     "<ColorG type=\"num\" value=\"255\"/><ColorB type=\"num\" value=\"255\"/>"
                     "</NewWindow></Config>\n")
          .arg(kPageWidth)
          .arg(kPageHeight)
          .toUtf8());
  return true;
}

void SetCeiling(CProgram& program, rlim_t bytes) {
  program.process.setChildProcessModifier([bytes] {
    // The soft and hard limits are the same, so the child cannot raise its own ceiling.
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
  });
}

bool StartWithNewPage(CProgram& program, rlim_t ceiling, const QString& errors) {
  program.CaptureErrors(errors);
  SetCeiling(program, ceiling);
  if (!program.Start({}) || !PalettesShown()) return false;
  ActivateBelowCanvas();
  return NewDocument();
}

void ActivateBelowCanvas() {
  Click(600, 900);
  WaitFor([] { return FocusedTitle().startsWith(QStringLiteral("tavrik+ ")); }, 5000);
}

bool DismissMessage(const QString& shot, int ms) {
  const bool up = WaitFor(
      [] {
        // Dialogs titled "Processing" are progress windows, not messages, so they do not count.
        for (const TTopWindow& w : StrayWindows())
          if (w.type == QStringLiteral("DIALOG") && !w.title.contains(QStringLiteral("Processing")))
            return true;
        return false;
      },
      ms);
  if (!up) return false;
  Settle(500);
  Shot(Screen(), shot);
  Keys(QStringLiteral("Return"));
  WaitFor([] { return StrayWindows().isEmpty(); }, 10000);
  return true;
}

QImage Canvas() {
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 180000);
  return Settled(kCanvasArea);
}

void CommandOver() {
  const auto progress = [] { return WindowNamed(QStringLiteral("Processing|処理中")); };
  // Each of up to 100 rounds waits up to 300 s for the progress window to close, then returns once
  // the program answers within 60 s with none showing again.
  for (int i = 0; i < 100; ++i) {
    WaitFor([&] { return !progress(); }, 300000);
    if (Answers(60000) && !progress()) return;
  }
}

bool DismissCommandMessage(const QString& shot) {
  CommandOver();
  return DismissMessage(shot, 1500);
}

QString ErrorsText(const QString& path) {
  QFile f(path);
  // A file that cannot be read gives an empty string.
  return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

}  // namespace sarn::e2e
