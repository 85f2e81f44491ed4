// The tavrik+ executable: one instance per user. A second start hands its path to
// the running one and ends; the first sets up the platform services, the windows
// and the event loop.

#include <QApplication>

#include <cstdio>

#include "app/l10n/translate/interface_language.h"
#include "app/shell/palettes.h"
#include "app/shell/canvas_host_link.h"
#include "app/shell/form_progress.h"
#include "app/shell/guarded_application.h"
#include "app/shell/hand_off_queue.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_document.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/progress.h"
#include "app/shell/single_instance.h"
#include "engine/headless/dev_bench_command.h"
#include "engine/headless/replay_command.h"
#include "engine/input/event_ops.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/raster/image_malloc.h"
#include "platform/huge_page_heap.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialog_services.h"
#include "platform/qt/qt_display_services.h"
#include "platform/qt/qt_ui_services.h"
#include "platform/qt/qt_view_surface.h"

int main(int argc, char** argv) {
  // First of all: it may start the program again, with its heaps in huge pages.
  sarn::StartWithHugePageHeap(argv);
  // Before any thread starts, so that every thread's heap is made as tuned.
  sarn::TuneImageAllocator();
  // The stroke replay needs no display and must not hand off to a running instance.
  if (sarn::IsReplayCommand(argc, argv)) return sarn::RunReplayCommand(argc, argv, stdout, stderr);
  // So do the developer benchmarks run from the command line.
  if (sarn::IsDevBenchCommand(argc, argv)) return sarn::RunDevBenchCommand(argc, argv, stdout, stderr);
  sarn::TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavrik+"));

  const QStringList args = QApplication::arguments();
  const std::u16string path = sarn::AbsoluteArgumentPath(args.size() > 1 ? args[1] : QString());
  const QString socketName = sarn::InstanceSocketName();
  if (sarn::SendToRunningInstance(socketName, path)) return 0;

  sarn::CSingleInstance instance;
  // Without the name the program still runs; later starts then open their own window.
  instance.Listen(socketName);

  sarn::CQtUiServices services;
  services.Install();
  sarn::CQtViewSurfaceProvider surfaces;
  surfaces.Install();
  sarn::CQtDialogServices dialogs;
  dialogs.Install();
  sarn::CQtClipboard clipboard;
  clipboard.Install();
  sarn::CQtDisplayServices displays;
  displays.Install();
  // The tool gestures commit through the document operations; without them every
  // drag of a selection or fill tool would end without an edit.
  sarn::SetEventOps(&sarn::DocumentEventOps());

  sarn::TMainForm mainForm;
  // The language of the run is known once the main window is made.
  sarn::ApplyInterfaceLanguage();
  sarn::CShellCanvasHost canvasHost(&mainForm);
  canvasHost.Install();
  sarn::TFormProgress progress(&mainForm);
  sarn::SetProgressForm(&progress);
  // Every dialog exists before the main window's first activation translates them.
  sarn::CreateDocumentDialogs(&mainForm);
  sarn::CShellProgressLink progressLink;
  progressLink.Install();
  // Later starts' paths open one at a time, each once nothing modal is up.
  sarn::CHandOffQueue handOffs(
      [&mainForm](const QString& received) { mainForm.ReceiveHandOff(received.toStdU16String()); });
  QObject::connect(&instance, &sarn::CSingleInstance::received, &handOffs, &sarn::CHandOffQueue::Add);
  mainForm.SetCommandLineFile(path);
  mainForm.show();
  // The palettes are placed against the shown main window.
  sarn::CShellPaletteHost paletteHost(&mainForm);
  sarn::CPalettes palettes(&paletteHost, &mainForm);
  mainForm.SetPalettes(&palettes);
  mainForm.FinishStartUp();
  const int result = app.exec();
  mainForm.SetPalettes(nullptr);
  sarn::SetProgressForm(nullptr);
  sarn::SetEventOps(nullptr);
  return result;
}
