/*
 * Builds the New dialog, which has two pages. On the size page, the size fields, paper list,
 * resolution, layer and background choices are kept in a CNewCanvasModel. The template page lists
 * the .vyp files in the template folder. Widget events become model calls, after which the paper
 * box, previews, status bar and OK button are refreshed from the model. Key releases, clicks and
 * painting for several child widgets are routed through one eventFilter. The configuration is read
 * into the model at construction, SaveConfig writes it and the style presets back, and the
 * template list is rebuilt on every showing.
 */
#include "app/shell/form_new.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "app/l10n/new_str.h"
#include "app/shell/file_types.h"
#include "app/shell/image_bitmap.h"
#include "platform/qt/named_control.h"
#include "engine/files/yrv_thumb.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/util/color_dialog.h"
#include "engine/util/file_enum.h"
#include "engine/util/file_probe.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

constexpr int kPreviewW = 121;
constexpr int kPreviewH = 153;


// Only the colour channels of c are used; its own alpha is replaced by the argument.
QColor Colour(TBpp32 c, int alpha = 255) { return QColor(c.r, c.g, c.b, alpha); }

// Fills r with square-sized cells that alternate white and light grey, white at the top-left
// corner. The clip keeps the partial last row and column inside r.
void Checker(QPainter& p, const QRect& r, int square) {
  p.save();
  p.setClipRect(r);
  for (int y = r.top(); y <= r.bottom(); y += square)
    for (int x = r.left(); x <= r.right(); x += square) {
      // The parity of the cell's column plus its row picks the shade. For example, with r.left()
      // 10 and square 5, x 10 is column 0 and x 15 is column 1.
      const bool dark = (((x - r.left()) / square) + ((y - r.top()) / square)) & 1;
      p.fillRect(QRect(x, y, square, square), dark ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xFF, 0xFF, 0xFF));
    }
  p.restore();
}

}  // namespace

// config may be null, in which case nothing is loaded from it or saved to it. Both folders are
// joined to file names by plain concatenation, so each must end with a separator.
TFormNew::TFormNew(CConfigFile* config, const std::u16string& settingsFolder,
                   const std::u16string& templateFolder, QWidget* parent)
    : QDialog(parent), config_(config), settingsFolder_(settingsFolder), templateFolder_(templateFolder) {
  FormCreate();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormNew", this);
}

TFormNew::~TFormNew() = default;

void TFormNew::FormCreate() {
  setObjectName(QStringLiteral("FormNew"));
  setWindowTitle(QStringLiteral("新規作成"));
  setModal(true);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // These pages and the controls below are created without a parent. Adding them to the tab widget
  // or to a layout installed on a page reparents them.
  TabSheetSize = Named(new QWidget, "TabSheetSize");
  TabSheetTemplate = Named(new QWidget, "TabSheetTemplate");
  PageControl->addTab(TabSheetSize, QStringLiteral("サイズ"));
  PageControl->addTab(TabSheetTemplate, QStringLiteral("テンプレート"));

  EditWidth = new QLineEdit;
  EditWidth->setObjectName(QStringLiteral("EditWidth"));
  EditWidth->setAttribute(Qt::WA_InputMethodEnabled, false);
  EditHeight = new QLineEdit;
  EditHeight->setObjectName(QStringLiteral("EditHeight"));
  EditHeight->setAttribute(Qt::WA_InputMethodEnabled, false);
  ComboBoxX = new QComboBox;
  ComboBoxY = new QComboBox;
  for (QComboBox* c : {ComboBoxX, ComboBoxY})
    c->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});
  ComboBoxType = Named(new QComboBox, "ComboBoxType");
  ComboBoxType->setMaxVisibleItems(25);
  ComboBoxDpi = new QComboBox;
  ComboBoxDpi->setEditable(true);
  // Without a completer, a resolution typed as the start of a listed value is not completed to
  // that value.
  ComboBoxDpi->setCompleter(nullptr);
  ComboBoxDpi->addItems({"1200", "720", "600", "350", "300", "150", "96"});
  ComboBoxLayer = Named(new QComboBox, "ComboBoxLayer");
  ComboBoxAlpha = Named(new QComboBox, "ComboBoxAlpha");
  PaintBoxColor = Named(new QWidget, "PaintBoxColor");
  PaintBoxColor->setFixedSize(29, 21);
  PaintBoxColor->setToolTip(QStringLiteral("クリックで色指定"));
  PaintBoxPreview = new QWidget;
  PaintBoxPreview->setFixedSize(kPreviewW, kPreviewH);
  ListBoxStyle = Named(new QListWidget, "ListBoxStyle");
  ButtonDelete = Named(new QPushButton(QStringLiteral("スタイルの削除")), "ButtonDelete");

  auto* size = new QGridLayout(TabSheetSize);
  size->addWidget(Named(new QLabel(QStringLiteral("幅")), "LabelWidth"), 0, 0);
  size->addWidget(EditWidth, 0, 1);
  size->addWidget(ComboBoxX, 0, 2);
  size->addWidget(Named(new QLabel(QStringLiteral("高さ")), "LabelHeight"), 1, 0);
  size->addWidget(EditHeight, 1, 1);
  size->addWidget(ComboBoxY, 1, 2);
  size->addWidget(Named(new QLabel(QStringLiteral("規格")), "LabelType"), 2, 0);
  size->addWidget(ComboBoxType, 2, 1, 1, 2);
  size->addWidget(Named(new QLabel(QStringLiteral("解像度")), "LabelReso"), 3, 0);
  size->addWidget(ComboBoxDpi, 3, 1);
  size->addWidget(new QLabel(QStringLiteral("dpi")), 3, 2);
  size->addWidget(Named(new QLabel(QStringLiteral("レイヤー")), "LabelLayer"), 4, 0);
  size->addWidget(ComboBoxLayer, 4, 1, 1, 2);
  size->addWidget(Named(new QLabel(QStringLiteral("背景色")), "LabelBG"), 5, 0);
  size->addWidget(ComboBoxAlpha, 5, 1);
  size->addWidget(PaintBoxColor, 5, 2);
  size->addWidget(Named(new QLabel(QStringLiteral("プレビュー")), "LabelPreview"), 0, 3);
  size->addWidget(PaintBoxPreview, 1, 3, 5, 1);
  size->addWidget(Named(new QLabel(QStringLiteral("最近使ったスタイル")), "LabelStyle"), 0, 4);
  size->addWidget(ListBoxStyle, 1, 4, 4, 1);
  size->addWidget(ButtonDelete, 5, 4);

  PaintBoxPreview2 = new QWidget;
  PaintBoxPreview2->setFixedSize(kPreviewW, kPreviewH);
  ListBoxTemplate = Named(new QListWidget, "ListBoxTemplate");
  ButtonTemplate = Named(new QPushButton(QStringLiteral("テンプレートフォルダを開く")), "ButtonTemplate");
  auto* tpl = new QGridLayout(TabSheetTemplate);
  tpl->addWidget(Named(new QLabel(QStringLiteral("プレビュー")), "LabelPreview2"), 0, 0);
  tpl->addWidget(PaintBoxPreview2, 1, 0);
  tpl->addWidget(Named(new QLabel(QStringLiteral("テンプレートファイル")), "LabelTemplateFile"), 0, 1);
  tpl->addWidget(ListBoxTemplate, 1, 1);
  tpl->addWidget(ButtonTemplate, 2, 1);

  StatusBar = Named(new QStatusBar, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK")), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル")), "BitBtnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(PageControl);
  top->addLayout(buttons);
  top->addWidget(StatusBar);
  resize(597, 270);

  // 1. The size fields.
  widthEdit_ = std::make_unique<CQtUnitEdit>(EditWidth);
  heightEdit_ = std::make_unique<CQtUnitEdit>(EditHeight);
  widthUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxX);
  heightUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxY);
  // The model reads and writes the size fields through these adapters, which the dialog owns.
  model.Bind(widthEdit_.get(), widthUnit_.get(), heightEdit_.get(), heightUnit_.get());
  // 2-3. Template size and the lists.
  templateWidth = 1;
  templateHeight = 1;
  // The layer items use NewStr ids 0 .. 3 and the background items ids 4 .. 5. Background index 1
  // means a filled colour, as PaintSwatch and PickColour treat it.
  for (int id = 0; id < 4; ++id) ComboBoxLayer->addItem(Q(NewStr(id)));
  for (int id = 4; id < 6; ++id) ComboBoxAlpha->addItem(Q(NewStr(id)));
  for (int i = 0; i < CNewCanvasModel::kPaperCount; ++i)
    ComboBoxType->addItem(Q(CNewCanvasModel::PaperText(i)));
  // No paper appears chosen until the user picks one.
  ComboBoxType->setCurrentIndex(-1);
  // 4-7. Colour, sizes and the configuration.
  if (config_) model.LoadConfig(*config_);
  ComboBoxLayer->setCurrentIndex(model.layerIndex);
  ComboBoxAlpha->setCurrentIndex(model.alphaIndex);
  ComboBoxDpi->setEditText(QString::fromStdString(model.dpiText));
  // 8. The style presets.
  if (!settingsFolder_.empty() && IsFileExists(settingsFolder_ + u"style.xml"))
    styles.Open(settingsFolder_ + u"style.xml");
  UpdateStyle();
  // Delete stays off until a style is clicked.
  ButtonDelete->setEnabled(false);

  // Only the user's choices (activated) reach the model; indices set from code do not.
  connect(ComboBoxX, &QComboBox::activated, this, [this] { model.SelectUnitX(); });
  connect(ComboBoxY, &QComboBox::activated, this, [this] { model.SelectUnitY(); });
  connect(ComboBoxType, &QComboBox::activated, this, [this](int i) { ComboBoxTypeSelect(i); });
  connect(ComboBoxDpi, &QComboBox::activated, this, [this] { UpdateDpi(); });
  // Typing into the resolution box reaches its line edit, not the box.
  connect(ComboBoxDpi->lineEdit(), &QLineEdit::textEdited, this, [this] { UpdateDpi(); });
  // Unlike the boxes above, layer and background follow every later index change, including those
  // made from code such as PickColour's.
  connect(ComboBoxLayer, &QComboBox::currentIndexChanged, this, [this](int i) { model.layerIndex = i; });
  connect(ComboBoxAlpha, &QComboBox::currentIndexChanged, this, [this](int i) {
    model.alphaIndex = i;
    PaintBoxPreview->update();
    PaintBoxColor->update();
  });
  connect(ListBoxStyle, &QListWidget::itemClicked, this, [this] { ListBoxStyleClick(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteStyle(); });
  connect(ListBoxTemplate, &QListWidget::itemClicked, this, [this] { ListBoxTemplateClick(); });
  connect(ListBoxTemplate, &QListWidget::itemDoubleClicked, this, [this] {
    // A double-click on empty space does not accept, because a template must actually be selected.
    if (TemplateSelected()) accept();
  });
  connect(ButtonTemplate, &QPushButton::clicked, this,
          [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(Q(templateFolder_))); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // All of these are routed through eventFilter: key releases on the size edits, Delete on the
  // style list, painting of the three boxes and clicks on the swatch.
  for (QWidget* w : {static_cast<QWidget*>(EditWidth), static_cast<QWidget*>(EditHeight), PaintBoxColor,
                     PaintBoxPreview, PaintBoxPreview2, static_cast<QWidget*>(ListBoxStyle)})
    w->installEventFilter(this);
  // 9. Status line.
  UpdateStatusCaption();
}

bool TFormNew::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  // The model is re-run on every key release in a size field, whatever the key.
  if (t == QEvent::KeyRelease) {
    if (watched == EditWidth) EditWidthKeyUp();
    if (watched == EditHeight) EditHeightKeyUp();
  } else if (t == QEvent::KeyPress && watched == ListBoxStyle) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) DeleteStyle();
  } else if (t == QEvent::Paint) {
    if (watched == PaintBoxPreview || watched == PaintBoxPreview2)
      PaintPreview(static_cast<QWidget*>(watched));
    if (watched == PaintBoxColor) PaintSwatch(PaintBoxColor);
  } else if (t == QEvent::MouseButtonPress && watched == PaintBoxColor) {
    PickColour();
    // The press is consumed only after the colour dialog has closed.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormNew::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Rebuilt on each showing, so files added to the folder appear and no template starts selected.
  UpdateTemplateList();
  if (SizePageActive()) {
    EditWidth->setFocus();
    EditWidth->selectAll();
  }
  UpdateControl();
  UpdateStatusCaption();
}

void TFormNew::PageChanged() {
  if (SizePageActive()) {
    EditWidth->setFocus();
    EditWidth->selectAll();
  }
  UpdateControl();
  UpdateStatusCaption();
}

// Prepares the dialog for reuse. It refreshes the style list from memory and clears the paper
// choice in both the box and the model, but leaves the sizes as they were.
void TFormNew::Prepare() {
  UpdateStyle();
  ComboBoxType->setCurrentIndex(-1);
  model.paperIndex = -1;
  ButtonDelete->setEnabled(false);
}

bool TFormNew::SizePageActive() const { return PageControl->currentWidget() == TabSheetSize; }

void TFormNew::UpdateStyle() {
  ListBoxStyle->clear();
  for (const TMangaStyle& s : styles.styles) ListBoxStyle->addItem(Q(CMangaStyles::Caption(s)));
}

void TFormNew::SaveConfig() {
  // The resolution as it currently stands in the box is copied into the model before the model
  // saves it.
  model.dpiText = ComboBoxDpi->currentText().toStdString();
  if (config_) model.SaveConfig(*config_);
  if (!settingsFolder_.empty()) styles.Save(settingsFolder_ + u"style.xml");
}

void TFormNew::UpdateStatusCaption() {
  if (SizePageActive()) {
    StatusBar->showMessage(Q(model.StatusCaption()));
  } else if (TemplateSelected()) {
    StatusBar->showMessage(QStringLiteral("%1 * %2 pixel").arg(templateWidth).arg(templateHeight));
  } else {
    StatusBar->showMessage(Q(NewStr(6)));
  }
}

// The size page always allows OK; the template page allows it only while a template is selected.
void TFormNew::UpdateControl() { BitBtnOk->setEnabled(SizePageActive() || TemplateSelected()); }

void TFormNew::ComboBoxTypeSelect(int index) {
  // Each handler copies the shown resolution into the model first, so the model works with what is
  // on screen.
  model.dpiText = ComboBoxDpi->currentText().toStdString();
  model.SelectPaper(index);
  // The box is set back from model.paperIndex, so it shows whichever paper the model kept.
  ComboBoxType->setCurrentIndex(model.paperIndex);
  PaintBoxPreview->update();
  UpdateStatusCaption();
}

void TFormNew::EditWidthKeyUp() {
  model.dpiText = ComboBoxDpi->currentText().toStdString();
  model.WidthKeyUp();
  // A size typed by hand is not tied to any paper, so the paper box is cleared.
  ComboBoxType->setCurrentIndex(-1);
  PaintBoxPreview->update();
  UpdateStatusCaption();
}

void TFormNew::EditHeightKeyUp() {
  model.dpiText = ComboBoxDpi->currentText().toStdString();
  model.HeightKeyUp();
  ComboBoxType->setCurrentIndex(-1);
  PaintBoxPreview->update();
  UpdateStatusCaption();
}

void TFormNew::UpdateDpi() {
  model.dpiText = ComboBoxDpi->currentText().toStdString();
  // When UpdateDpi reports false, the status, preview and paper box are all left as they were.
  if (!model.UpdateDpi()) return;
  UpdateStatusCaption();
  PaintBoxPreview->update();
  ComboBoxType->setCurrentIndex(-1);
}

void TFormNew::ListBoxStyleClick() {
  const int index = ListBoxStyle->currentRow();
  // A click on empty space, or on a row with no matching style, is ignored.
  if (index < 0 || index >= styles.Count()) return;
  ButtonDelete->setEnabled(true);
  model.ApplyStyle(styles.styles[index]);
  ComboBoxDpi->setEditText(QString::fromStdString(model.dpiText));
  ComboBoxType->setCurrentIndex(-1);
  UpdateStatusCaption();
  PaintBoxPreview->update();
}

void TFormNew::DeleteStyle() {
  styles.Remove(ListBoxStyle->currentRow());
  UpdateStyle();
  // The list has just been rebuilt with no selection, so Delete waits for another click.
  ButtonDelete->setEnabled(false);
}

void TFormNew::PickColour() {
  // Packs the current colour with red in the low byte; for example, r 255, g 128, b 0 gives
  // 0x0080FF.
  uint32_t colour = model.bgColor.r | (model.bgColor.g << 8) | (model.bgColor.b << 16);
  if (ColorDialog(ToViewWindow(this), kCcRgbInit | kColorDialogAppFlags, &colour)) {
    model.bgColor = TBpp32(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour), 0xFF);
    // Choosing a colour switches the background to its filled choice, index 1, and that index
    // change repaints both boxes.
    ComboBoxAlpha->setCurrentIndex(1);
  }
  // Both boxes are repainted even when the colour dialog is cancelled.
  PaintBoxColor->update();
  PaintBoxPreview->update();
}

void TFormNew::PaintSwatch(QWidget* box) {
  QPainter p(box);
  const QRect r = box->rect();
  // Index 1 shows the colour; any other index shows the checkerboard, meaning transparent.
  if (model.alphaIndex == 1) {
    p.fillRect(r, Colour(model.bgColor));
  } else {
    Checker(p, r, 5);
  }
  // The half-transparent black border is drawn one pixel in, so its right and bottom edges stay
  // inside the box.
  p.setPen(QColor(0, 0, 0, 128));
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

void TFormNew::PaintPreview(QWidget* box) {
  QPainter p(box);
  // Both previews start from the same grey. The template preview stays grey while no template is
  // selected.
  p.fillRect(box->rect(), QColor(0x70, 0x70, 0x70));
  if (box == PaintBoxPreview) {
    // The model fits the page into the 121 x 153 box and returns where the page lies.
    const NRECT page = model.PreviewPage(kPreviewW, kPreviewH);
    const QRect r(page.x, page.y, page.width, page.height);
    if (model.alphaIndex == 1) {
      p.fillRect(r, Colour(model.bgColor));
    } else {
      Checker(p, r, 8);
    }
    std::vector<int> xs, ys;
    // The grid positions come from the model in preview coordinates and are drawn in faint blue
    // across the page rectangle.
    model.PreviewGrid(kPreviewW, kPreviewH, &xs, &ys);
    p.setPen(QColor(0, 0, 0xFF, 64));
    for (int x : xs) p.drawLine(x, r.top(), x, r.top() + r.height());
    for (int y : ys) p.drawLine(r.left(), y, r.left() + r.width(), y);
  } else if (TemplateSelected()) {
    // The thumbnail was already scaled to fit, so it is only centred. For example, a 100 x 153
    // thumbnail is drawn at x 60 - 50 = 10 and y 76 - 76 = 0.
    const int w = templateThumb.width;
    const int h = templateThumb.height;
    p.drawImage(QPoint(kPreviewW / 2 - w / 2, kPreviewH / 2 - h / 2), SetCImage32(templateThumb));
  }
}

// ---------------------------------------------------------------- template page

void TFormNew::UpdateTemplateList() {
  ListBoxTemplate->clear();
  const QDir dir(Q(templateFolder_));
  // Only regular files are listed, sorted by name. Each extension goes through LowerExt before it
  // is compared with ".vyp".
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  for (const QString& name : names)
    if (LowerExt(name.toStdU16String()) == u".vyp") ListBoxTemplate->addItem(name);
  // No row is selected after a rebuild, so OK on this page stays off until a file is clicked.
  ListBoxTemplate->setCurrentRow(-1);
}

bool TFormNew::TemplateSelected() const {
  // All three tests are needed, because in a QListWidget a current row can exist without any item
  // being selected.
  return ListBoxTemplate->count() > 0 && ListBoxTemplate->currentRow() >= 0 &&
         !ListBoxTemplate->selectedItems().isEmpty();
}

std::u16string TFormNew::TemplateFilename() const {
  if (!TemplateSelected()) return {};
  const std::u16string path = templateFolder_ + ListBoxTemplate->currentItem()->text().toStdU16String();
  // An empty string is returned when the file has disappeared since the list was built.
  return IsFileExists(path) ? path : std::u16string();
}

void TFormNew::ListBoxTemplateClick() {
  if (!TemplateSelected()) return;
  const std::u16string path = templateFolder_ + ListBoxTemplate->currentItem()->text().toStdU16String();
  if (!IsFileExists(path)) return;
  if (LowerExt(path) == u".vyp") {
    CImage32 scratch;
    // The template size is stored only when the thumbnail opens; a failed read keeps the previous
    // size.
    int w = templateWidth, h = templateHeight;
    if (OpenVYPThumb(&scratch, path, &w, &h)) {
      templateWidth = w;
      templateHeight = h;
      NRECT fit{};
      // FitRect scales the thumbnail's size into the preview box. Each side is kept at least 1
      // before Resize, and the thumbnail is then averaged down into templateThumb.
      FitRect(kPreviewW, kPreviewH, scratch.width, scratch.height, &fit);
      templateThumb.Resize(std::max(1, fit.width), std::max(1, fit.height));
      Stretch32(&templateThumb, &scratch, 0, 0, templateThumb.width, templateThumb.height, kStretchAverage,
                nullptr);
    } else {
      // A thumbnail that cannot be read shows an empty grey preview.
      templateThumb.Resize(1, 1);
      templateThumb.PixelSet(0, 0, TBpp32(0x70, 0x70, 0x70, 0xFF));
    }
  }
  // The repaint, the OK check and the status line follow every click that finds an existing
  // selected file.
  PaintBoxPreview2->update();
  UpdateControl();
  UpdateStatusCaption();
}

}  // namespace sarn
