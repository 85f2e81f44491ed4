/*
 * The property dialog for one 3D object, which runs in four steps: Prop builds it, Begin copies
 * the object's name, colour and position into the fields and keeps the colour and position, exec
 * runs the modal loop, and Finish either writes the name, colour and edited positions or restores
 * the kept values. The colour picker (Palette) is painted straight onto the dialog inside
 * PaintBoxGradRect. Mouse events are shifted into picker coordinates, and while a pick drag is
 * active every move writes the colour into the edited object so the 3D view follows. The enabled
 * state of LabelColor is the flag that marks a camera, and UpdateView, ApplyColor and the swatch
 * all read it. The object is fetched again through the target's list and index on each access.
 */
#include "app/objects/form_object_3d_prop.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/l10n/translate/registered_window.h"
#include "app/objects/object_3d_page_values.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/paint_box.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/palettes/color_text.h"
#include "engine/util/string_util.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

namespace {

// Sets the Qt object name from a Latin-1 C string and returns the same control, so creating,
// naming and assigning a control fit in one expression.
template <class T>
T* NamedPropControl(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The checkerboard that stands for "no colour here".
void PropChecker(CImage32* image, int x, int y, int w, int h) {
  image->FillChecker(x, y, w, h, TBpp32(0xFFFFFFFFu), TBpp32(0xFFE0E0E0u), 6, 0, 0);
}

// A one-pixel outline along the inside of (x, y, w, h).
void PropOutline(CImage32* image, int x, int y, int w, int h, TBpp32 c) {
  // A rectangle of zero or negative size draws nothing; with w or h of 1 the opposite edges fall
  // on the same row or column.
  if (w <= 0 || h <= 0) return;
  image->Fill(x, y, w, 1, c);
  image->Fill(x, y + h - 1, w, 1, c);
  image->Fill(x, y, 1, h, c);
  image->Fill(x + w - 1, y, 1, h, c);
}

// Keeps the red, green and blue channels and forces full alpha.
TBpp32 Opaque(TBpp32 c) {
  c.a = 255;
  return c;
}

}  // namespace

// The dialog has a fixed size and every control sits at an absolute position, so PaintBoxRect and
// PaintBoxGradRect must agree with the places used here.
TFormObject3DProperty::TFormObject3DProperty(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormObject3DProperty"));
  setWindowTitle(QStringLiteral("オブジェクトのプロパティ"));
  QFont f = font();
  f.setFamily(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);
  setFixedSize(245, 242);
  auto label = [this](const char* name, const QString& text, int x, int y) {
    auto* l = NamedPropControl(new QLabel(text, this), name);
    l->move(x, y);
    return l;
  };
  LabelName = label("LabelName", QStringLiteral("名前"), 12, 12);
  EditName = NamedPropControl(new QLineEdit(this), "EditName");
  EditName->setGeometry(64, 8, 153, 21);
  EditName->setFocusPolicy(Qt::ClickFocus);
  // The dialog watches EditName's events so that eventFilter can turn OK on and off as the name is
  // typed.
  EditName->installEventFilter(this);
  LabelPos = label("LabelPos", QStringLiteral("位置/XYZ"), 12, 44);
  EditBoxX = NamedPropControl(new QLineEdit(QStringLiteral("100"), this), "EditBoxX");
  EditBoxY = NamedPropControl(new QLineEdit(QStringLiteral("100"), this), "EditBoxY");
  EditBoxZ = NamedPropControl(new QLineEdit(QStringLiteral("100"), this), "EditBoxZ");
  QLineEdit* const position[3] = {EditBoxX, EditBoxY, EditBoxZ};
  for (int i = 0; i < 3; ++i) {
    // The fields step 52 pixels and are 49 wide, so X sits at 64, Y at 116 and Z at 168, with 3
    // pixels between them.
    position[i]->setGeometry(64 + 52 * i, 40, 49, 21);
    // Only a field the user touched is stored, so that OK does not round a position
    // nobody edited to the one decimal the fields show.
    connect(position[i], &QLineEdit::textEdited, this, [this, i] { posEdited_[i] = true; });
  }
  LabelCmBox = label("LabelCmBox", QStringLiteral("cm"), 224, 44);
  LabelColor = label("LabelColor", QStringLiteral("カラー"), 12, 76);
  PaintBox = NamedPropControl(new TPaintBox(this), "PaintBox");
  PaintBox->setGeometry(PaintBoxRect());
  // The paint box only copies swatch_, which UpdateView fills beforehand.
  PaintBox->onPaint = [this](QPainter* p) { p->drawImage(0, 0, ImageOf(swatch_)); };
  LabelR = label("LabelR", QStringLiteral("R : 255"), 14, 136);
  LabelG = label("LabelG", QStringLiteral("G : 255"), 14, 152);
  LabelB = label("LabelB", QStringLiteral("B : 255"), 14, 168);
  // Only a place: the picker is drawn on the dialog itself, which takes its mouse.
  PaintBoxGrad = NamedPropControl(new QWidget(this), "PaintBoxGrad");
  PaintBoxGrad->setGeometry(PaintBoxGradRect());
  PaintBoxGrad->hide();
  OkCancelButtons(this, &BitBtnOk, &BitBtnCancel);
  BitBtnOk->setGeometry(28, 211, 93, 25);
  BitBtnCancel->setGeometry(123, 211, 93, 25);

  // Creation.
  color_ = TBpp32(0xff000000u);
  // The swatch image matches the 32 by 32 paint box, so drawing it at (0, 0) covers the box
  // exactly.
  swatch_.Resize(PaintBoxRect().width(), PaintBoxRect().height());
  Palette.Initialize();
  // The picker's image is sized 152 by 128 to match PaintBoxGradRect, where paintEvent draws it.
  Palette.OnResize(PaintBoxGradRect().width(), PaintBoxGradRect().height());
  registered_ = std::make_unique<CRegisteredWindow>("FormObject3DProperty", this);
}

TFormObject3DProperty::~TFormObject3DProperty() = default;

// The dialog lives on the stack for one call. Finish runs on both outcomes so that Cancel restores
// the colour, and a rejected index returns false without showing anything.
bool TFormObject3DProperty::Prop(QWidget* parent, const TObject3DPropTarget& target, int index) {
  TFormObject3DProperty dialog(parent);
  if (!dialog.Begin(target, index)) return false;
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.Finish(ok);
  return ok;
}

// This is looked up on every call rather than kept as a pointer, and it is null when there is no
// list or when At yields null for index_.
CObject3D* TFormObject3DProperty::Edited() const { return target_.list ? target_.list->At(index_) : nullptr; }

// Begin must come before exec, because it sets target_ and index_, which Edited, Finish and
// ApplyColor all depend on.
bool TFormObject3DProperty::Begin(const TObject3DPropTarget& target, int index) {
  target_ = target;
  index_ = index;
  CObject3D* o = Edited();
  if (!o) {
    index_ = -1;
    return false;
  }
  // These are the values Cancel writes back. The name is not kept, because it is only ever written
  // on OK.
  keptColor_ = o->color;
  keptX_ = o->px, keptY_ = o->py, keptZ_ = o->pz;
  posEdited_[0] = posEdited_[1] = posEdited_[2] = false;
  GetProperty(o);
  // Both buttons start enabled even when the name is empty; OK is only disabled later, by a key
  // release in the name field.
  BitBtnOk->setEnabled(true);
  BitBtnCancel->setEnabled(true);
  return true;
}

void TFormObject3DProperty::Finish(bool ok) {
  CObject3D* o = Edited();
  if (!o) return;
  if (ok) {
    // The name is stored even when a position field fails to parse.
    o->name = EditName->text().toStdU16String();
    // The object's own colour was already written during the picks by ApplyColor; here the colour
    // also becomes the editor's colour for new objects.
    if (target_.newObjectColor) *target_.newObjectColor = color_;
    QLineEdit* const fields[3] = {EditBoxX, EditBoxY, EditBoxZ};
    double* const to[3] = {&o->px, &o->py, &o->pz};
    // Starting from the current values lets a field the user never edited keep its exact double
    // rather than the rounded text.
    double value[3] = {o->px, o->py, o->pz};
    bool converted = true;
    for (int i = 0; i < 3; ++i) {
      // One bad edited field blocks all three: with X edited to a valid number and Y edited to
      // "abc", neither X nor Y is stored.
      if (posEdited_[i] && !ParseObject3DSize(fields[i]->text(), &value[i])) converted = false;
    }
    if (converted) {
      for (int i = 0; i < 3; ++i) *to[i] = value[i];
    }
  } else {
    // Undoes the live picks, with full alpha as ApplyColor writes it.
    o->color = Opaque(keptColor_);
    o->px = keptX_, o->py = keptY_, o->pz = keptZ_;
  }
  // The editor redraws on both outcomes.
  if (target_.UpdateView) target_.UpdateView();
}

void TFormObject3DProperty::GetProperty(const CObject3D* object) {
  if (!object) return;
  EditName->setText(QString::fromStdU16String(object->name));
  const bool camera = object->type == kPrimitive3DCamera;
  LabelColor->setEnabled(!camera);
  color_ = object->color;
  // Gives the picker the object's colour before UpdateView draws the picker.
  Palette.OnSpoit(color_);
  const double position[3] = {object->px, object->py, object->pz};
  QLineEdit* const fields[3] = {EditBoxX, EditBoxY, EditBoxZ};
  for (int i = 0; i < 3; ++i) {
    // Shown to one decimal, so 12.34 appears as "12.3"; this is why Finish stores only the fields
    // in posEdited_.
    fields[i]->setText(QString::fromStdString(DoubleToString(position[i], 1)));
    // The position fields are disabled for the stage and for cameras.
    fields[i]->setEnabled(!object->IsStage() && !camera);
  }
  UpdateView();
}

void TFormObject3DProperty::UpdateView() {
  const bool color = LabelColor->isEnabled();
  const int w = swatch_.width, h = swatch_.height;
  if (color) {
    swatch_.Fill(color_);
    // Two nested one-pixel outlines give a border two pixels wide around the colour.
    PropOutline(&swatch_, 0, 0, w, h, TBpp32(0xffff0000u));
    PropOutline(&swatch_, 1, 1, w - 2, h - 2, TBpp32(0xffff0000u));
  } else {
    PropChecker(&swatch_, 0, 0, w, h);
  }
  if (color) {
    LabelR->setText(QString::fromStdU16String(ChannelLabel(u'R', color_.r)));
    LabelG->setText(QString::fromStdU16String(ChannelLabel(u'G', color_.g)));
    LabelB->setText(QString::fromStdU16String(ChannelLabel(u'B', color_.b)));
  } else {
    LabelR->setText(QStringLiteral("R : ---"));
    LabelG->setText(QStringLiteral("G : ---"));
    LabelB->setText(QStringLiteral("B : ---"));
  }
  for (QLabel* l : {LabelR, LabelG, LabelB}) l->setEnabled(color);
  // The picker is drawn first; for a camera its area and hue strips are then covered with
  // checkerboards.
  Palette.UpdateView(target_.background);
  if (!color) {
    const NRECT& area = Palette.areaRect;
    const NRECT& hue = Palette.hueRect;
    PropChecker(&Palette.view, area.x, area.y, area.width, area.height);
    PropChecker(&Palette.view, hue.x, hue.y, hue.width, hue.height);
  }
  PaintBox->update();
  // Repainting the dialog redraws the picker through paintEvent.
  update();
}

void TFormObject3DProperty::ApplyColor() {
  // Does nothing for a camera, whose colour is not editable here.
  if (!LabelColor->isEnabled()) return;
  color_ = Opaque(Palette.GetColor());
  // Into the object this dialog edits, which the 3D view shows.
  if (CObject3D* o = Edited()) o->color = Opaque(color_);
}

void TFormObject3DProperty::SetActiveColor() {
  ApplyColor();
  UpdateView();
}

void TFormObject3DProperty::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres the dialog on its screen's available area each time it is shown.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  EditName->setFocus();
  EditName->selectAll();
}

void TFormObject3DProperty::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(PaintBoxGradRect().topLeft(), ImageOf(Palette.view));
}

// Only a press or drag on the picker picks: its marks may sit a step away from the
// object's colour, which a click elsewhere on the dialog must not change.
void TFormObject3DProperty::mousePressEvent(QMouseEvent* event) {
  // Converts dialog coordinates into picker coordinates: a press at (100, 90) becomes (36, 14).
  const QPoint p = event->position().toPoint() - PaintBoxGradRect().topLeft();
  Palette.OnMouseDown(p.x(), p.y(), kButtonLeft);
  // The colour is applied only when the press started a drag on the area or the hue strip.
  if (Palette.areaDrag || Palette.hueDrag) ApplyColor();
  UpdateView();
}

void TFormObject3DProperty::mouseMoveEvent(QMouseEvent* event) {
  // A move with no left button held and no active drag is ignored.
  if (!(event->buttons() & Qt::LeftButton) && !(Palette.areaDrag || Palette.hueDrag)) return;
  const QPoint p = event->position().toPoint() - PaintBoxGradRect().topLeft();
  Palette.OnMouseMove(p.x(), p.y(), kButtonLeft);
  if (Palette.areaDrag || Palette.hueDrag) ApplyColor();
  UpdateView();
}

void TFormObject3DProperty::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint() - PaintBoxGradRect().topLeft();
  // The drag state is read before OnMouseUp is called, so the decision rests on the state during
  // the drag.
  const bool picking = Palette.areaDrag || Palette.hueDrag;
  Palette.OnMouseUp(p.x(), p.y(), kButtonLeft);
  if (picking) ApplyColor();
  UpdateView();
  // The editor redraws once, when a pick ends, rather than on every move.
  if (picking && target_.UpdateView) target_.UpdateView();
}

bool TFormObject3DProperty::eventFilter(QObject* watched, QEvent* event) {
  // An empty name cannot be confirmed.
  if (watched == EditName && event->type() == QEvent::KeyRelease)
    BitBtnOk->setEnabled(!EditName->text().isEmpty());
  return QDialog::eventFilter(watched, event);
}

}  // namespace sarn
