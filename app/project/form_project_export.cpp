/*
 * Builds and runs the project's page-number settings dialog. The constructor lays out the controls
 * and wires every change to the same few steps: UpdateControl enables the edge width only with the
 * edge box ticked and the offsets unless position index 3 is chosen, UpdateView draws the digit
 * sample into previewImage_, which the PaintBox paint event copies to the screen, and UpdateAdjust
 * writes the controls into the project's nombreInfo and calls redrawPage. Initialize must give it
 * the project first, or UpdateAdjust writes nothing. The font list is filled once, on first show
 * or FirstInit.
 */
#include "app/project/form_project_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/l10n/project_export_str.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/up_down.h"
#include "app/project/project_numbers.h"
#include "engine/project/manga_project_view.h"
#include "engine/raster/blt_type.h"
#include "engine/util/font_list.h"
#include "engine/vector/text_balloon.h"

namespace sarn {

namespace {

// Naming and returning the control lets each one be created and named in a single expression.
template <class T>
T* NomNamed(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// NoInsert keeps typed text out of the list, so the list holds only the presets while the value is
// read from currentText.
QComboBox* NomEditBox(const char* name, const QString& text, std::initializer_list<const char*> items) {
  auto* box = NomNamed(new QComboBox, name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const char* item : items) box->addItem(QString::fromLatin1(item));
  box->setEditText(text);
  return box;
}

}  // namespace

std::u16string TFormProjectExport::Str(int id) { return ProjectExportStr(id); }
QString TFormProjectExport::NStr(int id) { return QString::fromStdU16String(ProjectExportStr(id)); }

TFormProjectExport::TFormProjectExport(const CFontList* fonts, QWidget* parent) : QDialog(parent), fonts_(fonts) {
  setObjectName(QStringLiteral("FormProjectExport"));
  setWindowTitle(QStringLiteral("ノンブル設定 (プロジェクト)"));
  setModal(true);
  GroupBoxNom = NomNamed(new QGroupBox(QStringLiteral("ノンブル設定")), "GroupBoxNom");
  LabelLocation = NomNamed(new QLabel(QStringLiteral("配置")), "LabelLocation");
  ComboBoxAlign = NomNamed(new QComboBox, "ComboBoxAlign");
  // The four positions are the dialog's strings 0 to 3; index 3 is the one that disables the
  // offsets in UpdateControl.
  for (int id = 0; id < 4; ++id) ComboBoxAlign->addItem(NStr(id));
  ComboBoxAlign->setCurrentIndex(0);
  LabelFont = NomNamed(new QLabel(QStringLiteral("フォント")), "LabelFont");
  ComboBoxFont = NomNamed(new QComboBox, "ComboBoxFont");
  LabelSize = NomNamed(new QLabel(QStringLiteral("フォントサイズ")), "LabelSize");
  ComboBoxPt = NomEditBox("ComboBoxPt", QStringLiteral("10"), {"8", "10", "12", "14", "18", "22"});
  LabelPt = NomNamed(new QLabel(QStringLiteral("pts")), "LabelPt");
  CheckBoxEdge = NomNamed(new QCheckBox(QStringLiteral("白ふち")), "CheckBoxEdge");
  LabelEdge = NomNamed(new QLabel(QStringLiteral("ふち幅")), "LabelEdge");
  ComboBoxEdge = NomEditBox("ComboBoxEdge", QStringLiteral("3"), {"1", "2", "3", "4", "5", "6", "7", "8"});
  LabelPixel = NomNamed(new QLabel(QStringLiteral("px")), "LabelPixel");
  EditInsideMm = NomNamed(new QLineEdit(QStringLiteral("0")), "EditInsideMm");
  UpDownInside = NomNamed(new TUpDown(nullptr, EditInsideMm, -1000, 1000, 0), "UpDownInside");
  LabelInside = NomNamed(new QLabel(QStringLiteral("mm 内側に調整して配置")), "LabelInside");
  EditUpperMm = NomNamed(new QLineEdit(QStringLiteral("0")), "EditUpperMm");
  UpDownUpper = NomNamed(new TUpDown(nullptr, EditUpperMm, -1000, 1000, 0), "UpDownUpper");
  LabelUpper = NomNamed(new QLabel(QStringLiteral("mm 上側に調整して配置")), "LabelUpper");
  PaintBox = NomNamed(new QWidget, "PaintBox");
  PaintBox->setFixedSize(281, 69);
  PaintBox->installEventFilter(this);
  // The image matches the 281 x 69 PaintBox and is opaque mid grey until the first sample is
  // drawn.
  previewImage_.Resize(281, 69);
  previewImage_.Fill(TBpp32(0xFF808080u));
  BitBtnOk = NomNamed(new QPushButton(QStringLiteral("OK")), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = NomNamed(new QPushButton(QStringLiteral("キャンセル")), "BitBtnCancel");

  auto* grid = new QGridLayout(GroupBoxNom);
  grid->addWidget(LabelLocation, 0, 0);
  grid->addWidget(ComboBoxAlign, 0, 1, 1, 2);
  grid->addWidget(LabelFont, 1, 0);
  grid->addWidget(ComboBoxFont, 1, 1, 1, 2);
  grid->addWidget(LabelSize, 2, 0);
  grid->addWidget(ComboBoxPt, 2, 1);
  grid->addWidget(LabelPt, 2, 2);
  grid->addWidget(CheckBoxEdge, 3, 0);
  grid->addWidget(LabelEdge, 4, 0);
  grid->addWidget(ComboBoxEdge, 4, 1);
  grid->addWidget(LabelPixel, 4, 2);
  auto* inside = new QHBoxLayout;
  inside->addWidget(EditInsideMm);
  inside->addWidget(UpDownInside);
  inside->addWidget(LabelInside, 1);
  grid->addLayout(inside, 5, 0, 1, 3);
  auto* upper = new QHBoxLayout;
  upper->addWidget(EditUpperMm);
  upper->addWidget(UpDownUpper);
  upper->addWidget(LabelUpper, 1);
  grid->addLayout(upper, 6, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(GroupBoxNom);
  top->addWidget(PaintBox, 0, Qt::AlignHCenter);
  top->addLayout(buttons);
  resize(297, 296);

  // A new position changes which controls are enabled, then the settings are written.
  connect(ComboBoxAlign, &QComboBox::activated, this, [this] {
    UpdateControl();
    UpdateAdjust();
  });
  // The font changes the sample, so the view is redrawn before the settings are written.
  connect(ComboBoxFont, &QComboBox::activated, this, [this] {
    UpdateView();
    UpdateAdjust();
  });
  // The sample stays at 6 points whatever the size.
  connect(ComboBoxPt, &QComboBox::activated, this, [this] { UpdateAdjust(); });
  connect(ComboBoxEdge, &QComboBox::activated, this, [this] {
    UpdateView();
    UpdateAdjust();
  });
  // The edge box changes the sample, the enabled edge width and the settings, so all three steps
  // run.
  connect(CheckBoxEdge, &QCheckBox::clicked, this, [this] {
    UpdateView();
    UpdateControl();
    UpdateAdjust();
  });
  UpDownInside->onClick = [this](bool) { UpdateAdjust(); };
  UpDownUpper->onClick = [this](bool) { UpdateAdjust(); };
  // Typed values take effect as the key comes up.
  for (QWidget* w : {static_cast<QWidget*>(ComboBoxPt->lineEdit()), static_cast<QWidget*>(ComboBoxEdge->lineEdit()),
                     static_cast<QWidget*>(EditInsideMm), static_cast<QWidget*>(EditUpperMm)})
    w->installEventFilter(this);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Sets the enabled states for the starting choices: edge unticked and the first position.
  UpdateControl();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormProjectExport", this);
}

TFormProjectExport::~TFormProjectExport() = default;

void TFormProjectExport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // UpdateFontList returns at once after its first fill, so showing the dialog again adds no
  // duplicate fonts.
  UpdateFontList();
}

bool TFormProjectExport::eventFilter(QObject* watched, QEvent* event) {
  // PaintBox draws nothing of its own: its paint event is answered here with the preview image,
  // and returning true stops the default painting.
  if (watched == PaintBox) {
    if (event->type() == QEvent::Paint) {
      QPainter painter(PaintBox);
      painter.drawImage(0, 0, ImageOf(previewImage_));
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  // Only the four editors given this filter reach here; of them only the edge width alters the
  // sample, but every one can change a setting.
  if (event->type() == QEvent::KeyRelease) {
    if (watched == ComboBoxEdge->lineEdit()) UpdateView();
    UpdateAdjust();
  }
  return QDialog::eventFilter(watched, event);
}

void TFormProjectExport::UpdateFontList() {
  if (!fontListPending_) return;
  if (fonts_)
    for (int i = 0; i < fonts_->FontNum(); ++i) ComboBoxFont->addItem(QString::fromStdU16String(fonts_->FontName(i)));
  // With no font list or no fonts the box stays empty, and UpdateView then draws with an empty
  // face name.
  if (ComboBoxFont->count() > 0) ComboBoxFont->setCurrentIndex(0);
  fontListPending_ = false;
  UpdateView();
}

void TFormProjectExport::UpdateView() {
  std::u16string face;
  uint32_t charset = 0;
  const int index = ComboBoxFont->currentIndex();
  // With nothing selected (index -1) or no font list the sample uses an empty face and charset 0.
  if (fonts_ && index >= 0 && index < fonts_->FontNum()) {
    face = fonts_->FontName(index);
    charset = fonts_->Charset(face);
  }
  // An edge width that does not read counts as 0.
  const int edge = ReadWholeNumber(ComboBoxEdge->currentText()).value_or(0);
  // The same renderer as the numbers on the pages: 6 points at 600 dpi, 50 pixels.
  CTextBalloon balloon;
  balloon.SetFont(face, charset);
  balloon.unit = 0;
  balloon.cs = 6.0;
  balloon.aa = false;
  balloon.AddLine(u"0123456789");
  balloon.color = TBpp32(0xFF000000u);
  balloon.edgePixel = 0;
  // Unticked, the edge stays at 0 pixels whatever width is typed.
  if (CheckBoxEdge->isChecked()) {
    balloon.edgePixel = edge;
    balloon.edgeColor = TBpp32(0xFFFFFFFFu);
  }
  // Cleared to grey each time so no digits of the previous sample remain; when UpdateImage fails
  // the box stays plain grey.
  previewImage_.Fill(TBpp32(0xFF808080u));
  CImage32 digits;
  if (balloon.UpdateImage(&digits, 600)) {
    CBltInfo<TBpp32> blend;
    blend.type = kBltNormalDA;
    blend.opacity = 255;
    // The digits are blended at the top-left corner, keeping the grey where they are transparent.
    previewImage_.Blt(&blend, 0, 0, &digits);
  }
  PaintBox->update();
}

void TFormProjectExport::UpdateControl() {
  const bool edge = CheckBoxEdge->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(LabelEdge), static_cast<QWidget*>(ComboBoxEdge),
                     static_cast<QWidget*>(LabelPixel)})
    w->setEnabled(edge);
  // Position index 3 turns the offset controls off; every other index turns them on.
  const bool offsets = ComboBoxAlign->currentIndex() != 3;
  for (QWidget* w : {static_cast<QWidget*>(EditInsideMm), static_cast<QWidget*>(EditUpperMm),
                     static_cast<QWidget*>(UpDownInside), static_cast<QWidget*>(UpDownUpper),
                     static_cast<QWidget*>(LabelInside), static_cast<QWidget*>(LabelUpper)})
    w->setEnabled(offsets);
}

void TFormProjectExport::UpdateAdjust() {
  // Before Initialize nothing is written and redrawPage is not called.
  if (!project_) return;
  CMangaNombreInfo& info = project_->nombreInfo;
  // The font is stored by its shown name, not by its index in the list.
  info.font = ComboBoxFont->currentText().toStdU16String();
  info.adjustX = UpDownInside->Position();
  info.adjustY = UpDownUpper->Position();
  info.pos = ComboBoxAlign->currentIndex();
  info.edgeEnabled = CheckBoxEdge->isChecked();
  // A text that does not read keeps its value and the ones after it.
  if (const std::optional<double> size = ReadDecimalNumber(ComboBoxPt->currentText())) {
    info.size = *size;
    if (const std::optional<int> edge = ReadWholeNumber(ComboBoxEdge->currentText())) info.edgePixel = *edge;
  }
  // Without a redrawPage set, the settings change with no page redrawn.
  if (redrawPage) redrawPage();
}

}  // namespace sarn
