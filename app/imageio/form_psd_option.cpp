/*
 * Runs the PSD save options dialog: check boxes for PackBits compression, merged layers, forced
 * black or white layer colour, ignored halftone and ignored text, plus a depth list and a page
 * range group. The constructor loads the merge choice from the config's "PSDOptionWindow" section,
 * and SaveConfig writes it back. Prepare binds the document, enables boxes from the caller's
 * choice and calls UpdateControl, which ties the depth list and text box to the merge box and
 * picks the depth from the document's colours. Read copies the boxes into a TPSDSaveChoice.
 */
#include "app/imageio/form_psd_option.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/l10n/psd_option_str.h"
#include "engine/document/manga_engine.h"
#include "engine/util/config_file.h"
#include "engine/util/config_value.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"

namespace sarn {
namespace {

constexpr const char* kPsdOptionSection = "PSDOptionWindow";


// Makes a page spin box fixed at 1..1 and gives its inner line edit a name of its own; edit
// receives null if findChild finds no line edit.
QSpinBox* PageBox(QWidget* parent, const char* name, const char* editName, QLineEdit** edit) {
  auto* box = Named(new QSpinBox(parent), name);
  box->setRange(1, 1);
  box->setValue(1);
  *edit = box->findChild<QLineEdit*>();
  if (*edit) (*edit)->setObjectName(QString::fromLatin1(editName));
  return box;
}

}  // namespace

// Turns an index into its option string; NStr gives the same text as a QString.
std::u16string TFormPSDOption::Str(int i) { return PSDOptionStr(i); }
QString TFormPSDOption::NStr(int i) { return QString::fromStdU16String(Str(i)); }

TFormPSDOption::TFormPSDOption(CConfigFile* config, QWidget* parent) : QDialog(parent), config_(config) {
  setObjectName(QStringLiteral("TFormPSDOption"));
  setWindowTitle(QStringLiteral("PSD保存オプション"));
  setModal(true);
  CheckBoxCompress = Named(new QCheckBox(QStringLiteral("圧縮 (PackBits)"), this), "CheckBoxCompress");
  CheckBoxCompress->setChecked(true);
  CheckBoxCombine =
      Named(new QCheckBox(QStringLiteral("レイヤーを統合した状態で保存"), this), "CheckBoxCombine");
  CheckBoxCombine->setChecked(true);
  LabelDepth = Named(new QLabel(QStringLiteral("色深度"), this), "LabelDepth");
  ComboBoxBpp = Named(new QComboBox(this), "ComboBoxBpp");
  // Items 0 and 1; UpdateControl picks 0 for 32-bit colour and 1 for 8-bit, and Read stores the
  // index as the depth.
  for (int id = 0; id < 2; ++id) ComboBoxBpp->addItem(NStr(id));
  ComboBoxBpp->setCurrentIndex(0);
  CheckBoxColor =
      Named(new QCheckBox(QStringLiteral("レイヤーカラーを黒か白に強制する"), this), "CheckBoxColor");
  CheckBoxHalftone =
      Named(new QCheckBox(QStringLiteral("ハーフトーン情報を無視する"), this), "CheckBoxHalftone");
  CheckBoxIgnoreText =
      Named(new QCheckBox(QStringLiteral("テキストオブジェクトを無視する"), this), "CheckBoxIgnoreText");
  GroupBoxRange = Named(new QGroupBox(QStringLiteral("出力範囲"), this), "GroupBoxRange");
  UpDownBegin = PageBox(GroupBoxRange, "UpDownBegin", "EditBegin", &EditBegin);
  UpDownTo = PageBox(GroupBoxRange, "UpDownTo", "EditTo", &EditTo);
  LabelKara = Named(new QLabel(QStringLiteral("から"), GroupBoxRange), "LabelKara");
  auto* range = new QHBoxLayout(GroupBoxRange);
  range->addWidget(UpDownBegin);
  range->addWidget(LabelKara);
  range->addWidget(UpDownTo);

  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addWidget(CheckBoxCompress);
  box->addWidget(CheckBoxCombine);
  auto* depth = new QHBoxLayout;
  depth->addSpacing(16);  // the merged depth belongs to the merge choice
  depth->addWidget(LabelDepth);
  depth->addWidget(ComboBoxBpp, 1);
  box->addLayout(depth);
  box->addWidget(CheckBoxColor);
  box->addWidget(CheckBoxHalftone);
  box->addWidget(CheckBoxIgnoreText);
  box->addWidget(GroupBoxRange);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // clicked fires only when the user toggles the box; the setChecked below does not trigger
  // UpdateControl.
  connect(CheckBoxCombine, &QCheckBox::clicked, this, [this] { UpdateControl(); });
  if (config_) {
    bool combine = true;
    // The box is set only when the key is read successfully; otherwise it keeps its default,
    // ticked.
    if (ConfigGetBool(*config_, kPsdOptionSection, "LayerCombine", combine)) CheckBoxCombine->setChecked(combine);
  }
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormPSDOption", this);
}

void TFormPSDOption::UpdateControl() {
  // With no document bound, nothing changes; before Prepare a click on the merge box leaves the
  // other controls as they are.
  if (!engine_) return;
  const bool combine = CheckBoxCombine->isChecked();
  LabelDepth->setEnabled(combine);
  ComboBoxBpp->setEnabled(combine);
  CheckBoxIgnoreText->setEnabled(combine);
  if (combine) {
    // A UsedColor of 8 chooses index 1 and 32 chooses index 0; any other value keeps the current
    // depth.
    const int used = engine_->UsedColor();
    if (used == 8) ComboBoxBpp->setCurrentIndex(1);
    if (used == 32) ComboBoxBpp->setCurrentIndex(0);
  }
  // The halftone box depends only on whether the document has halftone, whatever the merge choice.
  CheckBoxHalftone->setEnabled(engine_->IncludeHalftone());
}

void TFormPSDOption::EnableRange(bool on) {
  // The casts let the four widgets share one initializer list.
  for (QWidget* w : {static_cast<QWidget*>(GroupBoxRange), static_cast<QWidget*>(UpDownBegin),
                     static_cast<QWidget*>(UpDownTo), static_cast<QWidget*>(LabelKara)}) {
    w->setEnabled(on);
  }
}

void TFormPSDOption::SaveConfig() {
  if (config_) ConfigSetBool(*config_, kPsdOptionSection, "LayerCombine", CheckBoxCombine->isChecked());
}

void TFormPSDOption::Prepare(const CMangaEngine* engine, const TPSDSaveChoice& choice) {
  SetDocument(engine);
  // Prepare always disables the page range group.
  EnableRange(false);
  CheckBoxColor->setEnabled(choice.colorEnabled);
  CheckBoxCombine->setEnabled(choice.combineEnabled);
  // UpdateControl needs the document set just above, so it runs last.
  UpdateControl();
}

void TFormPSDOption::Read(TPSDSaveChoice* c) const {
  c->compress = CheckBoxCompress->isChecked();
  c->forceColor = CheckBoxColor->isChecked();
  c->ignoreHalftone = CheckBoxHalftone->isChecked();
  c->combine = CheckBoxCombine->isChecked();
  c->ignoreText = CheckBoxIgnoreText->isChecked();
  // The depth is the list index, 0 or 1, not a bit count.
  c->depth = ComboBoxBpp->currentIndex();
}

void TFormPSDOption::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The OK button takes the focus only if it is enabled.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
