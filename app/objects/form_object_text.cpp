/*
 * Builds the modal text dialog that edits a text balloon, either of a text object in a vector
 * layer or of a text layer. GetStyle loads the colour, anti-aliasing and balloon into the controls
 * with Updating set; SetStyle writes them back, and with withText also the memo's lines and the
 * name. Most edits call SchedulePreview, which only stamps the time; TimerTick, every 100 ms while
 * the timer runs, calls UpdateChild once kPreviewDelayMs has passed with no new change, and typing
 * in the memo pushes that time on. The unit, the check boxes and the colours call UpdateChild
 * directly. Window size, last font and unit persist through LoadConfig and SaveConfig.
 */
#include "app/objects/form_object_text.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/canvas/mdi_child.h"
#include "app/l10n/object_text_str.h"
#include "app/objects/object_text_values.h"
#include "app/palettes/palette_host.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/util/angle.h"
#include "engine/util/config_file.h"
#include "engine/util/font_list.h"
#include "engine/util/string_util.h"
#include "engine/util/tick.h"
#include "platform/ui_services.h"
#include "platform/qt/named_control.h"
#include "platform/qt/qt_text.h"

namespace sarn {
namespace {



// An editable combo filled with the given whole numbers and starting at text.
QComboBox* EditableBox(QWidget* parent, const char* name, std::initializer_list<int> items, const char* text) {
  auto* box = Named(new QComboBox(parent), name);
  box->setEditable(true);
  // Numbers only: the input method stays off.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  for (int i : items) box->addItem(QString::number(i));
  box->setEditText(QString::fromLatin1(text));
  return box;
}

// An up and a down arrow, stacked.
QWidget* Arrows(QWidget* parent, const char* name, QToolButton** up, QToolButton** down) {
  // The buttons are named after the holder, e.g. "UpDownFont" gives "UpDownFontUp" and
  // "UpDownFontDown"; the holder itself stays unnamed.
  auto* holder = new QWidget(parent);
  auto* box = new QVBoxLayout(holder);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  *up = new QToolButton(holder);
  *down = new QToolButton(holder);
  (*up)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Up"));
  (*down)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Down"));
  (*up)->setArrowType(Qt::UpArrow);
  (*down)->setArrowType(Qt::DownArrow);
  (*up)->setFixedSize(16, 11);
  (*down)->setFixedSize(16, 11);
  box->addWidget(*up);
  box->addWidget(*down);
  return holder;
}

// Size and both margins are shown through DoubleToStringN with 2 as its second argument.
QString SizeText(double v) { return Q(DoubleToStringN(v, 2)); }

}  // namespace

TFormObjectText::TFormObjectText(IPaletteHost* host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("FormObjectText"));
  setWindowTitle(QStringLiteral("テキスト"));
  setModal(true);

  ComboBoxFont = Named(new QComboBox(this), "ComboBoxFont");
  ComboBoxFont->setMaxVisibleItems(25);
  ComboBoxFont->setMinimumWidth(220);
  QWidget* fontArrows = Arrows(this, "UpDownFont", &UpDownFontUp, &UpDownFontDown);
  SpeedButton = Named(new QPushButton(QStringLiteral(">>"), this), "SpeedButton");
  SpeedButton->setFixedWidth(32);
  // The size starts at "10"; the unit beside it decides whether that means pt or pixels.
  ComboBoxSize = EditableBox(this, "ComboBoxSize", {3, 6, 8, 9, 10, 11, 12, 14, 18, 24, 30, 36, 48, 60, 72, 100}, "10");
  QWidget* sizeArrows = Arrows(this, "UpDownSize", &UpDownSizeUp, &UpDownSizeDown);
  ComboBoxUnit = Named(new QComboBox(this), "ComboBoxUnit");
  ComboBoxUnit->addItem(QStringLiteral("pt"));
  ComboBoxUnit->addItem(QStringLiteral("pixel"));
  CheckBoxBold = Named(new QCheckBox(QStringLiteral("太字"), this), "CheckBoxBold");
  CheckBoxItalic = Named(new QCheckBox(QStringLiteral("イタリック"), this), "CheckBoxItalic");
  CheckBoxUnder = Named(new QCheckBox(QStringLiteral("下線"), this), "CheckBoxUnder");
  CheckBoxStrike = Named(new QCheckBox(QStringLiteral("打ち消し"), this), "CheckBoxStrike");
  CheckBoxColumn = Named(new QCheckBox(QStringLiteral("縦書き"), this), "CheckBoxColumn");
  CheckBoxAA = Named(new QCheckBox(QStringLiteral("Anti-aliasing"), this), "CheckBoxAA");
  CheckBoxEdge = Named(new QCheckBox(QStringLiteral("ふち取り"), this), "CheckBoxEdge");
  CheckBoxPreview = Named(new QCheckBox(QStringLiteral("プレビュー"), this), "CheckBoxPreview");
  // The preview starts on; UpdateChild does nothing while it is off.
  CheckBoxPreview->setChecked(true);
  PaintBoxColor = Named(new QPushButton(this), "PaintBoxColor");
  PaintBoxColor->setFixedSize(24, 24);
  ComboBoxCharMargin = EditableBox(this, "ComboBoxCharMargin", {0, 1, 2, 3, 4, 5}, "0");
  QWidget* cmArrows = Arrows(this, "UpDownCM", &UpDownCMUp, &UpDownCMDown);
  ComboBoxLineMargin = EditableBox(this, "ComboBoxLineMargin", {0, 1, 2, 3, 4, 5, 6, 7, 8}, "0");
  QWidget* lmArrows = Arrows(this, "UpDownLM", &UpDownLMUp, &UpDownLMDown);
  ComboBoxAlign = Named(new QComboBox(this), "ComboBoxAlign");
  // Three alignment names, ids 0 to 2; GetBalloon maps any other stored alignment to 0.
  for (int i = 0; i < 3; ++i) ComboBoxAlign->addItem(Q(Str(i)));
  EditRot = Named(new QSpinBox(this), "EditRot");
  // Rotation is typed in whole degrees from -180 to 180; SetBalloon turns it into radians.
  EditRot->setRange(-180, 180);
  EditRot->setValue(0);
  PanelEdge = Named(new QWidget(this), "PanelEdge");
  PaintBoxEdge = Named(new QPushButton(PanelEdge), "PaintBoxEdge");
  PaintBoxEdge->setFixedSize(24, 24);
  EditEdge = Named(new QSpinBox(PanelEdge), "EditEdge");
  EditEdge->setRange(1, 64);
  EditEdge->setValue(1);
  // Hidden at first; TimerTick shows it whenever the edge box is checked.
  PanelEdge->hide();
  Memo = Named(new QPlainTextEdit(this), "Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Key events in these editors reach eventFilter, which postpones or schedules the preview.
  Memo->installEventFilter(this);
  EditRot->installEventFilter(this);
  EditEdge->installEventFilter(this);
  ComboBoxSize->lineEdit()->installEventFilter(this);
  ComboBoxCharMargin->lineEdit()->installEventFilter(this);
  ComboBoxLineMargin->lineEdit()->installEventFilter(this);
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  Timer = new QTimer(this);
  Timer->setInterval(100);
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  // Ten menu entries are made once and relabelled before every showing by PrepareRecentMenu; each
  // lambda keeps its own index i.
  for (int i = 0; i < 10; ++i) {
    RecentFontItems[static_cast<size_t>(i)] = PopupMenu->addAction(QString());
    RecentFontItems[static_cast<size_t>(i)]->setObjectName(QStringLiteral("RecentFontItem%1").arg(i));
    connect(RecentFontItems[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { ChooseRecentFont(i); });
  }
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "BitBtnCancel");
  BitBtnOk->setDefault(true);

  // Layout: the face row, the style rows, the memo, the buttons and the status bar.
  auto* grid = new QGridLayout;
  int row = 0;
  // This label helper takes the text first and the object name second.
  auto label = [this](const char* text, const char* name) { return Named(new QLabel(QString::fromUtf8(text), this), name); };
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(ComboBoxFont, 1);
  fontRow->addWidget(fontArrows);
  fontRow->addWidget(SpeedButton);
  grid->addWidget(label("フォント名", "LabelFont"), row, 0);
  grid->addLayout(fontRow, row++, 1, 1, 5);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(ComboBoxSize, 1);
  sizeRow->addWidget(sizeArrows);
  grid->addWidget(label("サイズ", "LabelSize"), row, 0);
  grid->addLayout(sizeRow, row, 1);
  grid->addWidget(label("単位", "LabelUnit"), row, 2);
  grid->addWidget(ComboBoxUnit, row, 3);
  grid->addWidget(label("文字色", "LabelColor"), row, 4);
  grid->addWidget(PaintBoxColor, row++, 5);
  auto* cmRow = new QHBoxLayout;
  cmRow->addWidget(ComboBoxCharMargin, 1);
  cmRow->addWidget(cmArrows);
  auto* lmRow = new QHBoxLayout;
  lmRow->addWidget(ComboBoxLineMargin, 1);
  lmRow->addWidget(lmArrows);
  grid->addWidget(label("字間", "LabelCharMargin"), row, 0);
  grid->addLayout(cmRow, row, 1);
  grid->addWidget(label("行間", "LabelLineMargin"), row, 2);
  grid->addLayout(lmRow, row++, 3);
  grid->addWidget(label("文字揃え", "LabelAlign"), row, 0);
  grid->addWidget(ComboBoxAlign, row, 1);
  auto* rotRow = new QHBoxLayout;
  rotRow->addWidget(EditRot);
  rotRow->addWidget(label("度", "LabelDeg"));
  grid->addWidget(label("回転", "LabelRot"), row, 2);
  grid->addLayout(rotRow, row++, 3);
  auto* checks = new QHBoxLayout;
  for (QCheckBox* c : {CheckBoxBold, CheckBoxItalic, CheckBoxUnder, CheckBoxStrike, CheckBoxColumn, CheckBoxAA})
    checks->addWidget(c);
  checks->addStretch(1);
  grid->addLayout(checks, row++, 0, 1, 6);
  auto* edgeRow = new QHBoxLayout(PanelEdge);
  edgeRow->setContentsMargins(0, 0, 0, 0);
  edgeRow->addWidget(Named(new QLabel(QStringLiteral("ふち色"), PanelEdge), "LabelEdgeColor"));
  edgeRow->addWidget(PaintBoxEdge);
  edgeRow->addWidget(Named(new QLabel(QStringLiteral("ふち幅"), PanelEdge), "LabelEdgeWidth"));
  edgeRow->addWidget(EditEdge);
  edgeRow->addWidget(Named(new QLabel(QStringLiteral("pixel"), PanelEdge), "LabelEdgePixel"));
  edgeRow->addStretch(1);
  auto* edgeLine = new QHBoxLayout;
  edgeLine->addWidget(CheckBoxEdge);
  edgeLine->addWidget(PanelEdge, 1);
  edgeLine->addWidget(CheckBoxPreview);
  grid->addLayout(edgeLine, row++, 0, 1, 6);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addWidget(Memo, 1);
  box->addLayout(buttons);
  box->addWidget(StatusBar);
  // Starting size only; LoadConfig may replace it with the saved one.
  resize(520, 440);

  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Timer, &QTimer::timeout, this, &TFormObjectText::TimerTick);
  connect(ComboBoxFont, qOverload<int>(&QComboBox::activated), this, [this](int) { AfterFontSelect(); });
  connect(UpDownFontUp, &QToolButton::clicked, this, [this] { StepFont(true); });
  connect(UpDownFontDown, &QToolButton::clicked, this, [this] { StepFont(false); });
  connect(SpeedButton, &QPushButton::clicked, this, [this] {
    // The menu is relabelled just before it opens, so its names and disabled entry follow the
    // current font.
    PrepareRecentMenu();
    PopupMenu->popup(QCursor::pos());
  });
  connect(ComboBoxSize, qOverload<int>(&QComboBox::activated), this, [this](int) {
    UpdateMemoStyle();
    SchedulePreview();
  });
  connect(UpDownSizeUp, &QToolButton::clicked, this, [this] { StepSize(true); });
  connect(UpDownSizeDown, &QToolButton::clicked, this, [this] { StepSize(false); });
  connect(UpDownCMUp, &QToolButton::clicked, this, [this] { StepMarginBox(ComboBoxCharMargin, true); });
  connect(UpDownCMDown, &QToolButton::clicked, this, [this] { StepMarginBox(ComboBoxCharMargin, false); });
  connect(UpDownLMUp, &QToolButton::clicked, this, [this] { StepMarginBox(ComboBoxLineMargin, true); });
  connect(UpDownLMDown, &QToolButton::clicked, this, [this] { StepMarginBox(ComboBoxLineMargin, false); });
  for (QComboBox* margin : {ComboBoxCharMargin, ComboBoxLineMargin})
    connect(margin, qOverload<int>(&QComboBox::activated), this, [this](int) { SchedulePreview(); });
  // A unit change refreshes the size warning and applies at once instead of waiting for the timer.
  connect(ComboBoxUnit, qOverload<int>(&QComboBox::activated), this, [this](int) {
    UpdateMemoStyle();
    UpdateChild();
  });
  for (QCheckBox* c : {CheckBoxBold, CheckBoxItalic, CheckBoxUnder, CheckBoxStrike, CheckBoxColumn, CheckBoxEdge})
    connect(c, &QCheckBox::clicked, this, [this] { UpdateChild(); });
  // Anti-aliasing and alignment reach the document only while the dialog is visible.
  connect(CheckBoxAA, &QCheckBox::clicked, this, [this] {
    if (isVisible()) UpdateChild();
  });
  connect(ComboBoxAlign, qOverload<int>(&QComboBox::activated), this, [this](int) {
    if (isVisible()) UpdateChild();
  });
  // Turning the preview on applies the dialog at once; turning it off leaves the last preview in
  // the document.
  connect(CheckBoxPreview, &QCheckBox::clicked, this, [this](bool on) {
    if (on) UpdateChild();
  });
  // setPlainText in GetBalloon also emits textChanged, but SchedulePreview returns while Updating
  // is set.
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { SchedulePreview(); });
  connect(EditRot, qOverload<int>(&QSpinBox::valueChanged), this, [this](int) { SchedulePreview(); });
  connect(EditEdge, qOverload<int>(&QSpinBox::valueChanged), this, [this](int) { SchedulePreview(); });
  connect(PaintBoxColor, &QPushButton::clicked, this, [this] { PickColor(false); });
  connect(PaintBoxEdge, &QPushButton::clicked, this, [this] { PickColor(true); });
  // The swatches are painted with the starting colours before the first showing.
  PaintSwatches();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormObjectText", this);
}

TFormObjectText::~TFormObjectText() = default;

std::u16string TFormObjectText::Str(int id) { return ObjectTextStr(id); }

void TFormObjectText::LoadConfig(const CConfigFile& config) {
  int width = 0;
  // Without a saved width nothing is loaded at all, not even the font index or unit.
  if (!ConfigGetNum(config, kSection, "ClientWidth", width)) return;
  // A missing height keeps the current one; a size of zero or less is not applied.
  int height = this->height();
  ConfigGetNum(config, kSection, "ClientHeight", height);
  if (width > 0 && height > 0) resize(width, height);
  int last = 0;
  // A negative saved index is read as 0.
  if (ConfigGetNum(config, kSection, "LastFontIndex", last)) LastFontIndex = last < 0 ? 0 : last;
  int unit = 0;
  // The unit is taken only when it names an existing entry, here 0 or 1.
  if (ConfigGetNum(config, kSection, "LastUnitIndex", unit) && unit >= 0 && unit < ComboBoxUnit->count())
    ComboBoxUnit->setCurrentIndex(unit);
}

void TFormObjectText::SaveConfig(CConfigFile& config) const {
  ConfigSetNum(config, kSection, "ClientWidth", width());
  ConfigSetNum(config, kSection, "ClientHeight", height());
  ConfigSetNum(config, kSection, "LastFontIndex", LastFontIndex);
  ConfigSetNum(config, kSection, "LastUnitIndex", ComboBoxUnit->currentIndex());
}

void TFormObjectText::UpdateFontList(const CFontList& fonts) {
  // The list pointer is kept on every call, for GetBalloon and SetBalloon; the combo is filled
  // only the first time, while FontListPending is set.
  fonts_ = &fonts;
  if (!FontListPending) return;
  for (int i = 0; i < fonts.FontNum(); ++i) ComboBoxFont->addItem(Q(fonts.FontName(i)));
  // The last font comes back only when the list is long enough to hold its index.
  if (LastFontIndex < ComboBoxFont->count()) ComboBoxFont->setCurrentIndex(LastFontIndex);
  FontListPending = false;
}

void TFormObjectText::UpdateColumnCheck() {
  // A face beginning with '@' checks vertical writing; any other face unchecks it.
  CheckBoxColumn->setChecked(ComboBoxFont->currentText().startsWith(QLatin1Char('@')));
}

// True as soon as one recent name is non-empty; no list at all gives false.
bool TFormObjectText::EnabledRecentFont() const {
  if (!recentFonts_) return false;
  for (const std::u16string& f : *recentFonts_)
    if (!f.empty()) return true;
  return false;
}

int TFormObjectText::ActiveDpi() const {
  TMDIChild* child = host_ ? host_->AC() : nullptr;
  CMangaEngine* engine = child ? child->Engine() : nullptr;
  // With no active document, 300 dpi is used.
  return engine ? engine->Dpi() : 300;
}

void TFormObjectText::UpdateMemoStyle() {
  // Size text that is not a number is taken as 10; CharSizePixels turns it into pixels for the
  // unit index and dpi, and more than kMaxCharPixels shows a warning.
  const double size = ParseTextNumber(U(ComboBoxSize->currentText())).value_or(10.0);
  const double px = CharSizePixels(size, ComboBoxUnit->currentIndex(), ActiveDpi());
  if (px > kMaxCharPixels) {
    StatusBar->showMessage(QStringLiteral("最大文字サイズ(512px) を越えています"));
  } else {
    StatusBar->clearMessage();
  }
  QFont font = Memo->font();
  font.setFamily(ComboBoxFont->currentText());
  // The memo shows the chosen face at a fixed 21 px whatever the size; the size only drives the
  // warning.
  font.setPixelSize(21);
  Memo->setFont(font);
}

// Only marks a preview as due and stamps the time; TimerTick applies it later.
void TFormObjectText::SchedulePreview() {
  if (Updating) return;
  PreviewPending = true;
  LastChangeTick = NTick();
}

void TFormObjectText::AfterFontSelect() {
  UpdateColumnCheck();
  UpdateMemoStyle();
  SchedulePreview();
  // Kept for SaveConfig and for LoadConfig's next run.
  LastFontIndex = ComboBoxFont->currentIndex();
}

void TFormObjectText::StepFont(bool up) {
  const int n = ComboBoxFont->count();
  if (n == 0) return;
  const int i = ComboBoxFont->currentIndex();
  // Up moves toward the start of the list and down toward its end, clamped: with 5 faces, up at 0
  // stays 0 and down at 4 stays 4; with none selected (-1) either way gives 0.
  const int next = up ? std::max(0, i - 1) : std::min(n - 1, i + 1);
  ComboBoxFont->setCurrentIndex(next);
  AfterFontSelect();
}

void TFormObjectText::StepSize(bool up) {
  // When StepCharSize gives no text, the size stays as it is and nothing is scheduled.
  const std::optional<std::u16string> text = StepCharSize(U(ComboBoxSize->currentText()), up);
  if (!text) return;
  ComboBoxSize->setEditText(Q(*text));
  UpdateMemoStyle();
  SchedulePreview();
}

void TFormObjectText::StepMarginBox(QComboBox* box, bool up) {
  const std::optional<std::u16string> text = StepMargin(U(box->currentText()), up);
  if (!text) return;
  box->setEditText(Q(*text));
  UpdateMemoStyle();
  SchedulePreview();
}

void TFormObjectText::PrepareRecentMenu() {
  const std::u16string current = U(ComboBoxFont->currentText());
  for (size_t i = 0; i < RecentFontItems.size(); ++i) {
    // The recent list is read at each of the ten indexes, so it must hold at least as many entries
    // as RecentFontItems.
    const std::u16string face = recentFonts_ ? (*recentFonts_)[i] : std::u16string();
    QAction* item = RecentFontItems[i];
    item->setText(Q(face));
    // Empty entries are hidden, and the face already chosen is shown but disabled.
    item->setVisible(!face.empty());
    item->setEnabled(face != current);
  }
}

void TFormObjectText::ChooseRecentFont(int i) {
  if (!recentFonts_ || i < 0 || i >= 10) return;
  // The recent name must exactly match an entry in the font list; otherwise the choice is ignored.
  const int index = ComboBoxFont->findText(Q((*recentFonts_)[static_cast<size_t>(i)]), Qt::MatchExactly);
  if (index < 0) return;
  ComboBoxFont->setCurrentIndex(index);
  AfterFontSelect();
}

void TFormObjectText::PaintSwatches() {
  // Each swatch is its colour framed by two nested red rectangles, a two-pixel border.
  for (auto [button, colour] : {std::pair{PaintBoxColor, TextColor}, std::pair{PaintBoxEdge, EdgeColor}}) {
    QPixmap pixmap(button->size());
    pixmap.fill(QColor(colour.r, colour.g, colour.b));
    QPainter painter(&pixmap);
    painter.setPen(QColor(255, 0, 0));
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    painter.drawRect(1, 1, pixmap.width() - 3, pixmap.height() - 3);
    painter.end();
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
  }
}

// Colours given here are repainted at once; showEvent repaints them again.
void TFormObjectText::SetColors(TBpp32 text, TBpp32 edge) {
  TextColor = text;
  EdgeColor = edge;
  PaintSwatches();
}

void TFormObjectText::PickColor(bool edge) {
  TBpp32& colour = edge ? EdgeColor : TextColor;
  const QColor picked = QColorDialog::getColor(QColor(colour.r, colour.g, colour.b), this);
  // A cancelled dialog returns an invalid colour, so only the swatches are repainted.
  if (picked.isValid()) {
    // The picked colour is stored fully opaque and previewed at once.
    colour = TBpp32(static_cast<uint8_t>(picked.blue()), static_cast<uint8_t>(picked.green()),
                    static_cast<uint8_t>(picked.red()), 255);
    UpdateChild();
  }
  PaintSwatches();
}

std::vector<std::u16string> TFormObjectText::MemoLines() const {
  std::vector<std::u16string> lines;
  // An empty memo gives no lines; otherwise it is split on '\n', so "a\n" gives "a" and an empty
  // last line.
  const QString text = Memo->toPlainText();
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(U(line));
  return lines;
}

void TFormObjectText::GetBalloon(const CTextBalloon& b) {
  CheckBoxBold->setChecked(b.bold);
  CheckBoxItalic->setChecked(b.italic);
  CheckBoxUnder->setChecked(b.under);
  CheckBoxStrike->setChecked(b.strike);
  CheckBoxColumn->setChecked(b.column);
  // A stored unit of 1 shows pixels; any other value shows pt.
  ComboBoxUnit->setCurrentIndex(b.unit == 1 ? 1 : 0);
  ComboBoxSize->setEditText(SizeText(b.cs));
  ComboBoxCharMargin->setEditText(SizeText(b.cm));
  ComboBoxLineMargin->setEditText(SizeText(b.lm));
  ComboBoxAlign->setCurrentIndex(b.align >= 0 && b.align <= 2 ? b.align : 0);
  EdgeColor = b.edgeColor;
  // An edge width of 0 means no edge; the width box then shows 1.
  CheckBoxEdge->setChecked(b.edgePixel != 0);
  EditEdge->setValue(b.edgePixel != 0 ? b.edgePixel : 1);
  // The stored angle becomes degrees truncated toward zero, e.g. 28.6 gives 28 and -28.6 gives
  // -28; NaN or infinity gives 0, and the result is clamped to -180..180.
  const double deg = std::isfinite(b.rotRad) ? std::trunc(Deg(b.rotRad)) : 0.0;
  EditRot->setValue(static_cast<int>(std::clamp(deg, -180.0, 180.0)));
  // The face is selected only when the font list knows it and the combo holds it; otherwise the
  // current face stays.
  if (fonts_ && fonts_->FontExists(b.font)) {
    const int index = ComboBoxFont->findText(Q(b.font), Qt::MatchExactly);
    if (index >= 0) ComboBoxFont->setCurrentIndex(index);
  }
  QStringList lines;
  for (const std::u16string& line : b.lines) lines.push_back(Q(line));
  Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormObjectText::GetStyle(const CMangaVector* object) {
  if (!object) return;
  // Updating keeps the signals raised while loading from scheduling a preview; PreviewPending is
  // then cleared so that nothing queued before the load runs.
  Updating = true;
  // Cleared first so that no old text remains if GetBalloon fails to replace it.
  Memo->clear();
  CheckBoxAA->setChecked(object->prop.aa);
  TextColor = object->prop.color;
  GetBalloon(object->balloon);
  PaintSwatches();
  PreviewPending = false;
  Updating = false;
}

void TFormObjectText::GetStyle(const CMangaLayer* layer) {
  if (!layer) return;
  // The same load as for an object, from the layer's own text record.
  Updating = true;
  Memo->clear();
  CheckBoxAA->setChecked(layer->text.aa);
  TextColor = layer->text.color;
  GetBalloon(layer->text);
  PaintSwatches();
  PreviewPending = false;
  Updating = false;
}

void TFormObjectText::SetBalloon(CTextBalloon* b) const {
  b->bold = CheckBoxBold->isChecked();
  b->italic = CheckBoxItalic->isChecked();
  b->strike = CheckBoxStrike->isChecked();
  b->under = CheckBoxUnder->isChecked();
  b->column = CheckBoxColumn->isChecked();
  b->unit = ComboBoxUnit->currentIndex();
  b->align = ComboBoxAlign->currentIndex();
  b->edgeColor = EdgeColor;
  // An unchecked edge box writes a width of 0.
  b->edgePixel = CheckBoxEdge->isChecked() ? EditEdge->value() : 0;
  b->rotRad = Rad(EditRot->value());
  // Parsed in order; the first text that is not a number keeps it and the rest.
  for (auto [box, value] : {std::pair{ComboBoxSize, &b->cs}, std::pair{ComboBoxCharMargin, &b->cm},
                            std::pair{ComboBoxLineMargin, &b->lm}}) {
    const std::optional<double> v = ParseTextNumber(U(box->currentText()));
    // E.g. size "12", character margin "x", line margin "3" sets the size to 12 and leaves both
    // margins as they were.
    if (!v) break;
    *value = *v;
  }
  const std::u16string face = U(ComboBoxFont->currentText());
  // The charset comes from the font list, or is 0 when no list has been given.
  b->SetFont(face, fonts_ ? fonts_->Charset(face) : 0);
}

void TFormObjectText::SetStyle(CMangaVector* object, bool withText) {
  if (!object) return;
  const std::vector<std::u16string> lines = MemoLines();
  // With withText and an empty memo nothing is written, not even the styles.
  if (withText && lines.empty()) return;
  if (withText) {
    object->balloon.lines = lines;
    // The first line becomes the object's name.
    object->prop.name = lines.front();
  }
  object->prop.aa = CheckBoxAA->isChecked();
  object->prop.color = TextColor;
  SetBalloon(&object->balloon);
}

void TFormObjectText::SetStyle(CMangaLayer* layer, bool withText) {
  if (!layer) return;
  const std::vector<std::u16string> lines = MemoLines();
  if (withText && lines.empty()) return;
  if (withText) {
    layer->text.lines = lines;
    // The first line becomes the layer's name.
    layer->name = lines.front();
  }
  layer->text.aa = CheckBoxAA->isChecked();
  layer->text.color = TextColor;
  SetBalloon(&layer->text);
}

void TFormObjectText::TimerTick() {
  if (!isVisible()) return;
  PanelEdge->setVisible(CheckBoxEdge->isChecked());
  // OK is enabled while the memo is hidden or holds a non-empty line; a memo of blank lines
  // disables it, and UpdateChild then does nothing.
  bool any = Memo->isHidden();
  for (const std::u16string& line : MemoLines()) any = any || !line.empty();
  BitBtnOk->setEnabled(any);
  // A preview is applied on the first tick after kPreviewDelayMs has passed since the last change,
  // then marked done.
  if (PreviewPending && NTick() - LastChangeTick > kPreviewDelayMs) {
    UpdateChild();
    PreviewPending = false;
  }
}

void TFormObjectText::UpdateChild() {
  // Nothing is written while loading, with the preview off, or while OK is disabled.
  if (Updating || !CheckBoxPreview->isChecked() || !BitBtnOk->isEnabled()) return;
  TMDIChild* child = host_ ? host_->AC() : nullptr;
  CMangaEngine* engine = child ? child->Engine() : nullptr;
  CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  if (!layer) return;
  if (layer->TypeVector()) {
    CMangaVector* object = layer->vectors.Current();
    // Only a current text object, with at most one object selected, is written.
    if (!object || object->prop.type != kVectorText || layer->vectors.SelectedCount() > 1) return;
    const CursorHandle cursor = UiServices().BeginWaitCursor();
    SetStyle(object, true);
    UpdateText(object, object->balloon);
    child->FormResize();
    // Only the vector branch also reports the object resize to the host.
    host_->FormUpdate(fuObjectResize);
    UiServices().EndWaitCursor(cursor);
  } else if (layer->type == kLayerText) {
    const CursorHandle cursor = UiServices().BeginWaitCursor();
    SetStyle(layer, true);
    UpdateText(layer, layer->text);
    child->FormResize();
    UiServices().EndWaitCursor(cursor);
  }
}

bool TFormObjectText::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (key && !Updating) {
    // Memo keys, and released keys in the rotation box, only push the time on; textChanged and
    // valueChanged do the scheduling.
    if (watched == Memo || (watched == EditRot && event->type() == QEvent::KeyRelease)) {
      // Typing postpones a pending preview.
      LastChangeTick = NTick();
    } else if (event->type() == QEvent::KeyRelease &&
               (watched == ComboBoxSize->lineEdit() || watched == ComboBoxCharMargin->lineEdit() ||
                watched == ComboBoxLineMargin->lineEdit() || watched == EditEdge)) {
      // The size box also refreshes the warning before the preview is scheduled.
      if (watched == ComboBoxSize->lineEdit()) UpdateMemoStyle();
      SchedulePreview();
    }
  }
  // The event is never consumed; the editors still get every key.
  return QDialog::eventFilter(watched, event);
}

void TFormObjectText::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // An opener may have set the colours without their swatches.
  PaintSwatches();
  // The warning is worked out again rather than dropped, so that a block opened at
  // an oversized size says so at once.
  StatusBar->clearMessage();
  UpdateMemoStyle();
  // The memo takes focus only when it can receive it.
  if (Memo->isVisible() && Memo->isEnabled()) Memo->setFocus();
}

void TFormObjectText::closeEvent(QCloseEvent* event) {
  // The timer stops so that no tick runs after the window closes.
  Timer->stop();
  QDialog::closeEvent(event);
}

void TFormObjectText::done(int result) {
  // The timer also stops on accept and reject, which end here and not through closeEvent.
  Timer->stop();
  QDialog::done(result);
}

}  // namespace sarn
