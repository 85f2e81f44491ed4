// The 3D editor's parameter pages over an engine scene, without the editor window:
// what typing, stepping and choosing store in the current object, and that showing
// an object stores nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/objects/object_3d_page_values.h"
#include "app/objects/object_3d_pages.h"
#include "app/objects/up_down_pair.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/3d/scene_3d.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Types the text key by key, each key pressed and released in the field.
void PagesTypeInto(QLineEdit* edit, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Only digits, '.' and '-' get their own key codes. The modifiers go on every key, so a caller
  // can send the numpad point with Qt::KeypadModifier. sendEvent delivers each press and release
  // synchronously, so the field has handled every key before the function returns.
  for (const QChar ch : text) {
    const int key = ch == u'.' ? Qt::Key_Period : ch == u'-' ? Qt::Key_Minus : Qt::Key_0 + ch.digitValue();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(ch));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(ch));
    QApplication::sendEvent(edit, &release);
  }
}

// Replaces the field's text as a user would: cleared, then typed.
void PagesRetype(QLineEdit* edit, const QString& text) {
  // clear() empties the field without any key event; only the keys typed afterwards go through the
  // field's key handling.
  edit->clear();
  PagesTypeInto(edit, text);
}

// The pages are pointed at the list, the scene's view camera and a callback that counts redraws. A
// test can therefore tell showing an object from storing into it by whether redraws moved.
class Object3DPagesTest : public ::testing::Test {
 protected:
  CObjects3DList list;
  CScene3D scene;
  std::unique_ptr<CObject3DPages> pages;
  int redraws = 0;

  void SetUp() override {
    PaletteApp();
    scene.Initialize(&list);
    pages = std::make_unique<CObject3DPages>();
    pages->SetTarget({&list, &scene.camera, [this] { ++redraws; }});
  }

  // These helpers add objects straight to the list without selecting them or refreshing the pages;
  // Select must follow before a page shows them.
  CObject3D* AddBox(double x, double y, double z) {
    CObject3D* o = list.Add(nullptr);
    o->SetBox(x, y, z);
    return o;
  }
  // Divisions are set after SetRoof, so whatever SetRoof leaves in them is overwritten.
  CObject3D* AddRoof(double x, double y, double z, double m, int divlong, int divshort) {
    CObject3D* o = list.Add(nullptr);
    o->SetRoof(x, y, z, m);
    o->divlong = divlong;
    o->divshort = divshort;
    return o;
  }
  // The camera object is built from a local CCamera3D with distance 450; type and the default flag
  // are set on the object after SetCamera.
  CObject3D* AddCamera(double angle, double rz, bool isDefault) {
    CObject3D* o = list.Add(nullptr);
    CCamera3D c;
    c.angle = angle;
    c.rz = rz;
    c.distance = 450;
    o->SetCamera(&c);
    o->type = kPrimitive3DCamera;
    o->camera.defaultCamera = isDefault;
    return o;
  }
  // The pages show the selection only when UpdateControl is called, so a test that changes the
  // selection or an object's type comes through here to refresh the shown sheet.
  void Select(const CObject3D* o) {
    list.SelectOnly(list.IndexOf(o));
    pages->UpdateControl();
  }
};

// Each typed digit is stored at once (1, then 12) and asks for a redraw. A trailing point, whether
// from the main keyboard or the keypad, stays in the field but stores and redraws nothing. The
// next digit then stores 12.5.
TEST_F(Object3DPagesTest, TypingASizeAppliesOnEveryKeyButTheDecimalPoint) {
  struct TCase {
    Qt::KeyboardModifiers modifiers;  // the numpad point is a key of its own
  };
  for (const TCase c : {TCase{Qt::NoModifier}, TCase{Qt::KeypadModifier}}) {
    // A fresh box for each case, so the keypad pass does not start from the first pass's 12.5.
    list.Clear();
    CObject3D* box = AddBox(100, 50, 30);
    Select(box);
    // Emptied without key events, so nothing is stored before the first typed key.
    pages->EditBoxX->clear();
    PagesTypeInto(pages->EditBoxX, QStringLiteral("1"));
    EXPECT_EQ(box->box.x, 1);
    PagesTypeInto(pages->EditBoxX, QStringLiteral("2"));
    EXPECT_EQ(box->box.x, 12);
    const int before = redraws;
    PagesTypeInto(pages->EditBoxX, QStringLiteral("."), c.modifiers);
    EXPECT_EQ(redraws, before) << "the point applies nothing";
    EXPECT_EQ(pages->EditBoxX->text(), QStringLiteral("12."));
    PagesTypeInto(pages->EditBoxX, QStringLiteral("5"));
    EXPECT_EQ(box->box.x, 12.5);
    EXPECT_EQ(pages->EditBoxX->text(), QStringLiteral("12.5"));
    EXPECT_GT(redraws, before);
  }
}

TEST_F(Object3DPagesTest, ATypedZeroAfterThePointStaysInTheField) {
  // Refilling the page after "12.0" must not turn it into "12" under the cursor,
  // or "12.05" could never be typed.
  CObject3D* box = AddBox(100, 50, 30);
  Select(box);
  PagesRetype(pages->EditBoxY, QStringLiteral("12.05"));
  EXPECT_EQ(pages->EditBoxY->text(), QStringLiteral("12.05"));
  EXPECT_EQ(box->box.y, 12.05);
}

// EffectBox reads X, Y and Z in turn. X's 80 is stored, Y's "abc" fails to convert and ends the
// effect, so Z's 70 is never stored and no redraw is asked for.
TEST_F(Object3DPagesTest, AFieldThatDoesNotConvertEndsTheEffectKeepingWhatCameBefore) {
  CObject3D* box = AddBox(100, 50, 30);
  Select(box);
  pages->EditBoxX->setText(QStringLiteral("80"));
  pages->EditBoxY->setText(QStringLiteral("abc"));
  pages->EditBoxZ->setText(QStringLiteral("70"));
  const int before = redraws;
  pages->EffectBox();
  EXPECT_EQ(box->box.x, 80);
  EXPECT_EQ(box->box.y, 50);
  EXPECT_EQ(box->box.z, 30);
  EXPECT_EQ(redraws, before);
}

// Showing a box with three equal sides stores 1 into its long division and disables the field and
// its up-down. Typing an X of 120 against the other sides of 100 makes it no longer a cube and
// enables them again.
TEST_F(Object3DPagesTest, ACubeHasNoLongDivision) {
  CObject3D* box = AddBox(100, 100, 100);
  box->divlong = 3;
  Select(box);
  EXPECT_EQ(box->divlong, 1);
  EXPECT_FALSE(pages->EditBoxDivLong->isEnabled());
  EXPECT_FALSE(pages->UpDownBoxDivLong->isEnabled());
  EXPECT_EQ(pages->EditBoxDivLong->text(), QStringLiteral("1"));
  PagesRetype(pages->EditBoxX, QStringLiteral("120"));
  EXPECT_TRUE(pages->EditBoxDivLong->isEnabled());
}

// Each division or step field, typed key by key, stores a count held to 1..1024 and rewrites the
// field to that count: "0" gives 1, "5000" gives 1024, and "7" passes unchanged.
TEST_F(Object3DPagesTest, DivisionAndStepCountsAreHeldToTheUpDownRange) {
  CObject3D* box = AddBox(100, 50, 30);
  CObject3D* roof = AddRoof(200, 100, 150, 0.5, 2, 2);
  CObject3D* stair = list.Add(nullptr);
  stair->SetStairway(90, 20, 30, 5);
  CObject3D* plane = list.Add(nullptr);
  plane->SetPlaneXZ(300, 200, 1, 1);
  struct TCase {
    CObject3D* object;
    QLineEdit* edit;
    // Points at the object's own count, so one loop checks the fields of box, plane, roof and
    // stairway alike.
    int32_t* stored;
  };
  const TCase cases[] = {
      {box, pages->EditBoxDivLong, &box->divlong},
      {box, pages->EditBoxDivShort, &box->divshort},
      {plane, pages->EditPlaneDivLong, &plane->divlong},
      {plane, pages->EditPlaneDivShort, &plane->divshort},
      {roof, pages->EditRoofDivShort, &roof->divshort},
      {stair, pages->EditStairwayDivLong, &stair->divlong},
      {stair, pages->EditStairwayStep, &stair->stairway.n},
  };
  for (const TCase& c : cases) {
    Select(c.object);
    for (const auto& [typed, held] : {std::pair{"0", 1}, std::pair{"5000", 1024}, std::pair{"7", 7}}) {
      PagesRetype(c.edit, QString::fromLatin1(typed));
      EXPECT_EQ(*c.stored, held) << c.edit->objectName().toStdString() << " " << typed;
      EXPECT_EQ(c.edit->text(), QString::number(held)) << c.edit->objectName().toStdString();
    }
  }
}

// UpDownEdit steps the field's text by delta and holds it to 1..1024. So 1−1 stays 1, 1024+1 stays
// 1024, −3+1 gives 1, and INT_MAX+1 gives 1024 without wrapping. Text that is not a number is left
// as it was.
TEST_F(Object3DPagesTest, UpDownsStepWithinOneTo1024) {
  CObject3D* box = AddBox(100, 50, 30);
  Select(box);
  struct TCase {
    const char* text;
    int delta;
    const char* stepped;
  };
  for (const TCase& c :
       {TCase{"1", -1, "1"}, TCase{"1024", 1, "1024"}, TCase{"5", 1, "6"}, TCase{"5", -1, "4"},
        TCase{"-3", 1, "1"}, TCase{"2147483647", 1, "1024"}, TCase{"x", 1, "x"}}) {
    pages->EditBoxDivShort->setText(QString::fromLatin1(c.text));
    CObject3DPages::UpDownEdit(pages->EditBoxDivShort, c.delta);
    EXPECT_EQ(pages->EditBoxDivShort->text(), QString::fromLatin1(c.stepped)) << c.text << " " << c.delta;
  }
  // A click steps the field and applies it; the up-down mirrors the stored count.
  pages->EditBoxDivShort->setText(QStringLiteral("4"));
  // The click steps the field from 4 to 5, then stores 5 in the box and sets the up-down position
  // to match.
  pages->UpDownBoxDivShort->UpButton->click();
  EXPECT_EQ(box->divshort, 5);
  EXPECT_EQ(pages->UpDownBoxDivShort->Position(), 5);
}

TEST_F(Object3DPagesTest, APlaneTemplateSetsSizeAndDivisions) {
  CObject3D* stage = list.Add(nullptr);
  stage->SetPlaneXZ(100, 100, 1, 1);
  // The plane is marked as a stage before it is shown; the page then switches to the plane sheet.
  stage->plane.stage = true;
  Select(stage);
  EXPECT_EQ(pages->currentWidget(), pages->TabSheetPlane);
  // Found by its text; the test requires this entry to sit at index 1.
  const int index = pages->ComboBoxPlaneTemplate->findText(QStringLiteral("六畳"));
  ASSERT_EQ(index, 1);
  // Emitting activated stands for a user's choice; setCurrentIndex alone would not emit it.
  emit pages->ComboBoxPlaneTemplate->activated(index);
  // The template sets 364 x 273 with 4 x 3 divisions, so each cell is 364/4 = 91 and 273/3 = 91,
  // as both labels show. The stage flag survives, and the combo goes back to no entry (−1).
  EXPECT_EQ(stage->plane.x, 364);
  EXPECT_EQ(stage->plane.z, 273);
  EXPECT_EQ(stage->divlong, 4);
  EXPECT_EQ(stage->divshort, 3);
  EXPECT_TRUE(stage->plane.stage);
  EXPECT_EQ(pages->LabelPlaneLongValue->text(), QStringLiteral("91 cm"));
  EXPECT_EQ(pages->LabelPlaneShortValue->text(), QStringLiteral("91 cm"));
  EXPECT_EQ(pages->ComboBoxPlaneTemplate->currentIndex(), -1);
  EXPECT_EQ(pages->EditPlaneX->text(), QStringLiteral("364"));
  EXPECT_EQ(pages->EditPlaneDivShort->text(), QStringLiteral("3"));
}

// With proportions constrained, editing one axis scales the others by the mesh's extents. The mesh
// spans 2 x 4 x 1, so Y = 60 gives X = 60·2/4 = 30 and Z = 60·1/4 = 15, and the scale sx is 30/2 =
// 15.
TEST_F(Object3DPagesTest, ConstrainedProportionsFollowTheEditedAxis) {
  CObject3D* mesh = list.Add(nullptr);
  mesh->type = kPrimitive3DObj;
  mesh->obj.xmin = -1, mesh->obj.xmax = 1;  // extents 2 x 4 x 1
  mesh->obj.ymin = 0, mesh->obj.ymax = 4;
  mesh->obj.zmin = 0, mesh->obj.zmax = 1;
  mesh->SetObj(2, 4, 1);
  Select(mesh);
  ASSERT_TRUE(pages->CheckBoxObjAspect->isChecked());
  PagesRetype(pages->EditObjY, QStringLiteral("60"));
  EXPECT_EQ(mesh->obj.x, 30);
  EXPECT_EQ(mesh->obj.y, 60);
  EXPECT_EQ(mesh->obj.z, 15);
  EXPECT_EQ(pages->EditObjX->text(), QStringLiteral("30"));
  EXPECT_EQ(pages->EditObjZ->text(), QStringLiteral("15"));
  EXPECT_DOUBLE_EQ(mesh->obj.sx, 15);

  // Unconstrained, only the edited axis changes.
  pages->CheckBoxObjAspect->setChecked(false);
  PagesRetype(pages->EditObjX, QStringLiteral("10"));
  EXPECT_EQ(mesh->obj.x, 10);
  EXPECT_EQ(mesh->obj.y, 60);
  EXPECT_EQ(mesh->obj.z, 15);
}

// The Y extent is zero, so setting Y (axis 1) to 8 gives no ratio to scale by, and X and Z keep 20
// and 10. Setting X (axis 0) to 40 scales by the extents, so the expected values are Y = 40·0/2 =
// 0 and Z = 40·1/2 = 20.
TEST(Object3DPageValues, ProportionsOfAFlatMeshKeepTheOtherSizes) {
  TPrimitive3DObj flat;
  flat.xmax = 2, flat.ymax = 0, flat.zmax = 1;  // no height
  flat.x = 20, flat.y = 5, flat.z = 10;
  double out[3];
  ProportionalObjSize(flat, 1, 8, out);
  EXPECT_EQ(out[0], 20);
  EXPECT_EQ(out[1], 8);
  EXPECT_EQ(out[2], 10);
  ProportionalObjSize(flat, 0, 40, out);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 20);
}

// Accepted: plain decimals with an optional sign, surrounding spaces, or a leading point. Refused:
// empty text, a comma decimal, inf, nan, exponent form, trailing letters and a doubled sign.
TEST(Object3DPageValues, SizesConvertAsPlainDecimals) {
  struct TCase {
    const char* text;
    bool converts;
    double value;
  };
  for (const TCase& c :
       {TCase{"12.5", true, 12.5}, TCase{" 7 ", true, 7}, TCase{"-3.25", true, -3.25}, TCase{"+4", true, 4},
        TCase{".5", true, 0.5}, TCase{"", false, 0}, TCase{"1,5", false, 0}, TCase{"inf", false, 0},
        TCase{"nan", false, 0}, TCase{"1e3", false, 0}, TCase{"12abc", false, 0}, TCase{"--1", false, 0}}) {
    // v is compared only for the cases that convert; what a refused parse leaves in it is not
    // checked.
    double v = -99;
    EXPECT_EQ(ParseObject3DSize(QString::fromLatin1(c.text), &v), c.converts) << c.text;
    if (c.converts) EXPECT_EQ(v, c.value) << c.text;
  }
}

// Selecting two roofs back and forth leaves their sizes, centres and divisions as built and never
// redraws. The page shows 120.456 as "120.46", and shows the centre m on a slider in hundredths
// (0.7 → 70) with a label.
TEST_F(Object3DPagesTest, SelectingARoofStoresNothingIntoIt) {
  CObject3D* first = AddRoof(200, 100, 150, 0.3, 2, 3);
  CObject3D* second = AddRoof(120.456, 80, 60, 0.7, 5, 1);
  Select(first);
  Select(second);
  Select(first);
  Select(second);
  EXPECT_EQ(first->roof.x, 200);
  EXPECT_EQ(first->roof.m, 0.3);
  EXPECT_EQ(first->divlong, 2);
  EXPECT_EQ(first->divshort, 3);
  EXPECT_EQ(second->roof.x, 120.456);
  EXPECT_EQ(second->roof.m, 0.7);
  EXPECT_EQ(second->divlong, 5);
  EXPECT_EQ(second->divshort, 1);
  EXPECT_EQ(redraws, 0);
  // The page shows the second roof's own values.
  EXPECT_EQ(pages->EditRoofX->text(), QStringLiteral("120.46"));
  EXPECT_EQ(pages->EditRoofDivLong->text(), QStringLiteral("5"));
  EXPECT_EQ(pages->TrackBarRoofCenter->value(), 70);
  EXPECT_EQ(pages->LabelRoofCenterValue->text(), QStringLiteral("0.7"));

  // Moving the centre by hand applies it, without refilling the fields.
  pages->TrackBarRoofCenter->setValue(40);
  // Slider 40 stores m = 40/100 = 0.4 and redraws exactly once.
  EXPECT_EQ(second->roof.m, 0.4);
  EXPECT_EQ(pages->LabelRoofCenterValue->text(), QStringLiteral("0.4"));
  EXPECT_EQ(redraws, 1);
}

// Showing a camera object fills the angle and rotation bars from the object without moving the
// scene's view camera. An angle of 45.7 shows as 45. rz is in radians, so 0.3 ≈ 17.2° shows as 17
// and −0.1 ≈ −5.7° shows as −6. An angle of 20, under the bar's range, puts the bar at 30 while
// the object keeps 20.
TEST_F(Object3DPagesTest, ShowingACameraLeavesTheViewCameraAlone) {
  scene.camera.angle = 90;
  scene.camera.rz = 0;
  // A copy of the view camera, compared against once both cameras have been shown.
  const CCamera3D before = scene.camera;
  CObject3D* wide = AddCamera(45.7, 0.3, true);
  CObject3D* narrow = AddCamera(20, -0.1, false);  // angle below the bar's range, as a file may hold
  Select(wide);
  EXPECT_EQ(pages->currentWidget(), pages->TabSheetCamera);
  EXPECT_EQ(pages->TrackBarCameraAngle->value(), 45);
  EXPECT_EQ(pages->TrackBarCameraRot->value(), 17);
  EXPECT_EQ(pages->LabelCameraAngleValue->text(), QStringLiteral("45 deg"));
  Select(narrow);
  EXPECT_EQ(pages->TrackBarCameraAngle->value(), 30);
  EXPECT_EQ(pages->TrackBarCameraRot->value(), -6);
  EXPECT_EQ(scene.camera.angle, before.angle);
  EXPECT_EQ(scene.camera.rz, before.rz);
  EXPECT_EQ(scene.camera.distance, before.distance);
  EXPECT_EQ(narrow->camera.angle, 20);
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(pages->ButtonCameraUpdate->isEnabled());

  // The user's drag does move the view camera; Update stores it in the camera.
  pages->TrackBarCameraAngle->setValue(60);
  // Dragging the angle bar moves the view camera but not the object. Update then copies the angle,
  // the view distance and the bar's −6° as radians into the object, leaves its default flag clear,
  // and disables itself.
  EXPECT_EQ(scene.camera.angle, 60);
  EXPECT_EQ(pages->LabelCameraAngleValue->text(), QStringLiteral("60 deg"));
  EXPECT_EQ(narrow->camera.angle, 20);
  pages->ButtonCameraUpdate->click();
  EXPECT_EQ(narrow->camera.angle, 60);
  EXPECT_EQ(narrow->camera.distance, scene.camera.distance);
  EXPECT_DOUBLE_EQ(narrow->camera.rz, -6 * std::numbers::pi / 180);
  EXPECT_FALSE(narrow->camera.defaultCamera);
  EXPECT_FALSE(pages->ButtonCameraUpdate->isEnabled());
}

// The default flag can be handed on but not removed. On the default camera the checkbox is checked
// and disabled. On another camera a click moves the flag over from the first camera, then disables
// the box.
TEST_F(Object3DPagesTest, TheDefaultCameraMovesButIsNeverCleared) {
  CObject3D* first = AddCamera(90, 0, true);
  CObject3D* second = AddCamera(60, 0, false);
  Select(first);
  EXPECT_TRUE(pages->CheckBoxDefaultCamera->isChecked());
  EXPECT_FALSE(pages->CheckBoxDefaultCamera->isEnabled());
  Select(second);
  ASSERT_TRUE(pages->CheckBoxDefaultCamera->isEnabled());
  EXPECT_FALSE(pages->CheckBoxDefaultCamera->isChecked());
  pages->CheckBoxDefaultCamera->click();
  EXPECT_TRUE(second->camera.defaultCamera);
  EXPECT_FALSE(first->camera.defaultCamera);
  EXPECT_FALSE(pages->CheckBoxDefaultCamera->isEnabled());
}

// The loop ends on the roof, so the unused kind is expected to leave the roof sheet showing.
TEST_F(Object3DPagesTest, EachKindShowsItsOwnSheet) {
  struct TCase {
    TPrimitive3D kind;
    QWidget* sheet;
  };
  CObject3D* o = list.Add(nullptr);
  for (const TCase& c :
       {TCase{kPrimitive3DStairway, pages->TabSheetStairway}, TCase{kPrimitive3DBox, pages->TabSheetBox},
        TCase{kPrimitive3DObj, pages->TabSheetObj}, TCase{kPrimitive3DRoof, pages->TabSheetRoof}}) {
    // One object is reused with only its type changed; Select refreshes the page each time.
    o->type = c.kind;
    Select(o);
    EXPECT_EQ(pages->currentWidget(), c.sheet) << c.kind;
  }
  // A kind without a sheet leaves the page as it was.
  o->type = kPrimitive3DUnused;
  Select(o);
  EXPECT_EQ(pages->currentWidget(), pages->TabSheetRoof);
}

TEST_F(Object3DPagesTest, EnglishCaptions) {
  // The window's menu items share the table; the pages take the other rows.
  const TCaptionTable all = Object3DCaptions();
  std::vector<TCaptionRow> rows;
  for (size_t i = 0; i < all.count; ++i) {
    // Rows whose component name ends in "Item" are dropped, leaving the rows that name controls on
    // the pages.
    if (!QByteArray(all.rows[i].component).endsWith("Item")) rows.push_back(all.rows[i]);
  }
  // English is set only while the rows are applied and the earlier locale is put back right after.
  const int locale = SLocale();
  SetSLocale(kLocaleEnglish);
  const std::vector<std::string> missing =
      ApplyCaptionRows(pages.get(), TCaptionTable{rows.data(), rows.size()});
  SetSLocale(locale);
  EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing.front());
  struct TCase {
    QWidget* control;
    const char* english;
  };
  const TCase cases[] = {
      {pages->LabelBoxLong, "Div (Long)"},      {pages->LabelPlaneShort, "Div (Short)"},
      {pages->LabelPlaneTemplate, "Template"},  {pages->LabelCameraAngle, "AOV"},
      {pages->LabelCameraRot, "Rot"},           {pages->CheckBoxDefaultCamera, "Default Camera"},
      {pages->ButtonCameraUpdate, "Update"},    {pages->LabelRoofCenter, "Center"},
      {pages->LabelStairwayStep, "Steps"},      {pages->CheckBoxObjAspect, "Constrain Proportions"},
      {pages->LabelStairwayLong, "Div (Long)"}, {pages->LabelRoofShort, "Div (Short)"},
  };
  for (const TCase& c : cases) {
    // Labels, checkboxes and buttons all have a "text" property, so one property lookup reads
    // every kind of control listed.
    const QVariant text = c.control->property("text");
    EXPECT_EQ(text.toString(), QString::fromLatin1(c.english)) << c.control->objectName().toStdString();
  }
  // Untranslated labels keep their own text.
  EXPECT_EQ(pages->LabelCmBox->text(), QStringLiteral("cm"));
  EXPECT_EQ(pages->LabelWidth->text(), QStringLiteral("XYZ"));
}

}  // namespace
}  // namespace sarn::test
