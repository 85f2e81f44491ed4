#include "platform/qt/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace sarn {

QLayout* OkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel) {
  auto* row = new QHBoxLayout;
  *ok = new QPushButton(QStringLiteral("OK"), dialog);
  (*ok)->setObjectName(QStringLiteral("BitBtnOk"));
  (*ok)->setDefault(true);
  *cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
  (*cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
  row->addStretch(1);
  row->addWidget(*ok);
  row->addWidget(*cancel);
  QObject::connect(*ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

}  // namespace sarn
