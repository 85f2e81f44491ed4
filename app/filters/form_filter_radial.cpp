/*
 * Runs the radial blur dialog. Initialize takes the centre from the document's middle, or from the
 * middle of the selection mask shifted into layer coordinates, and makes a 32-bit and an 8-bit
 * thumbnail of the active layer. UpdateView redraws the 150-pixel box from a checker, a blurred
 * copy of the thumbnail for the layer's kind, and a ringed marker, with centre and strength scaled
 * by place.scale. Presses and drags in the box move the centre and redraw. Filter hands the
 * canvas's event Run's closures, built from the unscaled slider value and the layer-space centre.
 */
#include "app/filters/form_filter_radial.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/filters/motion_blur.h"
#include "engine/raster/tile_blt.h"
#include "engine/raster/tile_count.h"

namespace sarn {
namespace {

// Side of the square preview box in pixels; BlurredThumb also uses it for the blur's rectangle.
constexpr int kRadialBox = 150;

// The thumbnail into tiles, blurred there, laid over the box at the thumbnail's place.
template <class TTile, class TFlat>
void BlurredThumb(CImageViewWin32* view, const TFlat& thumb, const TThumbPlace& place, double strength, int cx,
                  int cy) {
  auto tiles = std::make_unique<TTile>();
  // If Resize fails, the box keeps only its checker and the marker, which UpdateView draws
  // afterwards.
  if (!tiles->Resize(thumb.width, thumb.height)) return;
  CBltInfo<typename TTile::PixelType> copy;
  copy.type = kBltCopy;
  // The blur runs on this copy, so thumb stays unblurred and every redraw starts from the layer as
  // it is.
  BltT(&copy, *tiles, 0, 0, &thumb, 0, 0, thumb.width, thumb.height);
  CFilterInfo info;
  // The rectangle spans the whole 150×150 box, not the thumbnail's own width and height.
  info.rect = NRECT(0, 0, kRadialBox, kRadialBox);
  RadialBlur(&info, *tiles, strength, cx, cy, 0);
  CBltInfo<TBpp32> show;
  show.type = kBltNormal;
  show.color = Bpp32(0xFF000000);
  // Lands at place.x, place.y, the thumbnail's offset inside the box.
  BltP(&show, static_cast<CImage32*>(view), place.x, place.y, *tiles, 0, 0, thumb.width, thumb.height);
}

// Fills an antialiased circle of radius r at (x, y) in one colour.
void Disc(CImageViewWin32* image, double x, double y, double r, TBpp32 colour) {
  CCircleInfo<TBpp32> disc;
  disc.colour = colour;
  FillCircleAA(image, x, y, r, &disc);
}

}  // namespace

TFormFilterRadial::TFormFilterRadial(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormFilterRadial"));
  setWindowTitle(QStringLiteral("放射状ぼかし"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  PaintBox = PictureBox(this, "PaintBox", &previewImage, kRadialBox, kRadialBox);
  PaintBox->setCursor(Qt::ArrowCursor);
  PaintBox->onPointer = [this](int x, int y, int phase) { PaintBoxMouse(x, y, phase); };
  LabelStrength = Label(this, "LabelStrength", QStringLiteral("強さ"));
  // Range 1 to 256, starting at 25, which is why LabelStrengthValue starts as "25".
  TrackBarStrength = TrackBar(this, "TrackBarStrength", 1, 256, 25, 32);
  TrackBarStrength->setMinimumWidth(150);
  LabelStrengthValue = Label(this, "LabelStrengthValue", QStringLiteral("25"));
  LabelStrengthValue->setMinimumWidth(30);
  auto* grid = new QGridLayout;
  grid->addWidget(LabelStrength, 0, 0);
  grid->addWidget(TrackBarStrength, 0, 1);
  grid->addWidget(LabelStrengthValue, 0, 2);
  PreviewBoxLayout(this, PaintBox, grid, &BitBtnOk, &BitBtnCancel);
  // A slider change redraws only the box and the number; the canvas is not previewed.
  connect(TrackBarStrength, &QSlider::valueChanged, this, [this](int v) {
    UpdateView();
    LabelStrengthValue->setText(QString::number(v));
  });
  // Runs before any Initialize: thumbKind is -1, so the box shows only the checker and the marker.
  UpdateView();
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterRadial", this);
}

TFilterRun TFormFilterRadial::Run(double strength, int cx, int cy) {
  TFilterRun run;
  // Both closures capture strength and centre by value, so the run keeps the values from the
  // moment Filter called it.
  run.run32 = [=](CFilterInfo* info, CImageTile32* img) { RadialBlur(info, *img, strength, cx, cy, 0); };
  run.run8 = [=](CFilterInfo* info, CImageTile8* img) { RadialBlur(info, *img, strength, cx, cy, 0); };
  return run;
}

void TFormFilterRadial::Initialize() {
  TMDIChild* child = FilterCanvas();
  // thumbKind is reset before the early returns, so with no canvas or layer no stale thumbnail is
  // blurred.
  thumbKind = -1;
  if (!child) return;
  CMangaEngine* doc = child->Engine();
  CMangaLayer* layer = doc->ActiveLayer();
  if (!layer) return;
  // The default centre is the document's middle, e.g. 1000×1400 gives (500, 700), and is not
  // shifted by the layer's offset.
  centerX = doc->width / 2;
  centerY = doc->height / 2;
  const CMangaSelect* sel = doc->ActiveSelect();
  // With allocated mask tiles, the centre is the middle of their rectangle in layer coordinates: a
  // middle of (600, 400) and a layer offset of (100, 50) give (500, 350).
  if (sel && HasAllocatedTile(sel->mask)) {
    RectCentre(sel->mask.AllocatedRectDetail(), &centerX, &centerY);
    centerX -= layer->ofsx;
    centerY -= layer->ofsy;
  }
  place = ThumbPlace(layer->Width(), layer->Height(), kRadialBox, kRadialBox);
  thumb32.Resize(place.width, place.height);
  thumb8.Resize(place.width, place.height);
  // Both thumbnails are cleared first, so whatever UpdateThumb leaves untouched stays blank.
  thumb32.Fill(TBpp32());
  thumb8.Fill(TBpp8());
  layer->UpdateThumb(&thumb32, &thumb8);
  thumbKind = layer->type;
  UpdateView();
}

void TFormFilterRadial::UpdateView() {
  FillPreviewChecker(&previewImage, 4, Bpp32(0xFFE8E8E8));
  // The centre and strength are scaled into thumbnail pixels: a centre of 500 at scale 0.1 becomes
  // 50, and a strength of 25 becomes 2.5.
  const int scx = static_cast<int>(centerX * place.scale);
  const int scy = static_cast<int>(centerY * place.scale);
  const double strength = TrackBarStrength->value() * place.scale;
  if (FilterCanvas()) {
    // Only 32-bit and 8-bit layers get a blurred thumbnail; any other kind shows the bare checker.
    if (thumbKind == kLayer32bpp) BlurredThumb<CImageTile32>(&previewImage, thumb32, place, strength, scx, scy);
    if (thumbKind == kLayer8bpp) BlurredThumb<CImageTile8>(&previewImage, thumb8, place, strength, scx, scy);
  }
  const double mx = place.x + scx;
  const double my = place.y + scy;
  // Black, white and black discs of radius 8.5, 7 and 4 are drawn over the blur, so the marker
  // shows on light or dark pixels.
  Disc(&previewImage, mx, my, 8.5, Bpp32(0xFF000000));
  Disc(&previewImage, mx, my, 7.0, Bpp32(0xFFFFFFFF));
  Disc(&previewImage, mx, my, 4.0, Bpp32(0xFF000000));
  PaintBox->update();
}

void TFormFilterRadial::PaintBoxMouse(int x, int y, int phase) {
  // Phase 2 is the release and is ignored; a press and each held move both move the centre.
  if (phase == 2) return;
  // Not held to the layer: a centre beside it blurs toward a point outside.
  RadialCentreAt(place, x, y, &centerX, &centerY);
  UpdateView();
}

void TFormFilterRadial::Filter() {
  TMDIChild* child = FilterCanvas();
  if (!child) return;
  EventFilterRun(&child->event, "Filter (RadialBlur)", Run(TrackBarStrength->value(), centerX, centerY));
}

void TFormFilterRadial::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateView();
  // The OK button takes the focus only if it is enabled.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

TFormFilterRadial* FormFilterRadial() { return LastingForm<TFormFilterRadial>(); }

void FilterRadialExecute() {
  TFormFilterRadial* form = FormFilterRadial();
  // Initialize is handed over as the form's preparation, so the centre and thumbnail are rebuilt
  // at each opening.
  RunFilterForm(form, [form] { form->Initialize(); });
}

}  // namespace sarn
