/*
 * The layer property dialog: it builds its controls at fixed positions, loads them from a layer in
 * Initialize and writes them back through ControlToProp and ControlToLayer. Blend mode, effect,
 * colour and every mouse release write the controls straight into the active layer and repaint the
 * canvas, so the caller must keep the old properties and put them back on Cancel. The opacity,
 * edge width and edge strength bars and the colour picker are painted on the dialog itself in
 * paintEvent and fed by the FormMouse handlers. UpdateView redraws the swatch, preview, labels and
 * bars from the active layer.
 */
#include "app/layers/form_layer_property.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "app/canvas/mdi_child.h"
#include "app/l10n/layer_property_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/longest_caption.h"
#include "app/layers/blend_combo.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/engine_list_area.h"
#include "app/layers/form_layer_halftone.h"
#include "app/layers/layer_palette_model.h"
#include "app/layers/layer_property_model.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/palette_host.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_view.h"
#include "engine/palettes/color_text.h"
#include "engine/palettes/layer_property_preview.h"
#include "engine/raster/blt_info.h"
#include "engine/util/color_dialog.h"
#include "engine/util/system.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/named_control.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {



// These checker colours and cell size fill every area with nothing to show: the swatch of a layer
// without colour, the preview's background and the colour picker of such a layer.
constexpr uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr uint32_t kCheckerDark = 0xFFE0E0E0u;
constexpr int kCheckerSize = 6;

void Checker(CImage32* image, int x, int y, int w, int h) {
  image->FillChecker(x, y, w, h, TBpp32(kCheckerLight), TBpp32(kCheckerDark), kCheckerSize, 0, 0);
}

// Bars are drawn on the dialog surface at their own rectangles, which are dialog coordinates; the
// mouse handlers pass dialog coordinates to the bars for the same reason.
void DrawBar(QPainter* p, CImage32& bar, const NRECT& rect) { p->drawImage(rect.x, rect.y, ImageOf(bar)); }

}  // namespace

// Every string by id comes from LayerPropertyStr; NStr only converts it for Qt controls, as for
// the three effect entries filled in the constructor.
std::u16string TFormLayerProperty::Str(int id) { return LayerPropertyStr(id); }
QString TFormLayerProperty::NStr(int id) { return Q(Str(id)); }

TFormLayerProperty::TFormLayerProperty(IPaletteHost* host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host) {
  setObjectName(QStringLiteral("FormLayerProperty"));
  setWindowTitle(QStringLiteral("レイヤー属性"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  // The width is a start: it is recomputed once the edge value labels exist, and only the height
  // of 401 stays fixed.
  setFixedSize(479, 401);
  auto label = [this](const char* name, const QString& text, int x, int y) {
    auto* l = Named(new QLabel(text, this), name);
    l->move(x, y);
    return l;
  };
  LabelName = label("LabelName", QStringLiteral("名前"), 12, 12);
  EditName = Named(new QLineEdit(this), "EditName");
  EditName->setGeometry(72, 8, 145, 20);
  SpeedButton = Named(new QToolButton(this), "SpeedButton");
  SpeedButton->setText(QStringLiteral(">>"));
  SpeedButton->setGeometry(222, 7, 22, 22);
  PlaceGrownForCaptions({{SpeedButton, {}, 222, 7, 22, 22}});
  LabelTrans = label("LabelTrans", QStringLiteral("不透明度"), 12, 40);
  LabelAlpha = label("LabelAlpha", QStringLiteral("100%"), 223, 40);
  LabelAlpha->setMinimumWidth(40);
  LabelOp = label("LabelOp", QStringLiteral("ブレンド"), 12, 68);
  ComboBoxMode = Named(new QComboBox(this), "ComboBoxMode");
  ComboBoxMode->setGeometry(72, 64, 145, 20);
  ComboBoxMode->setMaxVisibleItems(12);
  LabelColor = label("LabelColor", QStringLiteral("カラー"), 12, 100);
  PaintBox = Named(new TPaintBox(this), "PaintBox");
  PaintBox->setGeometry(12, 120, 32, 32);
  PaintBox->setCursor(Qt::PointingHandCursor);
  LabelR = label("LabelR", QStringLiteral("R : 255"), 14, 160);
  LabelG = label("LabelG", QStringLiteral("G : 255"), 14, 176);
  LabelB = label("LabelB", QStringLiteral("B : 255"), 14, 192);
  LabelDensity = label("LabelDensity", QStringLiteral("[ 100 % ]"), 12, 210);
  for (QLabel* l : {LabelR, LabelG, LabelB, LabelDensity}) l->setMinimumWidth(56);
  PaintBoxPreview = Named(new TPaintBox(this), "PaintBoxPreview");
  PaintBoxPreview->setGeometry(260, 8, 199, 216);
  PaintBoxPreview->setCursor(Qt::PointingHandCursor);
  LabelHalftone = label("LabelHalftone", QStringLiteral("ハーフトーン処理"), 12, 244);
  CheckBoxHalftone = Named(new QCheckBox(QStringLiteral("適用する"), this), "CheckBoxHalftone");
  CheckBoxHalftone->setGeometry(116, 240, 105, 17);
  ComboBoxHalftoneLine = Named(new QComboBox(this), "ComboBoxHalftoneLine");
  ComboBoxHalftoneLine->setGeometry(116, 264, 57, 20);
  FillHalftoneLines(ComboBoxHalftoneLine);
  LabelLine = label("LabelLine", QStringLiteral("線"), 176, 268);
  ComboBoxHalftoneType = Named(new QComboBox(this), "ComboBoxHalftoneType");
  ComboBoxHalftoneType->setGeometry(116, 290, 105, 20);
  LabelEffect = label("LabelEffect", QStringLiteral("効果"), 260, 241);
  ComboBoxEffect = Named(new QComboBox(this), "ComboBoxEffect");
  ComboBoxEffect->setGeometry(319, 238, 140, 20);
  LabelEffectValue = label("LabelEffectValue", QStringLiteral("1 px"), 445, 268);
  LabelEffectValue2 = label("LabelEffectValue2", QStringLiteral("100%"), 445, 292);
  // The window holds the edge values at their widest in the interface font.
  const int valuesRight =
      std::max(LabelEffectValue->x() + LabelEffectValue->fontMetrics().horizontalAdvance(
                                           QString::fromStdU16String(EdgeWidthText(1, 10))),
               LabelEffectValue2->x() + LabelEffectValue2->fontMetrics().horizontalAdvance(
                                            QString::fromStdU16String(EdgeStrengthText(1, 255.0))));
  // The width never drops below 479; if valuesRight came to 500, the dialog would be 506 wide.
  setFixedSize(std::max(479, valuesRight + 6), 401);
  CheckBoxDraft = Named(new QCheckBox(QStringLiteral("下書き (参照・ラスタライズしない)"), this), "CheckBoxDraft");
  // As wide as its longest caption in the three languages.
  CheckBoxDraft->setGeometry(
      8, 321, LongestCaptionWidth(CheckBoxDraft, CaptionsInEveryLanguage(CheckBoxDraft, LayerPropertyCaptions())),
      17);
  LabelAA = label("LabelAA", QStringLiteral("アンチエイリアシング"), 258, 325);
  ComboBoxAA = Named(new QComboBox(this), "ComboBoxAA");
  // The list starts after the longest caption of its label in the three languages.
  const int aaLeft = std::max(
      370, LabelAA->x() + LongestCaptionWidth(LabelAA, CaptionsInEveryLanguage(LabelAA, LayerPropertyCaptions())) + 4);
  ComboBoxAA->setGeometry(aaLeft, 321, 459 - aaLeft, 20);
  ComboBoxAA->addItems({QStringLiteral("個別設定"), QStringLiteral("強制オン"), QStringLiteral("強制オフ")});
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnOk->setGeometry(262, 350, 93, 25);
  BitBtnOk->setDefault(true);
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "BitBtnCancel");
  BitBtnCancel->setGeometry(358, 350, 93, 25);
  StatusBar = Named(new QLabel(this), "StatusBar");
  // The status bar takes the bottom 19 pixels: 401 - 19 = 382 is its top.
  StatusBar->setGeometry(0, 401 - 19, 479, 19);
  StatusBar->setIndent(4);
  StatusBar->setFrameShape(QFrame::StyledPanel);
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  // Fourteen actions hold the preset names; each lambda captures its own i, so a click reaches
  // LayerItemClick with that action's index, and SpeedButtonClick fills their texts before the
  // menu shows.
  for (int i = 0; i < 14; ++i) {
    LayerItem[static_cast<size_t>(i)] = PopupMenu->addAction(QString());
    LayerItem[static_cast<size_t>(i)]->setObjectName(QStringLiteral("LayerItem%1").arg(i));
    connect(LayerItem[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { LayerItemClick(i); });
  }
  // Tab order runs from the name through the main controls to OK and Cancel, and only then reaches
  // the halftone type and effect lists.
  setTabOrder(EditName, ComboBoxMode);
  setTabOrder(ComboBoxMode, CheckBoxHalftone);
  setTabOrder(CheckBoxHalftone, ComboBoxHalftoneLine);
  setTabOrder(ComboBoxHalftoneLine, CheckBoxDraft);
  setTabOrder(CheckBoxDraft, ComboBoxAA);
  setTabOrder(ComboBoxAA, BitBtnOk);
  setTabOrder(BitBtnOk, BitBtnCancel);
  setTabOrder(BitBtnCancel, ComboBoxHalftoneType);
  setTabOrder(ComboBoxHalftoneType, ComboBoxEffect);

  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton, &QToolButton::clicked, this, [this] { SpeedButtonClick(); });
  // activated fires only on a user's choice, so setCurrentIndex in Initialize and the constructor
  // never applies anything to a layer.
  connect(ComboBoxMode, &QComboBox::activated, this, [this] { ComboBoxModeSelect(); });
  connect(ComboBoxAA, &QComboBox::activated, this, [this] { ComboBoxAASelect(); });
  connect(ComboBoxEffect, &QComboBox::activated, this, [this] { ComboBoxEffectSelect(); });
  connect(CheckBoxHalftone, &QCheckBox::clicked, this, [this] { CheckBoxHalftoneClick(); });
  PaintBox->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(swatchImage)); };
  // Only pointer phase 2 on the swatch opens the colour chooser.
  PaintBox->onPointer = [this](int, int, int phase) {
    if (phase == 2) PaintBoxClick();
  };
  PaintBoxPreview->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(previewBox)); };
  // Every other phase with the left button down recentres the canvas on the document point under
  // the pointer, so a drag keeps following the pointer.
  PaintBoxPreview->onPointer = [this](int x, int y, int phase) {
    if (phase == 2 || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    PaintBoxPreviewMouseDown(x, y);
  };
  // The default shows the preset menu at the cursor; the member can be replaced before
  // SpeedButtonClick calls it.
  showPresets = [](QMenu* menu) { menu->popup(QCursor::pos()); };

  // Creation.
  ComboBoxMode->setCurrentIndex(0);
  ComboBoxAA->setCurrentIndex(0);
  FillHalftoneTypes(ComboBoxHalftoneType, LayerPropertyStr);
  ComboBoxEffect->clear();
  // Ids 3 to 5 give three effect entries, the indices 0 to 2 that Initialize clamps to.
  for (int id = 3; id <= 5; ++id) ComboBoxEffect->addItem(NStr(id));
  ComboBoxEffect->setCurrentIndex(0);
  // The off-screen images match their boxes, since DrawSwatch and DrawPreview fill them whole and
  // the boxes paint them at 0,0.
  swatchImage.Resize(PaintBox->width(), PaintBox->height());
  previewBox.Resize(PaintBoxPreview->width(), PaintBoxPreview->height());
  const QRect a = PaintBoxAlpha();
  alphaBar.InitPos(a.x(), a.y(), a.width(), a.height());
  // Opacity runs 0 to 255 on one handle, index 0, which Pos(0) and SetPosForce(0, ...) read and
  // set; the width bar instead uses 1 to 10 through value and SetValue.
  alphaBar.InitRange(0, 255, 255);
  alphaBar.AddPos(0);
  const QRect e1 = PaintBoxEffect();
  widthBar.InitPos(e1.x(), e1.y(), e1.width(), e1.height());
  widthBar.InitRange(1, 10, 10);
  const QRect e2 = PaintBoxEffect2();
  strengthBar.InitPos(e2.x(), e2.y(), e2.width(), e2.height());
  strengthBar.InitRange(0, 255, 255);
  strengthBar.AddPos(0);
  colorPicker.Initialize();
  colorPicker.OnResize(PaintBoxGrad().width(), PaintBoxGrad().height());
  // With no active layer this returns at once, leaving the images as they were sized.
  UpdateView();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormLayerProperty", this);
}

TFormLayerProperty::~TFormLayerProperty() = default;

TMDIChild* TFormLayerProperty::AC() const { return host_ ? host_->AC() : nullptr; }

// All live edits go to the engine's active layer, not to the layer passed to Initialize.
CMangaLayer* TFormLayerProperty::ActiveLayer() const {
  TMDIChild* c = AC();
  return c ? c->Engine()->ActiveLayer() : nullptr;
}

// The enabled state of LabelColor is the one flag for colour editing; Initialize sets it only for
// 1-bit and 8-bit layers.
bool TFormLayerProperty::ColorEnabled() const { return LabelColor->isEnabled(); }

void TFormLayerProperty::Initialize(CMangaLayer* layer) {
  TMDIChild* c = AC();
  if (!c || !layer) return;
  CursorHandle cursor = BeginWaitCursor();
  // Blocking every control's signals keeps the loading below from reaching any handler that would
  // write to the layer.
  const QSignalBlocker b0(ComboBoxMode), b1(ComboBoxAA), b2(CheckBoxHalftone), b3(ComboBoxHalftoneLine),
      b4(ComboBoxHalftoneType), b5(ComboBoxEffect), b6(CheckBoxDraft);
  EditName->setText(Q(layer->name));
  alphaBar.SetPosForce(0, layer->alpha);
  widthBar.SetValue(layer->wcEdgePx);
  strengthBar.SetPosForce(0, layer->wcEdgeAlpha);

  // Each group of controls is enabled by layer type: colour for ink layers, antialiasing for
  // vector layers, halftone for 8-bit layers and edge effects for 32-bit layers.
  const bool ink = layer->type == kLayer1bpp || layer->type == kLayer8bpp;
  LabelColor->setEnabled(ink);

  const bool vector = layer->type == kLayerVector;
  LabelAA->setEnabled(vector);
  ComboBoxAA->setEnabled(vector);
  ComboBoxAA->setCurrentIndex(LayerAAIndex(layer->aa));

  SetBlendCombo(ComboBoxMode, layer);
  CheckBoxDraft->setChecked(layer->draft);

  const bool grey = layer->type == kLayer8bpp;
  LabelHalftone->setEnabled(grey);
  CheckBoxHalftone->setEnabled(grey);
  // Halftone values are loaded only for 8-bit layers; other layers get an unchecked box and keep
  // the previous line and type texts, which UpdateControl then disables.
  if (grey) {
    CheckBoxHalftone->setChecked(layer->halftoneType != kHalftoneNone);
    // The line count is edit text, not a list choice, so any number the layer holds shows even if
    // the list lacks it.
    ComboBoxHalftoneLine->setEditText(Q(NumberText(layer->halftoneLine)));
    ComboBoxHalftoneType->setCurrentIndex(HalftoneTypeIndex(layer->halftoneType));
  } else {
    CheckBoxHalftone->setChecked(false);
  }
  UpdateControl();

  const bool color = layer->type == kLayer32bpp;
  LabelEffect->setEnabled(color);
  ComboBoxEffect->setEnabled(color);
  // Non-colour layers show the first effect, and the edge bars work only when a colour layer has
  // an effect above 0.
  ComboBoxEffect->setCurrentIndex(color ? std::clamp(layer->effect, 0, 2) : 0);
  widthBar.enabled = color && layer->effect > 0;
  strengthBar.enabled = widthBar.enabled;

  const CMangaEngine* e = c->Engine();
  // The preview is built once here from the layer and the document size, scaled into the preview
  // box; UpdateView only recentres and redraws it.
  MakeLayerPropertyPreview(layer, e->Width(), e->Height(), previewBox.width, previewBox.height, &previewImage);
  if (ink) colorPicker.OnSpoit(layer->color);
  StatusBar->setText(Q(LayerOffsetText(layer->ofsx, layer->ofsy)));
  EndWaitCursor(cursor);
  UpdateView();
}

// Name and halftone are not part of this; OpenProp reads them from their controls itself.
void TFormLayerProperty::ControlToProp(TMangaLayerProp& prop, bool folder) {
  TLayerPropertyControls controls;
  controls.alpha = alphaBar.Pos(0);
  controls.modeIndex = ComboBoxMode->currentIndex();
  controls.aaIndex = ComboBoxAA->currentIndex();
  controls.draft = CheckBoxDraft->isChecked();
  controls.effectIndex = ComboBoxEffect->currentIndex();
  controls.edgePx = static_cast<int>(widthBar.value);
  controls.edgeAlpha = strengthBar.Pos(0);
  ControlsToProp(controls, folder, &prop);
}

// Read, change, write back: properties the controls don't hold keep the layer's values.
void TFormLayerProperty::ControlToLayer(CMangaLayer* layer) {
  TMangaLayerProp prop = layer->GetProp();
  ControlToProp(prop, layer->type == kLayerFolder);
  layer->SetProp(prop);
}

void TFormLayerProperty::RefreshCanvas() {
  if (TMDIChild* c = AC()) c->UpdateViewDirty();
}

// Labels are set only when their text changes, as UpdateView runs on every mouse move.
void TFormLayerProperty::SetText(QLabel* label, const std::u16string& text) {
  const QString q = Q(text);
  if (label->text() != q) label->setText(q);
}

// An ink layer gets its colour with a two-pixel frame, drawn as two nested one-pixel rectangles;
// any other layer gets the checker.
void TFormLayerProperty::DrawSwatch(const CMangaLayer* layer) {
  const int w = swatchImage.width, h = swatchImage.height;
  if (ColorEnabled()) {
    swatchImage.Fill(layer->color);
    FrameRect(&swatchImage, 0, 0, w, h, TBpp32(0xFFFF0000u), 255);
    FrameRect(&swatchImage, 1, 1, w - 2, h - 2, TBpp32(0xFFFF0000u), 255);
  } else {
    Checker(&swatchImage, 0, 0, w, h);
  }
  PaintBox->update();
}

void TFormLayerProperty::DrawPreview() {
  Checker(&previewBox, 0, 0, previewBox.width, previewBox.height);
  // The image is centred: a 150 x 100 image in the 199 x 216 box sits at 99 - 75 = 24 and 108 - 50
  // = 58. previewX and previewY are kept for PaintBoxPreviewMouseDown.
  previewX = previewBox.width / 2 - previewImage.width / 2;
  previewY = previewBox.height / 2 - previewImage.height / 2;
  CBltInfo<TBpp32> normal;
  normal.type = kBltNormal;
  normal.opacity = 255;
  previewBox.Blt(&normal, previewX, previewY, &previewImage);
  // The frame lies one pixel outside the image at half opacity.
  FrameRect(&previewBox, previewX - 1, previewY - 1, previewImage.width + 2, previewImage.height + 2,
            TBpp32(0xFF000000u), 128);
  PaintBoxPreview->update();
}

void TFormLayerProperty::UpdateView() {
  CMangaLayer* L = ActiveLayer();
  if (!L) return;
  alphaBar.UpdateView();
  widthBar.UpdateView();
  strengthBar.UpdateView();
  DrawSwatch(L);
  DrawPreview();
  const bool color = ColorEnabled();
  const TBpp32 c = L->color;
  SetText(LabelR, ColorComponentText(u'R', c.r, color));
  SetText(LabelG, ColorComponentText(u'G', c.g, color));
  SetText(LabelB, ColorComponentText(u'B', c.b, color));
  SetText(LabelDensity, color ? DensityLabel(c) : std::u16string());
  for (QLabel* l : {LabelR, LabelG, LabelB, LabelDensity}) l->setEnabled(color);
  // With no host the picker draws on a fixed grey background.
  colorPicker.UpdateView(host_ ? host_->MangaSystem().BGColor() : TBpp32(0xFFC0C0C0u));
  // For a layer without colour the picker is drawn first and then its area and hue strip are
  // covered with the checker.
  if (!color) {
    const NRECT& area = colorPicker.areaRect;
    const NRECT& hue = colorPicker.hueRect;
    Checker(&colorPicker.view, area.x, area.y, area.width, area.height);
    Checker(&colorPicker.view, hue.x, hue.y, hue.width, hue.height);
  }
  SetText(LabelAlpha, Per(alphaBar.Pos(0)));
  SetText(LabelEffectValue, EdgeWidthText(L->effect, static_cast<int>(widthBar.value)));
  SetText(LabelEffectValue2, EdgeStrengthText(L->effect, strengthBar.Pos(0)));
  // Repaints the dialog so paintEvent draws the bars and picker with their new state.
  update();
}

void TFormLayerProperty::SetActiveColor() {
  CMangaLayer* L = ActiveLayer();
  // Writes only when the layer takes a colour; other layers keep theirs whatever the picker shows.
  if (L && ColorEnabled()) L->color = colorPicker.GetColor();
}

void TFormLayerProperty::UpdateControl() { CheckBoxHalftoneClick(); }

void TFormLayerProperty::CheckBoxHalftoneClick() {
  // Both checked and enabled are needed, so the line and type lists stay off for a layer that is
  // not 8-bit.
  const bool on = CheckBoxHalftone->isChecked() && CheckBoxHalftone->isEnabled();
  ComboBoxHalftoneLine->setEnabled(on);
  ComboBoxHalftoneType->setEnabled(on);
}

void TFormLayerProperty::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawBar(&p, alphaBar, alphaBar.rect);
  DrawBar(&p, widthBar, widthBar.rect);
  DrawBar(&p, strengthBar, strengthBar.rect);
  p.drawImage(PaintBoxGrad().topLeft(), ImageOf(colorPicker.view));
}

void TFormLayerProperty::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditName->setFocus();
  EditName->selectAll();
}

// Bars take only a left press, while the picker is always given a left press, at coordinates made
// relative to its own rectangle.
void TFormLayerProperty::FormMouseDown(int x, int y, int button) {
  if (button == kButtonLeft) {
    alphaBar.OnMouseDown(x, y);
    widthBar.OnMouseDown(x, y);
    strengthBar.OnMouseDown(x, y);
  }
  colorPicker.OnMouseDown(x - PaintBoxGrad().x(), y - PaintBoxGrad().y(), kButtonLeft);
  // Only a press on the picker picks: its marker may sit a step away from a colour
  // given by number, which a click elsewhere must not change.
  if (colorPicker.areaDrag || colorPicker.hueDrag) SetActiveColor();
  UpdateView();
}

void TFormLayerProperty::FormMouseMove(int x, int y, bool held) {
  // Bars take every move and follow only a drag they started; the picker moves only while the left
  // button is held.
  alphaBar.OnMouseMove(x, y);
  widthBar.OnMouseMove(x, y);
  strengthBar.OnMouseMove(x, y);
  if (held) {
    colorPicker.OnMouseMove(x - PaintBoxGrad().x(), y - PaintBoxGrad().y(), kButtonLeft);
    if (colorPicker.areaDrag || colorPicker.hueDrag) SetActiveColor();
  }
  UpdateView();
}

void TFormLayerProperty::FormMouseUp(int x, int y, int button) {
  // Drag states are read before the bars and picker take the release, so what this release ends
  // decides what follows.
  const bool edge = widthBar.dragging || strengthBar.dragging;
  const bool picking = colorPicker.areaDrag || colorPicker.hueDrag;
  alphaBar.OnMouseUp(x, y);
  widthBar.OnMouseUp(x, y);
  strengthBar.OnMouseUp(x, y);
  colorPicker.OnMouseUp(x - PaintBoxGrad().x(), y - PaintBoxGrad().y(), static_cast<TButtonType>(button));
  if (picking) SetActiveColor();
  UpdateView();
  CMangaLayer* L = ActiveLayer();
  if (!L) return;
  // Every release writes all controls into the layer, but only an ended edge drag rebuilds the
  // layer with OnUpdate, as the edge settings need it.
  ControlToLayer(L);
  if (edge) {
    CursorHandle cursor = BeginWaitCursor();
    L->OnUpdate();
    EndWaitCursor(cursor);
  }
  RefreshCanvas();
}

void TFormLayerProperty::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FormMouseDown(p.x(), p.y(), EngineButtonOf(e->button()));
}

void TFormLayerProperty::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // held is true only while the left button is down.
  FormMouseMove(p.x(), p.y(), e->buttons() & Qt::LeftButton);
}

void TFormLayerProperty::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FormMouseUp(p.x(), p.y(), EngineButtonOf(e->button()));
}

// The blend mode goes to the layer at once; unlike the effect it needs no OnUpdate, only a canvas
// refresh.
void TFormLayerProperty::ComboBoxModeSelect() {
  CMangaLayer* L = ActiveLayer();
  if (!L) return;
  CursorHandle cursor = BeginWaitCursor();
  ControlToLayer(L);
  RefreshCanvas();
  EndWaitCursor(cursor);
}

void TFormLayerProperty::ComboBoxEffectSelect() {
  CMangaLayer* L = ActiveLayer();
  if (L) {
    CursorHandle cursor = BeginWaitCursor();
    ControlToLayer(L);
    L->OnUpdate();
    RefreshCanvas();
    EndWaitCursor(cursor);
  }
  // The edge bars follow the chosen effect even without an active layer, so the controls stay
  // consistent.
  widthBar.enabled = ComboBoxEffect->currentIndex() > 0;
  strengthBar.enabled = widthBar.enabled;
  UpdateView();
}

// The swatch opens chooseColor when set, else the system colour dialog; on cancel the colour
// stays, but picker, view and canvas still refresh.
void TFormLayerProperty::PaintBoxClick() {
  CMangaLayer* L = ActiveLayer();
  if (!L || !ColorEnabled()) return;
  uint32_t colour = L->color.r | (L->color.g << 8) | (L->color.b << 16);
  const bool ok = chooseColor ? chooseColor(&colour)
                              : ColorDialog(ToViewWindow(this), kCcRgbInit | kColorDialogAppFlags, &colour);
  if (ok)
    L->color = TBpp32(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                      static_cast<uint8_t>(colour), 0xFF);
  colorPicker.OnSpoit(L->color);
  UpdateView();
  RefreshCanvas();
}

void TFormLayerProperty::PaintBoxPreviewMouseDown(int x, int y) {
  TMDIChild* c = AC();
  CMangaLayer* L = ActiveLayer();
  if (!c || !L || !c->event.view) return;
  int docX = 0, docY = 0;
  // Click coordinates are made relative to the centred image before LayerPreviewToDocument maps
  // them, and the navigator is told that the view moved.
  LayerPreviewToDocument(*L, previewImage.width, previewImage.height, x - previewX, y - previewY, &docX, &docY);
  c->event.view->Center(docX, docY);
  if (host_) host_->FormUpdate(fuNaviView);
}

void TFormLayerProperty::SpeedButtonClick() {
  CursorHandle cursor = BeginWaitCursor();
  // Preset names are fetched on every click, numbered from 1; with no host each entry is empty.
  for (size_t i = 0; i < presetNames_.size(); ++i) {
    presetNames_[i] = host_ ? host_->LayerNamePreset(static_cast<int>(i) + 1) : std::u16string();
    // The names are shown as they are: an '&' is no hot key.
    LayerItem[i]->setText(Q(presetNames_[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
  EndWaitCursor(cursor);
  if (showPresets) showPresets(PopupMenu);
}

void TFormLayerProperty::LayerItemClick(int item) {
  // An index outside the fetched names is ignored; the name goes only into the edit box, which
  // OpenProp copies to the layer on OK.
  if (item < 0 || item >= static_cast<int>(presetNames_.size())) return;
  EditName->setText(Q(presetNames_[static_cast<size_t>(item)]));
}

}  // namespace sarn
