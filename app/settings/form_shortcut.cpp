/*
 * Edits the key bindings of the shared shortcut table one category at a time. Picking a category
 * refills the command list from the table by that category's id word. Edit, Clear and Init each
 * write into the table and then rebuild the list from it. Because of that, a row's index in the
 * view always matches its index in a fresh GetCurrentList. The column widths are set again on
 * every show and every activation.
 */
#include "app/settings/form_shortcut.h"

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "app/settings/form_shortcut_input.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/named_control.h"

namespace sarn {

namespace {

// The category words that begin the ids of each category's commands, in the order
// of the category list; the same in every language.
const char16_t* const kCategoryWords[] = {u"File", u"Edit",  u"Select", u"Filter", u"View",
                                          u"Snap", u"Color", u"Tool",   u"Layer",  u"Brush"};


// With auto-default off, a focused button never takes Return; Return reaches the OK button, the
// dialog's one default.
QPushButton* Button(const char16_t* caption, const char* name, QWidget* parent, const QRect& place) {
  auto* button = Named(new QPushButton(QString::fromUtf16(caption), parent), name);
  button->setGeometry(place);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFormShortcut::TFormShortcut(CTavrikShortcut* table, TFormShortcutInput* input, QWidget* parent)
    : QDialog(parent), table_(table), input_(input) {
  setObjectName(QStringLiteral("TFormShortcut"));
  setWindowTitle(QStringLiteral("ショートカット設定"));
  setModal(true);
  setFixedSize(585, 272);

  ListBoxMenu = Named(new QListWidget(this), "ListBoxMenu");
  ListBoxMenu->setGeometry(8, 8, 129, 256);
  ListView = Named(new QTreeWidget(this), "ListView");
  ListView->setGeometry(143, 8, 325, 256);
  ListView->setRootIsDecorated(false);
  ListView->setItemsExpandable(false);
  ListView->setUniformRowHeights(true);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  // The two columns share the list's width; a scroll bar for a few pixels would
  // only hide the last row.
  ListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListView->header()->setStretchLastSection(false);
  ListView->header()->setSectionsMovable(false);
  ListView->setHeaderLabels({QStringLiteral("アクション"), QStringLiteral("ショートカット")});

  ButtonEdit = Button(u"編集", "ButtonEdit", this, QRect(474, 8, 103, 25));
  ButtonClear = Button(u"クリア", "ButtonClear", this, QRect(474, 39, 103, 25));
  ButtonInit = Button(u"初期化", "ButtonInit", this, QRect(474, 70, 103, 25));
  BitBtnOk = Button(u"OK", "BitBtnOk", this, QRect(474, 239, 103, 25));
  // Return closes the editor with OK wherever the focus is; Escape, like the close
  // box, without.
  BitBtnOk->setDefault(true);

  connect(ListBoxMenu, &QListWidget::currentRowChanged, this, [this] { ListBoxMenuClick(); });
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewClick(); });
  connect(ButtonEdit, &QPushButton::clicked, this, [this] { ButtonEditClick(); });
  connect(ButtonClear, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
  connect(ButtonInit, &QPushButton::clicked, this, [this] { ButtonInitClick(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);

  // The categories in the language of the run, File first; then the commands' names.
  {
    const QSignalBlocker quiet(ListBoxMenu);
    // The ten rows line up with kCategoryWords by index, so row i selects the commands whose ids
    // begin with word i. The blocker keeps setCurrentRow from filling the list before Translate
    // has named the commands.
    for (int i = 0; i < 10; ++i) ListBoxMenu->addItem(QString::fromStdU16String(MS(i)));
    ListBoxMenu->setCurrentRow(0);
  }
  // Translate runs before the first fill, so the rows show display names rather than bare ids.
  if (table_) Translate(*table_);
  UpdateList();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormShortcut", this);
}

TFormShortcut::~TFormShortcut() = default;

void TFormShortcut::GetCurrentList(std::vector<CShortcutPattern>& out) const {
  const int index = ListBoxMenu->currentRow();
  // With no table or no selected category, `out` is left as it was, and the list comes up empty.
  if (!table_ || index < 0 || index >= 10) return;
  table_->GetCategory(out, kCategoryWords[index]);
}

void TFormShortcut::UpdateList() {
  ListView->clear();
  std::vector<CShortcutPattern> list;
  GetCurrentList(list);
  for (const CShortcutPattern& entry : list) {
    auto* row = new QTreeWidgetItem(ListView);
    row->setText(0, QString::fromStdU16String(entry.Name));
    row->setText(1, QString::fromStdU16String(entry.Text()));
  }
  // After a refill nothing is selected, so Edit and Clear stay disabled until a row is picked.
  ListView->setCurrentItem(nullptr);
  ListView->clearSelection();
  UpdateButton();
}

int TFormShortcut::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
  // The view holds only top-level rows, added in list order, so this index is the entry's position
  // in GetCurrentList.
  return selected.isEmpty() ? -1 : ListView->indexOfTopLevelItem(selected.first());
}

void TFormShortcut::UpdateButton() {
  const bool selected = SelectedRow() >= 0;
  ButtonEdit->setEnabled(selected);
  ButtonClear->setEnabled(selected);
}

void TFormShortcut::FormActivate() {
  const int width = ListView->width();
  // For the list's width of 325 this gives 195 and 130 pixels, exactly the list's width, with no
  // scroll bar.
  ListView->setColumnWidth(0, static_cast<int>(width * 0.6));
  ListView->setColumnWidth(1, static_cast<int>(width * 0.4));
}

void TFormShortcut::ListBoxMenuClick() { UpdateList(); }

void TFormShortcut::ListViewClick() { UpdateButton(); }

void TFormShortcut::ButtonEditClick() {
  std::vector<CShortcutPattern> list;
  GetCurrentList(list);
  const int row = SelectedRow();
  // The list is fetched again so the row index points at the same entry the view shows.
  if (!input_ || row < 0 || row >= static_cast<int>(list.size())) return;
  input_->Pattern = list[row];
  // A cancelled capture or a capture of modifiers alone leaves the binding unchanged.
  if (input_->exec() != QDialog::Accepted || input_->Pattern.Key.empty()) return;
  CShortcutPattern& entry = list[row];
  // Only the key and the modifiers are copied, so the entry keeps its id, name and category from
  // the table.
  entry.Key = input_->Pattern.Key;
  entry.Ctrl = input_->Pattern.Ctrl;
  entry.Shift = input_->Pattern.Shift;
  entry.Alt = input_->Pattern.Alt;
  table_->Overwrite(&entry);
  UpdateList();
}

void TFormShortcut::ButtonClearClick() {
  std::vector<CShortcutPattern> list;
  GetCurrentList(list);
  const int row = SelectedRow();
  if (row < 0 || row >= static_cast<int>(list.size())) return;
  CShortcutPattern& entry = list[row];
  // A cleared entry has no key, so Apply gives its action no shortcut.
  entry.Key.clear();
  entry.Ctrl = entry.Shift = entry.Alt = false;
  table_->Overwrite(&entry);
  UpdateList();
}

void TFormShortcut::ButtonInitClick() {
  // The defaults replace every category's bindings, so this asks first; any answer but Yes changes
  // nothing.
  if (ShowDialog(ToViewWindow(this), Str(0), kDialogInformation, kDialogYesNo) != kDialogResultYes) return;
  if (table_) table_->SetDefault();
  UpdateList();
}

void TFormShortcut::showEvent(QShowEvent* event) {
  // Each showing rebuilds the list from the table as it is now, so changes made to the table
  // outside this dialog appear.
  UpdateList();
  QDialog::showEvent(event);
  FormActivate();
}

void TFormShortcut::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only gaining activation resizes the columns; losing it does nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

}  // namespace sarn
