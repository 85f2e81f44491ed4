/*
 * Builds a fixed 230 by 100 dialog that holds a name field, three number fields for red, green and
 * blue, and OK and Cancel buttons, all placed at absolute positions. OK accepts and Cancel
 * rejects. The dialog neither fills nor checks the fields; callers read the public edit pointers.
 */
#include "app/tools/form_palette_prop.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/l10n/translate/registered_window.h"

namespace sarn {

TFormPaletteProp::TFormPaletteProp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FormPaletteProp"));
  setWindowTitle(QStringLiteral("パレット情報"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(230, 100);
  LabelName = new QLabel(QStringLiteral("名前"), this);
  LabelName->setObjectName(QStringLiteral("LabelName"));
  LabelName->setGeometry(8, 10, 38, 16);
  EditName = new QLineEdit(this);
  EditName->setObjectName(QStringLiteral("EditName"));
  EditName->setGeometry(48, 8, 169, 21);
  const char* names[3] = {"R", "G", "B"};
  // Holds the addresses of the member pointers so that the loop assigns EditR, EditG and EditB
  // themselves.
  QLineEdit** edits[3] = {&EditR, &EditG, &EditB};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromLatin1(names[i]), this);
    l->setObjectName(QStringLiteral("Label") + QString::fromLatin1(names[i]));
    // Each column sits 64 pixels right of the last: edits at 48, 112 and 176, each 41 wide, so B
    // ends at 217, flush with the name field (48 + 169).
    l->setGeometry(36 + 64 * i, 38, 10, 16);
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(names[i]));
    (*edits[i])->setGeometry(48 + 64 * i, 36, 41, 21);
  }
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(56, 68, 75, 25);
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(142, 68, 75, 25);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  registered_ = new CRegisteredWindow("FormPaletteProp", this);
}

TFormPaletteProp::~TFormPaletteProp() { delete registered_; }

void TFormPaletteProp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On every show, so that typing replaces the whole name.
  EditName->setFocus();
  EditName->selectAll();
}

}  // namespace sarn
