#include "app/l10n/translate/longest_caption.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace sarn {

namespace {

QString CaptionOf(QWidget* control) {
  if (auto* b = qobject_cast<QAbstractButton*>(control)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(control)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(control)) return g->title();
  return {};
}

void SetCaptionOf(QWidget* control, const QString& text) {
  if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(text);
  if (auto* l = qobject_cast<QLabel*>(control)) l->setText(text);
  if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(text);
}

}  // namespace

QStringList CaptionsInEveryLanguage(QWidget* control, TCaptionTable table) {
  QStringList texts;
  if (!control) return texts;
  texts << CaptionOf(control);
  const QString name = control->objectName();
  for (size_t i = 0; i < table.count; ++i) {
    const TCaptionRow& row = table.rows[i];
    if (row.prop != TCaptionProp::Caption || !row.component || name != QLatin1String(row.component)) continue;
    for (const char16_t* text : {row.english, row.chinese})
      if (text) texts << QString::fromUtf16(text);
  }
  return texts;
}

int LongestCaptionWidth(QWidget* control, const QStringList& texts) {
  if (!control) return 0;
  const QString own = CaptionOf(control);
  int width = control->sizeHint().width();
  // The hint follows the text it is asked with, in the control's own font and style.
  for (const QString& text : texts) {
    SetCaptionOf(control, text);
    width = std::max(width, control->sizeHint().width());
  }
  SetCaptionOf(control, own);
  return width;
}

int PlaceSideBySide(std::initializer_list<TCaptionedControl> controls, int x, int y, int gap) {
  int right = x;
  for (const TCaptionedControl& c : controls) {
    if (!c.control) continue;
    const int width = LongestCaptionWidth(c.control, c.texts);
    c.control->setGeometry(x, y, width, c.control->sizeHint().height());
    right = x + width;
    x = right + gap;
  }
  return right;
}

}  // namespace sarn
