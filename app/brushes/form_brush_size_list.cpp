/*
 * Sets up the size-candidate dialog: a fixed-size window with a memo, and OK and Cancel wired to
 * accept and reject. The size list goes in and out of the memo as text lines. The window registers
 * for caption translation when built, and on destruction clears that registration only if it still
 * points to this window.
 */
#include "app/brushes/form_brush_size_list.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/l10n/translate/caption_translator.h"
#include "engine/palettes/brush_size_list.h"

namespace sarn {

TFormBrushSizeList::TFormBrushSizeList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormBrushSizeList"));
  setWindowTitle(QStringLiteral("ブラシサイズ候補"));
  setFixedSize(217, 272);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setGeometry(8, 8, 201, 225);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(8, 240, 96, 25);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(113, 240, 96, 25);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  RegisterTranslatedWindow("FormBrushSizeList", this);
}

TFormBrushSizeList::~TFormBrushSizeList() {
  if (TranslatedWindow("FormBrushSizeList") == this) RegisterTranslatedWindow("FormBrushSizeList", nullptr);
}

void TFormBrushSizeList::SetList(const std::vector<double>& list) {
  QString text = QString::fromStdU16String(SizeListToLines(list));
  // When the converted text ends in a newline, that newline is chopped, so no empty line shows
  // under the last size.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  Memo->setPlainText(text);
}

void TFormBrushSizeList::GetList(std::vector<double>& list) const {
  SizeListFromLines(Memo->toPlainText().toStdU16String(), list);
}

}  // namespace sarn
