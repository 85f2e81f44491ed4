/*
 * Builds the noise dialog, where a strength slider and a colour-mode combo drive a preview box
 * over a pannable window of the active layer. No canvas preview is drawn. Run covers 32-bit tiles
 * (clipped to their allocated area and using the mode), and 8- and 1-bit tiles (without the mode).
 * Initialize reseeds the noise from tick, enables the mode only for 32-bit layers and places the
 * preview window. Filter applies the same noise under one undo record.
 */
#include "app/filters/form_filter_noise.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "engine/document/manga_layer.h"
#include "engine/filters/noise.h"
#include "engine/util/tick.h"

namespace sarn {
namespace {

constexpr int kNoiseBox = 150;

}  // namespace

// tick starts as NTick.
TFormFilterNoise::TFormFilterNoise(QWidget* parent) : QDialog(parent), tick(NTick) {
  setObjectName(QStringLiteral("TFormFilterNoise"));
  setWindowTitle(QStringLiteral("ノイズ"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  PaintBox = PictureBox(this, "PaintBox", &previewImage, kNoiseBox, kNoiseBox);
  PaintBox->onPointer = [this](int x, int y, int phase) {
    if (pan.Pointer(x, y, phase)) UpdateView(false);
    if (phase == 2) UpdateView(true);
  };
  LabelStrength = Label(this, "LabelStrength", QStringLiteral("強度"));
  TrackBar = sarn::TrackBar(this, "TrackBar", 1, 512, 32, 16);
  TrackBar->setMinimumWidth(180);
  LabelValue = Label(this, "LabelValue", QStringLiteral("32"));
  LabelValue->setMinimumWidth(30);
  ComboBox = WithName(new QComboBox(this), "ComboBox");
  ComboBox->addItem(QStringLiteral("RGB"));
  ComboBox->addItem(QStringLiteral("グレースケール"));
  ComboBox->setCurrentIndex(0);
  auto* grid = new QGridLayout;
  grid->addWidget(LabelStrength, 0, 0);
  grid->addWidget(TrackBar, 0, 1);
  grid->addWidget(LabelValue, 0, 2);
  grid->addWidget(ComboBox, 1, 1);
  PreviewBoxLayout(this, PaintBox, grid, &BitBtnOk, &BitBtnCancel);
  // A slider change or a mode change redraws the box with noise at once, with no waiting period.
  connect(TrackBar, &QSlider::valueChanged, this, [this](int v) {
    LabelValue->setText(QString::number(v));
    UpdateView(true);
  });
  connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] { UpdateView(true); });
  UpdateView(true);
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterNoise", this);
}

TFilterRun TFormFilterNoise::Run(double amount, int mode) {
  TFilterRun run;
  run.run32 = [=](CFilterInfo* info, CImageTile32* img) {
    // Empty areas of the layer stay transparent: only its tiles get grain.
    const NRECT target = info->rect;
    const NRECT tiles = img->AllocatedRect();
    // info->rect becomes the overlap of the requested rect and the allocated tiles. If tiles cover
    // only the right half of a requested area, only that half gets noise.
    info->rect.GetAnd(&target, &tiles);
    Noise(info, *img, amount, mode);
  };
  // The 8- and 1-bit runs take no colour mode.
  run.run8 = [=](CFilterInfo* info, CImageTile8* img) { Noise(info, *img, amount); };
  run.run1 = [=](CFilterInfo* info, CImageTile1* img) { Noise(info, *img, amount); };
  return run;
}

void TFormFilterNoise::Initialize() {
  // The seed is taken before the canvas check, so it is renewed even when there is no canvas.
  NoiseSeed(tick());
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  const CMangaLayer* layer = child->Engine()->ActiveLayer();
  // The mode is used only by the 32-bit run, so the combo is enabled only for 32-bit layers.
  ComboBox->setEnabled(layer && layer->type == kLayer32bpp);
  PreviewBoxScroll(child, kNoiseBox, kNoiseBox, &pan.scrollX, &pan.scrollY);
}

void TFormFilterNoise::UpdateView(bool full) {
  TMDIChild* child = FilterCanvas();
  const CMangaLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
  DrawPreviewBox(&previewImage, layer, pan.scrollX, pan.scrollY, full,
                 Run(TrackBar->value(), ComboBox->currentIndex()));
  PaintBox->update();
}

void TFormFilterNoise::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  EventFilterRun(&child->event, "Filter (Noise)", Run(TrackBar->value(), ComboBox->currentIndex()));
}

void TFormFilterNoise::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateView(true);
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

TFormFilterNoise* FormFilterNoise() { return LastingForm<TFormFilterNoise>(); }

void FilterNoiseExecute() {
  TFormFilterNoise* form = FormFilterNoise();
  RunFilterForm(form, [form] { form->Initialize(); });
}

}  // namespace sarn
