/*
 * Builds the modal property dialog of image objects: a name, opacity, a resolution list that also
 * accepts typed values, a magnification percent, X and Y repeat counts, and a preview. GetStyle
 * copies an object's record into the controls and SetStyle copies them back into a record;
 * ApplyStyle runs SetStyle on the current object of the active document and makes its window
 * redraw. The preview box rebuilds PreviewView through UpdateView on every paint, centring
 * PreviewImage on a checkerboard. Moving the opacity slider repaints the preview, and releasing it
 * applies the style at once.
 */
#include "app/objects/form_object_img.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/canvas/mdi_child.h"
#include "app/palettes/engine_image.h"
#include "app/objects/object_dialog_parts.h"
#include "app/objects/object_style_values.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/up_down.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/blt_info.h"
#include "engine/util/units.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/trackbar_widget.h"

namespace sarn {
TFormObjectImg::TFormObjectImg(IPaletteHost* host, QWidget* parent)
    : QDialog(parent), Alpha(this, AlphaCaptionTruncated), host_(host) {
  setObjectName(QStringLiteral("FormObjectImg"));
  setWindowTitle(QStringLiteral("画像オブジェクトのプロパティ"));
  setModal(true);
  PaintBoxAlpha = Alpha.PaintBox;
  LabelAlpha = Alpha.Label;

  PaintBoxPreview = NamedControl(new TPaintBox(this), "PaintBoxPreview");
  PaintBoxPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
  // The buffer is the paint box's exact size, so drawing it at 0,0 covers the box with nothing
  // left over.
  PreviewView.Resize(kPreviewWidth, kPreviewHeight);
  PaintBoxPreview->onPaint = [this](QPainter* p) {
    // The preview is composed again on each paint rather than kept, so it always shows the current
    // PreviewImage.
    UpdateView();
    p->drawImage(0, 0, ImageOf(PreviewView));
  };
  EditName = NamedControl(new QLineEdit(this), "EditName");
  ComboBoxDpi = NamedControl(new QComboBox(this), "ComboBoxDpi");
  ComboBoxDpi->setEditable(true);
  // Numbers only, so the input method stays off.
  ComboBoxDpi->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBoxDpi->addItems({QStringLiteral("75"), QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("600")});
  ComboBoxDpi->setEditText(QStringLiteral("150"));
  EditZoom = NumberEdit(this, "EditZoom", "100", 56);
  // Magnification is kept in percent, from 1 to 10000 with 100 at the start; SetStyle divides it
  // by 100.
  UpDownZoom = NamedControl(new TUpDown(this, EditZoom, 1, 10000, 100, 10), "UpDownZoom");
  EditRepeatX = NumberEdit(this, "EditRepeatX", "1", 56);
  EditRepeatY = NumberEdit(this, "EditRepeatY", "1", 56);
  // Each repeat count is held between 1 and 1024.
  UpDownRepeatX = NamedControl(new TUpDown(this, EditRepeatX, 1, 1024, 1), "UpDownRepeatX");
  UpDownRepeatY = NamedControl(new TUpDown(this, EditRepeatY, 1, 1024, 1), "UpDownRepeatY");
  StatusBar = NamedControl(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);

  auto label = [this](const char* name, const char* text) {
    return NamedControl(new QLabel(QString::fromUtf8(text), this), name);
  };
  auto* grid = new QGridLayout;
  grid->addWidget(label("LabelName", "名前"), 0, 0);
  grid->addWidget(EditName, 0, 1, 1, 4);
  grid->addWidget(label("LabelOpacity", "不透明度"), 1, 0);
  grid->addWidget(PaintBoxAlpha, 1, 1, 1, 3);
  grid->addWidget(LabelAlpha, 1, 4);
  grid->addWidget(label("LabelReso", "解像度"), 2, 0);
  grid->addWidget(ComboBoxDpi, 2, 1, 1, 2);
  grid->addWidget(label("LabelDpiUnit", "dpi"), 2, 3);
  grid->addWidget(label("LabelMul", "拡大率"), 3, 0);
  grid->addWidget(EditZoom, 3, 1);
  grid->addWidget(UpDownZoom, 3, 2);
  grid->addWidget(label("LabelZoomUnit", "%"), 3, 3);
  grid->addWidget(label("LabelRepeat", "繰り返し"), 4, 0);
  grid->addWidget(label("LabelRepeatX", "X"), 4, 1);
  grid->addWidget(EditRepeatX, 4, 2);
  grid->addWidget(UpDownRepeatX, 4, 3);
  grid->addWidget(label("LabelRepeatY", "Y"), 5, 1);
  grid->addWidget(EditRepeatY, 5, 2);
  grid->addWidget(UpDownRepeatY, 5, 3);
  auto* right = new QVBoxLayout;
  right->addLayout(grid);
  right->addStretch();
  right->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  auto* row = new QHBoxLayout;
  row->addWidget(PaintBoxPreview, 0, Qt::AlignTop);
  row->addLayout(right);
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(row);
  box->addWidget(StatusBar);

  // While dragging, only the preview follows; the object is written only when the slider is
  // released.
  Alpha.onChange = [this](bool released) {
    PaintBoxPreview->update();
    if (released) ApplyStyle();
  };
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormObjectImg", this);
}

void TFormObjectImg::GetStyle(const CMangaVector* object) {
  if (!object) return;
  const TMangaVectorProp& p = object->prop;
  EditName->setText(QString::fromStdU16String(p.name));
  Alpha.SetValue(p.alpha);
  ComboBoxDpi->setEditText(QString::number(p.dpi));
  // zoomx is a factor; times 100 and rounded half away from zero it becomes a percent, e.g. 0.125
  // gives 12.5 and shows 13.
  UpDownZoom->SetPosition(RoundHalfAway(p.zoomx * 100.0));
  // Only zoomx is read, since SetStyle writes the same value to both axes.
  UpDownRepeatX->SetPosition(p.repeatx);
  UpDownRepeatY->SetPosition(p.repeaty);
}

void TFormObjectImg::SetStyle(TMangaVectorProp& prop) const {
  // The slider value is truncated and clamped to 0..255 before it is narrowed, so an out-of-range
  // value cannot wrap round.
  prop.alpha = static_cast<uint8_t>(std::clamp(TruncInt(Alpha.Value()), 0, 255));
  // E.g. 150 in the box gives 1.5 for both zoomx and zoomy.
  prop.zoomx = prop.zoomy = UpDownZoom->Position() / 100.0;
  prop.repeatx = UpDownRepeatX->Position();
  prop.repeaty = UpDownRepeatY->Position();
  // The text typed or picked is parsed, with the record's current dpi passed in beside it.
  prop.dpi = ParseImageDpi(ComboBoxDpi->currentText().toStdU16String(), prop.dpi);
}

void TFormObjectImg::UpdateView() {
  // With no active document the preview buffer is left as it was.
  if (!host_ || !host_->AC()) return;
  PreviewView.FillChecker(TBpp32(0xFFFFFFFFu), TBpp32(0xFFE0E0E0u), 6);
  // Centring by halves: a 150 wide view and a 100 wide image give x = 75 - 50 = 25; halves round
  // down, so odd sizes sit half a pixel off.
  const int x = PreviewView.width / 2 - PreviewImage.width / 2;
  const int y = PreviewView.height / 2 - PreviewImage.height / 2;
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.opacity = 255;
  PreviewView.Blt(&info, x, y, &PreviewImage);
  const TBpp32 frame(0x80000000u);
  const int w = PreviewImage.width;
  const int h = PreviewImage.height;
  // A one-pixel frame just outside the image: the top and bottom run w + 2 to cover the corners,
  // the sides run only h.
  PreviewView.Fill(x - 1, y - 1, w + 2, 1, frame, kBltNormal);
  PreviewView.Fill(x - 1, y + h, w + 2, 1, frame, kBltNormal);
  PreviewView.Fill(x - 1, y, 1, h, frame, kBltNormal);
  PreviewView.Fill(x + w, y, 1, h, frame, kBltNormal);
  // The opacity caption is refreshed together with the preview.
  Alpha.UpdateCaption();
}

void TFormObjectImg::ApplyStyle() {
  TMDIChild* c = nullptr;
  CMangaVector* object = ActiveObject(host_, &c);
  // Without a current object nothing is written; c is used only after an object was found.
  if (!object) return;
  SetStyle(object->prop);
  c->FormResize();
}

}  // namespace sarn
