/*
 * Builds a modal dialog of flattening options and carries its fit-box size between runs. The
 * constructor lays out the controls and, when a config is given, loads Width and Height from the
 * RasterizeOption section; it registers the window for translation last. CheckBoxResize's toggled
 * signal drives UpdateControl, which enables the box only while resize is on. Every close passes
 * through done, which calls SaveConfig before QDialog closes, so the box size is stored whether
 * the dialog is accepted or cancelled, as long as both edits hold whole numbers.
 */
#include "app/imageio/form_rasterize_option.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

#include "app/l10n/rasterize_option_str.h"
#include "engine/util/config_file.h"
#include "engine/util/config_value.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"

namespace sarn {
namespace {

// The settings section that holds both Width and Height; the constructor reads it and SaveConfig
// writes it.
constexpr const char* kRasterizeSection = "RasterizeOption";


// True only when the whole text is one decimal int. std::from_chars takes a leading minus but no
// plus, spaces or trailing characters, and it reports out_of_range past int. For "512" it stores
// 512 and returns true. For "12a" it stops at 'a' after storing 12, so value can change even when
// the result is false and must not be read then. For "" it returns false.
bool WholeNumber(const QString& text, int* value) {
  const std::string s = text.toStdString();
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

// The depth text of the id, taken from RasterizeOptionStr in the current UI language.
std::u16string TFormRasterizeOption::Str(int i) { return RasterizeOptionStr(i); }
// Converts the UTF-16 text into a QString for the combo box.
QString TFormRasterizeOption::NStr(int i) { return QString::fromStdU16String(Str(i)); }

TFormRasterizeOption::TFormRasterizeOption(CConfigFile* config, QWidget* parent)
    : QDialog(parent), config_(config) {
  setObjectName(QStringLiteral("TFormRasterizeOption"));
  setWindowTitle(QStringLiteral("ラスタライズオプション"));
  // CustomizeWindowHint with WindowTitleHint alone shows a title bar without the default close,
  // minimize or maximize buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  LabelDepth = Named(new QLabel(QStringLiteral("色深度"), this), "LabelDepth");
  ComboBoxBpp = Named(new QComboBox(this), "ComboBoxBpp");
  // The depths in the language of the run: the window is made after it is chosen.
  for (int id = 0; id < 2; ++id) ComboBoxBpp->addItem(NStr(id));
  // Index 0 is the default each time the dialog is made; the depth choice is not loaded from the
  // settings.
  ComboBoxBpp->setCurrentIndex(0);
  CheckBoxColor =
      Named(new QCheckBox(QStringLiteral("レイヤーカラーを黒か白に強制する"), this), "CheckBoxColor");
  CheckBoxHalftone =
      Named(new QCheckBox(QStringLiteral("ハーフトーン情報を無視する"), this), "CheckBoxHalftone");
  CheckBoxResize =
      Named(new QCheckBox(QStringLiteral("ラスタライズ後にリサイズする"), this), "CheckBoxResize");
  GroupBox = Named(new QGroupBox(QStringLiteral("このサイズに収める"), this), "GroupBox");
  // A box of 512 by 512 stays in place when the settings give no size.
  EditWidth = Named(new QLineEdit(QStringLiteral("512"), GroupBox), "EditWidth");
  EditHeight = Named(new QLineEdit(QStringLiteral("512"), GroupBox), "EditHeight");
  // Digits only, as typed; the stored text is checked again when it is used.
  EditWidth->setValidator(new QIntValidator(0, 999999, EditWidth));
  EditHeight->setValidator(new QIntValidator(0, 999999, EditHeight));
  LabelWidth = Named(new QLabel(QStringLiteral("幅"), GroupBox), "LabelWidth");
  LabelHeight = Named(new QLabel(QStringLiteral("高さ"), GroupBox), "LabelHeight");
  LabelWidthPx = Named(new QLabel(QStringLiteral("pixel"), GroupBox), "LabelWidthPx");
  LabelHeightPx = Named(new QLabel(QStringLiteral("pixel"), GroupBox), "LabelHeightPx");
  auto* size = new QGridLayout(GroupBox);
  size->addWidget(LabelWidth, 0, 0);
  size->addWidget(EditWidth, 0, 1);
  size->addWidget(LabelWidthPx, 0, 2);
  size->addWidget(LabelHeight, 1, 0);
  size->addWidget(EditHeight, 1, 1);
  size->addWidget(LabelHeightPx, 1, 2);
  auto* box = new QVBoxLayout(this);
  // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addWidget(LabelDepth);
  box->addWidget(ComboBoxBpp);
  box->addWidget(CheckBoxColor);
  box->addWidget(CheckBoxHalftone);
  box->addWidget(CheckBoxResize);
  box->addWidget(GroupBox);
  // BitBtnOk and BitBtnCancel are passed by address for OkCancelRow to set; showEvent reads
  // BitBtnOk, so it has to be set here before the dialog is shown.
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  connect(CheckBoxResize, &QCheckBox::toggled, this, [this] { UpdateControl(); });
  // Called once here because the check box starts unchecked and no toggle has fired yet, so the
  // box and its labels begin disabled.
  UpdateControl();
  if (config_) {
    // One variable serves both reads. Each edit changes only when its ConfigGetNum call returns
    // true, so a missing key leaves 512 in place.
    int value = 0;
    if (ConfigGetNum(*config_, kRasterizeSection, "Width", value)) EditWidth->setText(QString::number(value));
    if (ConfigGetNum(*config_, kRasterizeSection, "Height", value)) EditHeight->setText(QString::number(value));
  }
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormRasterizeOption", this);
}

void TFormRasterizeOption::UpdateControl() {
  const bool on = CheckBoxResize->isChecked();
  // The casts give the braced list the single element type QWidget*; every part of the fit box
  // then takes CheckBoxResize's state.
  for (QWidget* w : {static_cast<QWidget*>(GroupBox), static_cast<QWidget*>(LabelWidth),
                     static_cast<QWidget*>(LabelHeight), static_cast<QWidget*>(EditWidth),
                     static_cast<QWidget*>(EditHeight), static_cast<QWidget*>(LabelWidthPx),
                     static_cast<QWidget*>(LabelHeightPx)}) {
    w->setEnabled(on);
  }
}

void TFormRasterizeOption::SaveConfig() {
  int w = 0;
  int h = 0;
  // Width and height are stored together or not at all. With "640" and an empty height, which the
  // validator allows while typing, nothing is written and the old settings stay. A null config
  // also returns here.
  if (!config_ || !WholeNumber(EditWidth->text(), &w) || !WholeNumber(EditHeight->text(), &h)) return;
  ConfigSetNum(*config_, kRasterizeSection, "Width", w);
  ConfigSetNum(*config_, kRasterizeSection, "Height", h);
}

void TFormRasterizeOption::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus moves to OK on each show, but only while OK is enabled.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

// Both accept and reject end in done, so SaveConfig runs on every close, Cancel included, before
// QDialog sets the result and closes the window.
void TFormRasterizeOption::done(int result) {
  SaveConfig();
  QDialog::done(result);
}

}  // namespace sarn
