/*
 * Rebuilds a named combo box of a translated window from a text table, keeping its selection and
 * emitting no signals.
 */
#include "app/l10n/translate/list_from_table.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "app/l10n/translate/caption_translator.h"

namespace sarn {

void FillListFromTable(const char* instanceName, const char* component, std::u16string (*table)(int id),
                       int count) {
  QWidget* window = TranslatedWindow(instanceName);
  if (!window || !component || !table) return;
  auto* list = window->findChild<QComboBox*>(QString::fromLatin1(component));
  if (!list) return;
  const int selected = list->currentIndex();
  const QSignalBlocker quiet(list);
  list->clear();
  for (int id = 0; id < count; ++id) list->addItem(QString::fromStdU16String(table(id)));
  // Example: selected 4 with count 3 falls back to item 0, and count 0 leaves no selection (-1).
  list->setCurrentIndex(selected >= 0 && selected < count ? selected : (count > 0 ? 0 : -1));
}

}  // namespace sarn
