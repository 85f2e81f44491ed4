// Temporary: replaced by the real applier at merge.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <map>
#include <string>

#include "app/l10n/translate/caption_translator.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Registry of translated windows, keyed by instance name and built on its first call; it holds
// plain pointers, so each window has to unregister itself before it is destroyed, as
// TFormCustomLayer's destructor does.
std::map<std::string, QWidget*>& Windows() {
  static std::map<std::string, QWidget*> windows;
  return windows;
}

// The setter is chosen by the object's type, and the order of the tests matters: a menu, label or
// button is also a QWidget and would otherwise fall through to the window-title case at the end.
void SetCaption(QObject* o, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(o)) {
    a->setText(text);
  } else if (auto* m = qobject_cast<QMenu*>(o)) {
    m->setTitle(text);
  } else if (auto* l = qobject_cast<QLabel*>(o)) {
    l->setText(text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setText(text);
  } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
    g->setTitle(text);
  } else if (auto* w = qobject_cast<QWidget*>(o)) {
    QWidget* p = w->parentWidget();
    while (p && !qobject_cast<QTabWidget*>(p)) p = p->parentWidget();
    if (auto* tabs = qobject_cast<QTabWidget*>(p); tabs && tabs->indexOf(w) >= 0) {
      tabs->setTabText(tabs->indexOf(w), text);
    } else {
      w->setWindowTitle(text);
    }
  }
}

void Apply(QObject* o, TCaptionProp prop, const QString& text) {
  // Items, Columns and Panels take newline-separated parts, e.g. "A\nB" gives two combo entries or
  // two header labels; Caption and Hint use the whole text.
  const QStringList parts = text.split(QLatin1Char('\n'));
  switch (prop) {
    case TCaptionProp::Caption:
      SetCaption(o, text);
      break;
    case TCaptionProp::Hint:
      // An action is not a widget, so only one of these two lines sets the tooltip for any object.
      if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(text);
      if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(text);
      break;
    case TCaptionProp::Items:
      if (auto* c = qobject_cast<QComboBox*>(o)) {
        // Refilling drops the previous selection, so the first entry is selected afterwards
        // whatever was chosen before.
        c->clear();
        c->addItems(parts);
        c->setCurrentIndex(0);
      } else if (auto* l = qobject_cast<QListWidget*>(o)) {
        l->clear();
        l->addItems(parts);
        l->setCurrentRow(0);
      }
      break;
    case TCaptionProp::Columns:
      if (auto* t = qobject_cast<QTreeWidget*>(o)) t->setHeaderLabels(parts);
      break;
    case TCaptionProp::Panels:
      // Only the first part is shown, so "Ready\nx" shows "Ready".
      if (auto* s = qobject_cast<QStatusBar*>(o)) s->showMessage(parts.value(0));
      break;
  }
}

// The window itself answers when its registered instance name or its object name matches. Below
// it, menus are searched before all other objects, so a name shared by a menu and another child
// resolves to the menu, and its title gets set.
QObject* Find(QWidget* scope, const char* name) {
  const QString n = QString::fromLatin1(name);
  for (const auto& [instance, window] : Windows()) {
    if (window == scope && instance == name) return scope;
  }
  if (scope->objectName() == n) return scope;
  // Menu items are actions; a submenu answers by its menu.
  if (QMenu* m = scope->findChild<QMenu*>(n)) return m;
  if (QObject* o = scope->findChild<QObject*>(n)) return o;
  return nullptr;
}

}  // namespace

// A null window removes the entry. Registering again under a name that is already taken replaces
// the earlier window.
void RegisterTranslatedWindow(const char* instanceName, QWidget* window) {
  if (window) {
    Windows()[instanceName] = window;
  } else {
    Windows().erase(instanceName);
  }
}

QWidget* TranslatedWindow(const char* instanceName) {
  auto it = Windows().find(instanceName);
  return it == Windows().end() ? nullptr : it->second;
}

// Returns the names of components that could not be found, which is every row when scope is null.
// Language 1 applies the English text and 2 the Chinese. Any other value changes no caption, but
// the lookups still run, so missing rows are reported in every language.
std::vector<std::string> ApplyCaptionRows(QWidget* scope, TCaptionTable table) {
  std::vector<std::string> missing;
  const int lang = SLocale();
  for (size_t i = 0; i < table.count; ++i) {
    const TCaptionRow& row = table.rows[i];
    QObject* o = scope ? Find(scope, row.component) : nullptr;
    if (!o) {
      missing.push_back(row.component);
      continue;
    }
    if (lang == 1) Apply(o, row.prop, QString::fromUtf16(row.english));
    if (lang == 2) Apply(o, row.prop, QString::fromUtf16(row.chinese));
  }
  return missing;
}

}  // namespace sarn
