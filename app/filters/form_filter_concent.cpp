/*
 * Builds the concentration lines dialog on the shared line form and adds the aspect row (-100 ..
 * 100) and a 200 x 293 thumbnail box, in which a left-button press or drag moves the centre.
 * Initialize fits the document into the box with ThumbPlace, draws it into thumb and sets the
 * centre. UpdateView then copies thumb over a checker into thumbView and draws a marker on it.
 * Figure builds the line generator from the controls and rasterises it around the centre, and
 * State adds the aspect to the base form's values.
 */
#include "app/filters/form_filter_concent.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_form_parts.h"
#include "app/filters/filter_host.h"
#include "engine/view/manga_view_preview.h"

namespace sarn {
namespace {

// The thumbnail box size: ThumbPlace fits the document into it, and the marker is drawn in its
// coordinates.
constexpr int kConcentBoxW = 200;
constexpr int kConcentBoxH = 293;

}  // namespace

TFormFilterConcent::TFormFilterConcent(QWidget* parent) : TFormFilterLine(parent, 50, true) {
  setObjectName(QStringLiteral("TFormFilterConcent"));
  setWindowTitle(QStringLiteral("集中線"));
  TrackBarAspect = AddRow("TrackBarAspect", "LabelAspect", QStringLiteral("縦横比"), -100, 100, 0,
                          "LabelAspectValue", &LabelAspectValue);
  // The antialias box goes on a new row under the aspect, in the bars' column.
  Grid->addWidget(CheckBoxAADraw, Grid->rowCount(), 1);
  PaintBox = PictureBox(this, "PaintBox", &thumbView, kConcentBoxW, kConcentBoxH);
  PaintBox->onPointer = [this](int x, int y, int phase) { PaintBoxMouse(x, y, phase); };
  auto* top = new QHBoxLayout;
  top->addWidget(PaintBox, 0, Qt::AlignTop);
  top->addLayout(Grid);
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(top);
  box->addLayout(ButtonRow());
  connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
  UpdateLabel();
  UpdateView();
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterConcent", this);
}

void TFormFilterConcent::Initialize() {
  TMDIChild* child = FilterCanvas();
  // Without a canvas, the thumbnail, placement and centre keep their earlier values.
  if (!child) return;
  CMangaEngine* doc = child->Engine();
  InitializeCentre(&centreX, &centreY);
  place = ThumbPlace(doc->width, doc->height, kConcentBoxW, kConcentBoxH);
  // thumb holds only the fitted size; place.x and place.y offset it inside the box.
  thumb.Resize(place.width, place.height);
  DrawThumbnail(doc, &thumb);
  UpdateView();
}

void TFormFilterConcent::GetLineInfo(CFilterLine* g) const { sarn::GetLineInfo(LineControls(), TrackBarAspect->value(), g); }

std::vector<int> TFormFilterConcent::State() const {
  std::vector<int> s = TFormFilterLine::State();
  s.push_back(TrackBarAspect->value());
  return s;
}

void TFormFilterConcent::UpdateLabel() {
  TFormFilterLine::UpdateLabel();
  LabelAspectValue->setText(QString::number(TrackBarAspect->value()));
}

TLineFigure TFormFilterConcent::Figure() {
  // Cleared first so that nothing from an earlier figure carries over. The returned rasteriser
  // refers to line_ and the centre members, so it uses this form's current values.
  line_ = CFilterLine();
  GetLineInfo(&line_);
  return {&line_, [this](NRECT* r, double s) { line_.Rasterlize(r, s, centreX, centreY); }};
}

void TFormFilterConcent::UpdateView() {
  FillPreviewChecker(&thumbView, 5, TBpp32(232, 232, 232, 255));
  // A thumb no larger than 1 x 1, as before Initialize has run, is not drawn, and only the checker
  // shows.
  if (thumb.width > 1 || thumb.height > 1) {
    for (int y = 0; y < thumb.height; ++y) {
      for (int x = 0; x < thumb.width; ++x) {
        const int vx = place.x + x;
        const int vy = place.y + y;
        // Each pixel is clipped to the view, so a placement that reaches past the box never writes
        // outside it.
        if (vx >= 0 && vy >= 0 && vx < thumbView.width && vy < thumbView.height) {
          thumbView.PixelSetNC(vx, vy, thumb.PixelGet(x, y));
        }
      }
    }
  }
  // Maps the centre from document pixels to the box. For example, with scale 0.25, centreX 400 and
  // place.x 10, mx is 110.
  const int mx = static_cast<int>(place.x + place.scale * centreX);
  const int my = static_cast<int>(place.y + place.scale * centreY);
  // A red 6 x 6 square with a white 4 x 4 square inside it, around the mapped centre.
  thumbView.Fill(mx - 3, my - 3, 6, 6, Bpp32(0xFFFF0000));
  thumbView.Fill(mx - 2, my - 2, 4, 4, Bpp32(0xFFFFFFFF));
  PaintBox->update();
}

void TFormFilterConcent::PaintBoxMouse(int x, int y, int phase) {
  // A release only records that the drag has ended; the centre stays where the last press or move
  // put it.
  if (phase == 2) {
    dragDone = true;
    return;
  }
  // The centre may lie outside the document: lines from beyond its edge are allowed.
  ThumbPointAt(place, x, y, &centreX, &centreY);
  UpdateView();
  // The canvas preview follows every press and move, not only the release.
  UpdateChild(true);
}

void TFormFilterConcent::ButtonResetClick() {
  // resetting is raised only while the controls are set by code and is cleared before the single
  // label and preview refresh below.
  resetting = true;
  SetLineControls(TLineControls());
  TrackBarAspect->setValue(0);
  resetting = false;
  UpdateLabel();
  UpdateChild(false);
  InitState();
}

TFormFilterConcent* FormFilterConcent() { return LastingForm<TFormFilterConcent>(); }

void FilterConcentExecute() {
  TFormFilterConcent* form = FormFilterConcent();
  RunFilterForm(form, [form] { form->Prepare(); });
}

}  // namespace sarn
