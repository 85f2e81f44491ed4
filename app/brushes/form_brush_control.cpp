/*
 * Runs the brush control window and its size picker. TBrushControlArea paints the image of the
 * CMangaBrushControlView held in TFormBrushControl::view, and it passes presses, moves and
 * releases to the form. The form forwards each of them to the view, then repaints and updates the
 * status label. InitBrush picks the brush the view edits from the active tool: the control's
 * eraser or stamp info, or the control's normal brush when the palette has a current brush. A
 * press with x below 64 opens TFormBrushSize beside the window. The picker reads the palette's
 * size list and tracks the hover while the button is held, and the release applies the hovered
 * size to the palette's current brush.
 */
#include "app/brushes/form_brush_control.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "app/canvas/mdi_child.h"
#include "app/l10n/brush_control_str.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/engine_list_area.h"
#include "app/brushes/form_brush.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/input/manga_tool.h"
#include "engine/palettes/brush_control_model.h"
#include "engine/palettes/brush_size_list.h"
#include "engine/util/config_file.h"
#include "engine/util/config_value.h"
#include "engine/util/tick.h"
#include "engine/view/manga_view_info.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

// The base palette form keeps the placement under this section, and SaveConfig adds the client
// size to it.
constexpr const char* kBrushControlSection = "BrushControlWindow";
constexpr int kStatusHeight = 19;
// Each picker cell is kCell wide and kRow high, so the fixed 200 px width gives five columns (200
// / 40).
constexpr int kCell = 40;
constexpr int kRow = 50;


}  // namespace

// ---------------------------------------------------------------- size picker

TFormBrushSize::TFormBrushSize(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormBrushSize"));
  setMouseTracking(true);
  // The picker starts hidden; only FormMouseDown shows it.
  hide();
}

void TFormBrushSize::DoResize() {
  const int n = sizes ? static_cast<int>(sizes->size()) : 0;
  // There are five cells per row, rounded up, and the height stops at 500. For example, 23 sizes
  // give (23 + 4) / 5 = 5 rows, so the picker is 250 px high. 60 sizes give 12 rows, which is not
  // below 11, so the height is 500. An empty list still gets 1 px.
  const int rows = (n + 4) / 5;
  setFixedSize(200, std::max(1, rows < 11 ? rows * kRow : 500));
}

int TFormBrushSize::IndexAt(int x, int y) const {
  const int columns = width() / kCell;
  // Only negative points and points past the last column are rejected; rows and the size count are
  // not checked here. FormMouseUp bounds the index against sizeList. For example, (85, 60) gives 2
  // + 5 * 1 = 7.
  if (x < 0 || y < 0 || x / kCell >= columns) return -1;
  return x / kCell + columns * (y / kRow);
}

void TFormBrushSize::SetHover(int index) {
  // The repaint is skipped when the hover did not change.
  if (index == hoverIndex) return;
  hoverIndex = index;
  update();
}

void TFormBrushSize::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
  if (!sizes) return;
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  const int columns = width() / kCell;
  const int rows = height() / kRow;
  // Only the cells that fit the fixed height are drawn. With 60 sizes the height is 500, which
  // holds 10 rows, so 50 discs are drawn.
  for (int i = 0; i < static_cast<int>(sizes->size()) && i < columns * rows; ++i) {
    const int c = i % columns, r = i / columns;
    const int cx = 20 + kCell * c;
    p.fillRect(QRect(cx - 19, kRow * r + 1, 38, 48), i == hoverIndex ? QColor(0xC8, 0xE3, 0xF3) : Qt::white);
    const double size = (*sizes)[static_cast<size_t>(i)];
    // The disc radius is half the size, capped at 15 px. Size 10 gives radius 5, and size 50 gives
    // 15.
    const double radius = std::min(15.0, size * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(QPointF(cx, kRow * r + 20), radius, radius);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(QRect(cx - 20, kRow * r + 36, 40, 12), Qt::AlignHCenter | Qt::AlignBottom,
               Q(SizePickerLabel(size)));
  }
}

void TFormBrushSize::mouseMoveEvent(QMouseEvent* e) {
  SetHover(IndexAt(e->position().toPoint().x(), e->position().toPoint().y()));
}

// A press on the picker itself only closes it. hideEvent then clears the hover, so no size is
// applied by that press.
void TFormBrushSize::mousePressEvent(QMouseEvent*) { hide(); }

void TFormBrushSize::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Clearing the hover here stops a later FormMouseUp from applying a stale pick.
  hoverIndex = -1;
}

// ---------------------------------------------------------------- client area

TBrushControlArea::TBrushControlArea(TFormBrushControl* form) : QWidget(form), form_(form) {
  setObjectName(QStringLiteral("ControlArea"));
  setMouseTracking(true);
  // paintEvent covers the area with the view's image, so Qt skips erasing the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBrushControlArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, ImageOf(form_->view.image));
}

void TBrushControlArea::mousePressEvent(QMouseEvent* e) {
  form_->FormMouseDown(e->position().toPoint().x(), e->position().toPoint().y(), EngineButtonOf(e->button()));
}

void TBrushControlArea::mouseMoveEvent(QMouseEvent* e) {
  // The size picker follows the pointer while the button is held over this window.
  if (form_->SizePicker->isVisible()) {
    // The picker is a separate tool window, so the global pointer position is mapped into its
    // coordinates. The area keeps getting moves while the button that pressed it is held.
    const QPoint p = form_->SizePicker->mapFromGlobal(e->globalPosition().toPoint());
    form_->SizePicker->SetHover(form_->SizePicker->IndexAt(p.x(), p.y()));
  }
  form_->FormMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TBrushControlArea::mouseReleaseEvent(QMouseEvent* e) {
  form_->FormMouseUp(e->position().toPoint().x(), e->position().toPoint().y(), EngineButtonOf(e->button()));
}

// ---------------------------------------------------------------- the window

TFormBrushControl::TFormBrushControl(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control,
                                     TFormBrush* brush)
    : TPaletteForm(host, mainWindow, kBrushControlSection, false), control_(control), brush_(brush) {
  setObjectName(QStringLiteral("FormBrushControl"));
  setWindowTitle(QStringLiteral("ブラシコントロール"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  Area = new TBrushControlArea(this);
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setIndent(4);
  SizePicker = new TFormBrushSize(this);
  // The picker reads the palette's list in place; without a palette it paints only its background.
  if (brush_) SizePicker->sizes = &brush_->sizeList;
  captionKind = 0;
  resetTick = 0;
  // InitBrush runs before the placement because InitWindowPos sizes the window from
  // view.ClientHeight().
  InitBrush();
  if (!LoadPlacement()) InitWindowPos();
  OnResize();
  RegisterTranslatedWindow("FormBrushControl", this);
  ShowOnceMade();
}

TFormBrushControl::~TFormBrushControl() {
  // The registration is cleared only while it still points at this window.
  if (TranslatedWindow("FormBrushControl") == this) RegisterTranslatedWindow("FormBrushControl", nullptr);
}

void TFormBrushControl::InitBrush() {
  CBrushInfo* b = nullptr;
  if (control_) {
    const CMangaTool& tool = MangaTool();
    // Eraser and stamp take the control's own infos. The normal brush is used only when the
    // palette has a current brush, otherwise b stays null and the view shows no brush.
    if (tool.IsBrushErase()) {
      b = &control_->eraserInfo;
    } else if (tool.IsBrushStamp()) {
      b = &control_->patternInfo;
    } else if (brush_ && brush_->CurrentBrush()) {
      b = control_->BrushNormal();
    }
    // An empty brush list leaves nothing to show.
    control_->stroke.SetInfo(b ? b : control_->BrushNormal());
  }
  view.SetBrush(b);
  OnResize();
}

void TFormBrushControl::OnResize() {
  // The width is fixed at 212; the height is the view's client height plus the status row.
  setFixedSize(212, view.ClientHeight() + kStatusHeight);
  FormResize();
}

void TFormBrushControl::resizeEvent(QResizeEvent* e) {
  TPaletteForm::resizeEvent(e);
  FormResize();
}

void TFormBrushControl::FormResize() {
  const int h = view.ClientHeight();
  Area->setGeometry(0, 0, 212, h);
  StatusBar->setGeometry(0, h, 212, kStatusHeight);
  view.OnResize(212, h);
  UpdateView();
}

void TFormBrushControl::UpdateView() {
  // sliderDrag 1, 2 and 3 map to caption kinds 0, 1 and 2, so the status follows the slider being
  // dragged.
  if (view.sliderDrag == 1) UpdateCaption(0);
  if (view.sliderDrag == 2) UpdateCaption(1);
  if (view.sliderDrag == 3) UpdateCaption(2);
  double zoom = 1.0;
  // The view uses the zoom of the active document view, or 1.0 when there is none.
  if (IPaletteHost* h = Host())
    if (TMDIChild* c = h->AC(); c && c->view.info) zoom = c->view.info->zoom;
  view.UpdateView(zoom);
  Area->update();
}

QString TFormBrushControl::StatusText() const { return StatusBar->text(); }

void TFormBrushControl::SetStatus(const std::u16string& text) {
  // Empty text keeps the previous status, and the same text is not set again.
  if (!text.empty() && StatusBar->text() != Q(text)) StatusBar->setText(Q(text));
}

void TFormBrushControl::UpdateCaption(int kind) {
  captionKind = kind;
  const CBrushInfo* b = view.brush;
  if (!b) return;
  // Kind 0 shows the width with the active document's dpi (0 without a document), kind 1 the
  // minimum width and kind 2 the opacity. Other kinds leave the status as it is.
  if (kind == 0) {
    int dpi = 0;
    if (IPaletteHost* h = Host())
      if (TMDIChild* c = h->AC()) dpi = c->Engine()->Dpi();
    SetStatus(SizeStatusText(BrushControlStr(2), b->width, dpi));
  } else if (kind == 1) {
    SetStatus(PercentStatusText(BrushControlStr(3), b->minR));
  } else if (kind == 2) {
    SetStatus(PercentStatusText(BrushControlStr(4), b->alpha));
  }
}

void TFormBrushControl::CheckCursorInside() {
  // While a button is held, leaving the area is not handled.
  if (view.pressed) return;
  const QPoint p = Area->mapFromGlobal(QCursor::pos());
  const bool inside = p.x() >= 0 && p.y() >= 0 && p.x() < view.image.width && p.y() < view.image.height;
  if (cursorInside && !inside) {
    // Once the pointer leaves, (-1, -1) is passed to the view so it drops its hover, then the view
    // and caption are redrawn.
    view.OnMouseMove(-1, -1, kButtonLeft);
    UpdateView();
    UpdateCaption();
  }
  cursorInside = inside;
}

void TFormBrushControl::InitWindowPos() {
  // The default place is taken from the palette's geometry, or from its frame geometry while it is
  // hidden. Without a palette a 212 x 220 rect at the origin is used.
  QRect brush = brush_ ? brush_->geometry() : QRect(0, 0, 212, 220);
  if (brush_ && !brush_->isVisible() && Host()) brush = brush_->frameGeometry();
  PlaceAndShow(BrushControlDefaultRect(brush, 212, view.ClientHeight() + kStatusHeight));
}

void TFormBrushControl::SaveConfig() {
  SavePlacement();
  if (CConfigFile* c = Host() ? Host()->Config() : nullptr) {
    ConfigSetNum(*c, kBrushControlSection, "ClientWidth", width());
    ConfigSetNum(*c, kBrushControlSection, "ClientHeight", height());
  }
}

void TFormBrushControl::FormMouseDown(int x, int y, int button) {
  view.OnMouseDown(x, y, button);
  CBrushInfo* b = view.brush;
  // A press in the 64 x 64 corner puts back savedWidth when the width differs from it. resetTick
  // keeps the reset message from being replaced by FormMouseMove's hint for 501 ticks.
  if (x < 64 && y < 64 && b && b->width != b->savedWidth) {
    b->width = b->savedWidth;
    SetStatus(BrushControlStr(0));
    resetTick = NTick();
    // The palette is refreshed after every width change made here, and again in FormMouseUp.
    if (brush_) brush_->FormResize();
  }
  UpdateView();
  // The picker opens for any press with x below 64, even below the corner. It goes 10 px to the
  // left of the window. When that would not start right of 0, it goes 10 px below the window
  // instead; for example, a window at left 150 puts a 200 px picker at -60, so it moves below.
  if (x < 64 && brush_) {
    SizePicker->DoResize();
    const QRect me = frameGeometry();
    int left = me.left() - SizePicker->width() - 10;
    int top = me.top();
    if (left <= 0) {
      left = me.left();
      top = me.top() + me.height() + 10;
    }
    SizePicker->move(left, top);
    SizePicker->show();
    SizePicker->raise();
  }
}

void TFormBrushControl::FormMouseMove(int x, int y) {
  view.OnMouseMove(x, y, kButtonLeft);
  UpdateView();
  // Outside the corner the current caption is shown. Inside it, once 501 ticks have passed since a
  // reset, a hint appears: text 1 when the width differs from savedWidth, otherwise text 5.
  if (x > 63 || y > 63) {
    UpdateCaption();
  } else if (NTick() - resetTick >= 501) {
    const CBrushInfo* cur = brush_ ? brush_->CurrentBrush() : nullptr;
    SetStatus(BrushControlStr(cur && cur->width != cur->savedWidth ? 1 : 5));
  }
}

void TFormBrushControl::FormMouseUp(int x, int y, int button) {
  view.OnMouseUp(x, y, button);
  UpdateView();
  if (brush_) brush_->FormResize();
  // The hover index is read before the picker is hidden, because hiding it resets the hover to -1.
  const int pick = SizePicker->hoverIndex;
  if (brush_ && pick >= 0 && pick < static_cast<int>(brush_->sizeList.size())) {
    if (CBrushInfo* cur = brush_->CurrentBrush()) {
      // The picked size replaces the current brush's width only; savedWidth is kept, so a corner
      // click can still bring the old width back.
      cur->width = brush_->sizeList[static_cast<size_t>(pick)];
      cur->ForceR();
    }
    brush_->UpdateView();
    UpdateView();
    UpdateCaption(0);
  }
  if (SizePicker->isVisible()) SizePicker->hide();
}

}  // namespace sarn
