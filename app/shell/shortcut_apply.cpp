/*
 * Turns key-binding texts into Qt key sequences and puts them on the catalogued commands' actions.
 */
#include "app/shell/shortcut_apply.h"

#include <QAction>
#include <QString>

#include "app/settings/shortcut_catalogue.h"
#include "app/settings/tavrik_shortcut.h"

namespace sarn {

QKeySequence ShortcutSequence(const std::u16string& text) {
  // A text that ends in the separator carries modifiers without a key.
  if (text.empty() || text.back() == u'+') return {};
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdU16String(text), QKeySequence::PortableText);
  // Only a single key combination counts as a binding; a multi-chord sequence or an unknown key
  // gives an empty sequence.
  if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return {};
  return sequence;
}

void ApplyShortcuts(const CTavrikShortcut& table, const std::function<QAction*(const char*)>& action) {
  const TShortcutCommand* catalogue = ShortcutCatalogue();
  for (int i = 0; i < ShortcutCatalogueCount(); ++i) {
    QAction* target = action(catalogue[i].action);
    // Commands whose action is not found are skipped. Unbound commands get an empty sequence,
    // which clears any shortcut the action had.
    if (target) target->setShortcut(ShortcutSequence(table.GetShortcut(catalogue[i].id)));
  }
}

}  // namespace sarn
