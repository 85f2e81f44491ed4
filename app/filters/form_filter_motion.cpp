/*
 * Builds the motion blur dialog and turns a strength and an angle into a TFilterRun for 32- and
 * 8-bit tiles. Dragging in the direction box sets the angle through MotionAngle, and the slider
 * sets the strength. Both restart the deferred canvas preview and redraw the preview box,
 * unblurred while dragging (full false) and blurred on release or on a slider change. The deferred
 * preview calls UpdateChild only when Preview is ticked and the angle or strength differs from
 * shownAngle/shownStrength. showEvent puts the angle back to 0 and the strength back to 4 at each
 * opening. Filter runs the blur under one undo record.
 */
#include "app/filters/form_filter_motion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/canvas/mdi_child.h"
#include "app/filters/deferred_preview.h"
#include "app/filters/filter_blur_values.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/filters/motion_blur.h"

namespace sarn {
namespace {

// Side lengths in pixels of the square preview box and the direction box.
constexpr int kMotionBox = 150;
constexpr int kDirBox = 64;

}  // namespace

TFormFilterMotion::TFormFilterMotion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterMotion"));
  setWindowTitle(QStringLiteral("移動ぼかし"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  PaintBox = PictureBox(this, "PaintBox", &previewImage, kMotionBox, kMotionBox);
  // pan.Pointer returns true when the window over the layer moved. The box is then redrawn without
  // the blur during the drag and once with it on release (phase 2).
  PaintBox->onPointer = [this](int x, int y, int phase) {
    if (pan.Pointer(x, y, phase)) UpdateView(false);
    if (phase == 2) UpdateView(true);
  };
  PaintBoxDir = PictureBox(this, "PaintBoxDir", &directionImage, kDirBox, kDirBox);
  PaintBoxDir->onPointer = [this](int x, int y, int phase) { PaintBoxDirMouse(x, y, phase); };
  LabelDir = Label(this, "LabelDir", QStringLiteral("方向"));
  LabelStrength = Label(this, "LabelStrength", QStringLiteral("強さ"));
  TrackBarStrength = TrackBar(this, "TrackBarStrength", 1, 128, 4, 16);
  TrackBarStrength->setMinimumWidth(150);
  LabelStrengthValue = Label(this, "LabelStrengthValue", QStringLiteral("4"));
  LabelStrengthValue->setMinimumWidth(30);
  CheckBoxPreview = WithName(new QCheckBox(QStringLiteral("プレビュー"), this), "CheckBoxPreview");
  CheckBoxPreview->setChecked(false);
  auto* grid = new QGridLayout;
  grid->addWidget(LabelDir, 0, 0);
  grid->addWidget(PaintBoxDir, 0, 1);
  grid->addWidget(LabelStrength, 1, 0);
  grid->addWidget(TrackBarStrength, 1, 1);
  grid->addWidget(LabelStrengthValue, 1, 2);
  grid->addWidget(CheckBoxPreview, 2, 1);
  PreviewBoxLayout(this, PaintBox, grid, &BitBtnOk, &BitBtnCancel);
  // The second callback reports a change only when the angle or strength differs from the last
  // previewed pair, and it records the new pair.
  Timer = new CDeferredPreview(this, {[this] { return CheckBoxPreview->isChecked(); },
                                      [this] {
                                        const int strength = TrackBarStrength->value();
                                        if (angle == shownAngle && strength == shownStrength) return false;
                                        shownAngle = angle;
                                        shownStrength = strength;
                                        return true;
                                      },
                                      [this] { UpdateChild(); }});
  // A slider move updates the read-out, restarts the quiet period and redraws the box fully
  // blurred.
  connect(TrackBarStrength, &QSlider::valueChanged, this, [this](int v) {
    LabelStrengthValue->setText(QString::number(v));
    Timer->Changed();
    UpdateView(true);
  });
  UpdateView(true);
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterMotion", this);
}

TFilterRun TFormFilterMotion::Run(double strength, double angle) {
  TFilterRun run;
  run.run32 = [=](CFilterInfo* info, CImageTile32* img) { MotionBlur(info, *img, strength, angle); };
  run.run8 = [=](CFilterInfo* info, CImageTile8* img) { MotionBlur(info, *img, strength, angle); };
  return run;
}

void TFormFilterMotion::Initialize() {
  PreviewBoxScroll(FilterCanvas(), kMotionBox, kMotionBox, &pan.scrollX, &pan.scrollY);
}

void TFormFilterMotion::UpdateView(bool full) {
  TMDIChild* child = FilterCanvas();
  const CMangaLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
  DrawPreviewBox(&previewImage, layer, pan.scrollX, pan.scrollY, full, Run(TrackBarStrength->value(), angle));
  PaintBox->update();
  // The direction box shows the axis of the blur, which runs both ways.
  directionImage.Fill(Bpp32(0xFFFFFFFF));
  // For the 64-pixel box the centre is 32.5, and the grey disc has radius 0.8 * 32 + 1 = 26.6.
  const double cx = kDirBox / 2 + 0.5;
  CCircleInfo<TBpp32> disc;
  disc.colour = Bpp32(0xFFA0A0A0);
  FillCircleAA(&directionImage, cx, cx, 0.8 * (kDirBox / 2) + 1, &disc);
  const TLinePoints line = MotionDirectionLine(angle, kDirBox, kDirBox);
  DrawLineAA(&directionImage, line.x1, line.y1, 255, line.x2, line.y2, 255, Bpp32(0xFF000000));
  DrawPreviewFrame(&directionImage);
  PaintBoxDir->update();
}

void TFormFilterMotion::PaintBoxDirMouse(int x, int y, int phase) {
  // A release only redraws with the blur. The angle was already set by the press and moves.
  if (phase == 2) {
    UpdateView(true);
    return;
  }
  Timer->Changed();
  angle = MotionAngle(x, y, kDirBox, kDirBox);
  UpdateView(false);
}

void TFormFilterMotion::UpdateChild() {
  const double strength = TrackBarStrength->value();
  const double a = angle;
  // The strength is scaled by the level PreviewSelection supplies. For example, strength 16 at s =
  // 0.5 previews as 8, while the angle stays as it is.
  PreviewSelection(FilterCanvas(), [=](double s) { return Run(strength * s, a); });
}

void TFormFilterMotion::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  EventFilterRun(&child->event, "Filter (MotionBlur)", Run(TrackBarStrength->value(), angle));
}

void TFormFilterMotion::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every opening starts from no angle and strength 4.
  angle = 0;
  shownAngle = 0;
  {
    // The blocker keeps setValue from firing valueChanged, which would restart the timer and
    // redraw. The read-out and shownStrength are set by hand instead, so the deferred preview sees
    // nothing to redo.
    const QSignalBlocker quiet(TrackBarStrength);
    TrackBarStrength->setValue(4);
  }
  LabelStrengthValue->setText(QStringLiteral("4"));
  shownStrength = 4;
  // The canvas preview is drawn directly here, and only when Preview is ticked.
  if (CheckBoxPreview->isChecked()) UpdateChild();
  UpdateView(true);
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

TFormFilterMotion* FormFilterMotion() { return LastingForm<TFormFilterMotion>(); }

void FilterMotionExecute() {
  TFormFilterMotion* form = FormFilterMotion();
  RunFilterForm(form, [form] { form->Initialize(); });
}

}  // namespace sarn
