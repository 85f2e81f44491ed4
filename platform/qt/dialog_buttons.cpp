#include "platform/qt/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace sarn {

void OkCancelButtons(QDialog* dialog, QPushButton** ok, QPushButton** cancel) {
  *ok = new QPushButton(QStringLiteral("OK"), dialog);
  (*ok)->setObjectName(QStringLiteral("BitBtnOk"));
  (*ok)->setDefault(true);
  *cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
  (*cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
  // Return is OK's key even while Cancel has the focus (a dialog may open with it
  // there); Escape is Cancel's.
  (*cancel)->setAutoDefault(false);
  QObject::connect(*ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QLayout* OkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel) {
  OkCancelButtons(dialog, ok, cancel);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(*ok);
  row->addWidget(*cancel);
  return row;
}

}  // namespace sarn
