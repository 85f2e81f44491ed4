/*
 * Builds the canvas size dialog around CCanvasSizeModel. The size edits and unit combos reach the
 * model through unit adapters, a 60 x 60 box picks the anchor cell, and a 125 x 137 box previews
 * the document with the new canvas outlined. Both boxes paint from off-screen images that
 * UpdateView redraws after every edit, unit change or anchor click. Fill loads the document's
 * pixel size, then Initialize takes the thumbnail that the preview centres; the constructor draws
 * nothing into the images, so Fill must run before showing.
 */
#include "app/shell/form_canvas_size.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"
#include "engine/document/manga_engine.h"
#include "engine/raster/stretch.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"

namespace sarn {

void FillUnitCombo(QComboBox* combo) {
  combo->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch"), QStringLiteral("%")});
  // Index 0, pixel, is the starting unit.
  combo->setCurrentIndex(0);
}

QImage DocumentThumb(CMangaEngine* engine, int w, int h) {
  // Both sides are held at 1 or more, so a zero fitted size still gives a usable image.
  QImage out(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
  out.fill(Qt::white);
  if (!engine) return out;
  const CImage32& navi = engine->naviImage;
  // A navigator image of at most 1 x 1 counts as none, leaving the thumbnail plain white.
  if (navi.width <= 1 && navi.height <= 1) return out;
  CImage32 small(out.width(), out.height());
  Stretch32(&small, &navi, 0, 0, small.width, small.height, kStretchAverage, nullptr);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      // Transparent paper shows white, as the canvas shows it.
      const TBpp32 p = *small.PixelAddress(x, y);
      // Blends over white: with c = 0 and alpha 128, (0 + 255 * 127) / 255 = 127; alpha 255 keeps
      // c, and alpha 0 gives 255.
      auto over = [&p](int c) { return (c * p.a + 255 * (255 - p.a)) / 255; };
      out.setPixel(x, y, qRgb(over(p.r), over(p.g), over(p.b)));
    }
  return out;
}

namespace {
// Outlines a box dx + 1 by dy + 1 pixels; the side lines skip the corners so no pixel is drawn
// twice, which keeps the half-transparent anchor colour even.
void DrawBox(QImage& img, int x0, int y0, int dx, int dy, QColor colour) {
  QPainter p(&img);
  p.setPen(colour);
  p.drawLine(x0, y0, x0 + dx, y0);
  p.drawLine(x0, y0 + dy, x0 + dx, y0 + dy);
  p.drawLine(x0, y0 + 1, x0, y0 + dy - 1);
  p.drawLine(x0 + dx, y0 + 1, x0 + dx, y0 + dy - 1);
}
}  // namespace

TFormCanvasSize::TFormCanvasSize(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormCanvasSize"));
  setModal(true);
  auto* grid = new QGridLayout;
  EditWidth = new QLineEdit(QStringLiteral("512"), this);
  EditWidth->setObjectName(QStringLiteral("EditWidth"));
  EditHeight = new QLineEdit(QStringLiteral("512"), this);
  EditHeight->setObjectName(QStringLiteral("EditHeight"));
  ComboBoxX = new QComboBox(this);
  ComboBoxX->setObjectName(QStringLiteral("ComboBoxX"));
  ComboBoxY = new QComboBox(this);
  ComboBoxY->setObjectName(QStringLiteral("ComboBoxY"));
  FillUnitCombo(ComboBoxX);
  FillUnitCombo(ComboBoxY);
  CheckBoxAspect = new QCheckBox(QStringLiteral("縦横比を固定"), this);
  CheckBoxAspect->setObjectName(QStringLiteral("CheckBoxAspect"));
  PaintBox = new QWidget(this);
  PaintBox->setObjectName(QStringLiteral("PaintBox"));
  PaintBox->setFixedSize(60, 60);
  PaintBox2 = new QWidget(this);
  PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
  PaintBox2->setFixedSize(125, 137);
  grid->addWidget(Named(new QLabel(QStringLiteral("幅"), this), "LabelWidth"), 0, 0);
  grid->addWidget(EditWidth, 0, 1);
  grid->addWidget(ComboBoxX, 0, 2);
  grid->addWidget(Named(new QLabel(QStringLiteral("高さ"), this), "LabelHeight"), 1, 0);
  grid->addWidget(EditHeight, 1, 1);
  grid->addWidget(ComboBoxY, 1, 2);
  grid->addWidget(CheckBoxAspect, 2, 1, 1, 2);
  grid->addWidget(Named(new QLabel(QStringLiteral("基準位置"), this), "LabelDatums"), 3, 0);
  grid->addWidget(PaintBox, 3, 1);
  grid->addWidget(PaintBox2, 0, 3, 4, 1);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  box->addWidget(StatusBar);
  for (QLineEdit* e : {EditWidth, EditHeight}) e->setAttribute(Qt::WA_InputMethodEnabled, false);

  widthEdit_ = std::make_unique<CQtUnitEdit>(EditWidth);
  heightEdit_ = std::make_unique<CQtUnitEdit>(EditHeight);
  widthUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxX);
  heightUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxY);
  model.sizeManager.Init(widthEdit_.get(), widthUnit_.get(), heightEdit_.get(), heightUnit_.get());
  // These sizes match the fixed sizes of PaintBox and PaintBox2, because the event filter draws
  // each image at 0, 0 without scaling.
  anchorView = QImage(60, 60, QImage::Format_ARGB32);
  previewView = QImage(125, 137, QImage::Format_ARGB32);
  connect(EditWidth, &QLineEdit::textEdited, this, [this] {
    model.aspect = CheckBoxAspect->isChecked();
    model.WidthKeyUp();
    UpdateView();
  });
  connect(EditHeight, &QLineEdit::textEdited, this, [this] {
    model.aspect = CheckBoxAspect->isChecked();
    model.HeightKeyUp();
    UpdateView();
  });
  // The unit combos leave model.aspect as the last edit set it.
  connect(ComboBoxX, &QComboBox::activated, this, [this] {
    model.SelectUnitX();
    UpdateView();
  });
  connect(ComboBoxY, &QComboBox::activated, this, [this] {
    model.SelectUnitY();
    UpdateView();
  });
  PaintBox->installEventFilter(this);
  PaintBox2->installEventFilter(this);
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormCanvasSize", this);
}

TFormCanvasSize::~TFormCanvasSize() = default;

void TFormCanvasSize::Fill(CMangaEngine* document) {
  engine = document;
  // Without a document the model and the images are left as they were.
  if (!engine) return;
  model.Fill(engine->width, engine->height, engine->dpi);
  Initialize();
}

void TFormCanvasSize::Initialize() {
  NRECT thumb;
  model.FitPreview(previewView.width(), previewView.height(), &thumb);
  thumbView = DocumentThumb(engine, thumb.width, thumb.height);
  UpdateView();
}

void TFormCanvasSize::UpdateView() {
  anchorView.fill(0xFFFFFFFF);
  int x0, y0, d;
  model.AnchorCell(anchorView.width(), &x0, &y0, &d);
  DrawBox(anchorView, x0, y0, d, d, QColor(255, 0, 0, 128));
  previewView.fill(0xFF808080);
  // Centres the thumbnail: for a preview 125 wide and a thumbnail 100 wide, x = 62 - 50 = 12.
  NRECT thumb(previewView.width() / 2 - thumbView.width() / 2, previewView.height() / 2 - thumbView.height() / 2,
              thumbView.width(), thumbView.height());
  {
    QPainter p(&previewView);
    p.drawImage(thumb.x, thumb.y, thumbView);
  }
  int dx, dy;
  // The model places the new canvas's outline relative to where the thumbnail was drawn.
  model.Outline(thumb, &x0, &y0, &dx, &dy);
  DrawBox(previewView, x0, y0, dx, dy, QColor(255, 0, 0));
  PaintBox->update();
  PaintBox2->update();
}

bool TFormCanvasSize::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && (watched == PaintBox || watched == PaintBox2)) {
    QPainter p(static_cast<QWidget*>(watched));
    p.drawImage(0, 0, watched == PaintBox ? anchorView : previewView);
    // The event is consumed, so the widget does no painting of its own over the image.
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress && watched == PaintBox) {
    const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The model maps the click to an anchor cell using the box width, then both views are redrawn
    // with it.
    model.Click(pos.x(), pos.y(), PaintBox->width());
    UpdateView();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormCanvasSize::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditWidth->setFocus();
  EditWidth->selectAll();
}

}  // namespace sarn
