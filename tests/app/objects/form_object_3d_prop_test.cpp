// The 3D object property dialog over an object list, driven through its two steps
// around the modal loop: what OK stores and what Cancel puts back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/objects/form_object_3d_prop.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Sends a press and a release for each character, so the edit receives keystrokes rather than a
// setText. Only digits, '.' and '-' get a key code; the character itself is sent as the event
// text.
void PropTypeText(QLineEdit* edit, const QString& text) {
  for (const QChar ch : text) {
    const int key = ch == u'.' ? Qt::Key_Period : ch == u'-' ? Qt::Key_Minus : Qt::Key_0 + ch.digitValue();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &release);
  }
}

void PropMouse(QWidget* w, QEvent::Type type, QPoint at) {
  // A press or move reports the left button as held; a release reports no buttons held.
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class FormObject3DPropTest : public ::testing::Test {
 protected:
  CObjects3DList list;
  // The colour the dialog writes on OK. It starts as 0xff40ff40, so its g of 0xff shows when
  // Cancel leaves it alone.
  TBpp32 newColor{0xff40ff40u};
  int redraws = 0;
  std::unique_ptr<TFormObject3DProperty> form;
  // Connects the dialog to the list, the new-object colour and the redraw counter; every test
  // passes it to Begin or Prop.
  TObject3DPropTarget target;

  void SetUp() override {
    PaletteApp();
    form = std::make_unique<TFormObject3DProperty>();
    target.list = &list;
    target.newObjectColor = &newColor;
    // Counts UpdateView calls, so each test can check how many redraws happened.
    target.UpdateView = [this] { ++redraws; };
  }
  CObject3D* AddBox() {
    int index = 0;
    CObject3D* o = list.Add(&index);
    o->SetBox(100, 50, 30);
    o->name = u"Box 1";
    o->color = TBpp32(0xff204080u);
    // px is shown as "12.3" in its edit. The tests check that OK without touching that field still
    // leaves 12.34.
    o->px = 12.34, o->py = 5.55, o->pz = -1.25;
    return o;
  }
};

TEST_F(FormObject3DPropTest, OkWithoutEditsKeepsThePosition) {
  CObject3D* box = AddBox();
  ASSERT_TRUE(form->Begin(target, 0));
  EXPECT_EQ(form->EditBoxX->text(), QStringLiteral("12.3"));
  EXPECT_EQ(form->EditName->text(), QStringLiteral("Box 1"));
  form->Finish(true);
  // The shown, rounded text is not read back into a position that was never edited.
  EXPECT_EQ(box->px, 12.34);
  EXPECT_EQ(box->py, 5.55);
  EXPECT_EQ(box->pz, -1.25);
  // OK copies the object's colour 0xff204080 into newColor, giving r 0x20 and b 0x80.
  EXPECT_EQ(newColor.r, 0x20);
  EXPECT_EQ(newColor.b, 0x80);
  EXPECT_EQ(redraws, 1);
}

TEST_F(FormObject3DPropTest, OkStoresTheNameAndTheEditedFields) {
  CObject3D* box = AddBox();
  ASSERT_TRUE(form->Begin(target, 0));
  form->EditName->setText(QStringLiteral("Table"));
  // Clearing and typing marks Y as edited. X and Z keep their exact values while Y takes 7.5.
  form->EditBoxY->clear();
  PropTypeText(form->EditBoxY, QStringLiteral("7.5"));
  form->Finish(true);
  EXPECT_EQ(box->name, u"Table");
  EXPECT_EQ(box->px, 12.34);
  EXPECT_EQ(box->py, 7.5);
  EXPECT_EQ(box->pz, -1.25);
}

// X is given a valid "8", but Z holds only "-", which does not convert. All three coordinates then
// stay as they were, including X.
TEST_F(FormObject3DPropTest, AnEditedFieldThatDoesNotConvertKeepsThePosition) {
  CObject3D* box = AddBox();
  ASSERT_TRUE(form->Begin(target, 0));
  form->EditBoxX->clear();
  PropTypeText(form->EditBoxX, QStringLiteral("8"));
  form->EditBoxZ->clear();
  PropTypeText(form->EditBoxZ, QStringLiteral("-"));
  form->Finish(true);
  EXPECT_EQ(box->px, 12.34);
  EXPECT_EQ(box->pz, -1.25);
}

TEST_F(FormObject3DPropTest, APickRecoloursTheObjectAndCancelPutsItBack) {
  CObject3D* box = AddBox();
  box->color.a = 0x80;  // kept colours come back opaque
  ASSERT_TRUE(form->Begin(target, 0));
  // Offsetting the gradient rectangle's corner by the palette area plus one pixel gives a point
  // just inside the square picker.
  const QRect grad = TFormObject3DProperty::PaintBoxGradRect();
  // A click off the picker leaves the colour alone.
  PropMouse(form.get(), QEvent::MouseButtonPress, QPoint(5, 5));
  PropMouse(form.get(), QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_EQ(box->color.r, 0x20);
  EXPECT_EQ(box->color.a, 0x80);
  // A click near the top-left corner of the square picks a near-white.
  const QPoint corner = grad.topLeft() + QPoint(form->Palette.areaRect.x + 1, form->Palette.areaRect.y + 1);
  PropMouse(form.get(), QEvent::MouseButtonPress, corner);
  PropMouse(form.get(), QEvent::MouseButtonRelease, corner);
  EXPECT_GT(box->color.g, 0xf0);
  EXPECT_EQ(box->color.a, 255);
  EXPECT_EQ(form->LabelG->text(), QStringLiteral("G : %1").arg(box->color.g));
  // The pick redraws once; the earlier click off the picker did not.
  EXPECT_EQ(redraws, 1);
  // Cancel restores the colour the object had at Begin (r 0x20, g 0x40) and leaves newColor
  // untouched.
  form->Finish(false);
  EXPECT_EQ(box->color.r, 0x20);
  EXPECT_EQ(box->color.g, 0x40);
  EXPECT_EQ(box->color.a, 255);
  EXPECT_EQ(newColor.g, 0xff) << "Cancel leaves the new-object colour";
}

// For a camera the colour controls and position edits are disabled and a click on the picker
// changes nothing. OK still copies the colour into newColor and keeps the position.
TEST_F(FormObject3DPropTest, ACameraHasNoColourOrPositionToEdit) {
  CObject3D* camera = AddBox();
  camera->type = kPrimitive3DCamera;
  ASSERT_TRUE(form->Begin(target, 0));
  EXPECT_FALSE(form->LabelColor->isEnabled());
  EXPECT_EQ(form->LabelR->text(), QStringLiteral("R : ---"));
  EXPECT_FALSE(form->LabelB->isEnabled());
  EXPECT_FALSE(form->EditBoxX->isEnabled());
  const QRect grad = TFormObject3DProperty::PaintBoxGradRect();
  const QPoint corner = grad.topLeft() + QPoint(form->Palette.areaRect.x + 1, form->Palette.areaRect.y + 1);
  PropMouse(form.get(), QEvent::MouseButtonPress, corner);
  PropMouse(form.get(), QEvent::MouseButtonRelease, corner);
  EXPECT_EQ(camera->color.r, 0x20);
  form->Finish(true);
  EXPECT_EQ(newColor.b, 0x80) << "OK still passes the camera's colour on";
  EXPECT_EQ(camera->px, 12.34);
}

TEST_F(FormObject3DPropTest, TheStageKeepsItsPlaceButTakesAColour) {
  CObject3D* stage = AddBox();
  stage->SetPlaneXZ(364, 273, 1, 1);
  stage->plane.stage = true;
  ASSERT_TRUE(form->Begin(target, 0));
  EXPECT_TRUE(form->LabelColor->isEnabled());
  // The stage's red 0x20 is shown as decimal 32.
  EXPECT_EQ(form->LabelR->text(), QStringLiteral("R : 32"));
  for (QLineEdit* e : {form->EditBoxX, form->EditBoxY, form->EditBoxZ}) EXPECT_FALSE(e->isEnabled());
}

// singleShot(0) fires only after Prop's modal loop has started, so the lambda finds the dialog as
// the active modal widget. The Cancel run returns false and keeps the old name; the OK run returns
// true and stores "Shelf".
TEST_F(FormObject3DPropTest, PropRunsTheModalDialogAndStoresOnOk) {
  CObject3D* box = AddBox();
  // A second object in the list, which Prop's index 0 must not affect.
  list.Add(nullptr)->SetBox(10, 10, 10);
  for (const bool ok : {false, true}) {
    // Once the dialog is up, rename the object and close it with a button.
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<TFormObject3DProperty*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // The dialog opens with the name field focused and its whole text selected.
      EXPECT_EQ(dialog->focusWidget(), dialog->EditName);
      EXPECT_EQ(dialog->EditName->selectedText(), QStringLiteral("Box 1"));
      dialog->EditName->setText(QStringLiteral("Shelf"));
      (ok ? dialog->BitBtnOk : dialog->BitBtnCancel)->click();
    });
    EXPECT_EQ(TFormObject3DProperty::Prop(nullptr, target, 0), ok);
    EXPECT_EQ(box->name, ok ? u"Shelf" : u"Box 1");
    EXPECT_EQ(box->px, 12.34);
  }
  EXPECT_EQ(redraws, 2);
}

// Index -1, 1 (one past the only object) and 1024 are all rejected by Begin and by Prop. A Finish
// after the failed Begin does not redraw.
TEST_F(FormObject3DPropTest, ABadIndexOpensNothing) {
  AddBox();
  for (int index : {-1, 1, 1024}) {
    EXPECT_FALSE(form->Begin(target, index)) << index;
    EXPECT_FALSE(TFormObject3DProperty::Prop(nullptr, target, index)) << index;
  }
  form->Finish(true);
  EXPECT_EQ(redraws, 0);
}

TEST_F(FormObject3DPropTest, AnEmptyNameDisablesOk) {
  AddBox();
  ASSERT_TRUE(form->Begin(target, 0));
  form->EditName->clear();
  // clear() alone sends no key; the Backspace release is what runs the check that disables OK
  // while the name is empty.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(form->EditName, &release);
  EXPECT_FALSE(form->BitBtnOk->isEnabled());
  PropTypeText(form->EditName, QStringLiteral("2"));
  EXPECT_TRUE(form->BitBtnOk->isEnabled());
}

TEST_F(FormObject3DPropTest, EnglishCaptions) {
  const int locale = SLocale();
  SetSLocale(kLocaleEnglish);
  // Gives back the caption rows that found no widget. The locale is restored right after the rows
  // are applied, and the captions stay as set.
  const auto missing = ApplyCaptionRows(form.get(), Object3DPropertyCaptions());
  SetSLocale(locale);
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Object Property"));
  EXPECT_EQ(form->LabelName->text(), QStringLiteral("Name"));
  EXPECT_EQ(form->LabelPos->text(), QStringLiteral("Pos/XYZ"));
  EXPECT_EQ(form->LabelColor->text(), QStringLiteral("Color"));
  EXPECT_EQ(form->BitBtnCancel->text(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace sarn::test
