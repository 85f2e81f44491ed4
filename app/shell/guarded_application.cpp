#include "app/shell/guarded_application.h"

#include <QTimer>

#include <cstdio>
#include <exception>
#include <new>

#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {
namespace {

// One message for a burst of failed events (a redraw fails at every paint).
bool g_messagePending = false;

void TellLater(const CMemoryWatch& watch) {
  if (g_messagePending || watch.Shown()) return;
  // Even the message may not find memory; it is then left unsaid.
  try {
    const std::u16string text = watch.Text();
    QTimer::singleShot(0, [text] {
      g_messagePending = false;
      ShowDialog(ToViewWindow(QApplication::activeWindow()), text, kDialogWarning, kDialogOk);
    });
    g_messagePending = true;
  } catch (...) {
  }
}

}  // namespace

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  const CMemoryWatch watch;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    TellLater(watch);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "event failed: %s\n", e.what());
  }
  return false;
}

}  // namespace sarn
