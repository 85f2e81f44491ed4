// The canvas window's context menus (snap modes, snap centres, curve snap, panel
// division) and its transform panel.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include <charconv>
#include <cmath>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/l10n/child_str.h"
#include "engine/devtools/debug_log.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_align.h"
#include "engine/util/angle.h"
#include "engine/util/show_dialog.h"
#include "engine/view/manga_view_info.h"

namespace sarn {
namespace {

// One menu entry: the action's object name, by which PrepareMenu and MenuItemClick find it, and
// the ChildStr index of its caption.
struct TItem {
  const char* name;  // empty: a separator
  int caption;
};

// The brush menu in display order. Its division entries end in 2 so that their object names differ
// from the other menus' ones, while MenuItemClick still matches them by prefix.
constexpr TItem kBrushItems[] = {
    {"ItemSnapNone", 10},         {"ItemSnapPara", 11},           {"ItemSnapXY", 12},
    {"ItemSnapFour", 13},         {"ItemSnapRad", 14},            {"ItemSnapCircle", 15},
    {"ItemSnapCurve", 16},        {"ItemSnap3D", 17},             {"", 0},
    {"ItemSnapCenter", 19},       {"ItemSnapWay", 18},            {"", 0},
    {"ItemCurveSnapCenter", 24},  {"ItemCurveSnapCenterEnd", 25}, {"ItemCurveSnapFixed", 26},
    {"", 0},                      {"RowDivItem2", 27},            {"ColumnDivItem2", 28},
    {"KomaDivItem2", 29},
};
constexpr TItem kShapeItems[] = {
    {"ItemShapeNone", 20}, {"ItemShapeGrid", 21}, {"ItemShapeRuler", 22}, {"ItemShapeRuler2", 23}, {"", 0},
    {"RowDivItem", 27},    {"ColumnDivItem", 28}, {"KomaDivItem", 29},
};
// The division-only menu; its names end in 3 for the same reason.
constexpr TItem kDivItems[] = {{"RowDivItem3", 27}, {"ColumnDivItem3", 28}, {"KomaDivItem3", 29}};

// Index i is the mode that SetBrush(i) receives, and the item checked when Brush() returns i; so 4
// and 5 are ItemSnapRad and ItemSnapCircle.
const char* const kStrokeModes[] = {"ItemSnapNone",   "ItemSnapPara",  "ItemSnapXY", "ItemSnapFour",
                                    "ItemSnapRad",    "ItemSnapCircle", "ItemSnapCurve", "ItemSnap3D"};
const char* const kPointModes[] = {"ItemShapeNone", "ItemShapeGrid", "ItemShapeRuler", "ItemShapeRuler2"};

// Looked up by object name among the menu's children; null when Fill has not created it.
QAction* Item(QMenu* menu, const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); }

template <size_t N>
void Fill(TMDIChild* child, QMenu* menu, const TItem (&items)[N]) {
  // A menu is filled only once. Later calls only refresh captions and states, so entries are never
  // duplicated.
  if (!menu->actions().isEmpty()) return;
  for (const TItem& item : items) {
    if (!*item.name) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(item.name));
    const QString name = a->objectName();
    // The name is captured by value, so each click reports the item's name to MenuItemClick, which
    // decides what the item does.
    QObject::connect(a, &QAction::triggered, child, [child, name] { child->MenuItemClick(name); });
  }
}

template <size_t N>
void Captions(QMenu* menu, const TItem (&items)[N]) {
  for (const TItem& item : items) {
    // Separators have no action, so they get no caption. Captions are set again on every
    // PrepareMenu, not only at fill time.
    if (QAction* a = *item.name ? Item(menu, item.name) : nullptr) {
      a->setText(QString::fromStdU16String(ChildStr(item.caption)));
    }
  }
}

// A linear search over the first count names; -1 when none matches.
int IndexOf(const char* const* names, int count, const QString& name) {
  for (int i = 0; i < count; ++i) {
    if (name == QLatin1String(names[i])) return i;
  }
  return -1;
}

}  // namespace

// A turn is 15 degrees, negated once for a mirrored view and once for a left turn. A right turn on
// a plain view is +Rad(15), and a left turn on a mirrored view is also +Rad(15).
double TransformRotStep(bool right, bool mirrored) {
  double step = Rad(15.0);
  if (mirrored) step = -step;
  if (!right) step = -step;
  return step;
}

// Each text must be non-empty ASCII holding one whole int and nothing else. "12" and "-3" parse;
// "12px", " 12", "+12", an empty text or an out-of-range number fail, with badField set to 0 for x
// or 1 for y. The outputs are written only when both fields parse.
bool ParseFrameMargins(const std::u16string& x, const std::u16string& y, int* marginX, int* marginY,
                       int* badField) {
  const std::u16string* texts[2] = {&x, &y};
  int* out[2] = {marginX, marginY};
  int values[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    std::string ascii;
    bool clean = !texts[i]->empty();
    for (char16_t c : *texts[i]) {
      // A non-ASCII char is still pushed, truncated, but the field already counts as failed.
      if (c > 0x7F) clean = false;
      ascii.push_back(static_cast<char>(c));
    }
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, values[i]);
    if (!clean || ec != std::errc() || ptr != end) {
      if (badField) *badField = i;
      return false;
    }
  }
  *out[0] = values[0];
  *out[1] = values[1];
  return true;
}

void TMDIChild::PrepareMenu(QMenu* menu) {
  if (!menu || !core) return;
  const CMangaAlign* align = core->align;
  const int brush = align ? align->Brush() : 0;
  const int shape = align ? align->Shape() : 0;
  // The division items are enabled only when canDivFrameRect exists and accepts the pointer's
  // image point, truncated to int.
  const bool frame =
      canDivFrameRect && canDivFrameRect(static_cast<int>(pointerImageX), static_cast<int>(pointerImageY));
  auto set = [menu](const char* name, bool checked, bool enabled) {
    if (QAction* a = Item(menu, name)) {
      // Only a checked item is made checkable, so unchecked items show no check mark at all.
      a->setCheckable(checked);
      a->setChecked(checked);
      a->setEnabled(enabled);
    }
  };
  // A menu other than the three known ones is left untouched.
  if (menu == PopupMenuBrush) {
    Fill(this, menu, kBrushItems);
    Captions(menu, kBrushItems);
    // Only the item whose index equals Brush() is checked; a value outside 0 to 7 checks none.
    for (int m = 0; m < 8; ++m) set(kStrokeModes[m], brush == m, true);
    set("ItemSnapCenter", false, brush == 4 || brush == 5);
    set("ItemSnapWay", false, brush == 1);
    set("ItemCurveSnapCenter", false, brush == 6);
    set("ItemCurveSnapCenterEnd", false, brush == 6 && align && align->rotateCenterSet);
    set("ItemCurveSnapFixed", align && align->rotateFixed, brush == 6);
    for (const char* n : {"RowDivItem2", "ColumnDivItem2", "KomaDivItem2"}) set(n, false, frame);
  } else if (menu == PopupMenuShape) {
    Fill(this, menu, kShapeItems);
    Captions(menu, kShapeItems);
    for (int m = 0; m < 4; ++m) set(kPointModes[m], shape == m, true);
    for (const char* n : {"RowDivItem", "ColumnDivItem", "KomaDivItem"}) set(n, false, frame);
  } else if (menu == PopupMenuDiv) {
    Fill(this, menu, kDivItems);
    Captions(menu, kDivItems);
    for (const char* n : {"RowDivItem3", "ColumnDivItem3", "KomaDivItem3"}) set(n, false, frame);
  }
}

void TMDIChild::MenuItemClick(const QString& name) {
  if (!core) return;
  CMangaAlign* align = core->align;
  auto redraw = [this] {
    // While the document is busy, both the redraw and the caption update are skipped.
    if (core->busy) return;
    UpdateView();
    UpdateCaption();
  };
  // Without an align object the mode is not stored, but the view and the palette are still
  // refreshed.
  if (const int mode = IndexOf(kStrokeModes, 8, name); mode >= 0) {
    if (align) align->SetBrush(mode);
    redraw();
    // The parallel mode's direction is drawn by the palette's view; the others show
    // in its controls.
    CanvasHost().FormUpdate(fuAlignControl);
    return;
  }
  if (const int mode = IndexOf(kPointModes, 4, name); mode >= 0) {
    if (align) align->SetShape(mode);
    CanvasHost().FormUpdate(fuAlignControl);
    return;
  }
  // The snap and curve items below dereference align, so they stop here when it is missing. The
  // division items go on without it.
  if (!align && (name.startsWith(QLatin1String("ItemSnap")) || name.startsWith(QLatin1String("ItemCurve")))) {
    return;
  }
  if (name == QLatin1String("ItemSnapCenter")) {
    // The snap centre is the last press point truncated to int; the curve centre below keeps the
    // doubles.
    align->centerX = static_cast<int>(pressImageX);
    align->centerY = static_cast<int>(pressImageY);
    redraw();
  } else if (name == QLatin1String("ItemSnapWay")) {
    StartRulerDirection(static_cast<int>(pressImageX), static_cast<int>(pressImageY));
  } else if (name == QLatin1String("ItemCurveSnapCenter")) {
    align->rotateCenterX = pressImageX;
    align->rotateCenterY = pressImageY;
    align->rotateCenterSet = true;
    redraw();
  } else if (name == QLatin1String("ItemCurveSnapCenterEnd")) {
    align->rotateCenterSet = false;
    redraw();
  } else if (name == QLatin1String("ItemCurveSnapFixed")) {
    align->rotateFixed = !align->rotateFixed;
  } else if (name.startsWith(QLatin1String("RowDivItem"))) {
    DivFrameRect(true);
  } else if (name.startsWith(QLatin1String("ColumnDivItem"))) {
    DivFrameRect(false);
  } else if (name.startsWith(QLatin1String("KomaDivItem"))) {
    DivFrameRectN();
  }
}

void TMDIChild::DivFrameRect(bool rows) {
  // Without the division callback nothing happens. The window resize and a refresh with object,
  // layer and navigator resize flags follow the division's own flags.
  if (!divFrameRect) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int flags = divFrameRect(static_cast<int>(pointerImageX), static_cast<int>(pointerImageY), rows);
  FormResize();
  CanvasHost().FormUpdate(flags | fuObjectResize | fuLayerResize | fuNaviResize);
  QApplication::restoreOverrideCursor();
}

void TMDIChild::DivFrameRectN() {
  if (!komaDivDialog || !divFrameRectN) return;
  int rows = 2;
  int columns = 2;
  int unit = 0;
  std::u16string textX;
  std::u16string textY;
  // A false result from the dialog ends the command with nothing changed.
  if (!komaDivDialog(&rows, &columns, &textX, &textY, &unit)) return;
  int marginX = 0;
  int marginY = 0;
  int bad = 0;
  // Bad margin text stops before the wait cursor goes up, with a message that names the failing
  // field.
  if (!ParseFrameMargins(textX, textY, &marginX, &marginY, &bad)) {
    ShowDialog(Window(), std::u16string(bad == 0 ? u"The horizontal" : u"The vertical") +
                             u" margin is not a whole number.",
               kDialogWarning, kDialogOk);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int flags = divFrameRectN(static_cast<int>(pointerImageX), static_cast<int>(pointerImageY), rows, columns,
                                  marginX, marginY, unit);
  FormResize();
  CanvasHost().FormUpdate(flags | fuObjectResize | fuLayerResize | fuNaviResize);
  QApplication::restoreOverrideCursor();
}

void TMDIChild::TransformRot(bool right) {
  // A view without info counts as not mirrored.
  const double step = TransformRotStep(right, view.info && view.info->UseMirror());
  if (transformRotate) transformRotate(step);
  // Any turn marks the transform as changed and enables OK, even when no transformRotate callback
  // is set.
  transformChanged = true;
  if (BitBtnOk) BitBtnOk->setEnabled(transformChanged);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FormResize();
  QApplication::restoreOverrideCursor();
}

void TMDIChild::ApplyTransform() {
  // The flags are cleared before the commit; KeepPendingTransform sets them again from the
  // floating state if the part is still transforming afterwards.
  transforming = false;
  transformChanged = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // BeginProc and EndProc bracket the commit for the debug log's timing.
  DebugLog().BeginProc();
  DispatchGesture([this] {
    // The filter combo box's index goes to applyTransform, or 0 without the box; with no callback
    // the commit reports no flags.
    return applyTransform ? applyTransform(ComboBoxFilter ? ComboBoxFilter->currentIndex() : 0) : 0;
  });
  KeepPendingTransform();
  DebugLog().EndProc();
  FormResize();
  QApplication::restoreOverrideCursor();
}

void TMDIChild::KeepPendingTransform() {
  // An Apply or a Cancel that ran short leaves the part floating, whole: the panel
  // stays for another try.
  transforming = view.floating && view.floating->Transforming();
  // OK is enabled only when the still-floating part reports its transform enabled. When nothing is
  // transforming, the button is left as it was.
  transformChanged = transforming && view.floating->TransformEnabled();
  if (transforming && BitBtnOk) BitBtnOk->setEnabled(transformChanged);
}

void TMDIChild::CancelTransform() {
  transforming = false;
  transformChanged = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DispatchGesture([this] {
    // The cancel reports no flags, so the refresh after it is dispatched below by hand.
    if (cancelTransform) cancelTransform();
    return 0;
  });
  KeepPendingTransform();
  FormResize();
  // The layers have their lifted pixels back: the navigator and the layer palette,
  // which showed them cut, are refreshed as after the commit's change of the layers.
  CanvasHost().FormUpdate(fuLayerView | fuObjectView | fuNaviResize);
  QApplication::restoreOverrideCursor();
}

}  // namespace sarn
