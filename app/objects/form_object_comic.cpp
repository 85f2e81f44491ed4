/*
 * Builds the modal dialog for the comic page guide: a name, a preset list, inner and finished
 * frame sizes typed as text, a bleed with arrows, and a two-page spread check box with an offset.
 * Edits() reads every control into one TComicEdits value and SetEdits writes such a value back, so
 * GetStyle goes through ComicEditsOf into SetEdits and SetStyle passes Edits() to ApplyComicEdits.
 * Choosing a preset fills the fields and the name, while typing any of the four sizes clears the
 * preset shown. UpdateControl ties the offset controls to the spread check box and runs after each
 * SetEdits.
 */
#include "app/objects/form_object_comic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/l10n/object_comic_str.h"
#include "app/objects/object_dialog_parts.h"
#include "app/palettes/up_down.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/qt_text.h"

namespace sarn {
namespace {

// Every size and offset field here goes through NumberEdit with the same last argument, 64, so
// they are built alike.
QLineEdit* SizeEdit(QWidget* parent, const char* name, const char* text) { return NumberEdit(parent, name, text, 64); }


}  // namespace

// Ids from 0 to kComicPresetCount - 1 double as the preset names, both in the list and in EditName
// after a choice.
std::u16string TFormObjectComic::Str(int id) { return ObjectComicStr(id); }
QString TFormObjectComic::NStr(int id) { return Q(Str(id)); }

TFormObjectComic::TFormObjectComic(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormObjectComic"));
  setWindowTitle(QStringLiteral("漫画補助線のプロパティ"));
  setModal(true);
  EditName = NamedControl(new QLineEdit(QStringLiteral("Custom"), this), "EditName");
  ComboBoxTemplate = NamedControl(new QComboBox(this), "ComboBoxTemplate");
  // The names in the language of the run: the window is made after it is chosen.
  for (int i = 0; i < kComicPresetCount; ++i) ComboBoxTemplate->addItem(NStr(i));
  // No preset is shown at first, because the starting sizes are typed values and not one of the
  // presets.
  ComboBoxTemplate->setCurrentIndex(-1);
  EditInnerWidth = SizeEdit(this, "EditInnerWidth", "10");
  EditInnerHeight = SizeEdit(this, "EditInnerHeight", "10");
  EditOuterWidth = SizeEdit(this, "EditOuterWidth", "12");
  EditOuterHeight = SizeEdit(this, "EditOuterHeight", "12");
  EditCut = SizeEdit(this, "EditCut", "3");
  // The bounds 1 and 100 and the start 3 match the edit's starting text "3"; Edits() reads the
  // bleed from here, not from the text.
  UpDownCut = NamedControl(new TUpDown(this, EditCut, 1, 100, 3), "UpDownCut");
  CheckBoxOpen = NamedControl(new QCheckBox(QStringLiteral("見開き"), this), "CheckBoxOpen");
  LabelOpenOffset = NamedControl(new QLabel(QStringLiteral("見開きオフセット"), this), "LabelOpenOffset");
  EditOpen = SizeEdit(this, "EditOpen", "0");
  // The spread offset may be negative, from -100 to 100, starting at 0.
  UpDownOpen = NamedControl(new TUpDown(this, EditOpen, -100, 100, 0), "UpDownOpen");
  LabelOpenMm = NamedControl(new QLabel(QStringLiteral("mm"), this), "LabelOpenMm");
  StatusBar = NamedControl(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);

  auto label = [this](const char* name, const char* text) {
    return NamedControl(new QLabel(QString::fromUtf8(text), this), name);
  };
  auto* grid = new QGridLayout;
  grid->addWidget(label("LabelName", "名前"), 0, 0);
  grid->addWidget(EditName, 0, 1, 1, 4);
  grid->addWidget(label("LabelTemplate", "自動設定"), 1, 0);
  grid->addWidget(ComboBoxTemplate, 1, 1, 1, 4);
  grid->addWidget(label("LabelInner", "基本枠"), 2, 0);
  grid->addWidget(label("LabelInnerWidth", "幅"), 2, 1);
  grid->addWidget(EditInnerWidth, 2, 2);
  grid->addWidget(label("LabelInnerHeight", "高さ"), 2, 3);
  grid->addWidget(EditInnerHeight, 2, 4);
  grid->addWidget(label("LabelInnerCm", "cm"), 2, 5);
  grid->addWidget(label("LabelOuter", "仕上がり枠"), 3, 0);
  grid->addWidget(label("LabelOuterWidth", "幅"), 3, 1);
  grid->addWidget(EditOuterWidth, 3, 2);
  grid->addWidget(label("LabelOuterHeight", "高さ"), 3, 3);
  grid->addWidget(EditOuterHeight, 3, 4);
  grid->addWidget(label("LabelOuterCm", "cm"), 3, 5);
  grid->addWidget(label("LabelBleed", "塗り足し幅"), 4, 0);
  grid->addWidget(EditCut, 4, 2);
  grid->addWidget(UpDownCut, 4, 3);
  grid->addWidget(label("LabelCutMm", "mm"), 4, 4);
  grid->addWidget(CheckBoxOpen, 5, 0, 1, 2);
  grid->addWidget(LabelOpenOffset, 6, 0, 1, 2);
  grid->addWidget(EditOpen, 6, 2);
  grid->addWidget(UpDownOpen, 6, 3);
  grid->addWidget(LabelOpenMm, 6, 4);
  auto* box = new QVBoxLayout(this);
  // The dialog takes the layout's own size and cannot be resized, which is also why the status bar
  // has no size grip.
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  box->addWidget(StatusBar);

  // activated is emitted only for a user's choice, so the setCurrentIndex inside SelectPreset does
  // not call it again.
  connect(ComboBoxTemplate, qOverload<int>(&QComboBox::activated), this, [this](int i) { SelectPreset(i); });
  // textEdited fires only for typing, not for setText, so SetEdits filling a preset does not clear
  // the preset it has just shown.
  for (QLineEdit* e : {EditInnerWidth, EditInnerHeight, EditOuterWidth, EditOuterHeight})
    connect(e, &QLineEdit::textEdited, this, [this] { ComboBoxTemplate->setCurrentIndex(-1); });
  connect(CheckBoxOpen, &QCheckBox::clicked, this, [this] { UpdateControl(); });
  // Sets the starting state: the spread box is unchecked, so the offset controls start disabled.
  UpdateControl();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormObjectComic", this);
}

void TFormObjectComic::UpdateControl() {
  const bool open = CheckBoxOpen->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(LabelOpenOffset), static_cast<QWidget*>(EditOpen),
                     static_cast<QWidget*>(UpDownOpen), static_cast<QWidget*>(LabelOpenMm)})
    w->setEnabled(open);
}

TComicEdits TFormObjectComic::Edits() const {
  TComicEdits e;
  e.innerWidth = U(EditInnerWidth->text());
  e.innerHeight = U(EditInnerHeight->text());
  e.outerWidth = U(EditOuterWidth->text());
  e.outerHeight = U(EditOuterHeight->text());
  // Both millimetre values come from the up-downs' positions; the four sizes are passed on as raw
  // text.
  e.cutMm = UpDownCut->Position();
  e.open = CheckBoxOpen->isChecked();
  e.openMm = UpDownOpen->Position();
  return e;
}

void TFormObjectComic::SetEdits(const TComicEdits& e) {
  EditInnerWidth->setText(Q(e.innerWidth));
  EditInnerHeight->setText(Q(e.innerHeight));
  EditOuterWidth->setText(Q(e.outerWidth));
  EditOuterHeight->setText(Q(e.outerHeight));
  UpDownCut->SetPosition(e.cutMm);
  CheckBoxOpen->setChecked(e.open);
  UpDownOpen->SetPosition(e.openMm);
  // setChecked does not emit clicked, so the enabled state of the offset controls has to be
  // refreshed here.
  UpdateControl();
}

void TFormObjectComic::SelectPreset(int i) {
  TComicEdits e;
  // An index that ComicPreset rejects leaves every control as it was.
  if (!ComicPreset(i, &e)) return;
  SetEdits(e);
  // SetEdits never touches the list, so the chosen index is put back explicitly.
  ComboBoxTemplate->setCurrentIndex(i);
  EditName->setText(NStr(i));
}

void TFormObjectComic::GetStyle(const CMangaVector* object) {
  if (!object) return;
  // An object's sizes need not match any preset, so the list is cleared before its values are
  // shown.
  ComboBoxTemplate->setCurrentIndex(-1);
  SetEdits(ComicEditsOf(object->prop.comic));
}

void TFormObjectComic::SetStyle(TMangaVectorProp& prop) const { ApplyComicEdits(Edits(), &prop.comic); }

}  // namespace sarn
