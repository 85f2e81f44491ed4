/*
 * The tool options window. One panel per group of tools sits at the same spot below the tool row,
 * and UpdatePanel shows the current tool's panel, with the brush-type row above it when the tool
 * uses it, then resizes the window. The widgets hold the options. UpdateTimer copies them all into
 * CMangaControl each time TimerUpdate fires (every 250 ms once started) and at the start of
 * EnableDisable. A few handlers write straight away: line mode, fill opacity, select pen/erase and
 * path vertex mode. LoadConfig and SaveConfig keep most widgets in the config. The stamp previews
 * are drawn from the current pattern texture or from the active layer.
 */
#include "app/tools/form_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "app/canvas/mdi_child.h"
#include "app/l10n/control_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/longest_caption.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "app/palettes/up_down.h"
#include "app/palettes/wrap_check_box.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/draw_line.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_tool.h"
#include "engine/palettes/current_texture.h"
#include "engine/util/config_file.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/trackbar_widget.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

// Section for both the window placement and every option key below.
constexpr const char* kControlSection = "ControlWindow";
// Side length in pixels of each stamp preview image and its paint box.
constexpr int kStampBox = 50;


// The index of a list, or the default when it has no valid selection.
int IndexOr(const QComboBox* box, int fallback) {
  // A list with no selection reports −1; the caller's default is used instead, e.g. a cleared list
  // with fallback 1 yields 1.
  const int i = box->currentIndex();
  return i < 0 ? fallback : i;
}

// A stored index outside the list keeps the default.
void LoadIndex(const CConfigFile& c, const char* key, QComboBox* box) {
  // A stored 5 for a two-item list is ignored and the current selection stays.
  int v = 0;
  if (ConfigGetNum(c, kControlSection, key, v) && v >= 0 && v < box->count()) box->setCurrentIndex(v);
}

void LoadCheck(const CConfigFile& c, const char* key, QCheckBox* box) {
  bool v = false;
  if (ConfigGetBool(c, kControlSection, key, v)) box->setChecked(v);
}

// The stored number goes to the up-down unchecked here; a missing key leaves its position alone.
void LoadUpDown(const CConfigFile& c, const char* key, TUpDown* ud) {
  int v = 0;
  if (ConfigGetNum(c, kControlSection, key, v)) ud->SetPosition(v);
}

// A finite stored number, clamped; anything else keeps the value.
void LoadReal(const CConfigFile& c, const char* key, double lo, double hi, double* value) {
  // NaN or infinity keeps *value; 7 with a range of 0..1 becomes 1.
  double v = 0;
  if (ConfigGetReal(c, kControlSection, key, v) && std::isfinite(v)) *value = std::clamp(v, lo, hi);
}

// Rows of two captioned boxes from `top`, `step` apart: the right column as far right
// as the longest of its captions in the three languages lets it, the left column the
// room that leaves, so that every caption shows whole in every language.
void PlaceTwoColumns(std::initializer_list<std::pair<QWidget*, QWidget*>> rows, int top, int step) {
  // The right column's width is the widest caption over all rows and languages. It is
  // right-aligned 4 px from the window edge, and the left box starts at 6 px and ends 4 px before
  // it. With a right caption 80 wide, the right box starts at kControlWidth − 84 and the left box
  // is kControlWidth − 94 wide.
  int right = 0;
  for (const auto& row : rows)
    right = std::max(right, LongestCaptionWidth(row.second, CaptionsInEveryLanguage(row.second, ControlCaptions())));
  const int rightLeft = kControlWidth - 4 - right;
  int y = top;
  for (const auto& row : rows) {
    row.first->setGeometry(6, y, rightLeft - 4 - 6, 18);
    row.second->setGeometry(rightLeft, y, right, 18);
    y += step;
  }
}

// Outlines the image with four black anti-aliased lines. r and b are at least 1, so even a 1-pixel
// image gets valid end points. The side lines run from 1 to b − 1, so the corner pixels are not
// drawn twice.
void Border(CImageViewWin32* img) {
  const int r = std::max(1, img->width - 1);
  const int b = std::max(1, img->height - 1);
  const TBpp32 black(0xFF000000u);
  DrawLineAA(img, 0, 0, 128, r, 0, 128, black);
  DrawLineAA(img, 0, b, 128, r, b, 128, black);
  DrawLineAA(img, 0, 1, 128, 0, b - 1, 128, black);
  DrawLineAA(img, r, 1, 128, r, b - 1, 128, black);
}

}  // namespace

// FormCreate builds, places and loads everything before the translation registration and the first
// show.
TFormControl::TFormControl(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control)
    : TPaletteForm(host, mainWindow, kControlSection, false), control_(control) {
  setObjectName(QStringLiteral("TFormControl"));
  setWindowTitle(QStringLiteral("ツールオプション"));
  FormCreate();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormControl", this);
  ShowOnceMade();
}

TFormControl::~TFormControl() = default;

// Every panel starts hidden and disabled, and UpdatePanel relies on isEnabled to find the one
// currently shown. The brush-type row is built separately because it can appear above any panel.
void TFormControl::BuildPanels() {
  auto panel = [this](TControlPanel p) {
    auto* w = new QWidget(this);
    w->setObjectName(QString::fromLatin1(ControlPanelName(p)));
    w->setGeometry(0, kControlTop, kControlWidth, ControlPanelHeight(p));
    w->hide();
    w->setEnabled(false);
    panels[p] = w;
    return w;
  };
  auto label = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w = 60) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, 18);
    return l;
  };
  // Every check box is hooked through HookControl, and its initial state is a default that
  // LoadConfig may override.
  auto check = [this](QWidget* parent, const char* name, const QString& text, int y, bool on) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(6, y, 175, 18);
    c->setChecked(on);
    HookControl(c);
    return c;
  };
  auto wrapCheck = [this](QWidget* parent, const char* name, const QString& text, int y, int height) {
    auto* c = new TWrapCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(6, y, 175, height);
    HookControl(c);
    return c;
  };
  auto combo = [](QWidget* parent, const char* name, int x, int y, int w, bool editable = false) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(x, y, w, 20);
    c->setEditable(editable);
    return c;
  };
  // Fills a list from ControlStr ids in order, so the list index is the option value that
  // UpdateTimer stores.
  auto items = [](QComboBox* box, std::initializer_list<int> ids, int selected) {
    box->clear();
    for (int id : ids) box->addItem(Q(ControlStr(id)));
    box->setCurrentIndex(selected);
  };
  auto edit = [](QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, 20);
    return e;
  };
  // Puts the up-down just right of its buddy edit, so they read as one control.
  auto updown = [](QWidget* parent, const char* name, QLineEdit* buddy, int lo, int hi, int pos, int step = 1) {
    auto* u = new TUpDown(parent, buddy, lo, hi, pos, step);
    u->setObjectName(QString::fromLatin1(name));
    u->move(buddy->x() + buddy->width(), buddy->y());
    return u;
  };

  // The top row: the tool's picture and name.
  PaintBoxTool = new TPaintBox(this);
  PaintBoxTool->setObjectName(QStringLiteral("PaintBoxTool"));
  PaintBoxTool->setGeometry(4, 4, 24, 22);
  // The picture is drawn only after SetToolImage has given toolImage a width above 1.
  static_cast<TPaintBox*>(PaintBoxTool)->onPaint = [this](QPainter* p) {
    if (toolImage.width > 1) p->drawImage(0, 0, ImageOf(toolImage));
  };
  LabelTool = label(this, "LabelTool", QString(), 36, 8, 145);

  PanelBrushType = new QWidget(this);
  PanelBrushType->setObjectName(QStringLiteral("PanelBrushType"));
  PanelBrushType->setGeometry(0, kControlTop, kControlWidth, kBrushTypeHeight);
  ComboBoxBrushType = combo(PanelBrushType, "ComboBoxBrushType", 6, 4, 173);
  items(ComboBoxBrushType, {20, 21, 22, 23, 24, 25, 26}, 0);
  HookControl(ComboBoxBrushType);
  // Line mode goes to the control at once, not through the timer.
  connect(ComboBoxBrushType, &QComboBox::activated, this, [this](int i) {
    if (control_) control_->lineMode = i;
  });

  QWidget* p = panel(kPanelBrush);
  label(p, "LabelLatency", QStringLiteral("手ぶれ補正"), 6, 4, 80);
  ComboBoxBrushBuffer = combo(p, "ComboBoxBrushBuffer", 90, 2, 60);
  // Levels 0..20, so the index is the stabilizer value itself; all 21 stay visible without
  // scrolling.
  for (int i = 0; i <= 20; ++i) ComboBoxBrushBuffer->addItem(QString::number(i));
  ComboBoxBrushBuffer->setMaxVisibleItems(21);
  ComboBoxBrushBuffer->setCurrentIndex(0);
  CheckBoxBrushBezier = check(p, "CheckBoxBrushBezier", QStringLiteral("曲線補完"), 24, true);
  CheckBoxBrushPress = check(p, "CheckBoxBrushPress", QStringLiteral("筆圧適用"), 42, true);
  CheckBoxBrushAA = check(p, "CheckBoxBrushAA", QStringLiteral("アンチエイリアシング"), 60, true);
  CheckBoxBrushDither = check(p, "CheckBoxBrushDither", QStringLiteral("ディザ"), 60, false);
  // Anti-aliasing takes a row of its own: beside the dither box its longest caption
  // would not fit the panel. The dither box goes beside the pressure box instead.
  PlaceTwoColumns({{CheckBoxBrushPress, CheckBoxBrushDither}}, 42, 18);

  p = panel(kPanelErase);
  CheckBoxErasePressureSize = check(p, "CheckBoxErasePressureSize", QStringLiteral("筆圧サイズ"), 4, true);
  CheckBoxErasePressureTrans = check(p, "CheckBoxErasePressureTrans", QStringLiteral("筆圧透明度"), 24, false);
  CheckBoxEraseFade = check(p, "CheckBoxEraseFade", QStringLiteral("ソフトエッジ"), 44, false);
  CheckBoxEraseDither = check(p, "CheckBoxEraseDither", QStringLiteral("ディザ合成"), 64, false);

  p = panel(kPanelDot);
  EditDot = edit(p, "EditDot", 6, 8, 40);
  UpDownDot = updown(p, "UpDownDot", EditDot, 1, 3, 1);
  label(p, "LabelDotPixel", QStringLiteral("pixel"), 66, 10);

  p = panel(kPanelStamp);
  label(p, "LabelStampMode", QStringLiteral("モード"), 6, 6, 50);
  ComboBoxStampMode = combo(p, "ComboBoxStampMode", 60, 4, 119);
  // Stamp mode and type both default to index 1, the same fallback IndexOr uses for them in
  // SaveConfig and UpdateTimer.
  items(ComboBoxStampMode, {0, 1}, 1);
  label(p, "LabelStampType", QStringLiteral("タイプ"), 6, 30, 50);
  ComboBoxStampType = combo(p, "ComboBoxStampType", 60, 28, 119);
  items(ComboBoxStampType, {2, 3, 4}, 1);
  connect(ComboBoxStampMode, &QComboBox::activated, this, [this] { StampModeSelect(); });
  // Two previews 60 px apart; each paints its stampPreview image, which DrawStampPreviews fills.
  for (int i = 0; i < 2; ++i) {
    auto* box = new TPaintBox(p);
    box->setObjectName(i == 0 ? QStringLiteral("PaintBoxStamp") : QStringLiteral("PaintBoxStamp2"));
    box->setGeometry(6 + i * 60, 56, kStampBox, kStampBox);
    box->onPaint = [this, i](QPainter* painter) { painter->drawImage(0, 0, ImageOf(stampPreview[i])); };
    (i == 0 ? PaintBoxStamp : PaintBoxStamp2) = box;
  }

  p = panel(kPanelFill);
  label(p, "LabelFillOpacity", QStringLiteral("濃度"), 6, 4, 50);
  PaintBoxFillAlpha = new CTrackBarWidget(p);
  PaintBoxFillAlpha->setObjectName(QStringLiteral("PaintBoxFillAlpha"));
  PaintBoxFillAlpha->move(56, 4);
  EditFillAlpha = edit(p, "EditFillAlpha", 120, 3, 34);
  // Opacity runs 1..100 %, starting at 100 to match the slider's single thumb set in FormCreate.
  UpDownFillAlpha = updown(p, "UpDownFillAlpha", EditFillAlpha, 1, 100, 100);
  label(p, "LabelFillAlphaPercent", QStringLiteral("%"), 170, 5, 12);
  CheckBoxFillAA = check(p, "CheckBoxFillAA", QStringLiteral("アンチエイリアシング"), 26, true);
  CheckBoxFillCenter = check(p, "CheckBoxFillCenter", QStringLiteral("中央"), 44, false);
  CheckBoxFillOddEven = check(p, "CheckBoxFillOddEven", QStringLiteral("奇偶規則"), 44, false);
  CheckBoxFillAspect = check(p, "CheckBoxFillAspect", QStringLiteral("縦横比固定"), 62, false);
  CheckBoxFillRound = check(p, "CheckBoxFillRound", QStringLiteral("丸める"), 62, false);
  // "Keep Square" is the longest of the four in English: it shares its row with
  // the short "Center", the two options of the same tools.
  PlaceTwoColumns({{CheckBoxFillAspect, CheckBoxFillCenter}, {CheckBoxFillOddEven, CheckBoxFillRound}}, 44, 18);
  LabelFillRoundRate = label(p, "LabelFillRoundRate", QStringLiteral("曲率"), 6, 84, 50);
  ComboBoxFillRound = combo(p, "ComboBoxFillRound", 60, 82, 60, true);
  for (const char* t : {"100", "80", "60", "40", "20"}) ComboBoxFillRound->addItem(QString::fromLatin1(t));
  // The up-down drives the editable list's line edit, in steps of 5; it is then moved to sit after
  // the 60-wide list.
  UpDownFillRound = updown(p, "UpDownFillRound", ComboBoxFillRound->lineEdit(), 0, 100, 100, 5);
  UpDownFillRound->move(120, 82);
  LabelFillRoundPercent = label(p, "LabelFillRoundPercent", QStringLiteral("%"), 138, 84, 12);
  LabelFillWidth = label(p, "LabelFillWidth", QStringLiteral("線幅"), 6, 106, 50);
  EditFillWidth = edit(p, "EditFillWidth", 60, 104, 44);
  // This up-down has no buddy. Its clicks go to UpDownFillWidthClick, which edits the width text
  // itself and only in pixel units.
  UpDownFillWidth = new TUpDown(p, nullptr, 1, 1 << 30, 1);
  UpDownFillWidth->setObjectName(QStringLiteral("UpDownFillWidth"));
  UpDownFillWidth->move(104, 104);
  ComboBoxFillWidth = combo(p, "ComboBoxFillWidth", 122, 104, 58);
  for (const char* t : {"pixel", "cm", "inch"}) ComboBoxFillWidth->addItem(QString::fromLatin1(t));
  ComboBoxFillWidth->setCurrentIndex(0);
  // Picking a ratio ticks its Round box, so the chosen ratio actually applies, then refreshes
  // which boxes are enabled.
  auto roundChosen = [this](QCheckBox* box) {
    box->setChecked(true);
    EnableDisable();
  };
  connect(CheckBoxFillRound, &QCheckBox::clicked, this, [this] { EnableDisable(); });
  connect(ComboBoxFillRound, &QComboBox::activated, this, [this, roundChosen] { roundChosen(CheckBoxFillRound); });
  UpDownFillRound->onClick = [this, roundChosen](bool) { roundChosen(CheckBoxFillRound); };
  connect(EditFillAlpha, &QLineEdit::textEdited, this, [this] { EditFillAlphaKeyUp(); });
  UpDownFillAlpha->onClick = [this](bool) { UpDownFillAlphaClick(); };
  connect(EditFillWidth, &QLineEdit::textEdited, this, [this] { EditFillWidthKeyUp(); });
  connect(ComboBoxFillWidth, &QComboBox::activated, this, [this] { ComboBoxFillWidthSelect(); });
  UpDownFillWidth->onClick = [this](bool up) { UpDownFillWidthClick(up); };

  p = panel(kPanelBucket);
  label(p, "LabelRefBucket", QStringLiteral("参照"), 6, 6, 50);
  ComboBoxBucketType = combo(p, "ComboBoxBucketType", 60, 4, 119);
  items(ComboBoxBucketType, {5, 6}, 0);
  label(p, "LabelBucketExpand", QStringLiteral("拡張"), 6, 32, 50);
  EditBucketExtend = edit(p, "EditBucketExtend", 60, 30, 40);
  UpDownBucketExtend = updown(p, "UpDownBucketExtend", EditBucketExtend, 0, 32, 0);
  label(p, "LabelBucketPx", QStringLiteral("px"), 120, 32, 20);
  CheckBoxBucketAA = check(p, "CheckBoxBucketAA", QStringLiteral("アンチエイリアシング"), 58, false);
  CheckBoxBucketProtect = check(p, "CheckBoxBucketProtect", QStringLiteral("主線の保護"), 80, true);

  p = panel(kPanelGrad);
  label(p, "LabelGradType", QStringLiteral("形状"), 6, 6, 50);
  ComboBoxGradType = combo(p, "ComboBoxGradType", 60, 4, 119);
  items(ComboBoxGradType, {7, 8, 9}, 0);
  label(p, "LabelGradWrap", QStringLiteral("ラップ"), 6, 32, 50);
  ComboBoxGradWrap = combo(p, "ComboBoxGradWrap", 60, 30, 119);
  items(ComboBoxGradWrap, {10, 11, 12}, 0);
  label(p, "LabelGradFill", QStringLiteral("塗り"), 6, 58, 50);
  ComboBoxGradFill = combo(p, "ComboBoxGradFill", 60, 56, 119);
  items(ComboBoxGradFill, {13, 14}, 0);
  // A gradient option change redraws the previews right away.
  for (QComboBox* c : {ComboBoxGradType, ComboBoxGradWrap, ComboBoxGradFill})
    connect(c, &QComboBox::activated, this, [this] { UpdateView(); });

  p = panel(kPanelSelect);
  CheckBoxSelectAA = check(p, "CheckBoxSelectAA", QStringLiteral("アンチエイリアシング"), 4, true);
  CheckBoxSelectCenter = check(p, "CheckBoxSelectCenter", QStringLiteral("中央"), 22, false);
  CheckBoxSelectOddEven = check(p, "CheckBoxSelectOddEven", QStringLiteral("奇偶規則"), 22, false);
  CheckBoxSelectAspect = check(p, "CheckBoxSelectAspect", QStringLiteral("縦横比固定"), 40, false);
  CheckBoxSelectRound = check(p, "CheckBoxSelectRound", QStringLiteral("丸める"), 40, false);
  PlaceTwoColumns({{CheckBoxSelectAspect, CheckBoxSelectCenter}, {CheckBoxSelectOddEven, CheckBoxSelectRound}}, 22,
                  18);
  label(p, "LabelSelectRoundRatio", QStringLiteral("曲率"), 6, 60, 50);
  ComboBoxSelectRound = combo(p, "ComboBoxSelectRound", 60, 58, 60, true);
  for (const char* t : {"100", "80", "60", "40", "20"}) ComboBoxSelectRound->addItem(QString::fromLatin1(t));
  UpDownSelectRound = updown(p, "UpDownSelectRound", ComboBoxSelectRound->lineEdit(), 0, 100, 100, 5);
  UpDownSelectRound->move(120, 58);
  label(p, "LabelSelectRoundPercent", QStringLiteral("%"), 138, 60, 12);
  connect(CheckBoxSelectRound, &QCheckBox::clicked, this, [this] { EnableDisable(); });
  connect(ComboBoxSelectRound, &QComboBox::activated, this,
          [this, roundChosen] { roundChosen(CheckBoxSelectRound); });
  UpDownSelectRound->onClick = [this, roundChosen](bool) { roundChosen(CheckBoxSelectRound); };

  p = panel(kPanelWand);
  label(p, "LabelRefWand", QStringLiteral("参照"), 6, 6, 50);
  ComboBoxWandType = combo(p, "ComboBoxWandType", 60, 4, 119);
  items(ComboBoxWandType, {5, 6}, 0);
  connect(ComboBoxWandType, &QComboBox::activated, this, [this] { EnableDisable(); });
  label(p, "LabelWandExpand", QStringLiteral("拡張"), 6, 32, 50);
  EditWandExtend = edit(p, "EditWandExtend", 60, 30, 40);
  UpDownWandExtend = updown(p, "UpDownWandExtend", EditWandExtend, 0, 32, 0);
  label(p, "LabelWandPx", QStringLiteral("px"), 120, 32, 20);
  CheckBoxWandAA = check(p, "CheckBoxWandAA", QStringLiteral("アンチエイリアシング"), 58, false);
  CheckBoxWandRef = check(p, "CheckBoxWandRef", QStringLiteral("選択範囲も参照する"), 80, true);

  p = panel(kPanelSelectPen);
  RadioButtonSelectPen = new QRadioButton(QStringLiteral("ペン"), p);
  RadioButtonSelectPen->setObjectName(QStringLiteral("RadioButtonSelectPen"));
  RadioButtonSelectPen->setChecked(true);
  RadioButtonSelectErase = new QRadioButton(QStringLiteral("消しゴム"), p);
  RadioButtonSelectErase->setObjectName(QStringLiteral("RadioButtonSelectErase"));
  PlaceTwoColumns({{RadioButtonSelectPen, RadioButtonSelectErase}}, 4, 18);
  for (QRadioButton* r : {RadioButtonSelectPen, RadioButtonSelectErase}) {
    HookControl(r);
    // Written to the system immediately, as 1 for erase and 0 for pen.
    connect(r, &QRadioButton::clicked, this, [this] {
      if (Host()) Host()->MangaSystem().selectPenErase = RadioButtonSelectErase->isChecked() ? 1 : 0;
    });
  }
  CheckBoxSelectPenAA = check(p, "CheckBoxSelectPenAA", QStringLiteral("アンチエイリアシング"), 28, true);

  p = panel(kPanelPath);
  const char* vertexNames[4] = {"RadioButtonVertex", "RadioButtonVertexAdd", "RadioButtonVertexDelete",
                                "RadioButtonVertexPick"};
  const QString vertexTexts[4] = {QStringLiteral("選択・操作"), QStringLiteral("(+) 頂点の追加"),
                                  QStringLiteral("(-) 頂点の削除"), QStringLiteral("線の変形")};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(vertexTexts[i], p);
    r->setObjectName(QString::fromLatin1(vertexNames[i]));
    r->setGeometry(6, 4 + i * 22, 175, 18);
    HookControl(r);
    // Button i sets tool mode i, so the order of the four captions matches the mode numbers; the
    // document's caption follows.
    connect(r, &QRadioButton::clicked, this, [this, i] {
      MangaTool().SetMode(i);
      UpdateChildCaption();
    });
    RadioButtonVertex[i] = r;
  }
  RadioButtonVertex[0]->setChecked(true);

  p = panel(kPanelSpoit);
  CheckBoxSpoitIgnore = check(p, "CheckBoxSpoitIgnore", QStringLiteral("レイヤーカラーを無視する"), 6, false);
  CheckBoxSpoitDraft = check(p, "CheckBoxSpoitDraft", QStringLiteral("下書きレイヤーを無視する"), 30, true);

  p = panel(kPanelMove);
  // The Japanese caption is wider than the panel: it takes two lines there.
  CheckBoxMoveActive = wrapCheck(p, "CheckBoxMoveActive", QStringLiteral("クリック位置のレイヤーを選択"), 0, 36);

  p = panel(kPanelDiv);
  // The English caption is wider than the panel: it takes two lines there.
  CheckBoxEnvDiv = wrapCheck(p, "CheckBoxEnvDiv", QStringLiteral("環境設定の値を使う"), 2, 30);
  CheckBoxEnvDiv->setChecked(true);
  connect(CheckBoxEnvDiv, &QCheckBox::clicked, this, [this] { UpdateDivControl(); });
  QLabel* lw = label(p, "LabelDivWidth", QStringLiteral("左右の間隔"), 6, 38, 70);
  EditDivWidth = edit(p, "EditDivWidth", 78, 36, 40);
  UpDownDivWidth = updown(p, "UpDownDivWidth", EditDivWidth, 1, 1000, 4);
  ComboBoxDivWidthUnit = combo(p, "ComboBoxDivWidthUnit", 136, 36, 44);
  QLabel* lh = label(p, "LabelDivHeight", QStringLiteral("上下の間隔"), 6, 64, 70);
  EditDivHeight = edit(p, "EditDivHeight", 78, 62, 40);
  UpDownDivHeight = updown(p, "UpDownDivHeight", EditDivHeight, 1, 1000, 4);
  ComboBoxDivHeightUnit = combo(p, "ComboBoxDivHeightUnit", 136, 62, 44);
  for (QComboBox* c : {ComboBoxDivWidthUnit, ComboBoxDivHeightUnit}) {
    c->addItem(QStringLiteral("px"));
    c->addItem(QStringLiteral("mm"));
    c->setCurrentIndex(0);
    HookControl(c);
  }
  HookControl(EditDivWidth);
  HookControl(EditDivHeight);
  // These eight follow CheckBoxEnvDiv through UpdateDivControl.
  QWidget* div[8] = {lw, EditDivWidth, UpDownDivWidth, ComboBoxDivWidthUnit,
                     lh, EditDivHeight, UpDownDivHeight, ComboBoxDivHeightUnit};
  std::copy(div, div + 8, divControls);

  p = panel(kPanelText);
  CheckBoxTextAA = check(p, "CheckBoxTextAA", QStringLiteral("アンチエイリアシング"), 8, false);

  p = panel(kPanelNone);
  label(p, "LabelNoToolOption", QStringLiteral("ツール設定はありません"), 6, 8, 175);
}

// Order matters. The panels must exist before the unit helper wraps the width edit and list, and
// the helper starts at 15 px at the default dpi. Placement is loaded before LoadConfig, and the
// previews are sized before UpdatePanel.
void TFormControl::FormCreate() {
  BuildPanels();
  CheckBoxBrushBezier->setChecked(true);
  widthEdit_ = std::make_unique<CQtUnitEdit>(EditFillWidth);
  widthCombo_ = std::make_unique<CQtUnitCombo>(ComboBoxFillWidth);
  fillWidthUnits.Init(widthEdit_.get(), widthCombo_.get(), nullptr, nullptr);
  fillWidthUnits.SetX(kUnitPixel, 15.0, CMangaCore::kDefaultDpi);

  // One thumb on a 0..100 slider, starting at 100 to match the opacity up-down.
  fillAlphaBar.InitPos(0, 0, 62, 18);
  fillAlphaBar.InitRange(0, 100, 100);
  fillAlphaBar.AddPos(100);
  CMultiTrackBar* bar = &fillAlphaBar;
  PaintBoxFillAlpha->SetHandlers([bar](int x, int y) { bar->OnMouseDown(x, y); },
                                 [bar](int x, int y) { bar->OnMouseMove(x, y); },
                                 [this](int x, int y) {
                                   // The release first settles the thumb, then FillAlphaSliderUp
                                   // pushes its value to the up-down and the control.
                                   fillAlphaBar.OnMouseUp(x, y);
                                   FillAlphaSliderUp();
                                 },
                                 [bar](QPainter* painter) {
                                   bar->UpdateView();
                                   bar->DisplayDC(ToViewDevice(painter), 0, 0);
                                 });
  PaintBoxFillAlpha->setFixedSize(62, 18);
  connect(PaintBoxFillAlpha, &CTrackBarWidget::Changed, PaintBoxFillAlpha, qOverload<>(&QWidget::update));

  // Provisional size with the brush-type row and the brush panel; UpdatePanel sets the size for
  // the actual tool.
  setFixedSize(kControlWidth, kControlTop + kBrushTypeHeight + ControlPanelHeight(kPanelBrush));
  if (!LoadPlacement()) InitWindowPos();
  LoadConfig();
  for (CImageViewWin32& img : stampPreview) img.Resize(kStampBox, kStampBox);
  UpdatePanel();
  UpdateDivControl();

  // Only connected here; each timeout runs UpdateTimer.
  TimerUpdate = new QTimer(this);
  TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
  TimerUpdate->setInterval(250);
  connect(TimerUpdate, &QTimer::timeout, this, [this] { UpdateTimer(); });
}

// Unit conversions use the active document's dpi, or the default when no document is open.
int TFormControl::Dpi() const {
  TMDIChild* c = Host() ? Host()->AC() : nullptr;
  return c ? c->Engine()->Dpi() : CMangaCore::kDefaultDpi;
}

// Without a host or config, the widget defaults from BuildPanels stay.
void TFormControl::LoadConfig() {
  CConfigFile* cp = Host() ? Host()->Config() : nullptr;
  if (!cp) return;
  const CConfigFile& c = *cp;
  LoadCheck(c, "FillAA", CheckBoxFillAA);
  LoadUpDown(c, "FillBucketExtend", UpDownBucketExtend);
  LoadIndex(c, "FillBucketType", ComboBoxBucketType);
  LoadCheck(c, "FillBucketAA", CheckBoxBucketAA);
  LoadCheck(c, "FillBucketProtect", CheckBoxBucketProtect);
  int width = 0;
  if (ConfigGetNum(c, kControlSection, "FillWidth", width)) {
    // Kept in pixels: the unit goes back to pixel.
    ComboBoxFillWidth->setCurrentIndex(kUnitPixel);
    fillWidthUnits.unitX = kUnitPixel;
    EditFillWidth->setText(QString::number(width));
    fillWidthUnits.OnWidthKeyUp(Dpi());
  }
  LoadCheck(c, "FillOddEven", CheckBoxFillOddEven);
  LoadCheck(c, "SelectAA", CheckBoxSelectAA);
  LoadCheck(c, "SelectOddEven", CheckBoxSelectOddEven);
  LoadIndex(c, "SelectWandType", ComboBoxWandType);
  LoadUpDown(c, "SelectWandExtend", UpDownWandExtend);
  LoadCheck(c, "SelectWandRef", CheckBoxWandRef);
  LoadCheck(c, "SelectWandAA", CheckBoxWandAA);
  LoadCheck(c, "SelectPenAA", CheckBoxSelectPenAA);
  LoadIndex(c, "GradType", ComboBoxGradType);
  LoadIndex(c, "GradWrap", ComboBoxGradWrap);
  LoadIndex(c, "GradFill", ComboBoxGradFill);
  LoadCheck(c, "BrushAA", CheckBoxBrushAA);
  LoadCheck(c, "BrushBezier", CheckBoxBrushBezier);
  LoadUpDown(c, "BrushDot", UpDownDot);
  LoadIndex(c, "BrushStamp", ComboBoxStampType);
  LoadIndex(c, "BrushStampMode", ComboBoxStampMode);
  LoadIndex(c, "BrushBuffer", ComboBoxBrushBuffer);
  LoadCheck(c, "ErasePressureSize", CheckBoxErasePressureSize);
  LoadCheck(c, "ErasePressureTrans", CheckBoxErasePressureTrans);
  LoadCheck(c, "EraseSoftEdge", CheckBoxEraseFade);
  LoadCheck(c, "MoveActive2", CheckBoxMoveActive);
  // The eraser width is clamped to the brush limits. savedWidth takes the same value because
  // SaveConfig writes savedWidth, so a loaded width survives the next save.
  if (control_) {
    CBrushInfo& e = control_->eraserInfo;
    double r = e.width;
    LoadReal(c, "EraserR", CBrushInfo::MinR(), CBrushInfo::MaxR(), &r);
    e.width = e.savedWidth = r;
    LoadReal(c, "EraserMinR", 0.0, 1.0, &e.minR);
    LoadReal(c, "EraserAlpha", 0.0, 1.0, &e.alpha);
  }
  LoadCheck(c, "SpoitIgnoreColor", CheckBoxSpoitIgnore);
  LoadCheck(c, "SpoitIgnoreDraft", CheckBoxSpoitDraft);
  LoadUpDown(c, "DivideValueX", UpDownDivWidth);
  LoadUpDown(c, "DivideValueY", UpDownDivHeight);
  LoadIndex(c, "DivideUnitX", ComboBoxDivWidthUnit);
  LoadIndex(c, "DivideUnitY", ComboBoxDivHeightUnit);
  LoadCheck(c, "TextAA", CheckBoxTextAA);
}

void TFormControl::SaveConfig() {
  SavePlacement();
  CConfigFile* cp = Host() ? Host()->Config() : nullptr;
  if (!cp) return;
  CConfigFile& c = *cp;
  auto b = [&c](const char* key, const QCheckBox* box) { ConfigSetBool(c, kControlSection, key, box->isChecked()); };
  auto n = [&c](const char* key, int v) { ConfigSetNum(c, kControlSection, key, v); };
  b("BrushAA", CheckBoxBrushAA);
  b("BrushBezier", CheckBoxBrushBezier);
  n("BrushDot", UpDownDot->Position());
  // These fallbacks match the defaults of the same lists in BuildPanels.
  n("BrushStamp", IndexOr(ComboBoxStampType, 1));
  n("BrushStampMode", IndexOr(ComboBoxStampMode, 1));
  n("BrushBuffer", IndexOr(ComboBoxBrushBuffer, 0));
  b("ErasePressureSize", CheckBoxErasePressureSize);
  b("ErasePressureTrans", CheckBoxErasePressureTrans);
  b("EraseSoftEdge", CheckBoxEraseFade);
  b("MoveActive2", CheckBoxMoveActive);
  if (control_) {
    ConfigSetReal(c, kControlSection, "EraserR", control_->eraserInfo.savedWidth);
    ConfigSetReal(c, kControlSection, "EraserMinR", control_->eraserInfo.minR);
    ConfigSetReal(c, kControlSection, "EraserAlpha", control_->eraserInfo.alpha);
  }
  b("FillAA", CheckBoxFillAA);
  // widthPx is a double. It is clamped into int range before the cast, so 1e12 is saved as
  // 2147483647 and 15.7 as 15.
  n("FillWidth", static_cast<int>(std::clamp(fillWidthUnits.widthPx, -2147483647.0, 2147483647.0)));
  b("FillOddEven", CheckBoxFillOddEven);
  n("FillBucketExtend", UpDownBucketExtend->Position());
  n("FillBucketType", IndexOr(ComboBoxBucketType, 0));
  b("FillBucketAA", CheckBoxBucketAA);
  b("FillBucketProtect", CheckBoxBucketProtect);
  b("SelectAA", CheckBoxSelectAA);
  b("SelectOddEven", CheckBoxSelectOddEven);
  n("SelectWandExtend", UpDownWandExtend->Position());
  n("SelectWandType", IndexOr(ComboBoxWandType, 0));
  b("SelectPenAA", CheckBoxSelectPenAA);
  b("SelectWandRef", CheckBoxWandRef);
  b("SelectWandAA", CheckBoxWandAA);
  n("GradType", IndexOr(ComboBoxGradType, 0));
  n("GradWrap", IndexOr(ComboBoxGradWrap, 0));
  n("GradFill", IndexOr(ComboBoxGradFill, 0));
  b("SpoitIgnoreColor", CheckBoxSpoitIgnore);
  b("SpoitIgnoreDraft", CheckBoxSpoitDraft);
  n("DivideValueX", UpDownDivWidth->Position());
  n("DivideValueY", UpDownDivHeight->Position());
  n("DivideUnitX", IndexOr(ComboBoxDivWidthUnit, 0));
  n("DivideUnitY", IndexOr(ComboBoxDivHeightUnit, 0));
  b("TextAA", CheckBoxTextAA);
}

void TFormControl::InitWindowPos() {
  IPaletteHost* h = Host();
  if (!h) return;
  const QRect main = h->MainRect();
  const QRect navi = NaviDefaultRect(main, h->MaxTop(main.top()));
  PlaceAndShow(ControlDefaultRect(navi, width(), height()));
}

// Hides whichever panel is enabled, and the brush-type row. It then shows the tool's panel, moved
// below that row only when the tool uses it, and fits the window height to the tool.
void TFormControl::UpdatePanel() {
  for (QWidget* p : panels) {
    if (p->isEnabled()) {
      p->setEnabled(false);
      p->hide();
    }
  }
  PanelBrushType->setEnabled(false);
  PanelBrushType->hide();
  const CMangaTool& tool = MangaTool();
  panel_ = ControlPanelOf(tool);
  QWidget* p = panels[panel_];
  if (ControlShowsBrushType(tool)) {
    PanelBrushType->setEnabled(true);
    PanelBrushType->show();
    p->move(0, kControlTop + kBrushTypeHeight);
  } else {
    p->move(0, kControlTop);
  }
  setFixedSize(kControlWidth, ControlClientHeight(tool));
  p->setEnabled(true);
  p->show();
}

// Does nothing without a control. Pushes every widget's state into the control; combos with no
// selection fall back through IndexOr.
void TFormControl::UpdateTimer() {
  CMangaControl* c = control_;
  if (!c) return;
  c->brushAA = CheckBoxBrushAA->isChecked();
  c->brushPressure = CheckBoxBrushPress->isChecked();
  c->brushDither = CheckBoxBrushDither->isChecked();
  c->eraseDither = CheckBoxEraseDither->isChecked();
  c->bezier = CheckBoxBrushBezier->isChecked() ? 1 : 0;
  c->dotSize = UpDownDot->Position();
  c->stabilizer = IndexOr(ComboBoxBrushBuffer, 0);
  c->stampMode = IndexOr(ComboBoxStampMode, 1);
  c->stampType = IndexOr(ComboBoxStampType, 1);
  // In pattern stamp mode all three texture pointers are cleared, then one is set by the texture's
  // bpp: 1 or 8, anything else being treated as 32. The previews are redrawn so they show the
  // current pattern.
  if (MangaTool().IsBrushStamp() && c->stampMode == 1) {
    if (updateCurrentTexture) updateCurrentTexture();
    c->patternTexture32 = nullptr;
    c->patternTexture8 = nullptr;
    c->patternTexture1 = nullptr;
    // A pattern that failed to load leaves the stamp without one.
    if (CCurrentTexture* t = currentTexture; t && t->valid) {
      if (t->bpp == 1) c->patternTexture1 = &t->texture1;
      else if (t->bpp == 8) c->patternTexture8 = &t->texture8;
      else c->patternTexture32 = &t->texture32;
    }
    UpdateView();
  }
  c->spoitIgnoreLayerColor = CheckBoxSpoitIgnore->isChecked();
  c->spoitIgnoreDraft = CheckBoxSpoitDraft->isChecked();
  c->eraserInfo.pressWidth = CheckBoxErasePressureSize->isChecked();
  c->eraserInfo.pressTrans = CheckBoxErasePressureTrans->isChecked();
  c->eraserInfo.softEdge = CheckBoxEraseFade->isChecked();
  // Stamp type index 0 turns soft edges off; any other index turns them on.
  c->patternInfo.softEdge = IndexOr(ComboBoxStampType, 1) != 0;
  c->fillAA = CheckBoxFillAA->isChecked();
  c->bucketType = IndexOr(ComboBoxBucketType, 0);
  c->bucketExtend = UpDownBucketExtend->Position();
  c->bucketAA = CheckBoxBucketAA->isChecked();
  c->bucketProtect = CheckBoxBucketProtect->isChecked();
  c->fillRound = CheckBoxFillRound->isChecked();
  // The up-down holds a percentage: 80 becomes a ratio of 0.8.
  c->fillRoundRatio = UpDownFillRound->Position() / 100.0;
  c->fillWidth = fillWidthUnits.widthPx;
  c->fillOddEven = CheckBoxFillOddEven->isChecked();
  c->fillAspect = CheckBoxFillAspect->isChecked();
  c->fillCenter = CheckBoxFillCenter->isChecked();
  c->gradType = IndexOr(ComboBoxGradType, 0);
  c->gradWrap = IndexOr(ComboBoxGradWrap, 0);
  c->gradFill = IndexOr(ComboBoxGradFill, 0);
  c->selectAA = CheckBoxSelectAA->isChecked();
  c->wandType = IndexOr(ComboBoxWandType, 0);
  c->wandExtend = UpDownWandExtend->Position();
  c->wandRef = CheckBoxWandRef->isChecked();
  c->wandAA = CheckBoxWandAA->isChecked();
  c->selectPenAA = CheckBoxSelectPenAA->isChecked();
  c->selectOddEven = CheckBoxSelectOddEven->isChecked();
  c->selectAspect = CheckBoxSelectAspect->isChecked();
  c->selectCenter = CheckBoxSelectCenter->isChecked();
  c->selectRound = CheckBoxSelectRound->isChecked();
  c->selectRoundRatio = UpDownSelectRound->Position() / 100.0;
  c->divUseSettings = CheckBoxEnvDiv->isChecked();
  c->divWidth = UpDownDivWidth->Position();
  c->divHeight = UpDownDivHeight->Position();
  c->divWidthUnit = IndexOr(ComboBoxDivWidthUnit, 0);
  c->divHeightUnit = IndexOr(ComboBoxDivHeightUnit, 0);
  c->moveActive = CheckBoxMoveActive->isChecked();
}

// UpdateTimer runs first so the control matches the boxes before enables are worked out. The
// dither box follows the normal brush only for brush tools. Only the fill or select groups that
// apply to the tool are touched, so the other panels keep their states.
void TFormControl::EnableDisable() {
  UpdateTimer();
  const CMangaTool& tool = MangaTool();
  if (tool.IsBrushBrush() && control_)
    CheckBoxBrushDither->setEnabled(control_->BrushNormal()->DitherEnabled());
  const TControlEnables e = ControlEnablesOf(tool, CheckBoxFillRound->isChecked(),
                                             CheckBoxSelectRound->isChecked(), ComboBoxWandType->currentIndex());
  if (e.fillApplies) {
    for (QWidget* w : {static_cast<QWidget*>(EditFillWidth), static_cast<QWidget*>(LabelFillWidth),
                       static_cast<QWidget*>(ComboBoxFillWidth)})
      w->setEnabled(e.fillWidth);
    // Stepping the width only works in pixels, so its up-down also needs unit pixel selected.
    UpDownFillWidth->setEnabled(e.fillWidth && ComboBoxFillWidth->currentIndex() == kUnitPixel);
    for (QWidget* w : {static_cast<QWidget*>(CheckBoxFillRound), static_cast<QWidget*>(ComboBoxFillRound),
                       static_cast<QWidget*>(UpDownFillRound), static_cast<QWidget*>(LabelFillRoundRate),
                       static_cast<QWidget*>(LabelFillRoundPercent)})
      w->setEnabled(e.fillRound);
    CheckBoxFillAspect->setEnabled(e.fillSquare);
    CheckBoxFillCenter->setEnabled(e.fillSquare);
    CheckBoxFillAA->setEnabled(e.fillAA);
    CheckBoxFillOddEven->setEnabled(e.fillOddEven);
  }
  if (e.selectApplies) {
    CheckBoxSelectOddEven->setEnabled(e.selectOddEven);
    CheckBoxSelectAspect->setEnabled(e.selectSquare);
    CheckBoxSelectCenter->setEnabled(e.selectSquare);
    CheckBoxSelectRound->setEnabled(e.selectRound);
    ComboBoxSelectRound->setEnabled(e.selectRound);
    UpDownSelectRound->setEnabled(e.selectRound);
    CheckBoxSelectAA->setEnabled(e.selectAA);
    CheckBoxWandRef->setEnabled(e.wandRef);
  }
}

void TFormControl::UpdateDivControl() {
  // The spacing boxes are editable only when the preference values are not being used.
  for (QWidget* w : divControls) w->setEnabled(!CheckBoxEnvDiv->isChecked());
}

// After a vertex mode change, resets the active document's event caption and redraws it; without a
// document nothing happens.
void TFormControl::UpdateChildCaption() {
  TMDIChild* c = Host() ? Host()->AC() : nullptr;
  if (!c) return;
  c->event.SetCaptionDefault();
  c->UpdateCaption();
}

// The image is copied, so the caller's image need not outlive the call. The label is set only when
// its text differs.
void TFormControl::SetToolImage(const CImage32& image, const QString& name) {
  toolImage.Copy(&image);
  if (LabelTool->text() != name) LabelTool->setText(name);
  PaintBoxTool->update();
}

// Only unticks the pressure boxes; the control sees the change at the next UpdateTimer.
void TFormControl::NoTablet() {
  CheckBoxBrushPress->setChecked(false);
  CheckBoxErasePressureSize->setChecked(false);
  CheckBoxErasePressureTrans->setChecked(false);
}

void TFormControl::SetFillWidth() { fillWidthUnits.OnWidthKeyUp(Dpi()); }

// ---- fill opacity

void TFormControl::FillAlphaSliderUp() {
  const double v = fillAlphaBar.Pos(0);
  UpDownFillAlpha->SetPosition(static_cast<int>(v));
  if (control_) control_->fillAlpha = FillAlphaOfPercent(v);
  PaintBoxFillAlpha->update();
}

// Text that is not a whole number is ignored. Otherwise the position is set and then read back
// through the up-down click path, which syncs the slider and the control.
void TFormControl::EditFillAlphaKeyUp() {
  int v = 0;
  if (!ParseWholeNumber(EditFillAlpha->text(), &v)) return;
  UpDownFillAlpha->SetPosition(v);
  UpDownFillAlphaClick();
}

// Up-down to slider to control; the slider is repainted to show the new thumb.
void TFormControl::UpDownFillAlphaClick() {
  const int pos = UpDownFillAlpha->Position();
  fillAlphaBar.SetPos(0, pos);
  if (control_) control_->fillAlpha = FillAlphaOfPercent(pos);
  PaintBoxFillAlpha->update();
}

// ---- fill width

void TFormControl::EditFillWidthKeyUp() { fillWidthUnits.OnWidthKeyUp(Dpi()); }

// The helper converts the width into the new unit; stepping stays enabled only in pixels.
void TFormControl::ComboBoxFillWidthSelect() {
  fillWidthUnits.OnSelectUnitX(Dpi());
  UpDownFillWidth->setEnabled(ComboBoxFillWidth->currentIndex() == kUnitPixel);
}

// Steps the pixel width by one, never below 1: "1" stepped down stays "1". Unreadable text or a
// non-pixel unit does nothing.
void TFormControl::UpDownFillWidthClick(bool up) {
  if (ComboBoxFillWidth->currentIndex() != kUnitPixel) return;
  int v = 0;
  if (!ParseWholeNumber(EditFillWidth->text(), &v)) return;
  v = std::max(1, up ? v + 1 : v - 1);
  EditFillWidth->setText(QString::number(v));
  EditFillWidthKeyUp();
}

// Choosing pattern mode (index 1) also opens the brush palette, when that callback is set.
void TFormControl::StampModeSelect() {
  UpdateView();
  if (ComboBoxStampMode->currentIndex() == 1 && showBrushPalette) showBrushPalette();
}

// ---- drawing

namespace {

// The layer drawn over a preview with the layer's point (x - dx, y - dy) at (x, y):
// 32-bit pixels over opaque white, 1-bit and 8-bit ones as ink of the layer's colour.
void DrawStampSource(CImage32* img, const CMangaLayer& layer, int dx, int dy) {
  // Pixels outside the layer are white for 32-bit layers, or ink 0 otherwise. A 1-bit pixel whose
  // low bit is set gives ink 255; an 8-bit pixel gives its value as ink.
  const int lw = layer.Width();
  const int lh = layer.Height();
  for (int y = 0; y < img->height; ++y) {
    const int sy = y - dy;
    for (int x = 0; x < img->width; ++x) {
      const int sx = x - dx;
      const bool inside = sx >= 0 && sy >= 0 && sx < lw && sy < lh;
      TBpp32 v(0xFFFFFFFFu);
      if (layer.type == kLayer32bpp) {
        if (inside) v = layer.img32.PixelGet(sx, sy);
      } else {
        uint8_t ink = 0;
        if (inside && layer.type == kLayer8bpp) ink = layer.img8.PixelGet(sx, sy).v;
        if (inside && layer.type == kLayer1bpp) ink = (layer.img1.PixelGet(sx, sy).v & 1) ? 255 : 0;
        v = layer.color;
        v.a = ink;
      }
      img->PixelSetDA(x, y, v, 255);
    }
  }
}

}  // namespace

// Both previews start as an 8 px white and light-grey checker. In pattern mode the first tiles the
// texture with modulo indexing: a set 1-bit pixel is black, and an 8-bit value of 200 shows as
// grey 55. An empty texture leaves white.
void TFormControl::DrawStampPreviews() {
  for (CImageViewWin32& img : stampPreview) img.FillChecker(TBpp32(0xFFFFFFFFu), TBpp32(0xFFD0D0D0u), 8, 0, 0);
  const CCurrentTexture* t = currentTexture;
  if (control_ && control_->stampMode == 1 && t && t->valid) {
    CImageViewWin32& img = stampPreview[0];
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        TBpp32 v(0xFFFFFFFFu);
        if (t->bpp == 1 && t->texture1.width > 0 && t->texture1.height > 0) {
          v = TBpp32(t->texture1.PixelGet(x % t->texture1.width, y % t->texture1.height).v ? 0xFF000000u
                                                                                          : 0xFFFFFFFFu);
        } else if (t->bpp == 8 && t->texture8.width > 0 && t->texture8.height > 0) {
          const int g = 255 - t->texture8.PixelGet(x % t->texture8.width, y % t->texture8.height).v;
          v = TBpp32(0xFF000000u | (uint32_t(g) << 16) | (uint32_t(g) << 8) | uint32_t(g));
        } else if (t->texture32.width > 0 && t->texture32.height > 0) {
          v = t->texture32.PixelGet(x % t->texture32.width, y % t->texture32.height);
        }
        img.PixelSetDA(x, y, v, 255);
      }
    }
  }
  TMDIChild* c = Host() ? Host()->AC() : nullptr;
  const CMangaEventMouse* mouse = c ? c->event.mouse.get() : nullptr;
  const CMangaLayer* layer = c ? c->Engine()->ActiveLayer() : nullptr;
  // In clone mode the first preview centres the picked source point: with a source of (100, 80),
  // dx = 25 − 100 = −75, so that point lands at (25, 25). The second is shifted by the mouse's
  // offset from the target, so its centre shows the layer point now being copied.
  if (control_ && control_->stampMode == 0 && mouse && mouse->stampSourceSet && layer && layer->TypeBitmap()) {
    const int w = stampPreview[0].width;
    const int h = stampPreview[0].height;
    const int ox = static_cast<int>(mouse->imageX) - mouse->stampTargetX;
    const int oy = static_cast<int>(mouse->imageY) - mouse->stampTargetY;
    const int dx = w / 2 - mouse->stampSourceX;
    const int dy = h / 2 - mouse->stampSourceY;
    DrawStampSource(&stampPreview[0], *layer, dx, dy);
    // Until the first stroke after picking there is no point being copied yet.
    if (!mouse->stampPending) DrawStampSource(&stampPreview[1], *layer, dx - ox, dy - oy);
  }
  // Both previews get a border even when nothing else was drawn, and both boxes repaint.
  for (CImageViewWin32& img : stampPreview) Border(&img);
  PaintBoxStamp->update();
  PaintBoxStamp2->update();
}

// Only the current tool's previews are redrawn: the opacity slider for fill tools, the stamp
// images for the stamp brush.
void TFormControl::UpdateView() {
  const CMangaTool& tool = MangaTool();
  if (tool.IsFill()) PaintBoxFillAlpha->update();
  if (tool.IsBrushStamp()) DrawStampPreviews();
}

}  // namespace sarn
