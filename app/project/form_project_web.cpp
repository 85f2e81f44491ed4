/*
 * Builds the options dialog for exporting the project for the web and keeps its two size boxes in
 * step. A size that is typed or picked is cut down to kWebExportMaxSide when it is larger, and
 * while the equal-size box is checked the other side copies it. Both size boxes are editable lists
 * preset to 512, and stored values from the config section replace the presets at construction.
 * SaveConfig writes the sizes back only when both read as whole numbers. Choosing any format but
 * the first disables the depth list and resets it to its first entry.
 */
#include "app/project/form_project_web.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/l10n/project_web_str.h"
#include "app/project/project_numbers.h"
#include "engine/project/project_export.h"
#include "engine/util/config_file.h"

namespace sarn {

namespace {

// The config section that holds the stored sizes and the equal-size choice.
constexpr const char* kWebSection = "ProjectWebWindow";

// Gives the control its object name, which the registered window's translation looks up, and
// returns it so a control can be made and named in one expression.
template <class T>
T* WebNamed(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// An editable size box. Typed text is neither completed nor added to the list, so the four preset
// sizes stay as they are. It starts at 512.
QComboBox* WebSizeBox(const char* name) {
  auto* box = WebNamed(new QComboBox, name);
  box->setEditable(true);
  box->setCompleter(nullptr);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems({QStringLiteral("512"), QStringLiteral("800"), QStringLiteral("1000"), QStringLiteral("1500")});
  box->setEditText(QStringLiteral("512"));
  return box;
}

// A page number spin box made with the range 1..1. Its inner line edit, when findChild finds one,
// gets the name editName and is handed back through edit; otherwise edit is set to null.
QSpinBox* WebPageBox(const char* name, const char* editName, QLineEdit** edit) {
  auto* box = WebNamed(new QSpinBox, name);
  box->setRange(1, 1);
  box->setValue(1);
  *edit = box->findChild<QLineEdit*>();
  if (*edit) (*edit)->setObjectName(QString::fromLatin1(editName));
  return box;
}

// Above the largest side the text becomes the largest side; true when it read.
bool LimitWebSide(QComboBox* box) {
  const std::optional<int> n = ReadWholeNumber(box->currentText());
  if (!n) return false;
  // Only a number above the maximum is changed. Zero and negative numbers pass through, and they
  // still return true, so the caller copies them to the other side.
  if (*n > kWebExportMaxSide) box->setEditText(QString::number(kWebExportMaxSide));
  return true;
}

}  // namespace

// Both helpers look up the strings of the web export; NStr converts the result to a QString.
std::u16string TFormProjectWeb::Str(int id) { return ProjectWebStr(id); }
QString TFormProjectWeb::NStr(int id) { return QString::fromStdU16String(ProjectWebStr(id)); }

TFormProjectWeb::TFormProjectWeb(CConfigFile* config, QWidget* parent) : QDialog(parent), config_(config) {
  setObjectName(QStringLiteral("FormProjectWeb"));
  setWindowTitle(QStringLiteral("プロジェクトをウェブ出力"));
  setModal(true);
  LabelWidth = WebNamed(new QLabel(QStringLiteral("幅")), "LabelWidth");
  ComboBoxWidth = WebSizeBox("ComboBoxWidth");
  LabelWidth2 = WebNamed(new QLabel(QStringLiteral("pixel 以内")), "LabelWidth2");
  LabelHeight = WebNamed(new QLabel(QStringLiteral("高さ")), "LabelHeight");
  ComboBoxHeight = WebSizeBox("ComboBoxHeight");
  LabelHeight2 = WebNamed(new QLabel(QStringLiteral("pixel 以内")), "LabelHeight2");
  CheckBoxAspect = WebNamed(new QCheckBox(QStringLiteral("幅と高さを一致")), "CheckBoxAspect");
  CheckBoxAspect->setChecked(true);
  LabelDepth = WebNamed(new QLabel(QStringLiteral("色深度")), "LabelDepth");
  ComboBoxBpp = WebNamed(new QComboBox, "ComboBoxBpp");
  // The depth list gets strings 0 and 1, and no entry is selected until UpdateControl or the
  // caller picks one.
  for (int id = 0; id < 2; ++id) ComboBoxBpp->addItem(NStr(id));
  ComboBoxBpp->setCurrentIndex(-1);
  LabelFormat = WebNamed(new QLabel(QStringLiteral("画像形式")), "LabelFormat");
  ComboBoxFormat = WebNamed(new QComboBox, "ComboBoxFormat");
  ComboBoxFormat->addItems({QStringLiteral("PNG"), QStringLiteral("JPEG")});
  GroupBoxRange = WebNamed(new QGroupBox(QStringLiteral("出力範囲")), "GroupBoxRange");
  UpDownBegin = WebPageBox("UpDownBegin", "EditBegin", &EditBegin);
  LabelKara = WebNamed(new QLabel(QStringLiteral("から")), "LabelKara");
  UpDownTo = WebPageBox("UpDownTo", "EditTo", &EditTo);
  CheckBoxCut = WebNamed(new QCheckBox(QStringLiteral("仕上がり枠内を出力")), "CheckBoxCut");
  CheckBoxCut->setChecked(true);
  CheckBoxNombre = WebNamed(new QCheckBox(QStringLiteral("ノンブルを出力")), "CheckBoxNombre");
  CheckBoxIgnoreHalftone =
      WebNamed(new QCheckBox(QStringLiteral("ハーフトーン情報を無視する")), "CheckBoxIgnoreHalftone");
  CheckBoxIgnoreHalftone->setChecked(true);
  CheckBoxIgnoreLayercolor =
      WebNamed(new QCheckBox(QStringLiteral("レイヤーカラーを黒か白に強制する")), "CheckBoxIgnoreLayercolor");
  CheckBoxIgnoreLayercolor->setChecked(true);
  BitBtnOk = WebNamed(new QPushButton(QStringLiteral("OK")), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = WebNamed(new QPushButton(QStringLiteral("キャンセル")), "BitBtnCancel");

  auto* sizes = new QGridLayout;
  sizes->addWidget(LabelWidth, 0, 0);
  sizes->addWidget(ComboBoxWidth, 0, 1);
  sizes->addWidget(LabelWidth2, 0, 2);
  sizes->addWidget(LabelHeight, 1, 0);
  sizes->addWidget(ComboBoxHeight, 1, 1);
  sizes->addWidget(LabelHeight2, 1, 2);
  sizes->addWidget(CheckBoxAspect, 2, 0, 1, 3);
  sizes->addWidget(LabelDepth, 3, 0);
  sizes->addWidget(ComboBoxBpp, 3, 1, 1, 2);
  sizes->addWidget(LabelFormat, 4, 0);
  sizes->addWidget(ComboBoxFormat, 4, 1, 1, 2);
  auto* range = new QHBoxLayout(GroupBoxRange);
  range->addWidget(UpDownBegin);
  range->addWidget(LabelKara);
  range->addWidget(UpDownTo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(sizes);
  top->addWidget(GroupBoxRange);
  for (QCheckBox* box : {CheckBoxCut, CheckBoxNombre, CheckBoxIgnoreHalftone, CheckBoxIgnoreLayercolor})
    top->addWidget(box);
  top->addLayout(buttons);
  resize(213, 355);

  // activated fires only when an entry is picked from a list. Typed sizes reach the same handlers
  // through the event filter below.
  connect(ComboBoxWidth, &QComboBox::activated, this, [this] { WidthChanged(); });
  connect(ComboBoxHeight, &QComboBox::activated, this, [this] { HeightChanged(); });
  // Key releases, so that a typed size is limited and followed as the key comes up.
  ComboBoxWidth->lineEdit()->installEventFilter(this);
  ComboBoxHeight->lineEdit()->installEventFilter(this);
  connect(CheckBoxAspect, &QCheckBox::clicked, this, [this] { CheckBoxAspectClick(); });
  connect(ComboBoxFormat, &QComboBox::activated, this, [this] { ComboBoxFormatSelect(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Only keys present in the config replace the defaults. Stored sizes are not checked against the
  // maximum here.
  if (config_) {
    int n = 0;
    if (ConfigGetNum(*config_, kWebSection, "ExportWidth", n)) ComboBoxWidth->setEditText(QString::number(n));
    if (ConfigGetNum(*config_, kWebSection, "ExportHeight", n)) ComboBoxHeight->setEditText(QString::number(n));
    bool square = true;
    if (ConfigGetBool(*config_, kWebSection, "ExportSquare", square)) CheckBoxAspect->setChecked(square);
  }
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormProjectWeb", this);
}

TFormProjectWeb::~TFormProjectWeb() = default;

// Each time the dialog shows, the width box takes focus with its text selected, so typing replaces
// it.
void TFormProjectWeb::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ComboBoxWidth->setFocus();
  ComboBoxWidth->lineEdit()->selectAll();
}

// A key release in either size edit runs the matching handler. The event is still passed on to
// QDialog::eventFilter, so typing goes through as usual.
bool TFormProjectWeb::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    if (watched == ComboBoxWidth->lineEdit()) WidthChanged();
    if (watched == ComboBoxHeight->lineEdit()) HeightChanged();
  }
  return QDialog::eventFilter(watched, event);
}

// The limit is applied first and the text is copied afterwards, so a width above the maximum
// becomes the maximum in both boxes. A width that is no whole number changes nothing.
void TFormProjectWeb::WidthChanged() {
  if (!LimitWebSide(ComboBoxWidth)) return;
  if (CheckBoxAspect->isChecked()) ComboBoxHeight->setEditText(ComboBoxWidth->currentText());
}

void TFormProjectWeb::HeightChanged() {
  if (!LimitWebSide(ComboBoxHeight)) return;
  if (CheckBoxAspect->isChecked()) ComboBoxWidth->setEditText(ComboBoxHeight->currentText());
}

// Only switching equal sizes on has an effect: the height takes the width, written back from its
// number. Switching it off leaves both sizes as they are.
void TFormProjectWeb::CheckBoxAspectClick() {
  if (!CheckBoxAspect->isChecked()) return;
  const std::optional<int> w = ReadWholeNumber(ComboBoxWidth->currentText());
  if (w) ComboBoxHeight->setEditText(QString::number(*w));
}

void TFormProjectWeb::ComboBoxFormatSelect() { UpdateControl(); }

// Index 0 of the format list is PNG. Any other format disables the depth list and sets it to entry
// 0.
void TFormProjectWeb::UpdateControl() {
  const bool png = ComboBoxFormat->currentIndex() == 0;
  ComboBoxBpp->setEnabled(png);
  if (!png) ComboBoxBpp->setCurrentIndex(0);
}

// If either side does not read as a number, neither size is stored, so the stored pair always
// comes from one state of the dialog. The equal-size choice is stored either way.
void TFormProjectWeb::SaveConfig() {
  if (!config_) return;
  const std::optional<int> w = ReadWholeNumber(ComboBoxWidth->currentText());
  const std::optional<int> h = ReadWholeNumber(ComboBoxHeight->currentText());
  if (w && h) {
    ConfigSetNum(*config_, kWebSection, "ExportWidth", *w);
    ConfigSetNum(*config_, kWebSection, "ExportHeight", *h);
  }
  ConfigSetBool(*config_, kWebSection, "ExportSquare", CheckBoxAspect->isChecked());
}

}  // namespace sarn
