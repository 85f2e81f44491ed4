/*
 * Builds the page-number offset dialog: two number edits, each tied to an up-down control, plus OK
 * and Cancel. Each spinner click and each key release in either edit runs UpdateAdjust.
 * UpdateAdjust writes both positions into the page given to Initialize and calls redrawPage;
 * before Initialize nothing is written. OK and Cancel only close the dialog.
 */
#include "app/project/form_nombre_adjust.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/palettes/up_down.h"
#include "engine/project/manga_page.h"

namespace sarn {

namespace {

// Sets the object name and returns the same pointer, so a control is made and named in one
// expression.
template <class T>
T* AdjustNamed(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

}  // namespace

TFormNombreAdjust::TFormNombreAdjust(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormNombreAdjust"));
  // Shown in Japanese in every language, as the dialog has no translation.
  setWindowTitle(QStringLiteral("ノンブル位置の調整 (ページ補正)"));
  setModal(true);
  EditInsideMm = AdjustNamed(new QLineEdit(QStringLiteral("0")), "EditInsideMm");
  UpDownInside = AdjustNamed(new TUpDown(nullptr, EditInsideMm, -1000, 1000, 0), "UpDownInside");
  LabelInside = AdjustNamed(new QLabel(QStringLiteral("mm 内側に調整して配置")), "LabelInside");
  EditUpperMm = AdjustNamed(new QLineEdit(QStringLiteral("0")), "EditUpperMm");
  UpDownUpper = AdjustNamed(new TUpDown(nullptr, EditUpperMm, -1000, 1000, 0), "UpDownUpper");
  LabelUpper = AdjustNamed(new QLabel(QStringLiteral("mm 上側に調整して配置")), "LabelUpper");
  BitBtnOk = AdjustNamed(new QPushButton(QStringLiteral("OK")), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = AdjustNamed(new QPushButton(QStringLiteral("キャンセル")), "BitBtnCancel");

  auto* grid = new QGridLayout;
  grid->addWidget(EditInsideMm, 0, 0);
  grid->addWidget(UpDownInside, 0, 1);
  grid->addWidget(LabelInside, 0, 2);
  grid->addWidget(EditUpperMm, 1, 0);
  grid->addWidget(UpDownUpper, 1, 1);
  grid->addWidget(LabelUpper, 1, 2);
  grid->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addLayout(buttons);
  resize(241, 94);

  // Either direction of a click gives the same update, as both positions are read again.
  UpDownInside->onClick = [this](bool) { UpdateAdjust(); };
  UpDownUpper->onClick = [this](bool) { UpdateAdjust(); };
  // Typed values take effect as the key comes up.
  EditInsideMm->installEventFilter(this);
  EditUpperMm->installEventFilter(this);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormNombreAdjust::~TFormNombreAdjust() = default;

// Any key release in either edit updates both offsets; the filter is installed on those two edits
// only.
bool TFormNombreAdjust::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) UpdateAdjust();
  return QDialog::eventFilter(watched, event);
}

void TFormNombreAdjust::UpdateAdjust() {
  if (!page_) return;
  // The inside offset becomes the X adjustment and the upward one the Y adjustment.
  page_->nombreAdjustX = UpDownInside->Position();
  page_->nombreAdjustY = UpDownUpper->Position();
  // Without a redraw callback the page changes but nothing is repainted.
  if (redrawPage) redrawPage();
}

}  // namespace sarn
