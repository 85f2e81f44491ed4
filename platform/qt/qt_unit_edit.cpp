/*
 * Reads and writes the wrapped line edit, answering empty or doing nothing once the widget is
 * gone.
 */
#include "platform/qt/qt_unit_edit.h"

#include <QLocale>

namespace sarn {

std::string CQtUnitEdit::Text() const {
  if (!edit_) return std::string();
  QString text = edit_->text();
  const QString point = edit_->locale().decimalPoint();
  // Every occurrence of the locale's separator in the text becomes a full stop.
  if (point != QStringLiteral(".")) text.replace(point, QStringLiteral("."));
  return text.toStdString();
}

void CQtUnitEdit::SetText(const std::string& text) {
  if (edit_) edit_->setText(QString::fromStdString(text));
}

}  // namespace sarn
