/*
 * Builds the controls the effect-line dialogs share and drives their previews. Every track bar
 * move goes through TrackBarLenChange to a fast preview and a restart of the quiet period; when
 * the period ends, the deferred preview draws a full preview only if State() differs from the
 * snapshot or dragDone is set, taking a new snapshot first. Subclasses supply Figure and
 * Initialize and may override HalftoneLpi; Prepare runs Initialize and then takes the snapshot,
 * showEvent draws the first full preview, and Filter applies the lines with the seed the preview
 * used. The resetting flag silences change handlers while controls are set in code.
 */
#include "app/filters/filter_line_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_blur_values.h"
#include "app/filters/deferred_preview.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_pixel_values.h"
#include "app/palettes/up_down.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/raster/tile_count.h"
#include "engine/util/tick.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {
namespace {

// A full preview follows the last change after this rest.
constexpr uint32_t kLineQuietMs = 800;

}  // namespace

int LineDialogDpi() {
  TMDIChild* child = FilterCanvas();
  // Without an active canvas the width label is computed at 600 dpi.
  return child ? child->Engine()->dpi : 600;
}

TFormFilterLine::TFormFilterLine(QWidget* parent, int lenDefault, bool waves) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  // The starting seed comes from the tick count, so a newly made dialog starts with different
  // lines; ButtonRndClick replaces it later.
  seed = static_cast<uint32_t>(NTick());
  Grid = new QGridLayout;
  TrackBarLen = AddRow("TrackBarLen", "LabelLength", QStringLiteral("長さ"), 4, 100, lenDefault,
                       "LabelLenValue", &LabelLenValue);
  TrackBarWidth = AddRow("TrackBarWidth", "LabelWidth", QStringLiteral("線の太さ"), 4, 100, 33,
                         "LabelWidthValue", &LabelWidthValue);
  // Set after AddRow, so it overrides the 30-pixel minimum AddRow gives every value label.
  LabelWidthValue->setMinimumWidth(140);
  TrackBarDensity = AddRow("TrackBarDensity", "LabelDensity", QStringLiteral("密度"), 1, 100, 25,
                           "LabelDensityValue", &LabelDensityValue);
  TrackBarLenRandom = AddRow("TrackBarLenRandom", "LabelLengthRandom", QStringLiteral("長さの揺れ"), 0, 100,
                             20, "LabelLenRandomValue", &LabelLenRandomValue);
  TrackBarWidthRandom = AddRow("TrackBarWidthRandom", "LabelWidthRandom", QStringLiteral("太さの揺れ"), 0,
                               100, 0, "LabelWidthRandomValue", &LabelWidthRandomValue);
  TrackBarDensityRandom = AddRow("TrackBarDensityRandom", "LabelDensityRandom", QStringLiteral("間隔の揺れ"),
                                 0, 100, 20, "LabelDensityRandomValue", &LabelDensityRandomValue);
  if (waves) {
    // The wave controls exist only when waves is set; the other methods test UpDownWaveNum or
    // TrackBarWavePower for null before touching them.
    EditWaveNum = WithName(new QLineEdit(QStringLiteral("0"), this), "EditWaveNum");
    EditWaveNum->setMaximumWidth(60);
    UpDownWaveNum = WithName(new TUpDown(this, EditWaveNum, 0, 1024, 0), "UpDownWaveNum");
    auto* waveRow = new QHBoxLayout;
    waveRow->addWidget(EditWaveNum);
    waveRow->addWidget(UpDownWaveNum);
    waveRow->addStretch();
    Grid->addWidget(Label(this, "LabelWaveNum", QStringLiteral("波の数")), nextRow_, 0);
    Grid->addLayout(waveRow, nextRow_++, 1);
    // The count is read by the timer: a change only restarts the quiet period.
    UpDownWaveNum->onClick = [this](bool) {
      if (!resetting) Timer->Changed();
    };
    connect(EditWaveNum, &QLineEdit::textEdited, this, [this] {
      if (!resetting) Timer->Changed();
    });
    TrackBarWavePower = AddRow("TrackBarWavePower", "LabelWavePower", QStringLiteral("波の振幅"), 0, 50, 10,
                               "LabelWavePowerValue", &LabelWavePowerValue, &LabelWavePower);
    TrackBarWavePhase = AddRow("TrackBarWavePhase", "LabelWavePhase", QStringLiteral("波の位相"), 0, 100, 0,
                               "LabelWavePhaseValue", &LabelWavePhaseValue, &LabelWavePhase);
  }
  CheckBoxAADraw = WithName(new QCheckBox(QStringLiteral("アンチエイリアス"), this), "CheckBoxAADraw");
  CheckBoxAADraw->setChecked(true);
  // Toggling antialias takes a new snapshot and draws a full preview at once instead of waiting
  // for the quiet period.
  connect(CheckBoxAADraw, &QCheckBox::clicked, this, [this] {
    InitState();
    UpdateChild(false);
  });
  // Made after every control; the handlers above reach Timer only when they fire, which is after
  // construction.
  Timer = new CDeferredPreview(this,
                               {nullptr,
                                [this] {
                                  // The quiet period's check: nothing is drawn unless the
                                  // positions moved or a drag ended, and a change takes the new
                                  // snapshot before the full preview runs.
                                  if (!StateChanged()) return false;
                                  InitState();
                                  return true;
                                },
                                [this] { UpdateChild(false); }},
                               kLineQuietMs);
  // With waves, the wave controls' enabled state is refreshed on every timer tick, following edits
  // to the count.
  if (waves) connect(&Timer->timer, &QTimer::timeout, this, [this] { UpdateWaveEnabled(); });
}

QSlider* TFormFilterLine::AddRow(const char* barName, const char* captionName, const QString& caption,
                                 int min, int max, int position, const char* valueName, QLabel** value,
                                 QLabel** label) {
  QSlider* bar = TrackBar(this, barName, min, max, position);
  bar->setMinimumWidth(160);
  QLabel* caption_ = Label(this, captionName, caption);
  // The caption is handed back only when asked for; the wave rows need theirs to enable and
  // disable it.
  if (label) *label = caption_;
  *value = Label(this, valueName, QString::number(position));
  (*value)->setMinimumWidth(30);
  Grid->addWidget(caption_, nextRow_, 0);
  Grid->addWidget(bar, nextRow_, 1);
  // nextRow_ advances once per row, so the rows appear in the order AddRow is called.
  Grid->addWidget(*value, nextRow_++, 2);
  // Every bar, whatever its row, goes to the same handler.
  connect(bar, &QSlider::valueChanged, this, [this] { TrackBarLenChange(); });
  return bar;
}

QLayout* TFormFilterLine::ButtonRow() {
  ButtonReset = WithName(new QPushButton(QStringLiteral("リセット"), this), "ButtonReset");
  ButtonRnd = WithName(new QPushButton(QStringLiteral("乱数初期化"), this), "ButtonRnd");
  connect(ButtonRnd, &QPushButton::clicked, this, [this] { ButtonRndClick(); });
  auto* row = new QHBoxLayout;
  row->addWidget(ButtonReset);
  row->addWidget(ButtonRnd);
  row->addStretch();
  row->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  return row;
}

TLineControls TFormFilterLine::LineControls() const {
  TLineControls c;
  c.len = TrackBarLen->value();
  c.width = TrackBarWidth->value();
  c.density = TrackBarDensity->value();
  c.lenRandom = TrackBarLenRandom->value();
  c.widthRandom = TrackBarWidthRandom->value();
  c.densityRandom = TrackBarDensityRandom->value();
  if (UpDownWaveNum) {
    // A count typed beyond the box's range is held to it.
    c.waveNum = NumberHeldToRange(EditWaveNum->text(), UpDownWaveNum->Position(), UpDownWaveNum->Min(),
                                  UpDownWaveNum->Max());
    c.wavePower = TrackBarWavePower->value();
    c.wavePhase = TrackBarWavePhase->value();
  } else {
    // Without wave controls the count is 0, and wave power and phase keep whatever TLineControls
    // starts them at.
    c.waveNum = 0;
  }
  c.antialias = CheckBoxAADraw->isChecked();
  return c;
}

void TFormFilterLine::SetLineControls(const TLineControls& c) {
  // The previous flag is restored rather than cleared, so this can run inside another silenced
  // section.
  const bool was = resetting;
  resetting = true;
  TrackBarLen->setValue(c.len);
  TrackBarWidth->setValue(c.width);
  TrackBarDensity->setValue(c.density);
  TrackBarLenRandom->setValue(c.lenRandom);
  TrackBarWidthRandom->setValue(c.widthRandom);
  TrackBarDensityRandom->setValue(c.densityRandom);
  if (UpDownWaveNum) {
    UpDownWaveNum->SetPosition(c.waveNum);
    TrackBarWavePower->setValue(c.wavePower);
    TrackBarWavePhase->setValue(c.wavePhase);
  }
  resetting = was;
  // The labels are refreshed once here because the silenced handlers skipped UpdateChild, which
  // would have refreshed them.
  UpdateLabel();
}

std::vector<int> TFormFilterLine::State() const {
  const TLineControls c = LineControls();
  // Antialias is not part of the state; clicking its box takes its own snapshot and previews at
  // once.
  return {c.len, c.width, c.density, c.lenRandom, c.widthRandom, c.densityRandom, c.waveNum, c.wavePower,
          c.wavePhase};
}

void TFormFilterLine::UpdateLabel() {
  LabelLenValue->setText(QString::number(TrackBarLen->value()));
  LabelWidthValue->setText(QString::fromStdU16String(LineWidthText(TrackBarWidth->value(), LineDialogDpi())));
  LabelDensityValue->setText(QString::number(TrackBarDensity->value()));
  LabelLenRandomValue->setText(QString::number(TrackBarLenRandom->value()));
  LabelWidthRandomValue->setText(QString::number(TrackBarWidthRandom->value()));
  LabelDensityRandomValue->setText(QString::number(TrackBarDensityRandom->value()));
  if (TrackBarWavePower) {
    LabelWavePowerValue->setText(QString::number(TrackBarWavePower->value()));
    LabelWavePhaseValue->setText(QString::number(TrackBarWavePhase->value()));
  }
}

// dragDone forces a full preview even when the positions equal the snapshot.
bool TFormFilterLine::StateChanged() const { return dragDone || State() != snapshot; }

void TFormFilterLine::InitState() {
  snapshot = State();
  dragDone = false;
  Timer->Changed();
}

void TFormFilterLine::UpdateWaveEnabled() {
  if (!UpDownWaveNum) return;
  const bool on = LineControls().waveNum != 0;
  for (QWidget* w : {static_cast<QWidget*>(TrackBarWavePower), static_cast<QWidget*>(TrackBarWavePhase),
                     static_cast<QWidget*>(LabelWavePower), static_cast<QWidget*>(LabelWavePhase),
                     static_cast<QWidget*>(LabelWavePowerValue), static_cast<QWidget*>(LabelWavePhaseValue)}) {
    // Only widgets whose state differs are touched, since this runs on every timer tick.
    if (w->isEnabled() != on) w->setEnabled(on);
  }
}

void TFormFilterLine::TimerTimer() {
  UpdateWaveEnabled();
  Timer->OnTick();
}

void TFormFilterLine::TrackBarLenChange() {
  if (resetting) return;
  // A move draws a fast preview at once and pushes the full one back by the quiet period; both are
  // skipped while resetting.
  UpdateChild(true);
  Timer->Changed();
}

void TFormFilterLine::ButtonRndClick() {
  // The new seed is the timer's tick; Filter uses the same seed, so OK applies the lines last
  // previewed.
  seed = static_cast<uint32_t>(Timer->tick());
  UpdateChild(false);
}

void TFormFilterLine::Prepare() {
  // Initialize may move the controls, so the labels and the snapshot are taken after it.
  Initialize();
  UpdateLabel();
  InitState();
}

void TFormFilterLine::InitializeCentre(double* x, double* y) {
  TMDIChild* child = FilterCanvas();
  // Without a canvas x and y are left as the caller set them.
  if (!child) return;
  CMangaEngine* doc = child->Engine();
  const CMangaLayer* layer = doc->ActiveLayer();
  // Antialias is disabled on 1-bit layers; with no active layer it stays enabled.
  CheckBoxAADraw->setEnabled(!layer || layer->type != kLayer1bpp);
  int cx = doc->width / 2;
  int cy = doc->height / 2;
  const CMangaSelect* sel = doc->ActiveSelect();
  // With a selection the centre is that of its allocated rectangle; otherwise the document's, with
  // integer halves: 2000, 1500 for a 4000 x 3000 page.
  if (sel && HasAllocatedTile(sel->mask)) RectCentre(sel->mask.AllocatedRectDetail(), &cx, &cy);
  *x = cx;
  *y = cy;
}

void TFormFilterLine::UpdateChild(bool fast) {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  UpdateLabel();
  // lastPreviewMs goes with each preview so that a slow full preview makes the fast ones after it
  // draw 1-pixel lines.
  PreviewLines(child, Figure(), seed, fast, &lastPreviewMs);
}

void TFormFilterLine::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  const TLineFigure figure = Figure();
  const int lpi = HalftoneLpi();
  ApplyLines(child, UndoLabel(), figure, seed, lpi);
}

void TFormFilterLine::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateWaveEnabled();
  // The first full preview runs on show, after Prepare has taken the snapshot.
  UpdateChild(false);
  // The keyboard focus starts on OK only when OK can be pressed.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
