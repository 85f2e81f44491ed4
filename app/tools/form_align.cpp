/*
 * Implements the snap palette window: an off cell, a mode strip and a set-up button. The form
 * itself draws both cells and hit-tests them. Clicks go to the align_palette_model functions and
 * then to UpdateControl. UpdateControl settles the ruler state, refreshes the active canvas, the
 * button and the title, then calls UpdateView to redraw the cells into offCanvas and stripCanvas.
 * UpdateSnapView switches between the brush and shape pages when the current tool changes.
 */
#include "app/tools/form_align.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "app/canvas/mdi_child.h"
#include "app/l10n/align_str.h"
#include "app/tools/align_palette_model.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_tool.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"

namespace sarn {

namespace {

// The off cell sits at the left. The strip's 7 cells of 18 px make it 126 wide, from x 26 to 152,
// which ends before the button at 158.
const QRect kOffBox(4, 6, kAlignCell, kAlignCell);
const QRect kStripBox(26, 6, kAlignCell * kAlignCells, kAlignCell);

QIcon SetupGlyph() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.3));
  p.drawEllipse(QPointF(8, 8), 5, 5);
  p.drawLine(QPointF(8, 1), QPointF(8, 15));
  p.drawLine(QPointF(1, 8), QPointF(15, 8));
  return QIcon(pm);
}

}  // namespace

TFormAlign::TFormAlign(IPaletteHost* host, QWidget* mainWindow, QWidget* navi)
    : TPaletteForm(host, mainWindow, "AlignWindow", false), mainWindow_(mainWindow), navi_(navi) {
  setObjectName(QStringLiteral("FormAlign"));
  setFixedSize(kClientW, kClientH);
  PaintBoxBrushOff = new QWidget(this);
  PaintBoxBrushOff->setObjectName(QStringLiteral("PaintBoxBrushOff"));
  PaintBoxBrushOff->setGeometry(kOffBox);
  PaintBoxBrush = new QWidget(this);
  PaintBoxBrush->setObjectName(QStringLiteral("PaintBoxBrush"));
  PaintBoxBrush->setGeometry(kStripBox);
  // The form draws both boxes and takes their clicks.
  for (QWidget* box : {PaintBoxBrushOff, PaintBoxBrush}) box->setAttribute(Qt::WA_TransparentForMouseEvents);
  SpeedButtonBrush = new QToolButton(this);
  SpeedButtonBrush->setObjectName(QStringLiteral("SpeedButtonBrush"));
  SpeedButtonBrush->setGeometry(158, 4, 23, 22);
  SpeedButtonBrush->setIcon(SetupGlyph());
  SpeedButtonBrush->setToolTip(QStringLiteral("スナップの中心・角度を設定します"));
  SpeedButtonBrush->setFocusPolicy(Qt::NoFocus);
  connect(SpeedButtonBrush, &QToolButton::clicked, this, [this] { BeginSetting(); });

  // The page must be set before UpdateControl reads it for the caption. The icons and canvases are
  // prepared after this first UpdateControl, so UpdateView runs again once they exist.
  page = kAlignPageBrush;
  if (!LoadPlacement()) InitWindowPos();
  UpdateControl();
  icons = MakeAlignIcons();
  offCanvas.Resize(kAlignCell, kAlignCell);
  stripCanvas.Resize(kAlignCell * kAlignCells, kAlignCell);
  MakeCurveButtonIcons(align);
  UpdateView();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormAlign", this);
  ShowOnceMade();
}

std::u16string TFormAlign::Str(int id) { return AlignStr(id); }
QString TFormAlign::NStr(int id) { return QString::fromStdU16String(AlignStr(id)); }

void TFormAlign::InitWindowPos() {
  // Without a navigator window the palette keeps its current position; with one, it is placed just
  // under the navigator's frame.
  QRect below(x(), y(), 0, 0);
  if (navi_) {
    const QRect n = navi_->frameGeometry();
    below = QRect(n.left(), n.top() + n.height(), 0, 0);
  }
  PlaceAndShow(QRect(below.topLeft(), QSize(kClientW, kClientH)));
}

void TFormAlign::UpdateControl() {
  TMDIChild* child = Host() ? Host()->AC() : nullptr;
  const bool settable = AlignSettle(align, child != nullptr);
  if (child) child->UpdateView();
  SpeedButtonBrush->setEnabled(settable);
  const QString caption = QString::fromStdU16String(AlignCaption(align, page));
  if (windowTitle() != caption) setWindowTitle(caption);
  UpdateView();
}

// Covers a cell with a white fill and then a black fill, so only the current mode's icon keeps its
// plain look.
void TFormAlign::Off(CImage32* image, int x, int y) {
  image->Fill(x, y, kAlignCell, kAlignCell, TBpp32(0xFFFFFFFFu), 64);
  image->Fill(x, y, kAlignCell, kAlignCell, TBpp32(0xFF000000u), 64);
}

void TFormAlign::UpdateView() {
  // Keeps the Blt calls from drawing into canvases smaller than the cells.
  if (offCanvas.width < kAlignCell || stripCanvas.width < kAlignCell * kAlignCells) return;
  if (page == kAlignPageBrush) {
    const int mode = align.Brush();
    offCanvas.Blt(0, 0, &icons[0]);
    // Each pass lays all seven brush icons down first and then covers the unselected ones. With
    // mode 3, only cell 2 (x 36 to 53) stays plain, and the off cell is covered too.
    for (int m = 1; m <= kAlignCells; ++m) stripCanvas.Blt((m - 1) * kAlignCell, 0, &icons[static_cast<size_t>(m)]);
    if (mode != 0) Off(&offCanvas, 0, 0);
    for (int m = 1; m <= kAlignCells; ++m) {
      if (mode != m) Off(&stripCanvas, (m - 1) * kAlignCell, 0);
    }
  } else {
    const int mode = align.Shape();
    const CMangaSystem* system = Host() ? &Host()->MangaSystem() : nullptr;
    // The shape page uses only three cells. The rest of the strip takes the document system's
    // background colour, or a fixed colour when there is no host.
    stripCanvas.Fill(system ? system->BGColor() : TBpp32(0xFFF0F0F0u));
    offCanvas.Blt(0, 0, &icons[kAlignShapeIcon0]);
    for (int m = 1; m <= 3; ++m) stripCanvas.Blt((m - 1) * kAlignCell, 0, &icons[static_cast<size_t>(kAlignShapeIcon0 + m)]);
    if (mode != 0) Off(&offCanvas, 0, 0);
    for (int m = 1; m <= 3; ++m) {
      if (mode != m) Off(&stripCanvas, (m - 1) * kAlignCell, 0);
    }
  }
  update();
}

void TFormAlign::UpdateSnapView() {
  const int wanted = AlignPageOfTool(MangaTool());
  // A tool that snaps nothing (-1) keeps the current page. The set-up button is shown only on the
  // brush page.
  if (wanted >= 0 && wanted != page) {
    SpeedButtonBrush->setVisible(wanted == kAlignPageBrush);
    page = wanted;
    UpdateView();
  }
  UpdateControl();
}

void TFormAlign::BeginSetting() {
  TMDIChild* child = Host() ? Host()->AC() : nullptr;
  if (child && child->core) {
    const int b = align.Brush();
    // A parallel ruler takes its direction from the view's centre, truncated to whole pixels. The
    // modes from vanishing to 3D restart point collection from a clean state, and any other mode
    // starts nothing.
    if (b == kAlignBrushPara) {
      double cx = 0.0;
      double cy = 0.0;
      child->view.GetViewCenter(&cx, &cy);
      child->StartRulerDirection(TruncInt(cx), TruncInt(cy));
      UpdateControl();
    } else if (b >= kAlignBrushVanish && b <= kAlignBrush3D) {
      AlignBeginPoints(align);
      UpdateControl();
    }
  }
  // The main window is activated again in every case, even when no set-up was started.
  if (mainWindow_) mainWindow_->activateWindow();
}

void TFormAlign::PaintBoxBrushOffMouseDown() {
  AlignClickOff(align, page);
  UpdateControl();
}

void TFormAlign::PaintBoxBrushMouseDown(int x) {
  AlignClickStrip(align, page, x);
  UpdateControl();
}

void TFormAlign::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(kOffBox.topLeft(), ImageOf(offCanvas));
  painter.drawImage(kStripBox.topLeft(), ImageOf(stripCanvas));
}

void TFormAlign::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (kOffBox.contains(p)) {
    PaintBoxBrushOffMouseDown();
  } else if (kStripBox.contains(p)) {
    // The x coordinate is made relative to the strip before the model divides it into cells: a
    // click at form x 62 gives 36, which is cell 2.
    PaintBoxBrushMouseDown(p.x() - kStripBox.left());
  }
}

}  // namespace sarn
