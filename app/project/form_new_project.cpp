/*
 * Builds the project dialog's controls in code, fills its lists from the localized strings and
 * connects each control to a handler. The width and height edits and their unit boxes are wrapped
 * and handed to unitSize, which keeps the two sizes in step. Each size handler first reads the
 * resolution through Dpi() and leaves unitSize alone when it does not read. The status bar is then
 * refreshed from unitSize's pixel size. OK runs BitBtnOkClick, which checks the page count before
 * accepting, while Cancel rejects at once.
 */
#include "app/project/form_new_project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/l10n/main_str.h"
#include "app/l10n/new_project_str.h"
#include "app/project/project_messages.h"
#include "app/project/project_numbers.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_size_caption.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/named_control.h"

namespace sarn {

namespace {


}  // namespace

TFormNewProject::TFormNewProject(QWidget* parent) : QDialog(parent) {
  FormCreate();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormNewProject", this);
}

TFormNewProject::~TFormNewProject() = default;

void TFormNewProject::FormCreate() {
  setObjectName(QStringLiteral("FormNewProject"));
  // Whoever opens the dialog names it; until then it is the new project's.
  setWindowTitle(QString::fromStdU16String(MainStr(35)));
  setModal(true);

  GroupBoxProject = Named(new QGroupBox(QStringLiteral("プロジェクト設定")), "GroupBoxProject");
  LabelPageNum = Named(new QLabel(QStringLiteral("ページ数")), "LabelPageNum");
  ComboBoxPageNum = Named(new QComboBox, "ComboBoxPageNum");
  ComboBoxPageNum->setEditable(true);
  // Without a completer, typing into the editable box keeps the text as typed instead of
  // completing it to a list entry such as 15.
  ComboBoxPageNum->setCompleter(nullptr);
  ComboBoxPageNum->addItems({"15", "19", "31"});
  // The shown text need not be a list entry: PageCount reads this text, so the dialog starts at 8
  // pages as long as kProjectMaxPages is at least 8.
  ComboBoxPageNum->setEditText(QStringLiteral("8"));
  LabelPageBegin = Named(new QLabel(QStringLiteral("開始ページ")), "LabelPageBegin");
  ComboBoxPageBegin = Named(new QComboBox, "ComboBoxPageBegin");
  ComboBoxPageBegin->setEditable(true);
  ComboBoxPageBegin->setCompleter(nullptr);
  ComboBoxPageBegin->addItems({"1", "2", "3", "4", "5"});
  ComboBoxPageBegin->setEditText(QStringLiteral("1"));
  ComboBoxFeed = Named(new QComboBox, "ComboBoxFeed");
  CheckBoxNombre = Named(new QCheckBox(QStringLiteral("ノンブル出力")), "CheckBoxNombre");
  CheckBoxNombre->setChecked(true);
  auto* project = new QGridLayout(GroupBoxProject);
  project->addWidget(LabelPageNum, 0, 0);
  project->addWidget(ComboBoxPageNum, 0, 1);
  project->addWidget(LabelPageBegin, 1, 0);
  project->addWidget(ComboBoxPageBegin, 1, 1);
  project->addWidget(ComboBoxFeed, 2, 0, 1, 2);
  project->addWidget(CheckBoxNombre, 3, 0, 1, 2);
  project->setRowStretch(4, 1);

  GroupBoxPage = Named(new QGroupBox(QStringLiteral("用紙設定")), "GroupBoxPage");
  LabelWidth = Named(new QLabel(QStringLiteral("幅")), "LabelWidth");
  EditWidth = Named(new QLineEdit, "EditWidth");
  // Input methods are off, so digits typed into the size edits arrive as plain key events.
  EditWidth->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBoxX = Named(new QComboBox, "ComboBoxX");
  LabelHeight = Named(new QLabel(QStringLiteral("高さ")), "LabelHeight");
  EditHeight = Named(new QLineEdit, "EditHeight");
  EditHeight->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBoxY = Named(new QComboBox, "ComboBoxY");
  // The entry order is the unit numbering: InitTemplate and ComboBoxTypeSelect select kUnitCm by
  // index, and GetSetting sets the index straight from the project's unit.
  for (QComboBox* c : {ComboBoxX, ComboBoxY})
    c->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});
  LabelType = Named(new QLabel(QStringLiteral("定型")), "LabelType");
  ComboBoxType = Named(new QComboBox, "ComboBoxType");
  LabelReso = Named(new QLabel(QStringLiteral("解像度")), "LabelReso");
  ComboBoxDpi = Named(new QComboBox, "ComboBoxDpi");
  ComboBoxDpi->setEditable(true);
  ComboBoxDpi->setCompleter(nullptr);
  ComboBoxDpi->addItems({"1200", "720", "600", "350", "300", "150", "96"});
  // Starts at 600 dpi; the edit text, not the list choice, is what Dpi() reads.
  ComboBoxDpi->setEditText(QStringLiteral("600"));
  Label4 = Named(new QLabel(QStringLiteral("dpi")), "Label4");
  LabelLayer = Named(new QLabel(QStringLiteral("レイヤー")), "LabelLayer");
  ComboBoxLayer = Named(new QComboBox, "ComboBoxLayer");
  auto* page = new QGridLayout(GroupBoxPage);
  page->addWidget(LabelWidth, 0, 0);
  page->addWidget(EditWidth, 0, 1);
  page->addWidget(ComboBoxX, 0, 2);
  page->addWidget(LabelHeight, 1, 0);
  page->addWidget(EditHeight, 1, 1);
  page->addWidget(ComboBoxY, 1, 2);
  page->addWidget(LabelType, 2, 0);
  page->addWidget(ComboBoxType, 2, 1, 1, 2);
  page->addWidget(LabelReso, 3, 0);
  page->addWidget(ComboBoxDpi, 3, 1);
  page->addWidget(Label4, 3, 2);
  page->addWidget(LabelLayer, 4, 0);
  page->addWidget(ComboBoxLayer, 4, 1, 1, 2);

  StatusBar = Named(new QStatusBar, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK")), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル")), "BitBtnCancel");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  buttons->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(GroupBoxProject);
  // The page group takes any extra width; the project group and the buttons keep their natural
  // size.
  row->addWidget(GroupBoxPage, 1);
  row->addLayout(buttons);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(StatusBar);
  resize(436, 215);

  // The lists in the language of the run.
  for (int id = 0; id < 2; ++id) ComboBoxFeed->addItem(NStr(id));
  // ComboBoxType gets string ids 2 and 3 and ComboBoxLayer ids 4 to 7, after ids 0 and 1 went to
  // ComboBoxFeed; PageDir returns the position in that first list.
  for (int id = 2; id < 4; ++id) ComboBoxType->addItem(NStr(id));
  for (int id = 4; id < 8; ++id) ComboBoxLayer->addItem(NStr(id));
  widthEdit_ = std::make_unique<CQtUnitEdit>(EditWidth);
  heightEdit_ = std::make_unique<CQtUnitEdit>(EditHeight);
  widthUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxX);
  heightUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxY);
  // unitSize keeps plain pointers to the four wrappers, which the dialog owns through its
  // unique_ptr members.
  unitSize.Init(widthEdit_.get(), widthUnit_.get(), heightEdit_.get(), heightUnit_.get());
  ComboBoxType->setCurrentIndex(0);
  ComboBoxLayer->setCurrentIndex(0);
  ComboBoxFeed->setCurrentIndex(0);

  // activated fires only on a user choice, not on setCurrentIndex, so InitTemplate and GetSetting
  // can set the units and template without running these handlers.
  connect(ComboBoxX, &QComboBox::activated, this, [this] { ComboBoxXSelect(); });
  connect(ComboBoxY, &QComboBox::activated, this, [this] { ComboBoxYSelect(); });
  connect(ComboBoxType, &QComboBox::activated, this, [this](int i) { ComboBoxTypeSelect(i); });
  connect(ComboBoxDpi, &QComboBox::activated, this, [this] { UpdateDpi(); });
  // Typing into the resolution box reaches its line edit, not the box.
  connect(ComboBoxDpi->lineEdit(), &QLineEdit::textEdited, this, [this] { UpdateDpi(); });
  // OK goes through BitBtnOkClick so that a bad page count is refused; Cancel rejects with no
  // check.
  connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  EditWidth->installEventFilter(this);
  EditHeight->installEventFilter(this);
  UpdateStatusCaption();
}

// Only key releases in the two size edits run a handler; by the release the edit's text already
// holds the key typed, so the handler reads the new value. The base class's result is returned for
// every event.
bool TFormNewProject::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    if (watched == EditWidth) EditWidthKeyUp();
    if (watched == EditHeight) EditHeightKeyUp();
  }
  return QDialog::eventFilter(watched, event);
}

std::u16string TFormNewProject::Str(int id) const { return NewProjectStr(id); }
QString TFormNewProject::NStr(int id) const { return QString::fromStdU16String(NewProjectStr(id)); }

// Reads the editable box's current text as a whole number; when it does not read there is no
// value, and each caller then skips its size update.
std::optional<int> TFormNewProject::Dpi() const { return ReadWholeNumber(ComboBoxDpi->currentText()); }

// Both texts are taken as centimetres whatever the unit boxes show, so callers set both boxes to
// kUnitCm first. If the resolution or either text does not read, unitSize keeps its old sizes;
// with "21.0" and "abc" neither axis changes.
void TFormNewProject::UpdateUSM(const std::string& width, const std::string& height) {
  const std::optional<int> dpi = Dpi();
  const std::optional<double> w = ReadDecimalNumber(width);
  const std::optional<double> h = ReadDecimalNumber(height);
  if (!dpi || !w || !h) return;
  unitSize.SetX(kUnitCm, *w, *dpi);
  unitSize.SetY(kUnitCm, *h, *dpi);
}

void TFormNewProject::InitTemplate() {
  ComboBoxX->setCurrentIndex(kUnitCm);
  ComboBoxY->setCurrentIndex(kUnitCm);
  std::u16string w, h;
  GetTemplateSize(&w, &h, 0);
  UpdateUSM(QString::fromStdU16String(w).toStdString(), QString::fromStdU16String(h).toStdString());
  EditWidth->setText(QString::fromStdU16String(w));
  EditHeight->setText(QString::fromStdU16String(h));
  ComboBoxType->setCurrentIndex(0);
  UpdateStatusCaption();
}

void TFormNewProject::UpdateStatusCaption() {
  StatusBar->showMessage(QString::fromStdU16String(PixelSizeCaption(unitSize.widthPx, unitSize.heightPx)));
}

void TFormNewProject::ComboBoxTypeSelect(int index) {
  // A call while the dialog is hidden changes nothing.
  if (!isVisible()) return;
  ComboBoxX->setCurrentIndex(kUnitCm);
  ComboBoxY->setCurrentIndex(kUnitCm);
  std::u16string w = u"10.0", h = u"10.0";
  GetTemplateSize(&w, &h, index);
  UpdateUSM(QString::fromStdU16String(w).toStdString(), QString::fromStdU16String(h).toStdString());
  EditWidth->setText(QString::fromStdU16String(w));
  EditHeight->setText(QString::fromStdU16String(h));
  UpdateStatusCaption();
}

void TFormNewProject::EditWidthKeyUp() {
  // A typed size goes to unitSize only when the resolution reads; the template choice is cleared
  // either way, since a typed size need not match one.
  if (const std::optional<int> dpi = Dpi()) unitSize.OnWidthKeyUp(*dpi);
  ComboBoxType->setCurrentIndex(-1);
  UpdateStatusCaption();
}

void TFormNewProject::EditHeightKeyUp() {
  if (const std::optional<int> dpi = Dpi()) unitSize.OnHeightKeyUp(*dpi);
  ComboBoxType->setCurrentIndex(-1);
  UpdateStatusCaption();
}

void TFormNewProject::ComboBoxXSelect() {
  // Hands the unit change to unitSize at the current resolution; with no readable resolution
  // nothing happens.
  if (const std::optional<int> dpi = Dpi()) unitSize.OnSelectUnitX(*dpi);
}

void TFormNewProject::ComboBoxYSelect() {
  if (const std::optional<int> dpi = Dpi()) unitSize.OnSelectUnitY(*dpi);
}

void TFormNewProject::UpdateDpi() {
  // The status bar changes only when the resolution reads, but the template choice is cleared on
  // every edit or choice of resolution.
  if (const std::optional<int> dpi = Dpi()) {
    unitSize.UpdateDpi(*dpi);
    UpdateStatusCaption();
  }
  ComboBoxType->setCurrentIndex(-1);
}

int TFormNewProject::PageDir() const { return ComboBoxFeed->currentIndex(); }
bool TFormNewProject::Nombre() const { return CheckBoxNombre->isChecked(); }

// Whole numbers from 1 to kProjectMaxPages pass through; "0", "-3", "abc" and any count above the
// maximum all give -1.
int TFormNewProject::PageCount() const {
  const std::optional<int> n = ReadWholeNumber(ComboBoxPageNum->currentText());
  return n && *n >= 1 && *n <= kProjectMaxPages ? *n : -1;
}

// The count is checked only while the page-count box is enabled; while it is disabled, OK accepts
// at once.
void TFormNewProject::BitBtnOkClick() {
  // A new project of no pages would count as closed, and one of more pages than
  // the names of page documents can number is no book: both are refused here.
  if (ComboBoxPageNum->isEnabled() && PageCount() < 0) {
    ShowDialog(ToViewWindow(this), PageCountMessage(), kDialogWarning, kDialogOk);
    // Focus returns to the page count so that it can be corrected; the dialog stays open.
    ComboBoxPageNum->setFocus();
    return;
  }
  accept();
}

}  // namespace sarn
