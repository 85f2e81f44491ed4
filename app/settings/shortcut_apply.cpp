// Giving the main window's command actions the keys of the key-binding table.
#include "app/settings/form_shortcut.h"

#include <QAction>

#include <set>

#include "app/settings/shortcut_catalogue.h"
#include "app/settings/shortcut_key_text.h"

namespace sarn {

namespace {

// The first entry with the id decides. An id missing from the table, or a key text that names no
// key, gives an empty sequence, which clears the action's shortcut.
QKeySequence SequenceOf(const CTavrikShortcut& table, const std::u16string& id) {
  for (const CShortcutPattern& entry : table.Patterns) {
    if (entry.Id == id) return BindingSequence(entry.Ctrl, entry.Shift, entry.Alt, entry.Key);
  }
  return {};
}

}  // namespace

void TFormShortcut::Apply(const CTavrikShortcut& table, QAction* action, const std::u16string& id) {
  if (action) action->setShortcut(SequenceOf(table, id));
}

void TFormShortcut::Apply(const CTavrikShortcut& table, const std::function<QAction*(const char*)>& actionOf) {
  const TShortcutCommand* catalogue = ShortcutCatalogue();
  std::set<QKeySequence> given;
  for (int i = 0; i < ShortcutCatalogueCount(); ++i) {
    QAction* action = actionOf(catalogue[i].action);
    if (!action) continue;
    QKeySequence sequence = SequenceOf(table, catalogue[i].id);
    // A sequence already given to an earlier catalogue command is dropped, so the first command in
    // catalogue order keeps a shared key and later ones get none; empty sequences are never
    // recorded.
    if (!sequence.isEmpty() && !given.insert(sequence).second) sequence = QKeySequence();
    action->setShortcut(sequence);
  }
}

}  // namespace sarn
