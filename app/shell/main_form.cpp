#include "app/shell/main_form.h"

#include <QMdiArea>

namespace sarn {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(QStringLiteral("tavrik+ (64bit)"));
  auto* area = new QMdiArea(this);
  area->setObjectName(QStringLiteral("MDIArea"));
  setCentralWidget(area);
  resize(1280, 800);
}

TMainForm::~TMainForm() = default;

}  // namespace sarn
