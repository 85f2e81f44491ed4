/*
 * Builds the modal dialog that asks for a page count: an edit with an up-down control beside it, a
 * page label, and OK and Cancel buttons that accept or reject. The edit starts at "1". Each time
 * the dialog shows, the edit takes focus and its text is selected, so typing replaces it. The
 * caller sets the up-down's position before running the dialog and reads the count back from that
 * position after the dialog is accepted.
 */
#include "app/project/form_project_insert.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/palettes/up_down.h"

namespace sarn {

TFormProjectInsert::TFormProjectInsert(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormProjectInsert"));
  setWindowTitle(QStringLiteral("空ページの挿入"));
  setModal(true);
  EditNum = new QLineEdit(QStringLiteral("1"));
  EditNum->setObjectName(QStringLiteral("EditNum"));
  EditNum->setFixedWidth(60);
  UpDown = new TUpDown(nullptr, EditNum, 1, 999, 1);
  UpDown->setObjectName(QStringLiteral("UpDown"));
  LabelPage = new QLabel(QStringLiteral("ページ"));
  LabelPage->setObjectName(QStringLiteral("LabelPage"));
  BitBtnOk = new QPushButton(QStringLiteral("OK"));
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"));
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  auto* count = new QHBoxLayout;
  count->addWidget(EditNum);
  count->addWidget(UpDown);
  count->addWidget(LabelPage);
  count->addStretch();
  auto* grid = new QGridLayout(this);
  // The count row spans all three grid columns, and only column 0 stretches, so the two buttons
  // stay together at the right.
  grid->addLayout(count, 0, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->addWidget(BitBtnOk, 1, 1);
  grid->addWidget(BitBtnCancel, 1, 2);
  resize(209, 73);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormProjectInsert", this);
}

TFormProjectInsert::~TFormProjectInsert() = default;

void TFormProjectInsert::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditNum->setFocus();
  EditNum->selectAll();
}

}  // namespace sarn
