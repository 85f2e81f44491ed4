/*
 * Builds the levels dialog with fixed positions: a 256 x 100 histogram image, an input and an
 * output arrow bar that the form draws itself, read-only edits for the arrow values, a gamma label
 * and a choice of histogram kind. Mouse events go to the arrows object. Whenever it reports a
 * change, the edits, the histogram and the canvas preview are refreshed together. The entry first
 * reads the active layer's histograms, resets the arrows and may select the histogram kind. On OK,
 * it applies the level table used by the preview to the 32- and 8-bit tiles.
 */
#include "app/filters/form_filter_level.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/canvas/mdi_child.h"
#include "app/l10n/filter_level_str.h"
#include "app/palettes/engine_image.h"
#include "app/filters/filter_entry.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/filters/filter_table.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {
namespace {

// Where the histogram and the two arrow bars lie on the form.
constexpr int kHistX = 44, kHistY = 4, kHistW = 256, kHistH = 100;
// The two bars have the histogram's x and width (44 and 256), so a bar position lines up with a
// histogram column.
const NRECT kInputRect{44, 108, 256, 21};
const NRECT kOutputRect{44, 136, 256, 21};

template <class T>
T* NamedAt(T* control, const char* name, int x, int y, int w, int h) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(x, y, w, h);
  return control;
}

// The read-outs are disabled, so they only show values; the arrows are the only way to change
// them.
QLineEdit* ReadOut(QWidget* parent, const char* name, int x, int y, const char* text) {
  auto* edit = NamedAt(new QLineEdit(QString::fromLatin1(text), parent), name, x, y, 28, 21);
  edit->setEnabled(false);
  return edit;
}

void DrawBar(QPainter* painter, CMultiTrackBar* bar) {
  // The bar is redrawn into its own image before each paint, so it always shows the current
  // arrows.
  bar->UpdateView();
  painter->drawImage(bar->rect.x, bar->rect.y, ImageOf(*bar));
}

}  // namespace

std::u16string TFormFilterLevel::Str(int id) { return FilterLevelStr(id); }
QString TFormFilterLevel::NStr(int id) { return QString::fromStdU16String(Str(id)); }

// arrows is made with the two bar rectangles before any control exists; mouse hits are tested
// against these rectangles.
TFormFilterLevel::TFormFilterLevel(QWidget* parent) : QDialog(parent), arrows(kInputRect, kOutputRect) {
  setObjectName(QStringLiteral("TFormFilterLevel"));
  setWindowTitle(QStringLiteral("レベル補正"));
  setModal(true);
  setFixedSize(418, 194);
  // From the left edge to the bars, right-aligned: "Output" needs more room than the
  // design's two characters.
  LabelInput = NamedAt(new QLabel(QStringLiteral("入力"), this), "LabelInput", 0, 112, 42, 16);
  LabelOutput = NamedAt(new QLabel(QStringLiteral("出力"), this), "LabelOutput", 0, 140, 42, 16);
  for (QLabel* label : {LabelInput, LabelOutput}) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelHistogram = NamedAt(new QLabel(QStringLiteral("ヒストグラム表示"), this), "LabelHistogram", 308, 8, 108, 16);
  // The two entries come from level strings 0 and 1. The selected index is what DrawLevelHistogram
  // receives.
  ComboBoxHist = NamedAt(new QComboBox(this), "ComboBoxHist", 306, 24, 96, 22);
  ComboBoxHist->addItem(NStr(0));
  ComboBoxHist->addItem(NStr(1));
  ComboBoxHist->setCurrentIndex(0);
  LabelGamma = NamedAt(new QLabel(this), "LabelGamma", 306, 84, 108, 16);
  EditLow = ReadOut(this, "EditLow", 308, 108, "0");
  // These are starting texts only; UpdateControl below replaces them with the values from arrows.
  EditMid = ReadOut(this, "EditMid", 336, 108, "128");
  EditHigh = ReadOut(this, "EditHigh", 368, 108, "255");
  EditLow2 = ReadOut(this, "EditLow2", 306, 135, "0");
  EditHigh2 = ReadOut(this, "EditHigh2", 368, 135, "255");
  // The shared OK and Cancel pair, placed where the design puts them.
  OkCancelButtons(this, &BitBtnOk, &BitBtnCancel);
  BitBtnOk->setGeometry(215, 163, 90, 25);
  BitBtnCancel->setGeometry(311, 163, 90, 25);
  // Sized once to the histogram area. UpdateView draws into it, and paintEvent copies it to
  // kHistX, kHistY.
  histImage.Resize(kHistW, kHistH);
  connect(ComboBoxHist, &QComboBox::currentIndexChanged, this, [this] { UpdateView(); });
  UpdateControl();
  UpdateView();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormFilterLevel", this);
}

void TFormFilterLevel::UpdateHist() {
  TMDIChild* child = FilterCanvas();
  // When no canvas is active, a null layer is passed.
  LevelHistograms(child ? child->Engine()->ActiveLayer() : nullptr, &hist);
}

void TFormFilterLevel::InitParams() {
  arrows.InitParams();
  UpdateControl();
  UpdateView();
}

void TFormFilterLevel::UpdateControl() {
  QLineEdit* edits[] = {EditLow, EditMid, EditHigh, EditLow2, EditHigh2};
  // Readout(i) goes to the i-th edit of this array, so the array's order decides which value
  // appears in which edit.
  for (int i = 0; i < 5; ++i) edits[i]->setText(QString::number(arrows.Readout(i)));
  LabelGamma->setText(QString::fromStdU16String(GammaReadout(Gamma())));
}

void TFormFilterLevel::UpdateView() {
  // Positions 0 and 2 of the input bar and the chosen histogram kind are passed to the drawing.
  DrawLevelHistogram(hist, ComboBoxHist->currentIndex(), arrows.inputBar.Pos(0), arrows.inputBar.Pos(2),
                     &histImage);
  // update() schedules paintEvent, which draws both bars and the new histogram.
  update();
}

TFilterRun TFormFilterLevel::Run() const {
  // The table is computed once and captured by value. The same table is passed as all three of
  // FilterLevel's table arguments.
  const TLevelTableInfo t = TableInfo();
  TFilterRun run;
  run.run32 = [t](CFilterInfo* info, CImageTile32* img) { FilterLevel(info, img, &t, &t, &t); };
  run.run8 = [t](CFilterInfo* info, CImageTile8* img) { FilterLevel(info, img, &t, &t, &t); };
  return run;
}

void TFormFilterLevel::UpdateChild() {
  if (TMDIChild* child = FilterCanvas()) PreviewVisible(child, Run());
}

void TFormFilterLevel::Filter() {
  if (TMDIChild* child = FilterCanvas()) EventFilterRun(&child->event, "Filter (Level)", Run());
}

// follow is what arrows reports for the mouse event. Only a reported change refreshes the
// read-outs, the histogram and the preview, so a move that changes nothing costs nothing.
void TFormFilterLevel::AfterPointer(bool follow) {
  if (!follow) return;
  UpdateControl();
  UpdateView();
  UpdateChild();
}

void TFormFilterLevel::FormMouseDown(int x, int y) { AfterPointer(arrows.OnMouseDown(x, y)); }
void TFormFilterLevel::FormMouseMove(int x, int y) { AfterPointer(arrows.OnMouseMove(x, y)); }
void TFormFilterLevel::FormMouseUp(int x, int y) { AfterPointer(arrows.OnMouseUp(x, y)); }

void TFormFilterLevel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawBar(&painter, &arrows.inputBar);
  DrawBar(&painter, &arrows.outputBar);
  painter.drawImage(kHistX, kHistY, ImageOf(histImage));
}

void TFormFilterLevel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

void TFormFilterLevel::mousePressEvent(QMouseEvent* e) {
  // Only the left button starts or ends a drag. Moves are passed on with any button, and arrows
  // decides whether they count.
  if (e->button() == Qt::LeftButton) FormMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
}

void TFormFilterLevel::mouseMoveEvent(QMouseEvent* e) {
  FormMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TFormFilterLevel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) FormMouseUp(e->position().toPoint().x(), e->position().toPoint().y());
}

TFormFilterLevel* FormFilterLevel() {
  return FilterDialog<TFormFilterLevel>();
}

void FilterLevelExecute(int histogram) {
  TFormFilterLevel* form = FormFilterLevel();
  TFilterDialogRoad road;
  road.dialog = form;
  // The histograms are read before InitParams, because its UpdateView draws them. Selecting the
  // kind afterwards redraws through the combo box's change signal if the index changes.
  road.prepare = [form, histogram] {
    form->UpdateHist();
    form->InitParams();
    // Any other histogram value keeps the current choice.
    if (histogram == 0 || histogram == 1) form->ComboBoxHist->setCurrentIndex(histogram);
  };
  road.filter = [form] { form->Filter(); };
  RunFilterDialog(road);
}

}  // namespace sarn
