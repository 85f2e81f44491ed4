// The tavrik+ executable: one application object, the Qt platform services, the
// main window and the event loop.

#include <QApplication>

#include "app/shell/main_form.h"
#include "platform/qt/qt_ui_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavrik+"));

  sarn::CQtUiServices services;
  services.Install();

  sarn::TMainForm mainForm;
  mainForm.show();
  return app.exec();
}
