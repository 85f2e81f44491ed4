/*
 * The navigator window builds a tool bar of seven icon buttons, a two-panel status bar and an
 * overlay label, then hands sizing, drawing and mouse input to its CMangaNaviView member. It
 * passes that view the active canvas's view and event objects, or null when no canvas with a
 * document exists. FormResize rebuilds the preview for the window size, draws it through
 * UpdateView when shown, and refreshes buttons and undo/redo texts through UpdateControl.
 * CheckDirty renders again only when the merged image has a dirty rectangle. A press records the
 * button kind, which the move and release handlers reuse; SetSimpleText swaps the two panels for
 * one label, and ClearCaption swaps them back.
 */
#include "app/tools/form_navi.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "app/canvas/mdi_child.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "engine/devtools/debug_log.h"
#include "engine/devtools/manga_bench.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/manga_view_preview.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// Buttons sit side by side, so each next x is the previous one plus kButtonW.
constexpr int kButtonW = 23;
constexpr int kButtonH = 22;
// Extra gap, added once, between the zoom group and the turn group.
constexpr int kSeparator = 8;

// The tool bar's pictures: zoom in and out, 100 %, turn left and right, mirror,
// back to upright.
QIcon ButtonIcon(int index) {
  // Draws a 16 by 16 antialiased icon on a transparent pixmap; indices 0 and 1 share the
  // magnifier, with 0 adding the vertical stroke of a plus, 3 and 4 are one arc mirrored, and any
  // index above 5 falls to the default picture.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.4));
  // Two 3.5-pixel strokes from the point, at the given angle plus and minus 2.5 radians.
  auto arrowHead = [&p](QPointF at, double angle) {
    for (double d : {2.5, -2.5}) p.drawLine(at, at + QPointF(3.5 * std::cos(angle + d), 3.5 * std::sin(angle + d)));
  };
  switch (index) {
    case 0:
    case 1:
      p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
      p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
      p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
      if (index == 0) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
      break;
    case 2:
      p.drawRect(QRectF(1.5, 3.5, 13, 9));
      p.drawLine(QPointF(5, 5.5), QPointF(5, 10.5));
      p.drawLine(QPointF(11, 5.5), QPointF(11, 10.5));
      p.drawPoint(QPointF(8, 6.5));
      p.drawPoint(QPointF(8, 9.5));
      break;
    case 3:
    case 4: {
      const bool left = index == 3;
      // Qt arc angles are in sixteenths of a degree and positive is counter-clockwise: the left
      // arc sweeps 200 degrees counter-clockwise from 0, the right one 200 degrees clockwise from
      // 180.
      p.drawArc(QRectF(2.5, 3.5, 11, 11), left ? 0 : 180 * 16, left ? 200 * 16 : -200 * 16);
      // An angle of minus pi/2 points straight up, since y grows downward.
      arrowHead(left ? QPointF(13.5, 9) : QPointF(2.5, 9), -3.14159265358979 / 2);
      break;
    }
    case 5:
      p.drawLine(QPointF(8, 1), QPointF(8, 15));
      p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(6, 12), QPointF(1.5, 12)}));
      p.drawPolygon(QPolygonF({QPointF(10, 4), QPointF(10, 12), QPointF(14.5, 12)}));
      break;
    default:
      p.drawRect(QRectF(3.5, 2.5, 9, 11));
      p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
      p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
      break;
  }
  return QIcon(pm);
}

// Any button other than left and right, middle included, gives 4.
int ButtonKind(Qt::MouseButton b) {
  if (b == Qt::LeftButton) return kButtonLeft;
  if (b == Qt::RightButton) return kButtonRight;
  return 4;
}

// An empty label gives an empty string, so a missing undo or redo step blanks its panel instead of
// showing the bare prefix.
QString UndoText(const char* prefix, const std::string& label) {
  if (label.empty()) return {};
  return QString::fromLatin1(prefix) + QString::fromStdString(label);
}

}  // namespace

TFormNavi::TFormNavi(IPaletteHost* host, QWidget* mainWindow) : TPaletteForm(host, mainWindow, "NaviWindow", true) {
  setObjectName(QStringLiteral("FormNavi"));
  setWindowTitle(QStringLiteral("ナビゲータ"));
  setCursor(Qt::PointingHandCursor);
  // The minimum height holds both bars and a sliver of preview: 26 + 19 + 4 = 49 pixels.
  setMinimumSize(60, kToolBarHeight + kStatusHeight + 4);
  ToolBar = new QWidget(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setAutoFillBackground(true);
  // Worked positions: zoom in 0, zoom out 23, 100 % 46, then the separator gives left 46 + 8 + 23
  // = 77, right 100, mirror 123, upright 146.
  int x = 0;
  ToolButtonZoomIn = AddButton("ToolButtonZoomIn", x, 0);
  ToolButtonZoomOut = AddButton("ToolButtonZoomOut", x += kButtonW, 1);
  ToolButtonZoomDefault = AddButton("ToolButtonZoomDefault", x += kButtonW, 2);
  x += kSeparator;
  ToolButtonLeft = AddButton("ToolButtonLeft", x += kButtonW, 3);
  ToolButtonRight = AddButton("ToolButtonRight", x += kButtonW, 4);
  ToolButtonFlip = AddButton("ToolButtonFlip", x += kButtonW, 5);
  ToolButtonDefault = AddButton("ToolButtonDefault", x += kButtonW, 6);
  // Hidden until UpdateToolbar finds a canvas.
  ToolBar->hide();

  StatusBar = new QWidget(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setAutoFillBackground(true);
  StatusPanel0 = new QLabel(StatusBar);
  StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
  StatusPanel1 = new QLabel(StatusBar);
  StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
  StatusSimple = new QLabel(StatusBar);
  StatusSimple->setObjectName(QStringLiteral("StatusSimple"));
  // Starts hidden so that the two undo/redo panels show.
  StatusSimple->hide();

  view.Initialize(kToolBarHeight);
  resize(230, 200);
  // A stored placement wins; only without one is the default place computed from the main window.
  if (!LoadPlacement()) InitWindowPos();
  LayOut();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormNavi", this);
  ShowOnceMade();
  // Once shown: the view is drawn for a visible window only.
  FormResize();
}

// The icon index also serves as the action index for OnButton, so the order of AddButton calls
// fixes what each button does.
QToolButton* TFormNavi::AddButton(const char* name, int x, int icon) {
  auto* b = new QToolButton(ToolBar);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(x, 2, kButtonW, kButtonH);
  b->setIcon(ButtonIcon(icon));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  // The buttons act on the press, as the view changes at once.
  connect(b, &QToolButton::pressed, this, [this, icon] { OnButton(icon); });
  return b;
}

// A child without a document core counts as no canvas; every caller treats null that way.
TMDIChild* TFormNavi::Canvas() const {
  TMDIChild* c = Host() ? Host()->AC() : nullptr;
  return c && c->core ? c : nullptr;
}

// Without a host the high-quality preview is assumed.
bool TFormNavi::AlwaysHQ() const { return Host() ? Host()->NaviHQ() : true; }

void TFormNavi::InitWindowPos() {
  IPaletteHost* h = Host();
  // With no host there is no main window to place against, so the window keeps its place.
  if (!h) return;
  const QRect main = h->MainRect();
  PlaceAndShow(NaviDefaultRect(main, h->MaxTop(main.top())));
}

// The status panels split the width: at 230 pixels half is 115, so panel 0 spans 2 to 115 and
// panel 1 starts at 117 with width 113, while the simple label spans both.
void TFormNavi::LayOut() {
  ToolBar->setGeometry(0, 0, width(), kToolBarHeight);
  StatusBar->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
  const int half = width() / 2;
  StatusPanel0->setGeometry(2, 0, half - 2, kStatusHeight);
  StatusPanel1->setGeometry(half + 2, 0, width() - half - 2, kStatusHeight);
  StatusSimple->setGeometry(2, 0, width() - 2, kStatusHeight);
}

void TFormNavi::resizeEvent(QResizeEvent* event) {
  // The base handler runs first; FormResize below calls LayOut again.
  TPaletteForm::resizeEvent(event);
  LayOut();
  FormResize();
}

void TFormNavi::FormResize() {
  const int w = width();
  // Only the status bar is taken off: at 230 by 200 the view is sized 230 by 181.
  const int h = height() - kStatusHeight;
  TMDIChild* child = Canvas();
  CMangaView* v = child ? &child->view : nullptr;
  view.OnResize(v, w, h, AlwaysHQ());
  // A hidden window is not drawn; UpdateView checks visibility as well.
  if (isVisible()) UpdateView();
  UpdateControl();
  LayOut();
}

void TFormNavi::UpdateView() {
  if (!isVisible()) return;
  TMDIChild* child = Canvas();
  view.UpdateView(ToViewWindow(this), child ? &child->view : nullptr);
}

void TFormNavi::UpdateControl() {
  TMDIChild* child = Canvas();
  // With no canvas only the texts are cleared; the buttons keep their enabled state, as the tool
  // bar is hidden then by UpdateToolbar.
  if (!child) {
    StatusPanel0->clear();
    StatusPanel1->clear();
    return;
  }
  // The 100 % button is off while the zoom is exactly 1.0; the upright button is on only while the
  // view info's UseRM holds.
  ToolButtonZoomDefault->setEnabled(child->view.info->zoom != 1.0);
  ToolButtonDefault->setEnabled(child->view.info->UseRM());
  const TUndoData* next = child->undo.NextUndo();
  const QString undo = UndoText("<< ", next ? next->label : std::string());
  const TUndoData* redo = child->undo.NextRedo();
  const QString redoText = UndoText(">> ", redo ? redo->label : std::string());
  // Texts are set only when they change, sparing repaints.
  if (StatusPanel0->text() != undo) StatusPanel0->setText(undo);
  if (StatusPanel1->text() != redoText) StatusPanel1->setText(redoText);
}

void TFormNavi::CheckDirty() {
  TMDIChild* child = Canvas();
  if (!child) return;
  CMangaEngine* doc = child->core.get();
  // Nothing happens while the document is busy, has no merged image, or has an empty dirty
  // rectangle.
  if (doc->busy || !doc->merged || doc->merged->DirtyRect().IsNull()) return;
  // An active vector layer first updates its navigator data under a wait cursor, before the
  // preview renders.
  if (CMangaLayer* layer = doc->ActiveLayer(); layer && layer->type == kLayerVector) {
    CursorHandle cursor = BeginWaitCursor();
    layer->UpdateNavi();
    layer->OnUpdate();
    EndWaitCursor(cursor);
  }
  view.Render(&child->view, AlwaysHQ());
  // A document without a preview has nothing to re-render; its change is taken.
  doc->merged->DirtyRect().SetNull();
  // The render happens even when hidden; only the drawing to the window waits for visibility.
  if (isVisible()) UpdateView();
}

void TFormNavi::UpdateToolbar() {
  ToolBar->setVisible(Canvas() != nullptr);
  UpdateControl();
}

QString TFormNavi::SimpleText() const { return StatusSimple->isVisible() ? StatusSimple->text() : QString(); }

void TFormNavi::SetSimpleText(const QString& text) {
  // Returns early only when the same text is already showing; otherwise the label replaces both
  // panels.
  if (StatusSimple->text() == text && !StatusSimple->isHidden()) return;
  StatusSimple->setText(text);
  StatusSimple->show();
  StatusPanel0->hide();
  StatusPanel1->hide();
}

void TFormNavi::FpsCaption(int ms) {
  if (!Canvas()) return;
  const std::u16string text = frames_.Add(ms);
  // An empty result from frames_.Add leaves the label as it is.
  if (text.empty()) return;
  SetSimpleText(QString::fromStdU16String(text));
}

void TFormNavi::ClearCaption() {
  StatusSimple->clear();
  StatusSimple->hide();
  StatusPanel0->show();
  StatusPanel1->show();
}

void TFormNavi::AddLog() {
  CMangaBench* bench = MangaBench();
  // Bench slots 3 to 9 go out as whole milliseconds over two lines plus a blank separator line;
  // the timings are cleared whether or not the log is visible.
  if (DebugLog().Visible()) {
    auto n = [bench](int slot) {
      const std::string s = std::to_string(bench->Ms(slot));
      // The decimal digits are ASCII, so copying them char by char into UTF-16 is exact.
      return std::u16string(s.begin(), s.end());
    };
    DebugLog().PushString(u"res tmp " + n(3) + u", res show " + n(4) + u", vector " + n(5) + u" , draw show " +
                          n(6));
    DebugLog().PushString(u"show tmp " + n(7) + u", tmp dest " + n(8) + u", post " + n(9));
    DebugLog().PushString(u"");
  }
  bench->ClearUV();
}

void TFormNavi::OnButton(int index) {
  TMDIChild* child = Canvas();
  if (!child) return;
  switch (index) {
    case 0: child->ZoomIn(true); break;
    case 1: child->ZoomOut(true); break;
    case 2: child->Zoom(1.0); break;
    case 3:
    case 4: {
      // The turn step comes from the system settings in degrees, 30 without a host; the flag is
      // true for the right button, and the returned flags go to the host's FormUpdate.
      const int step = Host() ? Host()->MangaSystem().viewRotDeg : 30;
      const int flags = child->event.OnViewRotate(index == 4, step);
      if (Host()) Host()->FormUpdate(flags);
      break;
    }
    case 5:
      // Mirror and upright go through the host's SetView and return at once, skipping
      // UpdateControl here.
      if (Host()) Host()->SetView(0);
      return;
    default:
      if (Host()) Host()->SetView(2);
      return;
  }
  UpdateControl();
}

void TFormNavi::mousePressEvent(QMouseEvent* event) {
  // Saved for the move and release events, which carry no single button of their own.
  buttonKind = ButtonKind(event->button());
  TMDIChild* child = Canvas();
  const QPoint p = event->position().toPoint();
  view.OnMouseDown(ToViewWindow(this), child ? &child->view : nullptr, child ? &child->event : nullptr, p.x(), p.y(),
                   buttonKind);
}

void TFormNavi::mouseMoveEvent(QMouseEvent* event) {
  // The tick taken before the view call times the move's work; with the left button held during a
  // drag this time feeds the frame-time caption, with the right button the canvas caption is
  // refreshed.
  const uint64_t start = NTick();
  TMDIChild* child = Canvas();
  const QPoint p = event->position().toPoint();
  view.OnMouseMove(ToViewWindow(this), child ? &child->view : nullptr, child ? &child->event : nullptr, p.x(), p.y(),
                   buttonKind);
  if (!child || !view.Dragging()) return;
  if (event->buttons() & Qt::LeftButton) {
    const uint64_t now = NTick();
    // A tick counter that did not advance gives 0 rather than wrapping to a huge unsigned
    // difference.
    FpsCaption(static_cast<int>(now > start ? now - start : 0));
  }
  if (event->buttons() & Qt::RightButton) child->UpdateCaption();
}

void TFormNavi::mouseReleaseEvent(QMouseEvent*) {
  TMDIChild* child = Canvas();
  view.OnMouseUp(child ? &child->event : nullptr);
  {
    CursorHandle cursor = BeginWaitCursor();
    // Only after a right-button drag, and only when the hook is set; buttonKind is not reset, the
    // next press overwrites it.
    if (buttonKind == kButtonRight && afterZoomDrag) afterZoomDrag();
    ClearCaption();
    UpdateControl();
    EndWaitCursor(cursor);
  }
  // Timings are logged and cleared once per drag, at release.
  AddLog();
}

void TFormNavi::mouseDoubleClickEvent(QMouseEvent*) {
  // Same action as the upright tool button.
  if (Host()) Host()->SetView(2);
}

}  // namespace sarn
