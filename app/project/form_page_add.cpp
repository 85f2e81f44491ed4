/*
 * Builds the page-making dialog with three tabs: a blank page with the project's size or its own,
 * a page from a file in the template folder, and a page from a .vyp file in the project folder.
 * UpdateList fills both lists. Choosing an entry loads its stored thumbnail, scales it to fit the
 * preview and marks it valid; one shared preview buffer is painted by whichever list tab is shown.
 * UpdateControl sets what is enabled, the status text and whether OK can be pressed, and it runs
 * after each tab, selection, name or checkbox change. Each time the dialog is shown, the
 * selections and thumbnails are reset.
 */
#include "app/project/form_page_add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/longest_caption.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/paint_box.h"
#include "app/project/project_numbers.h"
#include "engine/files/yrv_thumb.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/util/file_probe.h"
#include "engine/util/path_util.h"
#include "engine/util/system.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"

namespace sarn {

namespace {

// Preview size in pixels; the paint boxes are fixed at it and thumbnails are fitted inside it.
constexpr int kPreviewWidth = 154;
constexpr int kPreviewHeight = 187;

template <class T>
T* PageAddControl(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The status texts read the same in every language.
const char16_t kNameTaken[] = u"ファイル名が重複しています";
const char16_t kNameInvalid[] = u"無効なファイル名です";
const char16_t kFolderOnly[] = u"プロジェクトと同一フォルダのファイルのみ、追加できます";

// Case-insensitive suffix test: "P01.VYP" passes, "p01.vyp.bak" does not.
bool IsVypName(const QString& name) { return name.toLower().endsWith(QStringLiteral(".vyp")); }

}  // namespace

// An empty template folder leaves the template list empty in UpdateList.
TFormPageAdd::TFormPageAdd(QWidget* parent, std::u16string templateFolder)
    : QDialog(parent), templateFolder_(std::move(templateFolder)) {
  FormCreate();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormPageAdd", this);
}

TFormPageAdd::~TFormPageAdd() = default;

void TFormPageAdd::FormCreate() {
  setObjectName(QStringLiteral("FormPageAdd"));
  setWindowTitle(QStringLiteral("ページの作成"));
  setModal(true);

  PageControl = PageAddControl(new QTabWidget, "PageControl");
  TabSheetNew = PageAddControl(new QWidget, "TabSheetNew");
  TabSheetTemplate = PageAddControl(new QWidget, "TabSheetTemplate");
  TabSheetFile = PageAddControl(new QWidget, "TabSheetFile");
  PageControl->addTab(TabSheetNew, QStringLiteral("新規作成"));
  PageControl->addTab(TabSheetTemplate, QStringLiteral("テンプレートから新規作成"));
  PageControl->addTab(TabSheetFile, QStringLiteral("ファイルから作成"));

  // The new document's page.
  CheckBoxProject = PageAddControl(new QCheckBox(QStringLiteral("プロジェクト設定を使用")), "CheckBoxProject");
  // Checked, so the size controls start disabled and the project's settings apply.
  CheckBoxProject->setChecked(true);
  GroupBoxPage = PageAddControl(new QGroupBox(QStringLiteral("用紙設定")), "GroupBoxPage");
  LabelWidth = PageAddControl(new QLabel(QStringLiteral("幅")), "LabelWidth");
  EditWidth = PageAddControl(new QLineEdit, "EditWidth");
  // Input methods are off so that typed digits reach the edits as plain key events.
  EditWidth->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBoxX = PageAddControl(new QComboBox, "ComboBoxX");
  LabelHeight = PageAddControl(new QLabel(QStringLiteral("高さ")), "LabelHeight");
  EditHeight = PageAddControl(new QLineEdit, "EditHeight");
  EditHeight->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBoxY = PageAddControl(new QComboBox, "ComboBoxY");
  // The entry order is the unit numbering; ComboBoxTypeSelect selects kUnitCm by index.
  for (QComboBox* c : {ComboBoxX, ComboBoxY})
    c->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});
  LabelType = PageAddControl(new QLabel(QStringLiteral("定型")), "LabelType");
  ComboBoxType = PageAddControl(new QComboBox, "ComboBoxType");
  // The entry order matches the rows of GetTemplateSize: 0 gives 25.8 x 36.4, 1 gives 21.0 x 29.8,
  // and the spreads 2 and 3 double the width to 51.6 and 42.0.
  ComboBoxType->addItems({QStringLiteral("投稿漫画 ( 25.8 x 36.4 cm )"), QStringLiteral("同人漫画 ( 21.0 x 29.8 cm )"),
                          QStringLiteral("投稿漫画・見開き"), QStringLiteral("同人漫画・見開き")});
  LabelReso = PageAddControl(new QLabel(QStringLiteral("解像度")), "LabelReso");
  ComboBoxDpi = PageAddControl(new QComboBox, "ComboBoxDpi");
  ComboBoxDpi->setEditable(true);
  ComboBoxDpi->setCompleter(nullptr);
  ComboBoxDpi->addItems({"1200", "720", "600", "350", "300", "150", "96"});
  ComboBoxDpi->setEditText(QStringLiteral("600"));
  LabelDpi = PageAddControl(new QLabel(QStringLiteral("dpi")), "LabelDpi");
  LabelLayer = PageAddControl(new QLabel(QStringLiteral("レイヤー")), "LabelLayer");
  ComboBoxLayer = PageAddControl(new QComboBox, "ComboBoxLayer");
  ComboBoxLayer->addItems({QStringLiteral("1bpp (モノクロ)"), QStringLiteral("8bpp (グレースケール)"),
                           QStringLiteral("32bpp (カラー)"), QStringLiteral("Vector")});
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
  page->addWidget(LabelDpi, 3, 2);
  page->addWidget(LabelLayer, 4, 0);
  page->addWidget(ComboBoxLayer, 4, 1, 1, 2);
  auto* fresh = new QVBoxLayout(TabSheetNew);
  fresh->addWidget(CheckBoxProject);
  fresh->addWidget(GroupBoxPage);
  fresh->addStretch();

  // The template page and the file page: a list with the chosen entry's preview.
  auto listPage = [](QWidget* sheet, QLabel* label, QListWidget* list, TPaintBox* box) {
    list->setFixedWidth(121);
    // The box is fixed at the preview buffer's size, so the buffer drawn at 0,0 fills it exactly.
    box->setFixedSize(kPreviewWidth, kPreviewHeight);
    auto* grid = new QGridLayout(sheet);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(list, 1, 0);
    grid->addWidget(box, 1, 1);
  };
  LabelTemplate = PageAddControl(new QLabel(QStringLiteral("テンプレート一覧")), "LabelTemplate");
  ListBoxTemplate = PageAddControl(new QListWidget, "ListBoxTemplate");
  PaintBoxTemplate = PageAddControl(new TPaintBox(nullptr), "PaintBoxTemplate");
  listPage(TabSheetTemplate, LabelTemplate, ListBoxTemplate, PaintBoxTemplate);
  LabelVyp = PageAddControl(new QLabel(QStringLiteral("*.vyp形式ファイル一覧")), "LabelVyp");
  ListBox = PageAddControl(new QListWidget, "ListBox");
  PaintBox = PageAddControl(new TPaintBox(nullptr), "PaintBox");
  listPage(TabSheetFile, LabelVyp, ListBox, PaintBox);
  // Both boxes paint the same buffer; it can be shared because only one list tab shows at a time,
  // and a tab change redraws the buffer for the new tab through PageControlChange.
  for (TPaintBox* box : {PaintBox, PaintBoxTemplate}) {
    box->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(preview)); };
  }

  LabelFilename = PageAddControl(new QLabel(QStringLiteral("ファイル名")), "LabelFilename");
  EditFilename = PageAddControl(new QLineEdit, "EditFilename");
  // Only the name is typed; UpdateControl adds .vyp when it checks whether that file exists.
  LabelExt = PageAddControl(new QLabel(QStringLiteral(".vyp")), "LabelExt");
  BitBtnOk = PageAddControl(new QPushButton(QStringLiteral("OK")), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = PageAddControl(new QPushButton(QStringLiteral("キャンセル")), "BitBtnCancel");
  StatusBar = PageAddControl(new QStatusBar, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  auto* name = new QHBoxLayout;
  name->addWidget(LabelFilename);
  name->addWidget(EditFilename, 1);
  name->addWidget(LabelExt);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(PageControl);
  top->addLayout(name);
  top->addLayout(buttons);
  top->addWidget(StatusBar);
  // Wide enough for the tabs of the language with the longest captions, so that no
  // tab hides behind scroll arrows and the dialog is alike in every language.
  PageControl->setMinimumWidth(LongestTabRowWidth(PageControl, PageAddCaptions()));
  // At least 327 pixels wide, and wider when the layout's minimum needs it.
  resize(std::max(327, minimumSizeHint().width()), 342);

  widthEdit_ = std::make_unique<CQtUnitEdit>(EditWidth);
  heightEdit_ = std::make_unique<CQtUnitEdit>(EditHeight);
  widthUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxX);
  heightUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxY);
  unitSize.Init(widthEdit_.get(), widthUnit_.get(), heightEdit_.get(), heightUnit_.get());
  ComboBoxLayer->setCurrentIndex(0);
  // Sized and filled with opaque white before the first paint, so the boxes never draw an empty
  // image.
  preview.Resize(kPreviewWidth, kPreviewHeight);
  preview.Fill(TBpp32(0xFF, 0xFF, 0xFF, 0xFF));

  connect(ComboBoxX, &QComboBox::activated, this, [this] { ComboBoxXSelect(); });
  connect(ComboBoxY, &QComboBox::activated, this, [this] { ComboBoxYSelect(); });
  connect(ComboBoxType, &QComboBox::activated, this, [this](int i) { ComboBoxTypeSelect(i); });
  connect(ComboBoxDpi, &QComboBox::activated, this, [this] { UpdateDpi(); });
  // Typed resolutions arrive through the box's line edit, not through its activated signal.
  connect(ComboBoxDpi->lineEdit(), &QLineEdit::textEdited, this, [this] { UpdateDpi(); });
  // clicked fires only on user toggles, so FormActivate's setChecked does not reload the project
  // settings.
  connect(CheckBoxProject, &QCheckBox::clicked, this, [this] { CheckBoxProjectClick(); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  // Clicks catch a press on the row that is already current; row changes catch keyboard moves.
  // Clearing the row to -1 in FormActivate also lands here and stops at the empty selection.
  connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
  connect(ListBox, &QListWidget::currentRowChanged, this, [this] { ListBoxClick(); });
  connect(ListBoxTemplate, &QListWidget::itemClicked, this, [this] { ListBoxTemplateClick(); });
  connect(ListBoxTemplate, &QListWidget::currentRowChanged, this, [this] { ListBoxTemplateClick(); });
  // textChanged also fires on setText, so any change of the name rechecks OK.
  connect(EditFilename, &QLineEdit::textChanged, this, [this] { UpdateControl(); });
  // Accepts only while OK is enabled, so acceptance follows the state UpdateControl last set.
  connect(BitBtnOk, &QPushButton::clicked, this, [this] {
    if (BitBtnOk->isEnabled()) accept();
  });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  EditWidth->installEventFilter(this);
  EditHeight->installEventFilter(this);
}

bool TFormPageAdd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    if (watched == EditWidth) EditWidthKeyUp();
    if (watched == EditHeight) EditHeightKeyUp();
  }
  return QDialog::eventFilter(watched, event);
}

// Base handling comes first, then each showing starts from a reset state.
void TFormPageAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// The list contents stay as UpdateList left them; only the choices, thumbnails and checkbox are
// reset, and the checkbox goes back on without reloading the project's sizes.
void TFormPageAdd::FormActivate() {
  ListBox->setCurrentRow(-1);
  ListBox->clearSelection();
  ListBoxTemplate->setCurrentRow(-1);
  ListBoxTemplate->clearSelection();
  fileThumbValid = false;
  templateThumbValid = false;
  CheckBoxProject->setChecked(true);
  UpdateControl();
  UpdateView();
}

// Whole numbers below 1 count as unreadable: "0" and "abc" give none, "300" gives 300.
std::optional<int> TFormPageAdd::Dpi() const {
  const std::optional<int> dpi = ReadWholeNumber(ComboBoxDpi->currentText());
  if (dpi && *dpi < 1) return std::nullopt;
  return dpi;
}

void TFormPageAdd::UpdateList(const std::u16string& folder) {
  // The wait cursor covers both folder scans and is ended before returning.
  CursorHandle cursor = BeginWaitCursor();
  ListBox->clear();
  // Only plain files, sorted by name, and only those that IsVypName accepts.
  for (const QString& name : QDir(QString::fromStdU16String(folder)).entryList(QDir::Files, QDir::Name))
    if (IsVypName(name)) ListBox->addItem(name);
  ListBoxTemplate->clear();
  if (!templateFolder_.empty()) {
    for (const QString& name : QDir(QString::fromStdU16String(templateFolder_)).entryList(QDir::Files, QDir::Name))
      if (IsVypName(name)) ListBoxTemplate->addItem(name);
  }
  EndWaitCursor(cursor);
}

bool TFormPageAdd::NewTabActive() const { return PageControl->currentWidget() == TabSheetNew; }
bool TFormPageAdd::TemplateTabActive() const { return PageControl->currentWidget() == TabSheetTemplate; }
bool TFormPageAdd::FileTabActive() const { return PageControl->currentWidget() == TabSheetFile; }

// An entry counts only when the current row is in range and something is selected, since
// clearSelection can leave a current row behind. The result is the bare name, not a path.
std::u16string TFormPageAdd::SelectedTemplate() const {
  const int row = ListBoxTemplate->currentRow();
  if (row < 0 || row >= ListBoxTemplate->count() || ListBoxTemplate->selectedItems().isEmpty()) return {};
  return ListBoxTemplate->item(row)->text().toStdU16String();
}

std::u16string TFormPageAdd::SelectedFile() const {
  const int row = ListBox->currentRow();
  if (row < 0 || row >= ListBox->count() || ListBox->selectedItems().isEmpty()) return {};
  return ListBox->item(row)->text().toStdU16String();
}

std::u16string TFormPageAdd::FileName() const { return EditFilename->text().toStdU16String(); }

void TFormPageAdd::UpdateControl() {
  // The page-size controls are enabled only when the project settings are not used, whichever tab
  // is active.
  const bool own = !CheckBoxProject->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{LabelWidth, LabelHeight, LabelType, LabelReso, LabelLayer,
                                                    LabelDpi, EditWidth, EditHeight, ComboBoxX, ComboBoxY,
                                                    ComboBoxType, ComboBoxDpi, ComboBoxLayer, GroupBoxPage})
    w->setEnabled(own);
  // The file tab names its page by the chosen file, so the name fields are disabled and OK needs a
  // loaded thumbnail and a selection.
  if (FileTabActive()) {
    StatusBar->showMessage(QString::fromUtf16(kFolderOnly));
    for (QWidget* w : {static_cast<QWidget*>(LabelFilename), static_cast<QWidget*>(EditFilename),
                       static_cast<QWidget*>(LabelExt)})
      w->setEnabled(false);
    BitBtnOk->setEnabled(fileThumbValid && !SelectedFile().empty());
    return;
  }
  for (QWidget* w : {static_cast<QWidget*>(LabelFilename), static_cast<QWidget*>(EditFilename),
                     static_cast<QWidget*>(LabelExt)})
    w->setEnabled(true);
  const std::u16string name = FileName();
  bool ok = false;
  // The checks go in order: an empty or bad name, then a clash with an existing file, then
  // success. The path is projectFolder followed directly by the name, so projectFolder "book/"
  // with name "p01" tests "book/p01.vyp".
  if (name.empty() || !IsGoodFilename(name)) {
    StatusBar->showMessage(QString::fromUtf16(kNameInvalid));
  } else if (IsFileExists(projectFolder + name + u".vyp")) {
    StatusBar->showMessage(QString::fromUtf16(kNameTaken));
  } else {
    StatusBar->clearMessage();
    ok = true;
  }
  // A page made from a template needs the template chosen.
  if (TemplateTabActive() && SelectedTemplate().empty()) ok = false;
  BitBtnOk->setEnabled(ok);
}

void TFormPageAdd::UpdateView() {
  const bool file = FileTabActive();
  // The blank-page tab has no preview, so the buffer is left as it is.
  if (!file && !TemplateTabActive()) return;
  // A checker background shows around the thumbnail, or alone when no thumbnail is valid.
  preview.FillChecker(TBpp32(0xFF, 0xFF, 0xFF, 0xFF), TBpp32(224, 224, 224, 0xFF), 5, 0, 0);
  const bool valid = file ? fileThumbValid : templateThumbValid;
  CImage32& thumb = file ? fileThumb : templateThumb;
  if (valid) {
    // Centres the thumbnail: one of 132 x 187 pixels lands at x = 77 - 66 = 11, y = 93 - 93 = 0.
    preview.Blt(kPreviewWidth / 2 - thumb.width / 2, kPreviewHeight / 2 - thumb.height / 2, &thumb);
  }
  (file ? PaintBox : PaintBoxTemplate)->update();
}

// Fails on a missing file or an unreadable thumbnail, leaving *thumb as it was; the size values
// OpenVYPThumb gives back are not used.
bool TFormPageAdd::LoadThumb(const std::u16string& path, CImage32* thumb) const {
  if (!IsFileExists(path)) return false;
  CImage32 stored;
  int w = 0, h = 0;
  if (!OpenVYPThumb(&stored, path, &w, &h)) return false;
  NRECT fit{};
  // Fits the stored image inside the preview area; each side is at least 1 pixel, so the resize
  // never asks for an empty image.
  FitRect(kPreviewWidth, kPreviewHeight, stored.width, stored.height, &fit);
  thumb->Resize(std::max(1, fit.width), std::max(1, fit.height));
  Stretch32(thumb, &stored, 0, 0, thumb->width, thumb->height, kStretchAverage, nullptr);
  return true;
}

// File entries resolve against projectFolder. The thumbnail is marked valid and shown only when it
// loads, while the OK state is rechecked either way.
void TFormPageAdd::ListBoxClick() {
  const std::u16string entry = SelectedFile();
  if (entry.empty()) return;
  if (LoadThumb(projectFolder + entry, &fileThumb)) {
    fileThumbValid = true;
    UpdateView();
  }
  UpdateControl();
}

// Template entries resolve against the template folder given at construction.
void TFormPageAdd::ListBoxTemplateClick() {
  const std::u16string entry = SelectedTemplate();
  if (entry.empty()) return;
  if (LoadThumb(templateFolder_ + entry, &templateThumb)) {
    templateThumbValid = true;
    UpdateView();
  }
  UpdateControl();
}

void TFormPageAdd::CheckBoxProjectClick() {
  // Checking the box copies the project's settings into the size controls when a project is set;
  // unchecking keeps the shown values for editing.
  if (CheckBoxProject->isChecked() && project) GetSetting(project);
  UpdateControl();
}

void TFormPageAdd::PageControlChange() {
  UpdateControl();
  UpdateView();
}

// An index outside 0 to 3, such as -1, leaves both strings as the caller set them.
void TFormPageAdd::GetTemplateSize(std::string* width, std::string* height, int index) {
  static const char* const kSizes[4][2] = {{"25.8", "36.4"}, {"21.0", "29.8"}, {"51.6", "36.4"}, {"42.0", "29.8"}};
  if (index < 0 || index > 3) return;
  *width = kSizes[index][0];
  *height = kSizes[index][1];
}

// Both texts are taken as centimetres; nothing changes when any of the three values does not read.
void TFormPageAdd::UpdateUSM(const std::string& width, const std::string& height) {
  const std::optional<int> dpi = Dpi();
  const std::optional<double> w = ReadDecimalNumber(width);
  const std::optional<double> h = ReadDecimalNumber(height);
  if (!dpi || !w || !h) return;
  unitSize.SetX(kUnitCm, *w, *dpi);
  unitSize.SetY(kUnitCm, *h, *dpi);
}

void TFormPageAdd::ComboBoxTypeSelect(int index) {
  if (!isVisible()) return;
  // The units are switched to cm first, to match the centimetre values UpdateUSM passes; the
  // status bar is not touched here.
  ComboBoxX->setCurrentIndex(kUnitCm);
  ComboBoxY->setCurrentIndex(kUnitCm);
  std::string w = "10.0", h = "10.0";
  GetTemplateSize(&w, &h, index);
  UpdateUSM(w, h);
  EditWidth->setText(QString::fromStdString(w));
  EditHeight->setText(QString::fromStdString(h));
}

void TFormPageAdd::EditWidthKeyUp() {
  // A typed size clears the template choice, since it need not match one; unitSize takes the size
  // only when the resolution reads.
  if (const std::optional<int> dpi = Dpi()) unitSize.OnWidthKeyUp(*dpi);
  ComboBoxType->setCurrentIndex(-1);
}

void TFormPageAdd::EditHeightKeyUp() {
  if (const std::optional<int> dpi = Dpi()) unitSize.OnHeightKeyUp(*dpi);
  ComboBoxType->setCurrentIndex(-1);
}

void TFormPageAdd::ComboBoxXSelect() {
  // A unit change reaches unitSize only with a readable resolution.
  if (const std::optional<int> dpi = Dpi()) unitSize.OnSelectUnitX(*dpi);
}

void TFormPageAdd::ComboBoxYSelect() {
  if (const std::optional<int> dpi = Dpi()) unitSize.OnSelectUnitY(*dpi);
}

void TFormPageAdd::UpdateDpi() {
  // Here the pixel size stays and the units follow the new resolution.
  if (const std::optional<int> dpi = Dpi()) unitSize.SetDpi(*dpi);
  ComboBoxType->setCurrentIndex(-1);
}

}  // namespace sarn
