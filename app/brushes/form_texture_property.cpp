/*
 * Drives the pattern paste dialog. It shows a preview of the loaded pattern, zoom and angle
 * sliders drawn into small images, density and hue bars, and a pan box. Each control updates
 * zoomPercent, angle, posX/posY or a bar, then calls UpdateChildView. That call renders a live
 * fill into the active canvas's filter work tile, unsmoothed while a drag is under way. Paste
 * applies the same settings as a document event over the selection or the whole layer.
 */
#include "app/brushes/form_texture_property.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "app/canvas/mdi_child.h"
#include "app/l10n/brush_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/longest_caption.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/up_down.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/progress_link.h"
#include "engine/draw/dither.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_polygon.h"
#include "engine/ops/event_fill_grad.h"
#include "engine/palettes/current_texture.h"
#include "engine/palettes/manga_texture_view.h"
#include "engine/palettes/texture_fill_model.h"
#include "engine/util/manga_string.h"
#include "engine/util/string_util.h"
#include "engine/util/system.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_info.h"

namespace sarn {

namespace {

constexpr double kPi = 3.14159265358979323846;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, 18);
  return l;
}

// Draws a one-pixel border. The side lines run from 1 to b-1, so the corners, already covered by
// the top and bottom lines, are not blended twice when alpha is below 255.
void Frame(CImage32* img, uint32_t colour, uint8_t alpha) {
  const int r = std::max(1, img->width - 1);
  const int b = std::max(1, img->height - 1);
  const TBpp32 c(colour);
  DrawLine(img, 0, 0, r, 0, c, alpha);
  DrawLine(img, 0, b, r, b, c, alpha);
  DrawLine(img, 0, 1, 0, b - 1, c, alpha);
  DrawLine(img, r, 1, r, b - 1, c, alpha);
}

}  // namespace

TFormTextureProperty::TFormTextureProperty(QWidget* parent, CCurrentTexture* texture)
    : QDialog(parent), texture_(texture) {
  setObjectName(QStringLiteral("FormTextureProperty"));
  setWindowTitle(QStringLiteral("パターン貼り付け"));
  setFixedSize(520, 330);
  PaintBox = new TPaintBox(this);
  PaintBox->setObjectName(QStringLiteral("PaintBox"));
  PaintBox->setGeometry(8, 8, 300, 290);
  PaintBox->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(paintImage)); };
  PaintBox->onPointer = [this](int x, int y, int phase) { Pan(x, y, phase); };
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setGeometry(8, 308, 500, 18);

  auto* group = new QGroupBox(QStringLiteral("設定"), this);
  group->setObjectName(QStringLiteral("GroupBox"));
  group->setGeometry(316, 4, 196, 236);
  MakeLabel(group, "LabelZoom", QStringLiteral("倍率"), 8, 22, 40);
  ComboBoxZoom = new QComboBox(group);
  ComboBoxZoom->setObjectName(QStringLiteral("ComboBoxZoom"));
  ComboBoxZoom->setEditable(true);
  for (const char* t : {"25", "50", "75", "100", "200", "300", "400"}) ComboBoxZoom->addItem(QString::fromLatin1(t));
  ComboBoxZoom->setEditText(QStringLiteral("100"));
  ComboBoxZoom->setGeometry(50, 20, 70, 22);
  MakeLabel(group, "LabelBai", QStringLiteral("%"), 124, 22, 14);
  PaintBoxZoom = new TPaintBox(group);
  PaintBoxZoom->setObjectName(QStringLiteral("PaintBoxZoom"));
  PaintBoxZoom->setGeometry(8, 46, 180, 18);
  MakeLabel(group, "LabelAngle", QStringLiteral("角度"), 8, 70, 40);
  PaintBoxDeg = new TPaintBox(group);
  PaintBoxDeg->setObjectName(QStringLiteral("PaintBoxDeg"));
  PaintBoxDeg->setGeometry(8, 88, 180, 21);
  EditDeg = new QLineEdit(QStringLiteral("0"), group);
  EditDeg->setObjectName(QStringLiteral("EditDeg"));
  EditDeg->setGeometry(8, 112, 44, 22);
  UpDownDeg = new TUpDown(group, EditDeg, -180, 180, 0);
  UpDownDeg->setObjectName(QStringLiteral("UpDownDeg"));
  UpDownDeg->move(52, 113);
  LabelDeg = MakeLabel(group, "LabelDeg", QStringLiteral("度"), 70, 114, 30);
  ButtonResetRad = new QPushButton(QStringLiteral("角度のリセット"), group);
  ButtonResetRad->setObjectName(QStringLiteral("ButtonResetRad"));
  ButtonResetRad->setGeometry(100, 112, 88, 24);
  MakeLabel(group, "LabelDensity", QStringLiteral("濃度"), 8, 142, 50);
  PaintBoxFillAlpha = new TPaintBox(group);
  PaintBoxFillAlpha->setObjectName(QStringLiteral("PaintBoxFillAlpha"));
  PaintBoxFillAlpha->setGeometry(60, 140, 100, 21);
  EditFillAlpha = new QLineEdit(QStringLiteral("100"), group);
  EditFillAlpha->setObjectName(QStringLiteral("EditFillAlpha"));
  EditFillAlpha->setGeometry(60, 164, 40, 22);
  UpDownFillAlpha = new TUpDown(group, EditFillAlpha, 1, 100, 100);
  UpDownFillAlpha->setObjectName(QStringLiteral("UpDownFillAlpha"));
  UpDownFillAlpha->move(100, 165);
  MakeLabel(group, "Label2", QStringLiteral("%"), 118, 166, 14);
  LabelHue = MakeLabel(group, "LabelHue", QStringLiteral("色相"), 8, 194, 50);
  PaintBoxColor = new TPaintBox(group);
  PaintBoxColor->setObjectName(QStringLiteral("PaintBoxColor"));
  PaintBoxColor->setGeometry(60, 192, 100, 21);
  LabelColor = MakeLabel(group, "LabelColor", QStringLiteral("0"), 164, 194, 28);
  LabelX = MakeLabel(this, "LabelX", QStringLiteral("X : xxxx"), 320, 244, 90);
  LabelY = MakeLabel(this, "LabelY", QStringLiteral("Y : yyyy"), 414, 244, 90);
  CheckBoxSelect = new QCheckBox(QStringLiteral("選択範囲を適用してプレビュー"), this);
  CheckBoxSelect->setObjectName(QStringLiteral("CheckBoxSelect"));
  CheckBoxSelect->setGeometry(320, 262, 196, 18);
  CheckBoxSelect->setChecked(true);
  ButtonReset = new QPushButton(QStringLiteral("全てリセット"), this);
  ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
  ButtonReset->setGeometry(320, 282, 60, 24);
  BitBtnOk = new QPushButton(QStringLiteral("貼り付け"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(384, 282, 62, 24);
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(450, 282, 62, 24);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FitRightColumn(group);

  paintImage.Resize(300, 290);
  previewImage.Resize(300, 290);
  zoomSlider.Resize(180, 18);
  degSlider.Resize(180, 21);
  // Density runs from 0 to 100 and starts at 100. Hue runs from 0 to 360 and starts at 0.
  densityBar.InitPos(0, 0, 100, 21);
  densityBar.InitRange(0, 100, 100);
  densityBar.AddPos(100);
  hueBar.InitPos(0, 0, 100, 21);
  hueBar.InitRange(0, 360, 360);
  hueBar.AddPos(0);
  PaintBoxZoom->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(zoomSlider)); };
  PaintBoxDeg->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(degSlider)); };
  PaintBoxFillAlpha->onPaint = [this](QPainter* p) {
    densityBar.UpdateView();
    p->drawImage(0, 0, ImageOf(densityBar));
  };
  PaintBoxColor->onPaint = [this](QPainter* p) {
    hueBar.UpdateView();
    p->drawImage(0, 0, ImageOf(hueBar));
  };
  // The dragging flag is set on press, so pointer moves that did not start here are ignored.
  // Release passes done = true, which asks for a smooth final render.
  PaintBoxZoom->onPointer = [this](int x, int, int phase) {
    if (phase == 0) zoomDragging = true;
    if (zoomDragging) ZoomSliderAt(x, phase == 2);
    if (phase == 2) zoomDragging = false;
  };
  PaintBoxDeg->onPointer = [this](int x, int, int phase) {
    if (phase == 0) degDragging = true;
    if (degDragging) DegSliderAt(x, phase == 2);
    if (phase == 2) degDragging = false;
  };
  // On release the bar's value is copied into the up-down. The preview is redrawn while dragging
  // in fast mode, and smoothly on release.
  PaintBoxFillAlpha->onPointer = [this](int x, int y, int phase) {
    if (phase == 0) densityBar.OnMouseDown(x, y);
    else if (phase == 1) densityBar.OnMouseMove(x, y);
    else densityBar.OnMouseUp(x, y);
    if (phase == 2) UpDownFillAlpha->SetPosition(static_cast<int>(densityBar.Pos(0)));
    PaintBoxFillAlpha->update();
    if (phase == 2 || densityBar.dragging) UpdateChildView(phase != 2);
  };
  // The caption always follows the hue. The canvas preview is redrawn only for a 32bpp pattern,
  // the only depth for which PropPopupTexture enables the hue label.
  PaintBoxColor->onPointer = [this](int x, int y, int phase) {
    if (phase == 0) hueBar.OnMouseDown(x, y);
    else if (phase == 1) hueBar.OnMouseMove(x, y);
    else hueBar.OnMouseUp(x, y);
    PaintBoxColor->update();
    UpdateCaption();
    if (texture_ && texture_->bpp == 32 && (phase == 2 || hueBar.dragging)) UpdateChildView(phase != 2);
  };
  UpDownFillAlpha->onClick = [this](bool) {
    densityBar.SetPos(0, UpDownFillAlpha->Position());
    PaintBoxFillAlpha->update();
    UpdateChildView(false);
  };
  connect(EditFillAlpha, &QLineEdit::textEdited, this, [this] { EditFillAlphaKeyUp(); });
  UpDownDeg->onClick = [this](bool) {
    angle = UpDownDeg->Position();
    DrawSlider(&degSlider, DegSliderPos(degSlider.width, angle));
    UpdateChildView(false);
  };
  connect(EditDeg, &QLineEdit::textEdited, this, [this] { EditDegKeyUp(); });
  connect(ButtonResetRad, &QPushButton::clicked, this, [this] {
    angle = 0;
    UpDownDeg->SetPosition(0);
    RedrawBars();
    UpdateChildView(false);
  });
  // Both a picked entry and typed text go to ZoomComboChanged, which ignores text that is not a
  // whole number.
  connect(ComboBoxZoom, &QComboBox::textActivated, this, [this] { ZoomComboChanged(); });
  connect(ComboBoxZoom, &QComboBox::editTextChanged, this, [this] { ZoomComboChanged(); });
  connect(ButtonReset, &QPushButton::clicked, this, [this] { ResetAll(); });
  connect(CheckBoxSelect, &QCheckBox::clicked, this, [this] { UpdateChildView(true); });
  RedrawBars();
  UpdateCaption();
  // Registered once its controls exist: made after the translation pass, it is
  // translated at once.
  RegisterTranslatedWindow("FormTextureProperty", this);
}

TFormTextureProperty::~TFormTextureProperty() {
  if (TranslatedWindow("FormTextureProperty") == this) RegisterTranslatedWindow("FormTextureProperty", nullptr);
}

int TFormTextureProperty::Alpha() const { return TextureAlpha(densityBar.Pos(0)); }
double TFormTextureProperty::Zoom() const { return TextureZoom(zoomPercent); }

// Buttons are placed right to left from the column's right edge. Example: column 196 and both
// buttons 62 wide put Cancel at 450 and OK at 384. Reset then gets 380 - 316 - 4 = 60, the same as
// the constructor's layout.
void TFormTextureProperty::FitRightColumn(QGroupBox* group) {
  // The column right of the preview widens as far as the longest captions of the
  // three languages need: the bottom buttons side by side, the angle reset button
  // after the degree label, the selection box.
  const TCaptionTable rows = TexturePropertyCaptions();
  auto longest = [&rows](QWidget* control) {
    return LongestCaptionWidth(control, CaptionsInEveryLanguage(control, rows));
  };
  constexpr int kLeft = 316;
  constexpr int kGap = 4;
  const int reset = longest(ButtonReset);
  const int ok = longest(BitBtnOk);
  const int cancel = longest(BitBtnCancel);
  const int resetRad = longest(ButtonResetRad);
  int column = 196;
  column = std::max(column, reset + ok + cancel + 2 * kGap + 4);
  // The angle reset button starts 100 px into the group and keeps an 8 px right margin, hence its
  // width of column - 108.
  column = std::max(column, 100 + resetRad + 8);
  column = std::max(column, longest(CheckBoxSelect) + 4);
  setFixedSize(kLeft + column + 8, height());
  group->setGeometry(kLeft, 4, column, group->height());
  ButtonResetRad->setGeometry(100, 112, column - 108, 24);
  CheckBoxSelect->setGeometry(kLeft + 4, 262, column - 4, 18);
  int x = kLeft + column;
  for (QPushButton* b : {BitBtnCancel, BitBtnOk}) {
    const int w = b == BitBtnCancel ? cancel : ok;
    x -= w;
    b->setGeometry(x, 282, w, 24);
    x -= kGap;
  }
  ButtonReset->setGeometry(kLeft + 4, 282, x - kLeft - 4, 24);
  StatusBar->setGeometry(8, 308, width() - 20, 18);
}

// Resets density to 100, hue to 0 and zoom to 100%. Combo signals are blocked so ZoomComboChanged
// does not fire. Angle and pan are left alone; ResetAll clears those too.
void TFormTextureProperty::Initialize() {
  densityBar.SetPos(0, 100);
  UpDownFillAlpha->SetPosition(100);
  hueBar.SetPos(0, 0);
  ComboBoxZoom->blockSignals(true);
  ComboBoxZoom->setEditText(QStringLiteral("100"));
  ComboBoxZoom->blockSignals(false);
  zoomPercent = 100;
  RedrawBars();
}

void TFormTextureProperty::UpdateCaption() {
  LabelX->setText(QStringLiteral("X : %1").arg(static_cast<int>(posX)));
  LabelY->setText(QStringLiteral("Y : %1").arg(static_cast<int>(posY)));
  LabelColor->setText(QString::number(static_cast<int>(hueBar.Pos(0))));
  LabelDeg->setText(QString::fromStdU16String(S(TMangaString(27))));
}

// The marker is a filled triangle with its tip at the top, one pixel right of position, and a base
// 10 px down from position - 2 to position + 4. It is drawn on white inside a grey frame.
void TFormTextureProperty::DrawSlider(CImageViewWin32* slider, int position) {
  slider->Fill(TBpp32(0xFFFFFFFFu));
  const std::vector<CVector2<double>> pts = {
      {position + 1.0, 0.0}, {position + 4.0, 10.0}, {position - 2.0, 10.0}};
  FillPolygon(slider, pts, TBpp32(0xFF000000u), 255, nullptr);
  Frame(slider, 0xFF606060u, 255);
}

void TFormTextureProperty::RedrawBars() {
  DrawSlider(&zoomSlider, ZoomSliderPos(zoomSlider.width, zoomPercent));
  DrawSlider(&degSlider, DegSliderPos(degSlider.width, angle));
  for (QWidget* w : {static_cast<QWidget*>(PaintBoxZoom), static_cast<QWidget*>(PaintBoxDeg),
                     static_cast<QWidget*>(PaintBoxFillAlpha), static_cast<QWidget*>(PaintBoxColor)})
    w->update();
}

void TFormTextureProperty::UpdateView() {
  // previewImage itself stays unframed, so repeated calls do not stack frames.
  paintImage.Blt(0, 0, &previewImage);
  Frame(&paintImage, 0xFF000000u, 196);
  PaintBox->update();
  RedrawBars();
}

// Every depth starts on a checker background. 8bpp and 1bpp patterns are tiled. A 32bpp pattern is
// tiled unless it is at least four times the preview in both directions; with a 300x290 preview,
// that means under 1200 wide or under 1160 tall. If mip level 2 is missing for a large pattern,
// only the checker shows.
void TFormTextureProperty::UpdatePreviewImage() {
  previewImage.FillChecker(TBpp32(0xFFFFFFFFu), TBpp32(0xFFE8E8E8u), 5, 0, 0);
  const CCurrentTexture* t = texture_;
  if (t && t->valid) {
    const int pw = previewImage.width;
    const int ph = previewImage.height;
    if (t->bpp == 8) {
      CMangaTextureView::GetLoopImg(&previewImage, &t->texture8);
    } else if (t->bpp == 1) {
      CMangaTextureView::GetLoopImg(&previewImage, &t->texture1);
    } else if (t->texture32.width < 4 * pw || t->texture32.height < 4 * ph) {
      CMangaTextureView::GetLoopImg(&previewImage, &t->texture32);
    } else if (const CImageTile32* level = t->mip32.Level(2)) {
      // A large pattern is shown from a quarter of its size, not tiled pixel by pixel.
      for (int y = 0; y < std::min(ph, level->Height()); ++y)
        for (int x = 0; x < std::min(pw, level->Width()); ++x) previewImage.PixelSetDA(x, y, level->PixelGet(x, y), 255);
    }
  }
  UpdateView();
}

void TFormTextureProperty::ZoomComboChanged() {
  int v = 0;
  // Text that does not parse keeps the previous zoom.
  if (!ParseWholeNumber(ComboBoxZoom->currentText(), &v)) return;
  zoomPercent = v;
  DrawSlider(&zoomSlider, ZoomSliderPos(zoomSlider.width, zoomPercent));
  PaintBoxZoom->update();
  UpdateChildView(false);
}

void TFormTextureProperty::ZoomSliderAt(int x, bool done) {
  zoomPercent = ZoomFromPos(zoomSlider.width, x);
  DrawSlider(&zoomSlider, ZoomSliderPos(zoomSlider.width, zoomPercent));
  PaintBoxZoom->update();
  // Signals are blocked so writing the slider's value into the combo does not run ZoomComboChanged
  // again.
  ComboBoxZoom->blockSignals(true);
  ComboBoxZoom->setEditText(QString::number(zoomPercent));
  ComboBoxZoom->blockSignals(false);
  UpdateChildView(!done);
}

void TFormTextureProperty::DegSliderAt(int x, bool done) {
  // On release the angle is not recomputed from x. The last value from the drag is kept and
  // redrawn smoothly.
  if (!done) angle = DegFromPos(degSlider.width, x);
  DrawSlider(&degSlider, DegSliderPos(degSlider.width, angle));
  PaintBoxDeg->update();
  UpdateCaption();
  UpDownDeg->SetPosition(angle);
  UpdateChildView(!done);
}

// The parsed number is written back into the edit and drives the up-down, the slider and the
// preview.
void TFormTextureProperty::EditDegKeyUp() {
  int v = 0;
  if (!ParseWholeNumber(EditDeg->text(), &v)) return;
  angle = v;
  UpDownDeg->SetPosition(v);
  EditDeg->setText(QString::number(v));
  DrawSlider(&degSlider, DegSliderPos(degSlider.width, angle));
  PaintBoxDeg->update();
  UpdateChildView(false);
}

void TFormTextureProperty::EditFillAlphaKeyUp() {
  int v = 0;
  if (!ParseWholeNumber(EditFillAlpha->text(), &v)) return;
  UpDownFillAlpha->SetPosition(v);
  // Density takes the up-down's Position rather than v, so the bar shows whatever value the
  // up-down kept.
  densityBar.SetPos(0, UpDownFillAlpha->Position());
  PaintBoxFillAlpha->update();
  UpdateChildView(false);
}

// Press records the start point. Moves shift the pattern origin and render fast. Release
// recalculates the caption and renders smoothly.
void TFormTextureProperty::Pan(int x, int y, int phase) {
  if (phase == 0) {
    lastX = x;
    lastY = y;
    panning = true;
    return;
  }
  if (!panning) return;
  if (phase == 2) {
    panning = false;
    UpdateCaption();
    UpdateChildView(false);
    return;
  }
  // The screen delta is rotated by minus the pattern angle, then divided by the view zoom and the
  // pattern zoom, so the origin moves in pattern pixels. Example: angle 0, view zoom 2, pattern
  // zoom 1 and a 10 px drag right give posX -= 5.
  const double th = angle / 180.0 * kPi;
  const int dx = x - lastX;
  const int dy = y - lastY;
  double ddx = dx * std::cos(-th) - dy * std::sin(-th);
  double ddy = dx * std::sin(-th) + dy * std::cos(-th);
  if (TMDIChild* c = canvas ? canvas() : nullptr) {
    const double z = c->view.info->zoom;
    if (z > 0) {
      ddx /= z;
      ddy /= z;
    }
    ddx /= Zoom();
    ddy /= Zoom();
  }
  posX -= ddx;
  posY -= ddy;
  lastX = x;
  lastY = y;
  UpdateCaption();
  UpdateChildView(true);
}

void TFormTextureProperty::ResetAll() {
  Initialize();
  posX = posY = 0;
  angle = 0;
  UpDownDeg->SetPosition(0);
  RedrawBars();
  UpdateCaption();
  UpdateChildView(false);
}

// The origin is truncated to whole pixels before being scaled by g, and zoom is divided by g.
// Example: posX 10.7 and g 0.5 give originX 5, and zoom 1 becomes 2. The angle goes from degrees
// to radians, so 90 becomes π/2. Smoothing is used only for non-1bpp patterns that are rotated or
// scaled.
CFilterTextureInfo TFormTextureProperty::PasteInfo(double g) const {
  CFilterTextureInfo info;
  info.alpha = Alpha();
  info.hue = hueBar.Pos(0);
  info.scale = 1.0;
  info.originX = static_cast<int>(static_cast<int>(posX) * g);
  info.originY = static_cast<int>(static_cast<int>(posY) * g);
  info.zoom = Zoom() / g;
  info.angle = angle / 360.0 * 2 * kPi;
  info.smooth = texture_ && texture_->bpp != 1 && (angle != 0 || info.zoom != 1.0);
  info.loop = true;
  return info;
}

// Returns without drawing while hidden, without a canvas or valid pattern, or when the active
// layer is not a bitmap. The selection mask is used only when the box is checked and the mask's
// allocated area has width.
void TFormTextureProperty::UpdateChildView(bool fast) {
  TMDIChild* c = canvas ? canvas() : nullptr;
  const CCurrentTexture* t = texture_;
  if (!c || !t || !t->valid || !isVisible()) return;
  CMangaViewFilter* f = c->view.filter.get();
  CMangaLayer* layer = c->Engine()->ActiveLayer();
  if (!f || !layer || !layer->TypeBitmap()) return;
  f->WorkUpdate();
  const NRECT area = f->ShownClientFilter();
  const CMangaSelect* sel = c->Engine()->ActiveSelect();
  const bool useMask = CheckBoxSelect->isChecked() && sel && sel->mask.AllocatedRectDetail().width > 0;
  const double z = c->view.info->zoom;
  const TTextureLevel lv = PreviewLevel(z);
  CFilterTextureInfo info;
  info.alpha = Alpha();
  info.hue = hueBar.Pos(0);
  info.scale = lv.scale;
  int mx = 0, my = 0;
  f->MaskOfs(&mx, &my);
  info.ofsx = mx;
  info.ofsy = my;
  info.originX = static_cast<int>(posX);
  info.originY = static_cast<int>(posY);
  info.zoom = Zoom();
  info.angle = angle / 360.0 * 2 * kPi;
  info.smooth = !fast;
  info.loop = true;
  info.protectAlpha = layer->protectAlpha;
  const CImageTile8* mask = useMask ? f->maskMip : nullptr;
  CDither dither;
  // The target follows the layer type. A 32bpp layer goes to work32. A 1bpp layer goes to work1 at
  // view zoom above 0.5, and to work8 otherwise, as at zoom 0.25. Every other layer goes to work8.
  const bool is32 = layer->type == kLayer32bpp;
  const bool is1 = layer->type == kLayer1bpp;
  CImageTile32* d32 = is32 ? &f->work32 : nullptr;
  CImageTile8* d8 = !is32 && !(is1 && z > 0.5) ? &f->work8 : nullptr;
  CImageTile1* d1 = is1 && z > 0.5 ? &f->work1 : nullptr;
  const int n = lv.level;
  if (t->bpp == 32) {
    // Level 0 uses the full tile and a positive level uses that mip level. A negative level, or a
    // missing mip, draws nothing.
    const CImageTile32* tex = n == 0 ? &t->tile32 : (n > 0 ? t->mip32.Level(n) : nullptr);
    if (!tex) return;
    // A hue shift on a large pattern converts every pixel on the fly.
    const bool slow = IsFillTextureSlow(tex, &info);
    CursorHandle wait = slow ? BeginWaitCursor() : nullptr;
    FilterTexture32(d32, d8, d1, area, mask, tex, t->tile32.Width() * lv.scale, t->tile32.Height() * lv.scale, &info,
                    dither);
    if (slow) EndWaitCursor(wait);
  } else if (t->bpp == 8) {
    const CImageTile8* tex = n <= 0 ? &t->tile8 : t->mip8.Level(n);
    if (!tex) return;
    FilterTexture8(d32, d8, d1, area, mask, tex, t->tile8.Width() * lv.scale, t->tile8.Height() * lv.scale, &info,
                   dither);
  } else if (n >= 1 && t->mip1.Level(n)) {
    if (is1) {
      d1 = nullptr;
      d8 = &f->work8;
    }
    FilterTexture8(d32, d8, d1, area, mask, t->mip1.Level(n), t->tile1.Width() * lv.scale,
                   t->tile1.Height() * lv.scale, &info, dither);
  } else {
    // Otherwise the 1bpp pattern is drawn at full size from its own tile.
    FilterTexture1(d32, d8, d1, area, mask, &t->tile1, t->tile1.Width(), t->tile1.Height(), &info, dither);
  }
  c->UpdateViewDirty();
}

bool TFormTextureProperty::Paste(TMDIChild* c) {
  const CCurrentTexture* t = texture_;
  if (!c || !t || !t->valid) return false;
  CMangaEngine* doc = c->Engine();
  CMangaLayer* layer = doc->ActiveLayer();
  if (!layer || !layer->TypeBitmap() || !layer->visible || layer->locked) return false;
  // The whole layer is filled unless the selection's allocated area has both width and height.
  NRECT area(0, 0, layer->Width(), layer->Height());
  if (const CMangaSelect* sel = doc->ActiveSelect()) {
    const NRECT r = sel->mask.AllocatedRectDetail();
    if (r.width > 0 && r.height > 0) area = r;
  }
  // The size question is skipped when askLarge is not set.
  if (IsLargePasteArea(area.width, area.height) && askLarge) {
    const std::u16string text = BrushStr(9) + u"\n\n" + IntToStringN(area.width) + u" * " + IntToStringN(area.height) + u" pixel";
    if (!askLarge(text)) return false;
  }
  // A whole page takes a while: the progress window is up for the fill and closes
  // whichever way the paste leaves.
  CProgressBracket bracket(false);
  const double u = Zoom();
  // A 1bpp pattern always pastes from its full tile at the dialog zoom, without smoothing.
  if (t->bpp == 1) {
    CFilterTextureInfo info = PasteInfo(1.0);
    info.callback = bracket.Callback();
    info.zoom = u;
    info.smooth = false;
    EventFillTexture(&c->event, nullptr, nullptr, &t->tile1, &info);
  } else {
    // Other depths use the level PasteLevel picks for the zoom, with PasteInfo scaling the origin
    // and zoom to that level.
    const TTextureLevel lv = PasteLevel(u);
    CFilterTextureInfo info = PasteInfo(lv.scale);
    info.callback = bracket.Callback();
    if (t->bpp == 32) {
      const CImageTile32* tex = lv.level == 0 ? &t->tile32 : t->mip32.Level(lv.level);
      EventFillTexture(&c->event, tex, nullptr, nullptr, &info);
    } else {
      const CImageTile8* tex = lv.level == 0 ? &t->tile8 : t->mip8.Level(lv.level);
      EventFillTexture(&c->event, nullptr, tex, nullptr, &info);
    }
  }
  return true;
}

}  // namespace sarn
