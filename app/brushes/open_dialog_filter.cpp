/*
 * Rewrites a "description|patterns" filter into Qt's form: the description loses its trailing
 * parenthesized list and gains one built from the semicolon-separated patterns after the first
 * bar, joined by blanks.
 */
#include "app/brushes/open_dialog_filter.h"

#include <QStringList>

namespace sarn {

QString QtOpenDialogFilter(const std::u16string& filter) {
  const QString text = QString::fromStdU16String(filter);
  QString description = text.section(QLatin1Char('|'), 0, 0).trimmed();
  const int open = description.lastIndexOf(QLatin1Char('('));
  const QStringList patterns = text.section(QLatin1Char('|'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // With nothing after the bar, the description keeps its own list.
  if (patterns.isEmpty()) return description;
  if (open >= 0 && description.endsWith(QLatin1Char(')'))) description = description.left(open).trimmed();
  QStringList trimmed;
  for (const QString& p : patterns) trimmed << p.trimmed();
  const QString list = QLatin1Char('(') + trimmed.join(QLatin1Char(' ')) + QLatin1Char(')');
  return description.isEmpty() ? list : description + QLatin1Char(' ') + list;
}

}  // namespace sarn
