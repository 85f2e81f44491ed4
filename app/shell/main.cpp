// The tavrik+ executable: one application object, the Qt platform services, the
// main window and the event loop.

#include <QApplication>

#include "app/shell/main_form.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialog_services.h"
#include "platform/qt/qt_display_services.h"
#include "platform/qt/qt_ui_services.h"
#include "platform/qt/qt_view_surface.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavrik+"));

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

  sarn::TMainForm mainForm;
  mainForm.show();
  return app.exec();
}
