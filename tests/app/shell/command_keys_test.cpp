// Every command of the key-binding table reaches, through its key, the action that
// its menu item or palette item runs: one action a command, connected to its
// handler, carrying the table's key, no key on two actions. Keys pressed on the
// main window, on a canvas and on a palette run their commands; a command that its
// menu offers not in the situation does nothing by its key either.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/brushes/form_brush.h"
#include "engine/palettes/manga_brush_list_view.h"
#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "app/layers/form_layer.h"
#include "app/settings/shortcut_catalogue.h"
#include "app/settings/shortcut_key_text.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_document.h"
#include "app/shell/main_menu_state.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "app/shell/tool_index.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_tool.h"
#include "platform/clipboard.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"
#include "tests/app/shell/shown_main_window.h"

namespace sarn {
namespace {

// How many slots a signal of an object reaches: QObject::receivers, named through a
// class that makes it public (the member still belongs to QObject).
struct CReceivers : QObject {
  using QObject::receivers;
};
int Receivers(const QObject* object, const char* signal) { return (object->*(&CReceivers::receivers))(signal); }

// The shortcut the table gives a command.
QKeySequence TableKey(const CTavrikShortcut& table, const char16_t* id) {
  for (const CShortcutPattern& p : table.Patterns)
    if (p.Id == id) return BindingSequence(p.Ctrl, p.Shift, p.Alt, p.Key);
  return {};
}

// Whether the action is in the main window's menu bar, or held by the window itself.
bool Reachable(TMainForm& form, QAction* action) {
  for (QObject* o : action->associatedObjects()) {
    if (o == &form) return true;
    const auto* menu = qobject_cast<QMenu*>(o);
    for (const QWidget* w = menu; w; w = w->parentWidget())
      if (w == static_cast<const QWidget*>(form.menuBar())) return true;
  }
  return false;
}

bool InDialog(const QObject* o) {
  for (; o; o = o->parent())
    if (qobject_cast<const QDialog*>(o)) return true;
  return false;
}

void ExpectEveryCommandOnItsAction(TMainForm& form) {
  std::set<QAction*> taken;
  std::map<QKeySequence, std::string> keys;
  for (int i = 0; i < ShortcutCatalogueCount(); ++i) {
    const TShortcutCommand& c = ShortcutCatalogue()[i];
    SCOPED_TRACE(c.action);
    QAction* action = form.Action(c.action);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(taken.insert(action).second) << "serves two commands";
    EXPECT_GE(Receivers(action, SIGNAL(triggered(bool))), 1) << "runs nothing";
    EXPECT_TRUE(Reachable(form, action)) << "no key can reach it";
    const QKeySequence key = TableKey(form.TavrikShortcut, c.id);
    EXPECT_EQ(action->shortcut(), key);
    if (key.isEmpty()) continue;
    EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_TRUE(keys.emplace(key, c.action).second) << "its key is also " << keys[key] << "'s";
  }
  // Nothing else of the window carries a command's key, but for the palettes' items
  // that show it, whose keys never act outside their open menus, and the modal
  // dialogs' own menus, which the main window's keys never reach past.
  for (QAction* other : form.findChildren<QAction*>()) {
    if (taken.count(other) || other->shortcut().isEmpty()) continue;
    if (other->shortcutContext() == Qt::WidgetShortcut || InDialog(other)) continue;
    EXPECT_EQ(keys.count(other->shortcut()), 0u) << other->objectName().toStdString();
  }
}

TEST(CommandKeys, EveryCommandOfTheTableHasItsOwnConnectedActionWithItsKey) {
  test::App();
  TMainForm form;
  ExpectEveryCommandOnItsAction(form);
  // A key given in the editor to a command that had none, and the defaults of
  // commands with a dialog of their own, the same after a new table is applied.
  CShortcutPattern f7(u"FilterBlurGauss", false, false, false, u"F7");
  form.TavrikShortcut.Overwrite(&f7);
  CShortcutPattern f8(u"LayerDup", false, false, false, u"F8");
  form.TavrikShortcut.Overwrite(&f8);
  form.ApplyShortcuts();
  ExpectEveryCommandOnItsAction(form);
  EXPECT_EQ(form.Item(QStringLiteral("FilterBlurGaussItem"))->shortcut(), QKeySequence(Qt::Key_F7));
  EXPECT_EQ(form.Item(QStringLiteral("FilterColorLevelItem"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  EXPECT_EQ(form.Item(QStringLiteral("EditCopyItem"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(form.Item(QStringLiteral("EditResampleItem"))->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
  EXPECT_EQ(form.Action("ActionLayerDup")->shortcut(), QKeySequence(Qt::Key_F8));
}

class CommandKeysTest : public test::CShownMainWindowTest {
 protected:
  // A key as the keyboard gives it: to the widget with the focus.
  static void Press(QWidget* focus, QKeyCombination key) {
    focus->setFocus();
    QApplication::processEvents();
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    QApplication::processEvents();
  }
  CMangaEngine& Doc() { return *child_->Engine(); }
  int Steps() const { return child_->undo.steps; }
};

TEST_F(CommandKeysTest, LayerAndBrushKeysRunTheirCommandsFromTheCanvasAndFromAPalette) {
  QWidget* canvas = child_->Canvas();
  const int layers = Doc().layers.Count();
  Press(canvas, Qt::CTRL | Qt::SHIFT | Qt::Key_4);
  ASSERT_EQ(Doc().layers.Count(), layers + 1);
  EXPECT_EQ(Doc().ActiveLayer()->type, kLayerVector);
  EXPECT_EQ(Steps(), 1);

  TFormBrush* brush = palettes_->Brush();
  ASSERT_NE(brush, nullptr);
  const int first = brush->brushView->activeIndex;
  const int next = brush->brushView->NextIndex();
  ASSERT_NE(next, -1);
  Press(canvas, QKeyCombination(Qt::Key_BracketRight));
  EXPECT_EQ(brush->brushView->activeIndex, next);

  // With the layer palette the active window, the main window's keys still work.
  TFormLayer* layer = palettes_->Layer();
  Activate(layer);
  Press(layer, Qt::CTRL | Qt::SHIFT | Qt::Key_3);
  EXPECT_EQ(Doc().layers.Count(), layers + 2);
  EXPECT_EQ(Doc().ActiveLayer()->type, kLayer32bpp);
  Press(layer, QKeyCombination(Qt::Key_BracketLeft));
  EXPECT_EQ(brush->brushView->activeIndex, first);
}

TEST_F(CommandKeysTest, FilterKeysIncludingOneBoundInTheEditorRunTheFilter) {
  CShortcutPattern f7(u"FilterColorMonoY", false, false, false, u"F7");
  form_->TavrikShortcut.Overwrite(&f7);
  form_->ApplyShortcuts();
  QWidget* canvas = child_->Canvas();
  // Nothing to repeat yet: the key does nothing, as the item is not offered.
  Press(canvas, Qt::CTRL | Qt::Key_F);
  EXPECT_EQ(Steps(), 0);
  Press(canvas, QKeyCombination(Qt::Key_F7));
  ASSERT_EQ(Steps(), 1);
  EXPECT_EQ(child_->undo.NextUndo()->label, "Filter (Mono/Y)");
  Press(canvas, Qt::CTRL | Qt::Key_F);
  ASSERT_EQ(Steps(), 2);
  EXPECT_EQ(child_->undo.NextUndo()->label, "Filter (Mono/Y)");
}

// The formats on the clipboard, emptied afterwards.
std::vector<int> TakeFormats(CMemoryClipboard& clip) {
  std::vector<int> formats;
  if (!clip.Open()) return formats;
  for (TClipFormat f : {TClipFormat::Text, TClipFormat::Dib, TClipFormat::Dif})
    if (clip.HasFormat(f)) formats.push_back(static_cast<int>(f));
  clip.Empty();
  clip.Close();
  return formats;
}

TEST_F(CommandKeysTest, CtrlCPutsWhatEditCopyPutsOnTheClipboard) {
  CMemoryClipboard clip;
  SetClipboardService(&clip);
  QWidget* canvas = child_->Canvas();
  Press(canvas, Qt::CTRL | Qt::Key_A);
  UpdateMenuState(*form_, QStringLiteral("SelectItem"));
  ASSERT_TRUE(form_->Item(QStringLiteral("SelectClearItem"))->isEnabled());
  Press(canvas, Qt::CTRL | Qt::Key_C);
  const std::vector<int> byKey = TakeFormats(clip);
  form_->Item(QStringLiteral("EditCopyItem"))->trigger();
  const std::vector<int> byMenu = TakeFormats(clip);
  SetClipboardService(nullptr);
  EXPECT_EQ(byKey, byMenu);
  EXPECT_NE(std::find(byKey.begin(), byKey.end(), static_cast<int>(TClipFormat::Dib)), byKey.end());
}

TEST_F(CommandKeysTest, AKeyDoesNothingWhereItsMenuItemIsNotOffered) {
  // The document commands' dialogs are counted and cancelled.
  int dialogs = 0;
  DocumentCommandHooks().runDialog = [&dialogs](QDialog*) {
    ++dialogs;
    return false;
  };
  CShortcutPattern f9(u"EditLayerMerge", false, false, false, u"F9");
  form_->TavrikShortcut.Overwrite(&f9);
  form_->ApplyShortcuts();
  QWidget* canvas = child_->Canvas();
  // One layer: nothing to merge, no dialog.
  Press(canvas, QKeyCombination(Qt::Key_F9));
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(form_->Item(QStringLiteral("EditLayerMergeItem"))->isEnabled());
  // With a second layer the key asks how to merge.
  Press(canvas, Qt::CTRL | Qt::SHIFT | Qt::Key_3);
  ASSERT_EQ(Doc().layers.Count(), 2);
  Press(canvas, QKeyCombination(Qt::Key_F9));
  EXPECT_EQ(dialogs, 1);
  Press(canvas, Qt::CTRL | Qt::ALT | Qt::Key_I);
  EXPECT_EQ(dialogs, 2);
  // No page: the page commands' keys do nothing.
  child_->close();
  QApplication::processEvents();
  ASSERT_EQ(form_->AC(), nullptr);
  Press(form_.get(), Qt::CTRL | Qt::ALT | Qt::Key_I);
  EXPECT_EQ(dialogs, 2);
  EXPECT_FALSE(form_->Item(QStringLiteral("EditResampleItem"))->isEnabled());
  DocumentCommandHooks().runDialog = nullptr;
}

// The palettes' items that run the main window's layer and brush commands show their
// keys, follow a new binding, and a key still runs its command once.
TEST_F(CommandKeysTest, PaletteItemsShowTheKeysOfTheirCommands) {
  ExpectEveryCommandOnItsAction(*form_);
  TFormLayer* layer = palettes_->Layer();
  TFormBrush* brush = palettes_->Brush();
  const std::pair<QAction*, QKeySequence> shown[] = {
      {layer->AnyMenuItem("LayerAdd1Item"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1)},
      {layer->AnyMenuItem("LayerAddFolderItem"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5)},
      {layer->AnyMenuItem("LayerPropertyItem"), QKeySequence()},
      {brush->MenuItem("BrushNextItem"), QKeySequence(Qt::Key_BracketRight)},
      {brush->MenuItem("BrushSmallItem"), QKeySequence(Qt::Key_Colon)},
  };
  for (const auto& [item, key] : shown) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), key) << item->objectName().toStdString();
  }
  CShortcutPattern f6(u"LayerProperty", false, false, false, u"F6");
  form_->TavrikShortcut.Overwrite(&f6);
  form_->ApplyShortcuts();
  EXPECT_EQ(layer->AnyMenuItem("LayerPropertyItem")->shortcut(), QKeySequence(Qt::Key_F6));
  const int layers = Doc().layers.Count();
  Press(child_->Canvas(), Qt::CTRL | Qt::SHIFT | Qt::Key_1);
  EXPECT_EQ(Doc().layers.Count(), layers + 1);
  EXPECT_EQ(Doc().ActiveLayer()->type, kLayer1bpp);
}

// A key with Ctrl or Alt given to Layer > Property opens the dialog: those modifiers
// keep their own meaning only for a double click on the list.
TEST_F(CommandKeysTest, ALayerPropertyKeyWithModifiersOpensTheDialog) {
  int shown = 0;
  palettes_->Layer()->runDialog = [&shown](QDialog&) {
    ++shown;
    return false;
  };
  for (const auto& [ctrl, alt, key] : {std::tuple{true, true, Qt::Key_P}, std::tuple{false, false, Qt::Key_F6}}) {
    CShortcutPattern bound(u"LayerProperty", ctrl, false, alt, key == Qt::Key_P ? u"P" : u"F6");
    form_->TavrikShortcut.Overwrite(&bound);
    form_->ApplyShortcuts();
    Qt::KeyboardModifiers modifiers;
    if (ctrl) modifiers |= Qt::ControlModifier;
    if (alt) modifiers |= Qt::AltModifier;
    Press(child_->Canvas(), QKeyCombination(modifiers, key));
  }
  EXPECT_EQ(shown, 2);
  palettes_->Layer()->runDialog = nullptr;
}

// While a menu is open its letters choose its items; no command key fires past it.
TEST_F(CommandKeysTest, AnOpenMenuKeepsTheCommandKeys) {
  const CMangaTool tool = MangaTool();
  const int before = ToolIndexOf(MangaTool());
  ASSERT_NE(before, 108 - 92);  // not the rectangle selection, whose key is M
  QMenu* file = form_->Item(QStringLiteral("FileItem"))->menu();
  file->popup(form_->mapToGlobal(QPoint(10, 30)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  ASSERT_EQ(QApplication::activePopupWidget(), file);
  // M chooses no item of the File menu.
  QTest::keyClick(file, Qt::Key_M);
  QApplication::processEvents();
  EXPECT_EQ(ToolIndexOf(MangaTool()), before);
  QTest::keyClick(file, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(file->isVisible());
  // Closed, the key is the tool's again.
  Press(child_->Canvas(), QKeyCombination(Qt::Key_M));
  EXPECT_EQ(ToolIndexOf(MangaTool()), 108 - 92);
  MangaTool() = tool;
}

}  // namespace
}  // namespace sarn
