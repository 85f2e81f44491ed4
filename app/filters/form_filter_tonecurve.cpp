/*
 * Runs the tone curve dialog, a fixed 379×283 window whose children are placed by absolute
 * geometry. The curve editor's 256×256 image is drawn by hand in paintEvent. Mouse events in
 * dialog coordinates pass through ToneCurvePos into curve coordinates and on to toneCurve. Each
 * release redraws the editor and previews on the canvas through UpdateChild. Run snapshots the
 * four curves into closures for both layer kinds, which both the preview and Filter use.
 * FilterTonecurveExecute resets the curves for the active layer's type before the dialog runs.
 */
#include "app/filters/form_filter_tonecurve.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/palettes/engine_image.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "app/filters/filter_tonecurve_edit.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {
namespace {

// Left maps to kLeft; every other button, right or middle, maps to kRight.
int ButtonOf(Qt::MouseButton b) { return b == Qt::LeftButton ? CToneCurve::kLeft : CToneCurve::kRight; }

// Cursor kinds other than SizeAll and Cross fall back to the arrow.
Qt::CursorShape ShapeOf(TToneCurveCursor c) {
  switch (c) {
    case TToneCurveCursor::SizeAll:
      return Qt::SizeAllCursor;
    case TToneCurveCursor::Cross:
      return Qt::CrossCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

TFormFilterTonecurve::TFormFilterTonecurve(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterTonecurve"));
  setWindowTitle(QStringLiteral("トーンカーブ"));
  setModal(true);
  setFixedSize(379, 283);
  // Mouse tracking sends moves with no button held, so the cursor shape follows hovering over the
  // curve.
  setMouseTracking(true);
  LabelEdit = new QLabel(QStringLiteral("操作チャンネル"), this);
  LabelEdit->setObjectName(QStringLiteral("LabelEdit"));
  LabelEdit->setGeometry(268, 12, 108, 16);
  ComboBoxCh = new QComboBox(this);
  ComboBoxCh->setObjectName(QStringLiteral("ComboBoxCh"));
  ComboBoxCh->setGeometry(268, 32, 101, 22);
  // The list order RGB, R, G, B gives the indexes 0 to 3 that ComboBoxChSelect stores in
  // toneCurve.active.
  for (const char* item : {"RGB", "R", "G", "B"}) ComboBoxCh->addItem(QString::fromLatin1(item));
  ComboBoxCh->setCurrentIndex(0);
  // The shared OK and Cancel pair, placed where the design puts them.
  OkCancelButtons(this, &BitBtnOk, &BitBtnCancel);
  BitBtnOk->setGeometry(268, 201, 101, 25);
  BitBtnCancel->setGeometry(268, 229, 101, 25);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  // The status bar runs across the bottom 19 pixels: y = 283 − 19 = 264.
  StatusBar->setGeometry(0, 283 - 19, 379, 19);
  curveImage.Resize(256, 256);
  connect(ComboBoxCh, &QComboBox::activated, this, [this] { ComboBoxChSelect(); });
  UpdateView();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterTonecurve", this);
}

void TFormFilterTonecurve::Initialize(int layerType) {
  // The curves, the active channel and the list are all reset together, so they agree at every
  // opening.
  toneCurve.Init();
  toneCurve.active = 0;
  ComboBoxCh->setCurrentIndex(0);
  const bool channels = ToneCurveChannelsEnabled(layerType);
  // For a layer type without channels, the list and its label are disabled and the active channel
  // stays 0, "RGB".
  ComboBoxCh->setEnabled(channels);
  LabelEdit->setEnabled(channels);
  UpdateView();
}

void TFormFilterTonecurve::ComboBoxChSelect() {
  const int item = ComboBoxCh->currentIndex();
  // An index outside 0 to 3, such as -1 when nothing is chosen, falls back to 0.
  toneCurve.active = item >= 0 && item < 4 ? item : 0;
  UpdateView();
}

void TFormFilterTonecurve::UpdateView() {
  toneCurve.Draw(&curveImage);
  // update() schedules paintEvent, which shows the newly drawn image.
  update();
}

void TFormFilterTonecurve::AdaptRGB() { sarn::AdaptRGB(&toneCurve); }

TFilterRun TFormFilterTonecurve::Run() const {
  // The runs keep their own copy: the editor may change while a preview is drawn.
  auto curves = std::make_shared<CToneCurve>();
  // All four curves are copied once, and both closures share that copy through the shared pointer,
  // which lives as long as any copy of the run.
  for (int i = 0; i < 4; ++i) curves->curves[i].Copy(&toneCurve.curves[i]);
  TFilterRun run;
  run.run32 = [curves](CFilterInfo* info, CImageTile32* img) { FilterToneCurve(info, img, *curves); };
  run.run8 = [curves](CFilterInfo* info, CImageTile8* img) { FilterToneCurve(info, img, *curves); };
  return run;
}

void TFormFilterTonecurve::UpdateChild() {
  if (TMDIChild* child = FilterCanvas()) PreviewVisible(child, Run());
}

void TFormFilterTonecurve::Filter() {
  if (TMDIChild* child = FilterCanvas()) EventFilterRun(&child->event, "Filter (Tonecurve)", Run());
}

void TFormFilterTonecurve::FormMouseDown(int x, int y, int button) {
  int cx = 0, cy = 0;
  ToneCurvePos(x, y, &cx, &cy);
  toneCurve.OnMouseDown(cx, cy, button);
  UpdateView();
}

void TFormFilterTonecurve::FormMouseMove(int x, int y, bool leftHeld) {
  int cx = 0, cy = 0;
  ToneCurvePos(x, y, &cx, &cy);
  // The cursor is chosen after the move, from the curve's new state.
  ToneCurveMove(&toneCurve, cx, cy, leftHeld);
  UpdateView();
  setCursor(ShapeOf(ToneCurveCursor(toneCurve, cx, cy)));
}

void TFormFilterTonecurve::FormMouseUp(int x, int y) {
  int cx = 0, cy = 0;
  ToneCurvePos(x, y, &cx, &cy);
  // Only the release previews on the canvas; moves redraw just the editor.
  ToneCurveRelease(&toneCurve, cx, cy);
  UpdateView();
  UpdateChild();
}

void TFormFilterTonecurve::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Only the editor image is painted here; the child controls paint themselves.
  painter.drawImage(kToneCurveBoxLeft, kToneCurveBoxTop, ImageOf(curveImage));
}

void TFormFilterTonecurve::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

void TFormFilterTonecurve::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FormMouseDown(p.x(), p.y(), ButtonOf(e->button()));
}

void TFormFilterTonecurve::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // buttons() gives the buttons held during the move; button() would be NoButton for a move.
  FormMouseMove(p.x(), p.y(), e->buttons() & Qt::LeftButton);
}

void TFormFilterTonecurve::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The release does not check which button was let go.
  FormMouseUp(p.x(), p.y());
}

TFormFilterTonecurve* FormFilterTonecurve() {
  return FilterDialog<TFormFilterTonecurve>();
}

void FilterTonecurveExecute() {
  TFormFilterTonecurve* form = FormFilterTonecurve();
  TFilterDialogRoad road;
  road.dialog = form;
  road.prepare = [form] {
    TMDIChild* child = FilterCanvas();
    const CMangaLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
    // -1 is passed when there is no canvas or no active layer.
    form->Initialize(layer ? layer->type : -1);
  };
  road.filter = [form] { form->Filter(); };
  RunFilterDialog(road);
}

}  // namespace sarn
