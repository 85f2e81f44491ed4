/*
 * Provides a dialog that edits a brush through a working copy, work. GetBrushInfo loads a brush
 * into work and into the controls, and each control edit updates work and redraws. UpdateView
 * draws the pressure curve image and the percent labels, and UpdatePreview draws a sample stroke.
 * SetBrushInfo then writes the controls and parts of work into a target brush, so GetBrushInfo has
 * to come before showing and SetBrushInfo after OK. The minimum width and opacity sliders are
 * CMultiTrackBar objects drawn into CTrackBarWidget boxes; their positions are percents that
 * become fractions when a slider is released.
 */
#include "app/brushes/form_brush_design.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/l10n/brush_design_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/longest_caption.h"
#include "app/palettes/engine_image.h"
#include "engine/brush/brush_preview.h"
#include "engine/draw/draw_line.h"
#include "engine/palettes/brush_design_model.h"
#include "engine/palettes/brush_folders.h"
#include "engine/util/code_page.h"
#include "engine/util/path_util.h"
#include "engine/util/string_util.h"
#include "engine/util/tick.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/trackbar_widget.h"
#include "platform/ui_services.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {


// Rounds half away from zero: 0.456 gives floor(45.6 + 0.5) = 46, and -0.456 gives -46.
int RoundPercent(double v) {
  return static_cast<int>(std::floor(std::fabs(v) * 100 + 0.5)) * (v < 0 ? -1 : 1);
}

// Draws the four edges with 128 passed to DrawLine. The top and bottom span the full width, and
// the sides skip their end pixels so no corner is drawn twice. For 432 x 160 this gives w = 431
// and h = 159.
void FrameHalf(CImage32* img) {
  const int w = std::max(img->width - 1, 1), h = std::max(img->height - 1, 1);
  const TBpp32 black(0xFF000000u);
  DrawLine(img, 0, 0, w, 0, black, 128);
  DrawLine(img, 0, h, w, h, black, 128);
  DrawLine(img, 0, 1, 0, h - 1, black, 128);
  DrawLine(img, w, 1, w, h - 1, black, 128);
}

}  // namespace

TFormBrushDesign::TFormBrushDesign(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormBrushDesign"));
  setWindowTitle(QStringLiteral("ブラシのデザイン"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  auto label = [this](const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    return l;
  };
  LabelName = label("LabelName", QStringLiteral("名前"), 8, 16);
  EditName = new QLineEdit(this);
  EditName->setObjectName(QStringLiteral("EditName"));
  EditName->setGeometry(64, 13, 233, 20);
  LabelStyle = label("LabelStyle", QStringLiteral("スタイル"), 8, 44);
  ComboBoxType = new QComboBox(this);
  ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
  ComboBoxType->setGeometry(64, 39, 133, 20);
  ComboBoxType->setMaxVisibleItems(9);
  LabelSize = label("LabelSize", QStringLiteral("サイズ"), 8, 72);
  ComboBoxWidth = new QComboBox(this);
  ComboBoxWidth->setObjectName(QStringLiteral("ComboBoxWidth"));
  ComboBoxWidth->setEditable(true);
  ComboBoxWidth->setGeometry(64, 68, 57, 20);
  ComboBoxWidth->setMaxVisibleItems(20);
  // These entries are only suggestions: the field is editable, and any text ParseDesignSize
  // accepts is used.
  for (const char* s : {"2", "3", "5", "10", "20", "35", "50", "75", "100", "150", "200", "300", "500", "700",
                        "1000", "1500", "2000"})
    ComboBoxWidth->addItem(QString::fromLatin1(s));
  // The two stacked arrow buttons form the size stepper, and each calls StepSize.
  UpDownUp = new QToolButton(this);
  UpDownUp->setObjectName(QStringLiteral("UpDownSizeUp"));
  UpDownUp->setArrowType(Qt::UpArrow);
  UpDownUp->setGeometry(123, 68, 17, 10);
  UpDownDown = new QToolButton(this);
  UpDownDown->setObjectName(QStringLiteral("UpDownSizeDown"));
  UpDownDown->setArrowType(Qt::DownArrow);
  UpDownDown->setGeometry(123, 78, 17, 10);
  LabelPixle = label("LabelPixle", QStringLiteral("pixel"), 146, 72);
  LabelMin = label("LabelMin", QStringLiteral("最小幅"), 8, 98);
  PaintBoxMin = new CTrackBarWidget(this);
  PaintBoxMin->setObjectName(QStringLiteral("PaintBoxMin"));
  PaintBoxMin->setGeometry(64, 96, 100, 17);
  LabelMinValue = label("LabelMinValue", QStringLiteral("---%"), 170, 100);
  LabelAlpha = label("LabelAlpha", QStringLiteral("不透明度"), 8, 124);
  PaintBoxAlpha = new CTrackBarWidget(this);
  PaintBoxAlpha->setObjectName(QStringLiteral("PaintBoxAlpha"));
  PaintBoxAlpha->setGeometry(64, 120, 100, 17);
  LabelAlphaValue = label("LabelAlphaValue", QStringLiteral("---%"), 170, 124);
  // Wide enough for the widest value they show.
  for (QLabel* value : {LabelMinValue, LabelAlphaValue})
    value->resize(value->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2, value->height());
  LabelPressure = label("LabelPressure", QStringLiteral("筆圧調整"), 216, 44);
  PaintBoxPress = new CTrackBarWidget(this);
  PaintBoxPress->setObjectName(QStringLiteral("PaintBoxPress"));
  PaintBoxPress->setGeometry(216, 64, 80, 80);
  PaintBoxPress->setCursor(Qt::CrossCursor);
  // The right column stands clear of the pressure caption in its longest language.
  const TCaptionTable captions = BrushDesignCaptions();
  auto longest = [&captions](QWidget* control) {
    return LongestCaptionWidth(control, CaptionsInEveryLanguage(control, captions));
  };
  // The right column starts at 312 at least, or 8 px past the pressure label's caption in its
  // widest language.
  const int column = std::max(312, LabelPressure->x() + longest(LabelPressure) + 8);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(column, 11, 128, 25);
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(column, 39, 128, 25);
  auto check = [this, column](const char* name, const QString& text, int y) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::fromLatin1(name));
    // One row of the 19 px apart column high, as wide as its text: the translation
    // sizes it again for its own text.
    c->move(column, y);
    c->setFixedHeight(19);
    c->resize(c->sizeHint().width(), 19);
    c->setAttribute(Qt::WA_Resized, false);
    return c;
  };
  CheckBoxPressSize = check("CheckBoxPressSize", QStringLiteral("筆圧サイズ"), 71);
  CheckBoxPressTrans = check("CheckBoxPressTrans", QStringLiteral("筆圧透明度"), 91);
  CheckBoxIrinuki = check("CheckBoxIrinuki", QStringLiteral("入り抜き"), 110);
  CheckBoxSoft = check("CheckBoxSoft", QStringLiteral("ソフトエッジ"), 130);
  // The window holds the column's widest check box in its longest language.
  int columnWidth = 128;
  for (QCheckBox* c : {CheckBoxPressSize, CheckBoxPressTrans, CheckBoxIrinuki, CheckBoxSoft})
    columnWidth = std::max(columnWidth, longest(c));
  // The width holds the column plus its widest check box; the height is fixed at 337.
  setFixedSize(column + columnWidth + 8, 337);
  PaintBoxPrev = new CTrackBarWidget(this);
  PaintBoxPrev->setObjectName(QStringLiteral("PaintBoxPrev"));
  PaintBoxPrev->setGeometry(8, 152, 432, 160);

  // The images match their boxes: 80 x 80 for the pressure curve and 432 x 160 for the preview.
  curveImage.Resize(80, 80);
  previewImage.Resize(432, 160);
  // Both sliders run from 0 to 100 with one thumb that starts at 100, so a position reads directly
  // as a percent.
  for (CMultiTrackBar* bar : {&minBar, &alphaBar}) {
    bar->InitPos(0, 0, 100, 17);
    bar->InitRange(0, 100, 100);
    bar->AddPos(100);
  }
  // Each paint renders the bar again before copying it into the box.
  auto paintBar = [](CMultiTrackBar* bar) {
    return [bar](QPainter* painter) {
      bar->UpdateView();
      bar->DisplayDC(ToViewDevice(painter), 0, 0);
    };
  };
  PaintBoxMin->SetHandlers(
      [this](int x, int y) {
        // A move at the press point follows the press, and UpdateView refreshes the percent label
        // at once.
        minBar.OnMouseDown(x, y);
        minBar.OnMouseMove(x, y);
        UpdateView();
      },
      [this](int x, int y) {
        minBar.OnMouseMove(x, y);
        // Moves redraw only while the bar reports a drag.
        if (minBar.dragging) UpdateView();
      },
      [this](int, int) { SliderUp(&minBar, false); }, paintBar(&minBar));
  PaintBoxAlpha->SetHandlers(
      [this](int x, int y) {
        alphaBar.OnMouseDown(x, y);
        alphaBar.OnMouseMove(x, y);
        UpdateView();
      },
      [this](int x, int y) {
        alphaBar.OnMouseMove(x, y);
        if (alphaBar.dragging) UpdateView();
      },
      [this](int, int) { SliderUp(&alphaBar, true); }, paintBar(&alphaBar));
  PaintBoxPress->SetHandlers(
      [this](int x, int y) {
        // A left button starts a curve drag; any other button is passed as 2, which resets the
        // curve to 1.0.
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        CurveDown(x, y, held & Qt::LeftButton ? 1 : 2);
      },
      [this](int x, int y) { CurveMove(x, y, true); }, [this](int, int) { CurveUp(); },
      [this](QPainter* painter) { painter->drawImage(0, 0, ImageOf(curveImage)); });
  PaintBoxPrev->SetHandlers(nullptr, nullptr, nullptr,
                            [this](QPainter* painter) { painter->drawImage(0, 0, ImageOf(previewImage)); });

  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited fires only on user edits, so the text set by GetBrushInfo does not change the OK
  // button's state.
  connect(EditName, &QLineEdit::textEdited, this,
          [this](const QString& text) { BitBtnOk->setEnabled(!text.isEmpty()); });
  connect(ComboBoxType, &QComboBox::activated, this, [this] { TypeSelected(); });
  // Code that sets the width text blocks this signal, so UpdateWidth runs only for user edits.
  connect(ComboBoxWidth, &QComboBox::currentTextChanged, this, [this] { UpdateWidth(); });
  connect(UpDownUp, &QToolButton::clicked, this, [this] { StepSize(true); });
  connect(UpDownDown, &QToolButton::clicked, this, [this] { StepSize(false); });
  // Binds a check box to a bool member of work through a member pointer. CheckBoxIrinuki has no
  // handler here; SetBrushInfo alone reads it.
  auto flag = [this](QCheckBox* box, bool CBrushInfo::*field) {
    connect(box, &QCheckBox::clicked, this, [this, box, field] {
      work.*field = box->isChecked();
      UpdatePreview();
      UpdateView();
    });
  };
  flag(CheckBoxPressSize, &CBrushInfo::pressWidth);
  flag(CheckBoxPressTrans, &CBrushInfo::pressTrans);
  flag(CheckBoxSoft, &CBrushInfo::softEdge);
  RegisterTranslatedWindow("FormBrushDesign", this);
}

TFormBrushDesign::~TFormBrushDesign() {
  if (TranslatedWindow("FormBrushDesign") == this) RegisterTranslatedWindow("FormBrushDesign", nullptr);
}

void TFormBrushDesign::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A new seed is taken on each showing, so the sample stroke stays the same while the dialog is
  // open.
  previewSeed = static_cast<uint32_t>(NTick());
  UpdatePreview();
  UpdateView();
  EditName->setFocus();
  EditName->selectAll();
}

void TFormBrushDesign::GetBrushInfo(const CBrushInfo* s) {
  if (!s) return;
  work.Copy(s);
  // Program brushes cannot turn on the pressure-opacity box.
  CheckBoxPressTrans->setEnabled(s->type != kBrushProgram);
  CheckBoxPressSize->setChecked(work.pressWidth);
  CheckBoxPressTrans->setChecked(work.pressTrans);
  CheckBoxIrinuki->setEnabled(work.type == kBrushPen);
  CheckBoxIrinuki->setChecked(work.iriNuki);
  CheckBoxSoft->setChecked(work.softEdge);
  CheckBoxSoft->setEnabled(work.SoftEdgeEnabled());
  EditName->setText(Q(work.name));
  UpdateBrushTypeCombo(s->type);
  ComboBoxType->setCurrentIndex(BrushGroupIndex(s->type));
  // A name holding a slash or backslash is used as a path; otherwise it is looked up in the given
  // folder. A script or bitmap that is not found is cleared from work.
  auto located = [](const std::u16string& name, const std::u16string& folder) {
    return name.find_first_of(u"/\\") != std::u16string::npos ? name : folder + name;
  };
  if (work.type == kBrushProgram && !work.scriptFile.empty() &&
      !PathExists(located(work.scriptFile, scriptFolder)))
    work.scriptFile.clear();
  if (work.UseBitmapFile()) {
    work.bitmapFile = s->bitmapFile;
    if (!work.bitmapFile.empty() && !PathExists(located(work.bitmapFile, bitmapFolder)))
      work.bitmapFile.clear();
  }
  minBar.SetMinOp(0);
  minBar.SetPos(0, RoundPercent(work.minR));
  alphaBar.SetPos(0, RoundPercent(work.alpha));
  // The blocker keeps this text change from calling UpdateWidth.
  const QSignalBlocker block(ComboBoxWidth);
  ComboBoxWidth->setEditText(Q(DesignWidthText(work.width)));
}

void TFormBrushDesign::SetDefaultSetting(TBrushType type) {
  const TBrushDefaults d = BrushTypeDefaults(type);
  CheckBoxPressTrans->setChecked(d.pressTrans);
  work.pressTrans = d.pressTrans;
  // Types without a default size only reset the pressure-opacity option; size and minimum width
  // stay as they are.
  if (!d.setSize) return;
  {
    const QSignalBlocker block(ComboBoxWidth);
    ComboBoxWidth->setEditText(Q(DesignWidthText(d.size)));
  }
  work.SetR(d.size);
  minBar.SetPos(0, d.minPercent);
  work.minR = d.minPercent / 100.0;
}

TBrushType TFormBrushDesign::SelectedType() const {
  // An empty combo (index -1) is read as its first entry.
  return BrushGroupType(GetBrushGroup(work.type), std::max(ComboBoxType->currentIndex(), 0));
}

void TFormBrushDesign::UpdateBrushTypeCombo(TBrushType type) {
  const int group = GetBrushGroup(type);
  // The combo lists only the types of the brush's own group, so the dialog cannot move a brush to
  // another group.
  ComboBoxType->clear();
  for (int i = 0; i < BrushGroupTypeCount(group); ++i)
    ComboBoxType->addItem(Q(BrushDesignStr(BrushGroupTextId(group, i))));
}

void TFormBrushDesign::SetBrushType(CBrushInfo* b) {
  const int group = GetBrushGroup(work.type);
  const TBrushType t = BrushGroupType(group, std::max(ComboBoxType->currentIndex(), 0));
  b->SetType(t);
  // In group 2 the target also takes the bitmap file and tip material; in group 1 it takes the
  // script file when one is set.
  if (group == 2) {
    b->bitmapFile = work.bitmapFile;
    b->tips = material;
  }
  // A script chosen from outside the folder stays named by its path here; the
  // palette copies it in once the dialog is confirmed.
  if (group == 1 && !work.scriptFile.empty()) b->scriptFile = work.scriptFile;
  minBar.SetMinOp(0);
}

std::u16string TFormBrushDesign::CopyScriptIn(const std::u16string& path) {
  return ImportIntoFolder(scriptFolder, path, std::time(nullptr));
}

void TFormBrushDesign::SetBrushInfo(CBrushInfo* t) {
  if (!t) return;
  SetBrushType(t);
  // Only program brushes keep a script reference.
  if (t->type != kBrushProgram) t->scriptFile.clear();
  t->pressWidth = CheckBoxPressSize->isChecked();
  t->pressTrans = CheckBoxPressTrans->isChecked();
  // A disabled box leaves the target's own value unchanged.
  if (CheckBoxSoft->isEnabled()) t->softEdge = CheckBoxSoft->isChecked();
  if (CheckBoxIrinuki->isEnabled()) t->iriNuki = CheckBoxIrinuki->isChecked();
  t->name = EditName->text().toStdU16String();
  // Slider percents become fractions clamped to 0..1, so 46 becomes 0.46.
  t->minR = std::clamp(minBar.Pos(0) / 100.0, 0.0, 1.0);
  t->alpha = std::clamp(alphaBar.Pos(0) / 100.0, 0.0, 1.0);
  t->control = work.control;
  t->property = work.property;
  double size = 0;
  // Text that does not parse leaves the width alone. A parsed size is clamped to MinR..MaxR and
  // also becomes savedWidth, the width the control window's corner click restores.
  if (ParseDesignSize(ComboBoxWidth->currentText().toStdU16String(), &size)) {
    t->width = std::clamp(size, CBrushInfo::MinR(), CBrushInfo::MaxR());
    t->savedWidth = t->width;
  }
}

void TFormBrushDesign::TypeSelected() {
  // The new type goes into work first, then that type's defaults override pressure opacity and,
  // where the type has them, size and minimum width.
  SetBrushType(&work);
  SetDefaultSetting(work.type);
  CheckBoxSoft->setEnabled(work.SoftEdgeEnabled());
  UpdatePreview();
  UpdateView();
}

void TFormBrushDesign::StepSize(bool up) {
  double s = 0;
  if (ParseDesignSize(ComboBoxWidth->currentText().toStdU16String(), &s)) {
    const double v = StepDesignSize(s, up);
    work.width = v;
    work.savedWidth = v;
    const QSignalBlocker block(ComboBoxWidth);
    ComboBoxWidth->setEditText(Q(DesignWidthText(v)));
  }
  UpdatePreview();
  UpdateView();
}

void TFormBrushDesign::UpdateWidth() {
  double s = 0;
  if (!ParseDesignSize(ComboBoxWidth->currentText().toStdU16String(), &s)) return;
  work.width = std::clamp(s, CBrushInfo::MinR(), CBrushInfo::MaxR());
  work.savedWidth = work.width;
  UpdatePreview();
  UpdateView();
}

void TFormBrushDesign::CurveDown(int x, int y, int button) {
  curveDrag = false;
  // A press outside the 80 x 80 box changes nothing except ending any drag.
  if (x < 0 || x >= 80 || y < 0 || y >= 80) return;
  if (button != 1) {
    work.control = 1.0;
  } else {
    curveDrag = true;
    // The gamma depends only on x; y is ignored here and in CurveMove.
    work.control = CurveGammaAt(x);
  }
  UpdateView();
}

void TFormBrushDesign::CurveMove(int x, int, bool leftHeld) {
  if (x < 0 || x >= 80 || !curveDrag || !leftHeld) return;
  work.control = CurveGammaAt(x);
  UpdateView();
}

void TFormBrushDesign::CurveUp() {
  // The sample stroke is rebuilt once, at release; moves redraw only the curve.
  if (curveDrag) {
    UpdatePreview();
    UpdateView();
  }
  curveDrag = false;
}

void TFormBrushDesign::SliderUp(CMultiTrackBar* bar, bool opacity) {
  bar->OnMouseUp(0, 0);
  if (opacity) {
    work.alpha = std::clamp(bar->Pos(0) / 100.0, 0.0, 1.0);
  } else {
    work.minR = std::clamp(bar->Pos(0) / 100.0, 0.0, 1.0);
  }
  UpdatePreview();
  UpdateView();
}

void TFormBrushDesign::UpdateView() {
  const int w = curveImage.width;
  const int h = curveImage.height;
  // The curve box is drawn as white, a half-strength frame and a faint blue centre cross.
  curveImage.Fill(TBpp32(0xFFFFFFFFu));
  FrameHalf(&curveImage);
  DrawLine(&curveImage, w / 2, 0, w / 2, h - 1, TBpp32(0xFF0000FFu), 64);
  DrawLine(&curveImage, 0, h / 2, w - 1, h / 2, TBpp32(0xFF0000FFu), 64);
  // The curve runs from the bottom-left in 4 px steps, with y flipped so 1.0 is at the top. For w
  // = 80 the steps go to x = 4, 8, …, 84; the loop stops after the first point past the width. A
  // Control value of 0.5 at x = 40 gives y = floor(80 - 40 + 0.5) = 40.
  double px = 0, py = w;
  for (int k = 0;; ++k) {
    const double ex = 4 * k + 4;
    const double ey = std::floor(w - work.Control(ex / w) * w + 0.5);
    DrawLineAA(&curveImage, px, py, 255, ex, ey, 255, TBpp32(0xFF000000u));
    px = ex;
    py = ey;
    if (ex > w) break;
  }
  // The labels show the slider positions, so during a drag they change before work does at
  // release.
  LabelMinValue->setText(QString::number(static_cast<int>(minBar.Pos(0))) + QLatin1Char('%'));
  LabelAlphaValue->setText(QString::number(static_cast<int>(alphaBar.Pos(0))) + QLatin1Char('%'));
  // The control value is printed with two decimals at the top-left of the curve.
  texts.Draw(&curveImage, 3, 3, utf8_to_unicode(DoubleToString(work.control, 2)), 12, false, 60);
  PaintBoxPress->update();
  PaintBoxMin->update();
  PaintBoxAlpha->update();
  PaintBoxPrev->update();
}

void TFormBrushDesign::UpdatePreview() {
  CBrushInfo copy;
  copy.Copy(&work);
  // The preview draws a copy at most 100 px wide; work keeps its real width.
  if (copy.width > 100) copy.width = 100;
  previewImage.Fill(TBpp32(0xFFFFFFFFu));
  // The fixed seed makes every redraw within one showing use the same sample stroke.
  BrushPreview(&copy, &previewImage, static_cast<int>(previewSeed), true, 0);
  FrameHalf(&previewImage);
}

}  // namespace sarn
