/*
 * A modal dialog for the halftone of the active layer on the host's active canvas, with a preview
 * strip, an on/off check box, an editable line count and a type list. While the dialog is visible,
 * a change to a control writes the controls' choice straight into the layer through
 * UpdateHalftone, then redraws the preview through UpdateView. LoadControls sets the controls from
 * a type and a line count with their signals blocked. An event filter on the count's line edit
 * applies typed counts on each key release. OK and Cancel are wired to accept and reject.
 */
#include "app/layers/form_layer_halftone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "app/canvas/mdi_child.h"
#include "app/l10n/layer_halftone_str.h"
#include "app/palettes/engine_image.h"
#include "app/layers/layer_property_model.h"
#include "app/palettes/paint_box.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/palettes/layer_property_preview.h"
#include "engine/palettes/manga_view_object.h"
#include "engine/util/system.h"
#include "platform/qt/named_control.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {



}  // namespace

// Adds three entries, ids 0 to 2, with their texts from the given function, and selects the first.
void FillHalftoneTypes(QComboBox* box, std::u16string (*text)(int id)) {
  box->clear();
  for (int id = 0; id < 3; ++id) box->addItem(Q(text(id)));
  box->setCurrentIndex(0);
}

// The count is editable, with no completer and no insertion, so a typed value stays as edit text
// and never joins the list. The list offers 80 down to 10 in steps of 10, and the starting text is
// 59, which is not among them.
void FillHalftoneLines(QComboBox* box) {
  box->setEditable(true);
  box->setCompleter(nullptr);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const char* n : {"80", "70", "60", "50", "40", "30", "20", "10"}) box->addItem(QString::fromLatin1(n));
  box->setEditText(QStringLiteral("59"));
}

TFormLayerHalftone::TFormLayerHalftone(IPaletteHost* host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host) {
  setObjectName(QStringLiteral("FormLayerHalftone"));
  setWindowTitle(QStringLiteral("ハーフトーン設定"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(230, 194);
  PaintBox = Named(new TPaintBox(this), "PaintBox");
  PaintBox->setGeometry(4, 4, 220, 69);
  // Repaints copy previewImage at the box's origin, so the image must keep the box's 220 by 69
  // size.
  PaintBox->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(previewImage)); };
  LabelHalftone = Named(new QLabel(QStringLiteral("ハーフトーン処理"), this), "LabelHalftone");
  LabelHalftone->move(12, 84);
  CheckBoxHalftone = Named(new QCheckBox(QStringLiteral("適用する"), this), "CheckBoxHalftone");
  CheckBoxHalftone->move(112, 80);
  ComboBoxHalftoneLine = Named(new QComboBox(this), "ComboBoxHalftoneLine");
  ComboBoxHalftoneLine->setGeometry(112, 104, 57, 20);
  FillHalftoneLines(ComboBoxHalftoneLine);
  LabelLine = Named(new QLabel(QStringLiteral("線"), this), "LabelLine");
  LabelLine->move(172, 108);
  ComboBoxHalftoneType = Named(new QComboBox(this), "ComboBoxHalftoneType");
  ComboBoxHalftoneType->setGeometry(112, 131, 105, 20);
  // The texts of the language of the run: the dialog is made after it is chosen.
  FillHalftoneTypes(ComboBoxHalftoneType, LayerHalftoneStr);
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnOk->setGeometry(20, 164, 93, 25);
  BitBtnOk->setDefault(true);
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "BitBtnCancel");
  BitBtnCancel->setGeometry(116, 164, 93, 25);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(CheckBoxHalftone, &QCheckBox::clicked, this, [this] { CheckBoxHalftoneClick(); });
  connect(ComboBoxHalftoneLine, &QComboBox::activated, this, [this] { ComboBoxHalftoneLineSelect(); });
  connect(ComboBoxHalftoneType, &QComboBox::activated, this, [this] { ComboBoxHalftoneTypeSelect(); });
  // Watches the line edit itself, because key releases arrive there and not at the combo box.
  ComboBoxHalftoneLine->lineEdit()->installEventFilter(this);
  // Sized to the paint box and filled with 0xFFFFFFFF until showEvent draws the first preview.
  previewImage.Resize(220, 69);
  previewImage.Fill(TBpp32(0xFFFFFFFFu));
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormLayerHalftone", this);
}

TFormLayerHalftone::~TFormLayerHalftone() = default;

// Null when there is no host or no active canvas; every caller returns early on null.
CMangaLayer* TFormLayerHalftone::ActiveLayer() const {
  TMDIChild* c = host_ ? host_->AC() : nullptr;
  return c ? c->Engine()->ActiveLayer() : nullptr;
}

// All three controls' signals are blocked while they are set. The count and type controls are then
// enabled only when the check box is on, that is when type is not kHalftoneNone.
void TFormLayerHalftone::LoadControls(int type, int lines) {
  const QSignalBlocker b0(CheckBoxHalftone), b1(ComboBoxHalftoneLine), b2(ComboBoxHalftoneType);
  CheckBoxHalftone->setChecked(type != kHalftoneNone);
  ComboBoxHalftoneLine->setEditText(Q(NumberText(lines)));
  ComboBoxHalftoneType->setCurrentIndex(HalftoneTypeIndex(type));
  ComboBoxHalftoneLine->setEnabled(CheckBoxHalftone->isChecked());
  ComboBoxHalftoneType->setEnabled(CheckBoxHalftone->isChecked());
}

// HalftoneFromControls reads the check box, type index and count text. When it reports the choice
// invalid, for instance a count it cannot read, the layer is left unchanged. The wait cursor is
// shown around the change.
void TFormLayerHalftone::UpdateHalftone() {
  CMangaLayer* L = ActiveLayer();
  if (!L) return;
  CursorHandle cursor = BeginWaitCursor();
  const THalftoneChoice choice = HalftoneFromControls(
      CheckBoxHalftone->isChecked(), ComboBoxHalftoneType->currentIndex(), ComboBoxHalftoneLine->currentText().toStdU16String());
  if (choice.valid) L->SetHalftone(choice.type, choice.lines, false);
  EndWaitCursor(cursor);
}

// Draws the layer's halftone preview over the whole image, frames it, then asks the paint box to
// repaint from that image.
void TFormLayerHalftone::UpdateView() {
  CMangaLayer* L = ActiveLayer();
  if (!L) return;
  const int w = previewImage.width;
  const int h = previewImage.height;
  CMangaViewObject::DrawHalftonePreview(&previewImage, 0, 0, w, h, L);
  FrameRect(&previewImage, 0, 0, w, h, TBpp32(0xFF000000u), 128);
  PaintBox->update();
}

// Ignored while hidden, so the layer is not changed before the dialog is shown. Enabling follows
// the box after the layer and preview are updated.
void TFormLayerHalftone::CheckBoxHalftoneClick() {
  if (!isVisible()) return;
  UpdateHalftone();
  UpdateView();
  ComboBoxHalftoneLine->setEnabled(CheckBoxHalftone->isChecked());
  ComboBoxHalftoneType->setEnabled(CheckBoxHalftone->isChecked());
}

void TFormLayerHalftone::ComboBoxHalftoneLineSelect() {
  if (!isVisible()) return;
  UpdateHalftone();
  UpdateView();
}

void TFormLayerHalftone::ComboBoxHalftoneLineKeyUp() { ComboBoxHalftoneLineSelect(); }

// Unlike the check box and count handlers, this one does not test isVisible.
void TFormLayerHalftone::ComboBoxHalftoneTypeSelect() {
  UpdateHalftone();
  UpdateView();
}

// Each key release in the count's edit applies the current text at once. The event is still passed
// on to the base filter.
bool TFormLayerHalftone::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ComboBoxHalftoneLine->lineEdit() && event->type() == QEvent::KeyRelease) ComboBoxHalftoneLineKeyUp();
  return QDialog::eventFilter(watched, event);
}

// The preview is redrawn from the layer on every show, and focus goes to OK when it is enabled.
void TFormLayerHalftone::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateView();
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
