/*
 * Builds the dialog that picks which palette windows to hide: twelve check boxes in a three-column
 * grid inside one group box, with OK and Cancel below. Each box is made once into CheckBoxes and
 * then also reached through its own named pointer, so both views always refer to the same widgets.
 * OK accepts and Cancel rejects the dialog; the caller reads the boxes afterwards. Registration
 * for translation comes last in the constructor, after every control exists.
 */
#include "app/shell/form_tab.h"
#include "platform/qt/named_control.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace sarn {

TFormTab::TFormTab(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("隠すウィンドウの設定"));
  resize(352, 204);
  auto* group = Named(new QGroupBox(QStringLiteral("隠すウィンドウ"), this), "GroupBox");
  auto* grid = new QGridLayout(group);
  // Row i of this table becomes CheckBoxes[i], so its order must match the order of the hide
  // choices given in the header.
  const struct {
    const char* name;
    const char16_t* caption;
  } boxes[] = {{"CheckBoxNavi", u"ナビゲーター"},
               {"CheckBoxLayer", u"レイヤー"},
               {"CheckBoxObject", u"レイヤー情報"},
               {"CheckBoxBrush", u"ブラシ/パターン"},
               {"CheckBoxBrushControl", u"ブラシコントロール"},
               {"CheckBoxColor", u"カラー"},
               {"CheckBoxPalette", u"パレット"},
               {"CheckBoxToolbar", u"ツールバー"},
               {"CheckBoxControl", u"ツールオプション"},
               {"CheckBoxAlign", u"スナップ"},
               {"CheckBoxProject", u"プロジェクト"},
               {"CheckBoxUndo", u"取り消し/やり直し"}};
  // The count 12 must agree with the table and with the array size. i / 3 and i % 3 lay the boxes
  // out in four rows of three; for example i = 7 lands in row 2, column 1.
  for (int i = 0; i < 12; ++i) {
    CheckBoxes[i] = Named(new QCheckBox(QString::fromUtf16(boxes[i].caption), group), boxes[i].name);
    grid->addWidget(CheckBoxes[i], i / 3, i % 3);
  }
  // These pointers alias the array entries; they hold no widgets of their own.
  CheckBoxNavi = CheckBoxes[0];
  CheckBoxLayer = CheckBoxes[1];
  CheckBoxObject = CheckBoxes[2];
  CheckBoxBrush = CheckBoxes[3];
  CheckBoxBrushControl = CheckBoxes[4];
  CheckBoxColor = CheckBoxes[5];
  CheckBoxPalette = CheckBoxes[6];
  CheckBoxToolbar = CheckBoxes[7];
  CheckBoxControl = CheckBoxes[8];
  CheckBoxAlign = CheckBoxes[9];
  CheckBoxProject = CheckBoxes[10];
  CheckBoxUndo = CheckBoxes[11];
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "BitBtnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormTab", this);
}

void TFormTab::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus is moved to OK only while it is enabled, because a disabled button cannot take focus.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
