/*
 * Puts translated captions on Qt windows from tables of rows. A registry maps instance names to
 * guarded window pointers. RegisterTranslatedWindow records a window and runs its translator at
 * once, at first activation or after the translation pass. ApplyCaptionRows resolves each row to
 * the window itself or to a child found breadth first, skipping other registered windows. In
 * English or Chinese it writes the text through SetText; in any other locale it only reads through
 * GetText, so that missing controls still show up. Unresolved rows are returned and also collected
 * in a list that TakeMissingCaptionComponents drains, while an optional observer sees every table
 * and in dry run stops it being applied.
 */
#include "app/l10n/translate/caption_translator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <map>

#include "app/l10n/translate/first_activation.h"
#include "app/l10n/translate/translation_pass.h"
#include "app/l10n/translate/translator_table.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Registering a different window under this name resets the translation pass through
// ForgetTranslationPass.
constexpr const char* kMainForm = "MainForm";

// A function-local static, built on first use. Each QPointer turns null when its window is
// destroyed, so a stale entry reads as null and never as a dangling pointer.
std::map<std::string, QPointer<QWidget>>& Registry() {
  static std::map<std::string, QPointer<QWidget>> registry;
  return registry;
}

// Collects "owner.component" strings across calls until TakeMissingCaptionComponents swaps them
// out.
std::vector<std::string>& Missing() {
  static std::vector<std::string> missing;
  return missing;
}

// Empty until SetCaptionRowsObserver stores one; ApplyCaptionRows tests it by its truth value
// before calling it.
TCaptionRowsObserver& Observer() {
  static TCaptionRowsObserver observer;
  return observer;
}
// Can only be true while an observer is set, because SetCaptionRowsObserver clears it otherwise.
bool g_dryRun = false;

bool IsOtherRegisteredWindow(const QObject* object, const QWidget* scope) {
  // The scope itself and non-widgets such as actions never count. Each call scans the whole
  // registry, so a search costs the number of children times the number of registered windows.
  if (object == scope || !object->isWidgetType()) return false;
  for (const auto& [name, window] : Registry()) {
    if (window == object) return true;
  }
  return false;
}

// The control of that name inside the scope, breadth first; windows registered for
// their own translators (docked palettes inside the main window) are not searched.
// An action wins over a widget of the same name (a submenu and its menu action).
QObject* FindComponent(QWidget* scope, const QString& name) {
  // A matching widget is only remembered, and the level is finished first, so an action at the
  // same depth wins. A widget at depth 1 still beats an action at depth 2.
  QObject* widget = nullptr;
  std::vector<QObject*> level{scope};
  while (!level.empty()) {
    std::vector<QObject*> next;
    for (QObject* parent : level) {
      for (QObject* child : parent->children()) {
        // A skipped window is never pushed into the next level, so its whole subtree stays
        // unsearched.
        if (IsOtherRegisteredWindow(child, scope)) continue;
        if (child->objectName() == name) {
          if (qobject_cast<QAction*>(child)) return child;
          if (!widget) widget = child;
        }
        next.push_back(child);
      }
    }
    if (widget) return widget;
    level.swap(next);
  }
  return nullptr;
}

// The tab widget and index of a tab page, when the widget is one.
QTabWidget* TabOfPage(QWidget* page, int* index) {
  // A QTabWidget keeps its pages in an inner QStackedWidget, so the path goes from page to stack
  // to tab widget. indexOf gives -1 for a widget that is not one of its pages.
  QWidget* stack = page->parentWidget();
  if (!qobject_cast<QStackedWidget*>(stack)) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  if (!tabs) return nullptr;
  *index = tabs->indexOf(page);
  return *index >= 0 ? tabs : nullptr;
}

QList<QRadioButton*> RadioItems(QWidget* group) {
  // Direct children only, in child order: radio buttons nested in an inner widget are not counted.
  return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<QLabel*> StatusPanels(QWidget* bar) {
  // Direct label children only, taken as the bar's panels in child order.
  return bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

// A control placed by hand that has kept the size it took for its first text takes
// the size of the new one, as it did when first shown; a control in a layout or
// given its size keeps it.
void FitToText(QWidget* widget) {
  QWidget* parent = widget->parentWidget();
  // adjustSize resizes the widget, which marks it as resized. Clearing the flag afterwards lets
  // the next language switch fit it again, instead of being treated as a size set by hand.
  if (!parent || parent->layout() || widget->testAttribute(Qt::WA_Resized)) return;
  widget->adjustSize();
  widget->setAttribute(Qt::WA_Resized, false);
}

// A combo box's list rebuilt row by row: the items change without signals, then the
// row that selects an item does so as a user would, so that the owner follows.
bool SetListRow(QObject* object, TCaptionProp prop, int item, const QString& text) {
  // A list is rebuilt by a run of rows on one combo box: ItemsRemoved clears it, each ItemAdded
  // inserts, and ItemSelected picks. The first two run with signals blocked, so the owner never
  // reacts to the half-built list.
  auto* c = qobject_cast<QComboBox*>(object);
  if (!c) return false;
  switch (prop) {
    case TCaptionProp::ItemsRemoved: {
      const QSignalBlocker quiet(c);
      c->clear();
      return true;
    }
    case TCaptionProp::ItemAdded: {
      const QSignalBlocker quiet(c);
      // Out-of-range positions are clamped: item 5 in a 3-item list is appended at 3, and -1 goes
      // to the front.
      c->insertItem(std::clamp(item, 0, c->count()), text);
      return true;
    }
    case TCaptionProp::ItemSelected: {
      bool number = false;
      const int index = text.toInt(&number);
      // A row whose text is not a number counts as not found and is reported as missing.
      if (!number) return false;
      {
        // Adding to the emptied list selected its first item unseen.
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(-1);
      }
      // After the silent reset to -1, this change always emits a change of index. Without the
      // reset, selecting 0 after a rebuild that had already silently chosen 0 would tell the owner
      // nothing.
      c->setCurrentIndex(index);
      return true;
    }
    default:
      return false;
  }
}

// What the list shows for the row: nothing for the removal, the item at the row's
// position, the selected item's number.
bool GetListRow(QObject* object, TCaptionProp prop, int item, QString* text) {
  // Mirrors SetListRow for reading: it returns true for any combo box, so in read mode only the
  // control's existence and kind are checked.
  auto* c = qobject_cast<QComboBox*>(object);
  if (!c) return false;
  switch (prop) {
    case TCaptionProp::ItemsRemoved:
      text->clear();
      return true;
    case TCaptionProp::ItemAdded:
      *text = c->itemText(item);
      return true;
    case TCaptionProp::ItemSelected:
      *text = QString::number(c->currentIndex());
      return true;
    default:
      return false;
  }
}

// Sets one property; false when the control has no text of that kind.
bool SetText(QObject* object, bool isWindow, TCaptionProp prop, const QString& text, int item) {
  auto* widget = qobject_cast<QWidget*>(object);
  // Multi-value properties take one value per line, for example "A\nB\nC" for three combo items.
  const QStringList lines = text.split(QLatin1Char('\n'));
  switch (prop) {
    // Order matters. An action and a menu are tested before the generic window branch, because a
    // QMenu is a popup and would also pass isWindow().
    case TCaptionProp::Caption: {
      if (isWindow) {
        widget->setWindowTitle(text);
        return true;
      }
      if (auto* a = qobject_cast<QAction*>(object)) {
        a->setText(text);
        return true;
      }
      if (auto* m = qobject_cast<QMenu*>(object)) {
        m->setTitle(text);
        return true;
      }
      if (qobject_cast<QAbstractButton*>(object) || qobject_cast<QLabel*>(object) ||
          qobject_cast<QGroupBox*>(object)) {
        if (auto* b = qobject_cast<QAbstractButton*>(object)) b->setText(text);
        if (auto* l = qobject_cast<QLabel*>(object)) l->setText(text);
        if (auto* g = qobject_cast<QGroupBox*>(object)) g->setTitle(text);
        FitToText(widget);
        return true;
      }
      if (auto* d = qobject_cast<QDockWidget*>(object)) {
        d->setWindowTitle(text);
        return true;
      }
      // Any other widget: a tab page gets its tab text, and a top-level window gets its title.
      // Otherwise the row counts as missing.
      int index = -1;
      if (widget) {
        if (QTabWidget* tabs = TabOfPage(widget, &index)) {
          tabs->setTabText(index, text);
          return true;
        }
        if (widget->isWindow()) {
          widget->setWindowTitle(text);
          return true;
        }
      }
      return false;
    }
    case TCaptionProp::Hint:
      if (auto* a = qobject_cast<QAction*>(object)) {
        a->setToolTip(text);
        return true;
      }
      if (widget) {
        widget->setToolTip(text);
        return true;
      }
      return false;
    // Items resets the choice to 0. ItemsKeepingChoice keeps the current index while it still
    // fits, so index 4 with three new lines falls back to 0.
    case TCaptionProp::Items:
    case TCaptionProp::ItemsKeepingChoice:
      if (auto* c = qobject_cast<QComboBox*>(object)) {
        const int chosen = prop == TCaptionProp::ItemsKeepingChoice ? c->currentIndex() : 0;
        c->clear();
        c->addItems(lines);
        c->setCurrentIndex(chosen >= 0 && chosen < c->count() ? chosen : 0);
        return true;
      }
      if (auto* l = qobject_cast<QListWidget*>(object)) {
        const int chosen = prop == TCaptionProp::ItemsKeepingChoice ? l->currentRow() : 0;
        l->clear();
        l->addItems(lines);
        l->setCurrentRow(chosen >= 0 && chosen < l->count() ? chosen : 0);
        return true;
      }
      if (auto* g = qobject_cast<QGroupBox*>(object)) {
        // A radio group: its buttons in order; the checked one stays checked.
        const QList<QRadioButton*> buttons = RadioItems(g);
        if (buttons.isEmpty()) return false;
        // Extra lines or extra buttons are left as they are; only the first min(buttons, lines)
        // change.
        for (int i = 0; i < buttons.size() && i < lines.size(); ++i) {
          buttons[i]->setText(lines[i]);
          FitToText(buttons[i]);
        }
        return true;
      }
      return false;
    case TCaptionProp::Columns:
      if (auto* t = qobject_cast<QTreeWidget*>(object)) {
        t->setHeaderLabels(lines);
        return true;
      }
      if (auto* v = qobject_cast<QAbstractItemView*>(object)) {
        if (!v->model()) return false;
        // The return value of setHeaderData is ignored, so a model that refuses header changes
        // still counts as found.
        for (int i = 0; i < lines.size(); ++i) v->model()->setHeaderData(i, Qt::Horizontal, lines[i]);
        return true;
      }
      return false;
    case TCaptionProp::ItemsRemoved:
    case TCaptionProp::ItemAdded:
    case TCaptionProp::ItemSelected:
      return SetListRow(object, prop, item, text);
    case TCaptionProp::Panels:
      if (auto* l = qobject_cast<QLabel*>(object)) {
        // A label panel shows only the first line.
        l->setText(lines.value(0));
        return true;
      }
      if (auto* bar = qobject_cast<QStatusBar*>(object)) {
        const QList<QLabel*> panels = StatusPanels(widget);
        // A bar without panels shows one simple text.
        if (panels.isEmpty()) {
          bar->showMessage(lines.value(0));
          return true;
        }
        for (int i = 0; i < panels.size() && i < lines.size(); ++i) panels[i]->setText(lines[i]);
        return true;
      }
      return false;
  }
  // Any property not handled above counts as no text for this control.
  return false;
}

// Reads what SetText would set.
bool GetText(QObject* object, bool isWindow, TCaptionProp prop, QString* text, int item) {
  // Tests the same kinds in the same order as SetText. A QTreeWidget is read through the generic
  // item-view branch, from its model's header data.
  auto* widget = qobject_cast<QWidget*>(object);
  QStringList lines;
  switch (prop) {
    case TCaptionProp::Caption: {
      if (isWindow) {
        *text = widget->windowTitle();
        return true;
      }
      if (auto* a = qobject_cast<QAction*>(object)) {
        *text = a->text();
        return true;
      }
      if (auto* m = qobject_cast<QMenu*>(object)) {
        *text = m->title();
        return true;
      }
      if (auto* b = qobject_cast<QAbstractButton*>(object)) {
        *text = b->text();
        return true;
      }
      if (auto* l = qobject_cast<QLabel*>(object)) {
        *text = l->text();
        return true;
      }
      if (auto* g = qobject_cast<QGroupBox*>(object)) {
        *text = g->title();
        return true;
      }
      if (auto* d = qobject_cast<QDockWidget*>(object)) {
        *text = d->windowTitle();
        return true;
      }
      int index = -1;
      if (widget) {
        if (QTabWidget* tabs = TabOfPage(widget, &index)) {
          *text = tabs->tabText(index);
          return true;
        }
        if (widget->isWindow()) {
          *text = widget->windowTitle();
          return true;
        }
      }
      return false;
    }
    case TCaptionProp::Hint:
      if (auto* a = qobject_cast<QAction*>(object)) {
        *text = a->toolTip();
        return true;
      }
      if (widget) {
        *text = widget->toolTip();
        return true;
      }
      return false;
    case TCaptionProp::Items:
    case TCaptionProp::ItemsKeepingChoice:
      if (auto* c = qobject_cast<QComboBox*>(object)) {
        for (int i = 0; i < c->count(); ++i) lines << c->itemText(i);
      } else if (auto* l = qobject_cast<QListWidget*>(object)) {
        for (int i = 0; i < l->count(); ++i) lines << l->item(i)->text();
      } else if (auto* g = qobject_cast<QGroupBox*>(object)) {
        const QList<QRadioButton*> buttons = RadioItems(g);
        if (buttons.isEmpty()) return false;
        for (QRadioButton* b : buttons) lines << b->text();
      } else {
        return false;
      }
      break;
    case TCaptionProp::Columns:
      if (auto* v = qobject_cast<QAbstractItemView*>(object)) {
        if (!v->model()) return false;
        for (int i = 0; i < v->model()->columnCount(); ++i)
          lines << v->model()->headerData(i, Qt::Horizontal).toString();
      } else {
        return false;
      }
      break;
    case TCaptionProp::ItemsRemoved:
    case TCaptionProp::ItemAdded:
    case TCaptionProp::ItemSelected:
      return GetListRow(object, prop, item, text);
    case TCaptionProp::Panels:
      if (auto* l = qobject_cast<QLabel*>(object)) {
        *text = l->text();
        return true;
      }
      if (auto* bar = qobject_cast<QStatusBar*>(object)) {
        const QList<QLabel*> panels = StatusPanels(widget);
        // A bar without label panels reports its current message as its only line.
        if (panels.isEmpty()) lines << bar->currentMessage();
        for (QLabel* p : panels) lines << p->text();
      } else {
        return false;
      }
      break;
  }
  *text = lines.join(QLatin1Char('\n'));
  return true;
}

// The row's control: the window itself when the row names its instance.
QObject* RowTarget(QWidget* scope, const std::string& scopeName, const TCaptionRow& row, bool* isWindow) {
  // A null component becomes empty, which gives a null target, so the row is reported missing.
  const QString component = QString::fromUtf8(row.component ? row.component : "");
  const bool own = !component.isEmpty() && (component.toStdString() == scopeName || component == scope->objectName());
  // The window's caption is its title; its hint is its tool tip, as for any control.
  *isWindow = own && row.prop == TCaptionProp::Caption;
  // A Caption row naming the window gives its title, and a Hint row gives its tool tip (isWindow
  // stays false). Other properties that name the window go to FindComponent, which searches only
  // its descendants.
  if (own && (row.prop == TCaptionProp::Caption || row.prop == TCaptionProp::Hint)) return scope;
  return component.isEmpty() ? nullptr : FindComponent(scope, component);
}

}  // namespace

void RegisterTranslatedWindow(const char* instanceName, QWidget* window) {
  // A null name is ignored; a null window unregisters the name.
  if (!instanceName) return;
  const std::string name = instanceName;
  if (!window) {
    Registry().erase(name);
    return;
  }
  // operator[] creates an empty slot for a new name. newMain is worked out before the slot is
  // overwritten, so the first registration of MainForm, where the slot is null, also resets the
  // pass.
  QPointer<QWidget>& slot = Registry()[name];
  const bool newMain = name == kMainForm && slot != window;
  slot = window;
  if (newMain) ForgetTranslationPass();
  const TTranslatorEntry* entry = TranslatorOfWindow(instanceName);
  // A window without a translator entry is only recorded.
  if (!entry) return;
  if (!entry->inPass) {
    // A palette is translated as it is made, so that it never shows its design
    // texts in another language; its first activation then finds it translated.
    RunTranslatorOnce(*entry, window);
    // The guard lets the activation callback skip a window destroyed before its first activation.
    QPointer<QWidget> instance(window);
    RunAtFirstActivation(window, [entry, instance] {
      if (instance) RunTranslatorOnce(*entry, instance);
    });
  } else if (TranslationPassRan()) {
    // Made after the pass (dialogs are made on first use): translated now.
    RunTranslatorOnce(*entry, window);
  }
}

QWidget* TranslatedWindow(const char* instanceName) {
  if (!instanceName) return nullptr;
  const auto it = Registry().find(instanceName);
  // Null for an unknown name, and also for a registered window that has since been destroyed.
  return it == Registry().end() ? nullptr : it->second.data();
}

std::string TranslatedWindowName(const QWidget* window) {
  // A linear scan in name order: an unregistered window gives an empty string.
  if (!window) return {};
  for (const auto& [name, registered] : Registry()) {
    if (registered == window) return name;
  }
  return {};
}

std::vector<std::string> ApplyCaptionRows(QWidget* scope, TCaptionTable table) {
  // The observer sees every table, including a null scope. In dry run nothing is applied or
  // recorded, and no row is reported missing.
  if (Observer()) {
    Observer()(scope, table);
    if (g_dryRun) return {};
  }
  std::vector<std::string> missing;
  if (!scope || !table.rows) return missing;
  const int locale = SLocale();
  // Only English and Chinese write. Any other locale reads each row, leaving the design texts as
  // they are while still checking that each control resolves.
  const bool set = locale == kLocaleEnglish || locale == kLocaleChinese;
  const std::string scopeName = TranslatedWindowName(scope);
  // The name used in reports is the registered name, or else the scope's object name.
  const std::string owner = scopeName.empty() ? scope->objectName().toStdString() : scopeName;
  for (size_t i = 0; i < table.count; ++i) {
    const TCaptionRow& row = table.rows[i];
    bool isWindow = false;
    QObject* target = RowTarget(scope, scopeName, row, &isWindow);
    // English text is used for every locale but Chinese. A null text is set as an empty string,
    // and in read mode the text goes unused.
    const char16_t* text = locale == kLocaleChinese ? row.chinese : row.english;
    QString ignored;
    const bool found =
        target && (set ? SetText(target, isWindow, row.prop, QString::fromUtf16(text ? text : u""), row.item)
                       : GetText(target, isWindow, row.prop, &ignored, row.item));
    // Not found covers both a missing control and a control of a kind without that property, for
    // example a Panels row on a push button.
    if (found) continue;
    const std::string component = row.component ? row.component : "";
    missing.push_back(component);
    // Each miss is returned, added to the shared list and logged with qWarning.
    Missing().push_back(owner + "." + component);
    qWarning("caption translation: %s has no control %s for this text", owner.c_str(), component.c_str());
  }
  return missing;
}

std::vector<std::string> TakeMissingCaptionComponents() {
  std::vector<std::string> taken;
  // Swapping empties the shared list, so each miss is handed out once.
  taken.swap(Missing());
  return taken;
}

void SetCaptionRowsObserver(TCaptionRowsObserver observer, bool dryRun) {
  Observer() = std::move(observer);
  // Clearing the observer also turns dry run off.
  g_dryRun = Observer() ? dryRun : false;
}

bool CaptionRowText(QWidget* scope, const TCaptionRow& row, QString* text) {
  // Reads the current text whatever the locale. It is false for null arguments or an unresolved
  // row.
  if (!scope || !text) return false;
  bool isWindow = false;
  QObject* target = RowTarget(scope, TranslatedWindowName(scope), row, &isWindow);
  return target && GetText(target, isWindow, row.prop, text, row.item);
}

}  // namespace sarn
