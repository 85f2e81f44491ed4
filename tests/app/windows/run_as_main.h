#pragma once
// A run of the program made the way main makes it, and every window of it by the
// instance name it registers under, for the tests that open each window in turn.

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/shell/canvas_host_link.h"
#include "app/shell/form_progress.h"
#include "app/shell/main_form.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "app/shell/progress.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_display_services.h"
#include "platform/qt/qt_ui_services.h"
#include "platform/qt/qt_view_surface.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {

// The application font as the platform gives it, before any run put the interface
// font of its language in.
const QFont& PlatformFont();

// A run as main makes it, for the user's locale `lang`, with fresh settings or those
// the run before it left; its main window has had its first activation.
class CRunAsMain {
 public:
  enum TSettings { kFreshSettings, kKeptSettings };
  explicit CRunAsMain(const char* lang, TSettings settings = kFreshSettings);
  ~CRunAsMain();

  std::unique_ptr<TMainForm> form;
  std::unique_ptr<CPalettes> palettes;
  // Windows the test made because the run makes them only on first use.
  std::vector<std::unique_ptr<QWidget>> made;
  CRecordingDialogs dialogs;

 private:
  CQtUiServices services_;
  CQtViewSurfaceProvider surfaces_;
  CQtClipboard clipboard_;
  CQtDisplayServices displays_;
  std::unique_ptr<CShellCanvasHost> canvasHost_;
  std::unique_ptr<TFormProgress> progress_;
  CShellProgressLink progressLink_;
  std::unique_ptr<CShellPaletteHost> paletteHost_;
};

using TMaker = std::function<QWidget*(CRunAsMain&)>;

// The states a window shows its controls in besides the one it opens in, which its
// tab pages do not give: the tool options' panel of each tool. `turn` (0 .. count-1)
// puts the window in one; the window is left in the last.
struct TWindowStates {
  int count = 0;
  std::function<void(CRunAsMain&, int)> turn;
};

// A window there is, by the instance name it registers under. A window without a
// maker is made by the run at start-up; the others are made on first use, after the
// translation pass.
struct TWindowRow {
  TWindowRow(const char* instanceName, TMaker maker, TWindowStates otherStates = {})
      : instance(instanceName), make(std::move(maker)), states(std::move(otherStates)) {}
  const char* instance;
  TMaker make;
  TWindowStates states;
};

// Every window of the program.
const std::vector<TWindowRow>& Windows();

// The row's window in the run, made as the program makes it on first use where the
// run has none; null where it was not made.
QWidget* WindowOf(CRunAsMain& run, const TWindowRow& row);

}  // namespace sarn::test
