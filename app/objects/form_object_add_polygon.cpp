/*
 * Gathers a gear-shaped polygon to add from three inputs. The diameter edit and its unit combo
 * feed one CUnitSizeManager through its width slot only, the slider gives the roundness in percent
 * from 1 to 100, and the tooth count edit has an up-down limited to 3 through 200. Changing the
 * slider or the count repaints the preview, whose paint handler rebuilds PreviewView from the
 * current controls each time. GetGear turns these values into a pixel radius, a fraction and a
 * count.
 */
#include "app/objects/form_object_add_polygon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/canvas/canvas_host.h"
#include "app/palettes/engine_image.h"
#include "app/objects/form_object_add.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/up_down.h"
#include "engine/brush/manga_control.h"
#include "engine/draw/fill_polygon.h"
#include "engine/draw/polygon_info.h"
#include "engine/draw/shape.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"
#include "platform/qt/named_control.h"

namespace sarn {
namespace {


// These bounds are shared by ParseGearCount and the up-down control.
constexpr int kMinCount = 3;
constexpr int kMaxCount = 200;

}  // namespace

bool ParseGearCount(const QString& text, int* count) {
  bool ok = false;
  // Surrounding spaces are trimmed, so " 12 " gives 12, while "12.5" fails toInt and "2" is below
  // the minimum.
  const int n = text.trimmed().toInt(&ok);
  if (!ok || n < kMinCount || n > kMaxCount) return false;
  *count = n;
  return true;
}

TFormObjectAddPolygon::TFormObjectAddPolygon(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormObjectAddPolygon"));
  setWindowTitle(QStringLiteral("多角形"));
  setModal(true);
  TabSheetGear = Named(new QGroupBox(QStringLiteral("歯車"), this), "TabSheetGear");
  PaintBox = Named(new TPaintBox(TabSheetGear), "PaintBox");
  PaintBox->setFixedSize(kPreviewSize, kPreviewSize);
  EditR = Named(new QLineEdit(QStringLiteral("100"), TabSheetGear), "EditR");
  ComboBox = Named(new QComboBox(TabSheetGear), "ComboBox");
  AddLengthUnits(ComboBox);
  TrackBar = Named(new QSlider(Qt::Horizontal, TabSheetGear), "TrackBar");
  TrackBar->setRange(1, 100);
  TrackBar->setValue(50);
  TrackBar->setTickInterval(10);
  TrackBar->setTickPosition(QSlider::TicksBelow);
  LabelPer = Named(new QLabel(QStringLiteral("50%"), TabSheetGear), "LabelPer");
  EditNum = Named(new QLineEdit(TabSheetGear), "EditNum");
  UpDown = Named(new TUpDown(TabSheetGear, EditNum, kMinCount, kMaxCount, 5), "UpDown");

  auto* grid = new QGridLayout(TabSheetGear);
  grid->addWidget(PaintBox, 0, 0, 4, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("直径"), TabSheetGear), "LabelDia"), 0, 1);
  grid->addWidget(EditR, 0, 2);
  grid->addWidget(ComboBox, 0, 3);
  grid->addWidget(Named(new QLabel(QStringLiteral("丸み"), TabSheetGear), "LabelRound"), 1, 1);
  grid->addWidget(TrackBar, 1, 2);
  grid->addWidget(LabelPer, 1, 3);
  grid->addWidget(Named(new QLabel(QStringLiteral("角数"), TabSheetGear), "LabelVertex"), 2, 1);
  grid->addWidget(EditNum, 2, 2);
  grid->addWidget(UpDown, 2, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabSheetGear);
  layout->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));

  editR_ = std::make_unique<CQtUnitEdit>(EditR);
  comboR_ = std::make_unique<CQtUnitCombo>(ComboBox);
  // The height pair is null, so only the width slot of this manager is used.
  DiameterUnits.Init(editR_.get(), comboR_.get(), nullptr, nullptr);
  DiameterUnits.SetX(kUnitPixel, 100.0, Dpi);
  PreviewView.Resize(kPreviewSize, kPreviewSize);

  PaintBox->onPaint = [this](QPainter* painter) {
    // The preview is rebuilt on every paint rather than cached.
    UpdatePreview();
    painter->drawImage(0, 0, ImageOf(PreviewView));
  };
  connect(TrackBar, &QSlider::valueChanged, this, [this](int v) {
    LabelPer->setText(QStringLiteral("%1%").arg(v));
    PaintBox->update();
  });
  connect(EditR, &QLineEdit::textEdited, this, [this] { DiameterUnits.OnWidthKeyUp(Dpi); });
  connect(ComboBox, &QComboBox::activated, this, [this] { DiameterUnits.OnSelectUnitX(Dpi); });
  // textChanged also fires for text set from code, such as up-down steps, so those repaint too.
  connect(EditNum, &QLineEdit::textChanged, PaintBox, [this] { PaintBox->update(); });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormObjectAddPolygon", this);
}

TFormObjectAddPolygon::~TFormObjectAddPolygon() = default;

bool TFormObjectAddPolygon::GetGear(double* radius, double* roundness, int* count) const {
  int n = 0;
  // On failure nothing is written. The radius comes from the manager's pixel width rather than the
  // edit's text, so a 100 px diameter gives 50.
  if (!ParseGearCount(EditNum->text(), &n)) return false;
  *radius = DiameterUnits.widthPx * 0.5;
  *roundness = TrackBar->value() / 100.0;
  *count = n;
  return true;
}

void TFormObjectAddPolygon::UpdatePreview() {
  // The checkerboard is laid first, so an invalid count leaves the preview empty.
  PreviewView.FillChecker(TBpp32(0xFFFFFFFFu), TBpp32(0xFFE8E8E8u), 5);
  int n = 0;
  if (!ParseGearCount(EditNum->text(), &n)) return;
  CShape gear;
  // The preview is centred at (50, 50) with a fixed 45 regardless of the diameter, so it shows the
  // shape but not the size.
  gear.Gear(kPreviewSize / 2, kPreviewSize / 2, 45, TrackBar->value() / 100.0, n);
  // The colour and antialiasing come from the canvas control's current settings.
  const CMangaControl* control = CanvasHost().Control();
  CPolygonInfo info;
  info.antialias = control->fillAA;
  info.oversample = control->fillAA;
  FillPolygon(&PreviewView, gear.points, control->Color(), 255, &info);
}

}  // namespace sarn
