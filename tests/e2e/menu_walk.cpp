/*
 * Walks the program's menus by pixel position and checks what each chosen item did. Each row of a
 * menu is placed from its row string, where a separator is 2 px and any other row 22 px, and the
 * height of the menu that shows is compared with that string before anything is clicked.
 * StartWalkPage builds the page and its `base` image first. Then UseItem or Choose runs each item,
 * with Recover after a failure, and QuitWithoutSaving comes last. All state is the live screen and
 * window list as the driver reports them.
 */
#include "menu_walk.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace sarn::e2e {

namespace {

// The menus' look under the display of the runs (Qt's own style, its default font):
// the frame above the first row and below the last, an item's height and a
// separator's.
constexpr int kMenuFrame = 0;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 2;

// The middles of the menu bar's titles in English.
constexpr int kBarX[] = {20, 56, 101, 148, 192, 236, 281, 323, 373};

// Only '-' is short, so 'i' and '>' rows get the same height.
int RowHeight(char row) { return row == '-' ? kSeparatorHeight : kItemHeight; }

}  // namespace

// Indexes kBarX by the enum's order, which lists the same nine titles.
int BarX(TBarMenu menu) { return kBarX[static_cast<int>(menu)]; }

QRect TopMenuRect() {
  QRect top;
  for (const TTopWindow& w : TopWindows()) {
    // Tooltips are popups too, so they are skipped. The last matching window in TopWindows' order
    // is the one returned.
    if (w.popup && w.type != QLatin1String("TOOLTIP")) top = w.rect;
  }
  return top;
}

int MenusShown() {
  int n = 0;
  for (const TTopWindow& w : TopWindows()) {
    if (w.popup && w.type != QLatin1String("TOOLTIP")) ++n;
  }
  return n;
}

QPoint MenuRowPoint(const QRect& menu, const TMenuRows& rows, int row) {
  int y = menu.top() + kMenuFrame;
  // Adds the heights of the rows above `row`, stopping early if the string ends. For kEditRows row
  // 16 (Rotate), rows 0 to 15 hold 12 items and 4 separators, so 12*22 + 4*2 = 272, and the point
  // is at top + 272 + 11.
  for (int i = 0; i < row && rows.rows[i]; ++i) y += RowHeight(rows.rows[i]);
  return QPoint(menu.left() + 60, y + RowHeight(rows.rows[row]) / 2);
}

int MenuHeight(const TMenuRows& rows) {
  int h = 2 * kMenuFrame;
  for (const char* r = rows.rows; *r; ++r) h += RowHeight(*r);
  return h;
}

void CloseMenus() {
  // Each Escape closes one level, so up to six nested menus are closed before the 5 s wait.
  for (int i = 0; i < 6 && MenuShown(); ++i) Keys(QStringLiteral("Escape"));
  WaitFor([] { return !MenuShown(); }, 5000);
}

bool ChooseMenuItem(TBarMenu bar, const std::vector<TMenuLevel>& path, QString* why) {
  Menu(BarX(bar));
  int depth = 0;
  for (const TMenuLevel& level : path) {
    ++depth;
    // Every level adds one popup, so level `depth` needs `depth` menus showing at once.
    if (!WaitFor([&] { return MenusShown() >= depth; }, 10000)) {
      *why = QStringLiteral("menu %1 on the way did not show").arg(depth);
      CloseMenus();
      return false;
    }
    // The popup is measured only after it has had time to reach its final size.
    Settle(200);
    const QRect menu = TopMenuRect();
    // A mismatch usually means a row appeared or was hidden in this state. Clicking by these rows
    // would then hit the wrong item.
    if (menu.height() != MenuHeight(level.menu)) {
      *why = QStringLiteral("menu %1 on the way is %2 px high, its rows \"%3\" give %4")
                 .arg(depth)
                 .arg(menu.height())
                 .arg(QString::fromLatin1(level.menu.rows))
                 .arg(MenuHeight(level.menu));
      Shot(Screen(), QStringLiteral("menu_walk_wrong_rows.png"));
      CloseMenus();
      return false;
    }
    const QPoint p = MenuRowPoint(menu, level.menu, level.row);
    // Each level before the last only opens a submenu, and only the last level's item is clicked.
    if (depth < static_cast<int>(path.size())) {
      // A submenu opens when the pointer rests on its item.
      Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
      Sync();
      if (!WaitFor([&] { return MenusShown() > depth; }, 5000)) {
        // A click opens it too.
        Click(p.x(), p.y(), 200);
      }
    } else {
      Click(p.x(), p.y(), 300);
    }
  }
  // True only means the clicks were made. What the item did is checked by the callers.
  return true;
}

QImage SettledPage(const QRect& area) {
  WaitFor([] { return StrayWindows().isEmpty(); }, 10000);
  return Settled(area, 800, 30000);
}

QString LeftUp(const QString& item) {
  // Dialogs and progress windows get 20 s to go. Whatever is still up is named in the failure.
  const bool clear = WaitFor([] { return StrayWindows().isEmpty(); }, 20000);
  if (!clear) {
    const QString up = Describe(StrayWindows());
    Shot(Screen(), QStringLiteral("menu_walk_left_up.png"));
    return QStringLiteral("left up after %1: %2").arg(item, up);
  }
  // Answers() is checked only once nothing is left up.
  if (!Answers()) return QStringLiteral("the program does not answer after %1").arg(item);
  return {};
}

namespace {

// The dialog that has the keyboard, as a window of ours over the others; none while
// only the progress window or no dialog shows.
bool DialogUp(TTopWindow* found) {
  const QRegularExpression progress(kProgress);
  for (const TTopWindow& w : StrayWindows()) {
    if (w.popup || progress.match(w.title).hasMatch()) continue;
    // A dialog without the keyboard yet does not count, so the caller goes on polling until it has
    // it.
    if (FocusedTitle() != w.title) continue;
    *found = w;
    return true;
  }
  return false;
}

}  // namespace

QString AnswerDialog(const QString& title, const QString& item, const QString& keys) {
  TTopWindow dialog;
  if (!WaitFor([&] { return DialogUp(&dialog); }, 20000)) {
    Shot(Screen(), QStringLiteral("menu_walk_no_dialog.png"));
    return QStringLiteral("%1 showed no dialog \"%2\"; up: %3").arg(item, title, Describe(StrayWindows()));
  }
  // Anchored so that `title` must match the whole title. ".+" accepts any dialog.
  const QRegularExpression re(QLatin1Char('^') + title + QLatin1Char('$'));
  if (!re.match(dialog.title).hasMatch()) {
    Shot(Screen(), QStringLiteral("menu_walk_other_dialog.png"));
    return QStringLiteral("%1 showed \"%2\", not \"%3\"").arg(item, dialog.title, title);
  }
  Settle(400);
  Keys(keys);
  // Its id is kept so that the wait below ends only when this very window has left the list of top
  // windows.
  const unsigned long id = dialog.id;
  const auto gone = [id] {
    for (const TTopWindow& w : TopWindows())
      if (w.id == id) return false;
    return true;
  };
  if (!WaitFor(gone, 20000)) {
    Shot(Screen(), QStringLiteral("menu_walk_dialog_stayed.png"));
    return QStringLiteral("\"%1\" of %2 stayed up after %3").arg(dialog.title, item, keys);
  }
  return {};
}

TWalkAreas WalkAreas() {
  TWalkAreas areas;
  const QRect layer = WindowRect(kLayer);
  // Without a layer palette, `layers` stays empty and every layer-list check is skipped.
  if (!layer.isEmpty()) areas.layers = QRect(layer.left(), layer.top() + kLayerListTop, layer.width(), 160);
  return areas;
}

QString UseItem(const TWalkItem& item, const QImage& base, const QString& prefix, int step) {
  const TWalkAreas areas = WalkAreas();
  QString why;
  if (!ChooseMenuItem(item.bar, item.path, &why)) return item.name + QStringLiteral(": ") + why;
  if (!item.dialog.isEmpty()) {
    why = AnswerDialog(item.dialog, item.name, item.keys);
    if (!why.isEmpty()) return why;
  }
  why = LeftUp(item.name);
  if (!why.isEmpty()) return why;
  const QImage after = SettledPage(areas.page);
  Shot(after, ItemShotName(prefix, step, item.name));
  const bool page = Differs(base, after, areas.page);
  const bool layers = !areas.layers.isEmpty() && Differs(base, after, areas.layers);
  // kSame and kAny return here with no undo. kPage and kLayers go on to the undo check.
  switch (item.effect) {
    case TEffect::kPage:
      if (!page) return item.name + QStringLiteral(" changed nothing on the page");
      break;
    case TEffect::kLayers:
      if (!layers) return item.name + QStringLiteral(" changed nothing in the layer list");
      break;
    case TEffect::kSame:
      if (page) return item.name + QStringLiteral(" changed the page");
      if (layers) return item.name + QStringLiteral(" changed the layer list");
      return {};
    case TEffect::kAny:
      return {};
  }
  for (int i = 0; i < item.undos; ++i) UndoButton(300);
  // Shows waits up to its default 15 s, so a slow undo still passes.
  if (!Shows(base, areas.page) || (!areas.layers.isEmpty() && !Shows(base, areas.layers))) {
    Shot(Screen(), ItemShotName(prefix, step, item.name, QStringLiteral("undone")));
    return QStringLiteral("%1 undo(s) did not give the page back after %2").arg(item.undos).arg(item.name);
  }
  // A second LeftUp catches dialogs or a hang caused by the undos themselves.
  return LeftUp(item.name + QStringLiteral(" and undo"));
}

bool Shows(const QImage& expected, const QRect& area, int ms) {
  // True as soon as the area no longer differs from `expected`. False if it still differs when
  // `ms` runs out.
  return WaitFor([&] { return !Differs(expected, Screen(), area); }, ms, 200);
}

testing::AssertionResult StartWalkPage(const CHome& home, CProgram& program, QImage* base) {
  const auto failed = [](const QString& why) { return testing::AssertionFailure() << why.toStdString(); };
  // The driver's window and input calls only work on X, hence the xcb check.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return failed(QStringLiteral("run under xvfb-run"));
  if (!home.IsValid()) return failed(QStringLiteral("no home folder"));
  if (!home.WriteConfig(2, 800)) return failed(QStringLiteral("no settings written"));
  if (!program.Start()) return failed(QStringLiteral("the program did not start"));
  if (!PalettesShown() || !Up(kTools) || !Up(kUndoButtons)) return failed(QStringLiteral("no palettes"));
  // The empty part of the main window gives it the keyboard.
  Click(1000, 800);
  if (!NewDocument()) return failed(QStringLiteral("File > New made no page"));
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);
  // A 32-bit layer from the button below the layer list.
  const QRect list(layer.left(), layer.top() + kLayerListTop, layer.width(), 160);
  QImage before = Screen();
  Click(Layer32Button(layer).x(), Layer32Button(layer).y());
  if (!WaitFor([&] { return Differs(before, Screen(), list); })) return failed(QStringLiteral("no second layer"));
  // A gradient across the page, strokes of ink over it.
  ClickTool(tools, 13, 300);
  Drag(QPoint(60, 100), QPoint(420, 480), 8, 300);
  ClickTool(tools, 0, 300);
  Drag(QPoint(80, 150), QPoint(400, 420), 10, 300);
  Drag(QPoint(100, 420), QPoint(420, 140), 10, 300);
  Drag(QPoint(60, 300), QPoint(440, 280), 10, 300);
  // The selection, shown by its colour.
  ClickTool(tools, 16, 300);
  Drag(QPoint(150, 180), QPoint(330, 360), 8, 300);
  QString why;
  // Row 16 of kSelectRows is Show Ants. Choosing it stops the moving ants, which would keep the
  // page from ever settling.
  if (!ChooseMenuItem(TBarMenu::kSelect, {{kSelectRows, 16}}, &why)) return failed(QStringLiteral("Show Ants: ") + why);
  why = LeftUp(QStringLiteral("setting the page up"));
  if (!why.isEmpty()) return failed(why);
  *base = SettledPage();
  return testing::AssertionSuccess();
}

QString Choose(const QString& name, TBarMenu bar, const std::vector<TMenuLevel>& path) {
  QString why;
  if (!ChooseMenuItem(bar, path, &why)) return name + QStringLiteral(": ") + why;
  return LeftUp(name);
}

void Recover() {
  // At most four Escapes, half a second apart, stopping once nothing stray is left.
  for (int i = 0; i < 4 && !StrayWindows().isEmpty(); ++i) {
    Keys(QStringLiteral("Escape"));
    Settle(500);
  }
}

bool QuitWithoutSaving(CProgram& program) {
  Recover();
  Menu(BarX(TBarMenu::kFile));
  Keys(QStringLiteral("q"));
  // A page left unsaved is asked about; none, and the program just ends.
  WaitFor([&] { return !program.Running() || WindowNamed(QStringLiteral("^tavrik\\+$")); });
  if (program.Running() && Up(QStringLiteral("tavrik\\+"))) {
    Settle(500);
    PersonKeys(QStringLiteral("alt+n"));
  }
  // The result depends only on the program having ended. A question left unanswered makes it
  // false.
  return program.Ended();
}

QString ItemShotName(const QString& prefix, int step, const QString& item, const QString& suffix) {
  QString words = item.toLower();
  // For example, "Edit > Rotate > Flip Horizontally" becomes "edit_rotate_flip_horizontally".
  // "Image Size..." becomes "image_size_" here, and the loop below drops the trailing "_".
  words.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
  while (words.endsWith(QLatin1Char('_'))) words.chop(1);
  // Step 3 with prefix "edit" gives "edit_03_edit_rotate_flip_horizontally.png". A suffix such as
  // "undone" adds "_undone" before ".png".
  return QStringLiteral("%1_%2_%3%4.png")
      .arg(prefix)
      .arg(step, 2, 10, QLatin1Char('0'))
      .arg(words, suffix.isEmpty() ? QString() : QLatin1Char('_') + suffix);
}

}  // namespace sarn::e2e
