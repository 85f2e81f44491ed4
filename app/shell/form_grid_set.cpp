/*
 * Builds the grid settings dialog: a pixel tab and a cm tab, each with width and height edits and
 * a reset button, plus a zoom emphasis unit from 2 to 256 px. The dialog's state travels as
 * TGridSetTexts: Texts reads every field and the current tab, SetTexts writes them back, and each
 * reset button is a round trip through GridSetResetPixel or GridSetResetCm. Callers fill the
 * dialog with SetTexts and read it back with Texts.
 */
#include "app/shell/form_grid_set.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"

namespace sarn {

namespace {
// Makes one tab page and returns its two edits and its reset button through the out pointers; the
// edits start with def as their text, their object names get suffix, and the width and height
// labels get labelSuffix.
QWidget* Page(QWidget* parent, const char* unit, const char* def, QLineEdit** w, QLineEdit** h,
              QPushButton** reset, const QString& suffix, const QString& labelSuffix) {
  auto* page = new QWidget(parent);
  auto* grid = new QGridLayout(page);
  *w = new QLineEdit(QString::fromLatin1(def), page);
  (*w)->setObjectName(QStringLiteral("EditWidth") + suffix);
  *h = new QLineEdit(QString::fromLatin1(def), page);
  (*h)->setObjectName(QStringLiteral("EditHeight") + suffix);
  for (QLineEdit* e : {*w, *h}) e->setAttribute(Qt::WA_InputMethodEnabled, false);
  *reset = new QPushButton(QStringLiteral("リセット"), page);
  (*reset)->setObjectName(QStringLiteral("ButtonReset") + suffix);
  auto* width = new QLabel(QStringLiteral("幅"), page);
  width->setObjectName(QStringLiteral("LabelWidth") + labelSuffix);
  grid->addWidget(width, 0, 0);
  grid->addWidget(*w, 0, 1);
  // The unit labels get no object name.
  grid->addWidget(new QLabel(QString::fromLatin1(unit), page), 0, 2);
  auto* height = new QLabel(QStringLiteral("高さ"), page);
  height->setObjectName(QStringLiteral("LabelHeight") + labelSuffix);
  grid->addWidget(height, 1, 0);
  grid->addWidget(*h, 1, 1);
  grid->addWidget(new QLabel(QString::fromLatin1(unit), page), 1, 2);
  grid->addWidget(*reset, 2, 1);
  return page;
}
}  // namespace

TFormGridSet::TFormGridSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormGridSet"));
  setWindowTitle(QStringLiteral("グリッドの設定"));
  setModal(true);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabSheetPixel = Page(PageControl, "pixel", "100", &EditWidthPixel, &EditHeightPixel, &ButtonResetPixel,
                       QStringLiteral("Pixel"), QString());
  // The cm page's labels take the suffix 2, so their names differ from the pixel page's labels,
  // which get none.
  TabSheetCm = Page(PageControl, "cm", "1.0", &EditWidthCm, &EditHeightCm, &ButtonResetCm,
                    QStringLiteral("Cm"), QStringLiteral("2"));
  PageControl->addTab(TabSheetPixel, QStringLiteral("Pixel"));
  PageControl->addTab(TabSheetCm, QStringLiteral("cm"));
  auto* zoomRow = new QHBoxLayout;
  zoomRow->addWidget(Named(new QLabel(QStringLiteral("拡大時の強調単位"), this), "LabelZoom"));
  UpDownZoom = new QSpinBox(this);
  UpDownZoom->setObjectName(QStringLiteral("UpDownZoom"));
  UpDownZoom->setRange(2, 256);
  UpDownZoom->setValue(8);
  zoomRow->addWidget(UpDownZoom);
  zoomRow->addWidget(new QLabel(QStringLiteral("px"), this));
  auto* box = new QVBoxLayout(this);
  box->addWidget(PageControl);
  box->addLayout(zoomRow);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  box->addWidget(StatusBar);
  connect(ButtonResetPixel, &QPushButton::clicked, this, [this] {
    // All fields are read and written back, not just this tab's, so the tab and the zoom pass
    // through a reset unchanged unless the model function changes them.
    TGridSetTexts t = Texts();
    GridSetResetPixel(&t);
    SetTexts(t);
  });
  connect(ButtonResetCm, &QPushButton::clicked, this, [this] {
    TGridSetTexts t = Texts();
    GridSetResetCm(&t);
    SetTexts(t);
  });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormGridSet", this);
}

void TFormGridSet::SetTexts(const TGridSetTexts& t) {
  EditWidthPixel->setText(QString::fromStdString(t.widthPixel));
  EditHeightPixel->setText(QString::fromStdString(t.heightPixel));
  EditWidthCm->setText(QString::fromStdString(t.widthCm));
  EditHeightCm->setText(QString::fromStdString(t.heightCm));
  PageControl->setCurrentIndex(t.page);
  // The spin box clamps a zoom outside 2 to 256 to the nearest end.
  UpDownZoom->setValue(t.zoom);
}

TGridSetTexts TFormGridSet::Texts() const {
  TGridSetTexts t;
  t.widthPixel = EditWidthPixel->text().toStdString();
  t.heightPixel = EditHeightPixel->text().toStdString();
  t.widthCm = EditWidthCm->text().toStdString();
  t.heightCm = EditHeightCm->text().toStdString();
  t.page = PageControl->currentIndex();
  t.zoom = UpDownZoom->value();
  return t;
}

void TFormGridSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Index 1 is the cm tab, added second; focus goes to the width edit of the tab that is showing.
  QLineEdit* e = PageControl->currentIndex() == 1 ? EditWidthCm : EditWidthPixel;
  e->setFocus();
  e->selectAll();
}

}  // namespace sarn
