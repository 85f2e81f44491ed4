// The 3D guide editor, offscreen: the scene it starts with, its menu commands and
// shortcuts, the model import and its refusals, the view's input routing, and what
// reaches the vector object after OK or Cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <tinyxml2.h>
#include <cmath>
#include <set>

#include "app/objects/form_object.h"
#include "app/objects/form_object_3d.h"
#include "app/objects/form_object_3d_prop.h"
#include "app/objects/object_3d_pages.h"
#include "app/objects/object_commands.h"
#include "app/objects/object_prop_dispatch.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/object3d_file.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "platform/ui_services.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Message boxes recorded and answered OK.
class CObject3DMessages final : public IDialogServices {
 public:
  // Records every text and answers each box with kIdOk, so a refusal message never blocks a test.
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return kIdOk;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  std::vector<std::u16string> texts;
};

// Keys held as the test says.
class CObject3DKeys final : public IUiServices {
 public:
  // No wait cursor is made, and ProcessMessages pumps no events.
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  // A key counts as down only while the test has its code in `held`.
  bool IsKeyDown(uint16_t vk) override { return held.count(vk) != 0; }
  std::set<uint16_t> held;
};

constexpr uint16_t kSpace = 0x20;

// The lowest point of an object in the world.
double Bottom(const CObject3D& o) {
  // The third bound is taken as the lowest vertex y. It is scaled by obj.sy only for an imported
  // model and then offset by py, so a result of 0 means the object rests on the ground.
  double b[6] = {};
  EXPECT_TRUE(o.vertices.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]));
  const double scale = o.type == kPrimitive3DObj ? o.obj.sy : 1.0;
  return o.py + b[2] * scale;
}

class Object3DEditorTest : public CPaletteWindowTest {
 protected:
  std::unique_ptr<TFormObject3D> form;
  CObject3DMessages messages;
  CObject3DKeys keys;
  QTemporaryDir dir;
  int savedLocale = 0;

  // English is set before the form is made, so default names such as "Stage" and "Box1" and the
  // messages are the English ones. Both services are installed before the form exists.
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    savedLocale = SLocale();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&messages);
    SetUiServices(&keys);
    form = std::make_unique<TFormObject3D>(&host, mainWindow.get());
    form->InitScene();
  }
  void TearDown() override {
    // The form goes first, while the services it may call are still installed.
    form.reset();
    SetUiServices(nullptr);
    SetDialogServices(nullptr);
    SetSLocale(savedLocale);
    CPaletteWindowTest::TearDown();
  }
  // Writes the bytes into the temporary directory and returns the path as UTF-16, the form
  // AddFromFile takes.
  std::u16string Write(const char* name, const QByteArray& text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    return path.toStdU16String();
  }
  // Waits until the window is exposed and active so that the key clicks sent by QTest reach its
  // shortcuts.
  void Show() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QTest::qWaitForWindowActive(form.get());
  }
};

// A cuboid 2 wide, 4 high and 1 deep standing on y = 1 (not on the ground).
const char kCuboidObj[] =
    "v 0 1 0\nv 2 1 0\nv 2 5 0\nv 0 5 0\nv 0 1 1\nv 2 1 1\nv 2 5 1\nv 0 5 1\n"
    "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 5 1 4 8\n";

TEST_F(Object3DEditorTest, ANewSceneListsTheStageOnTheGroundSeenFromTheDefaultCamera) {
  // The distance is changed first to show that InitScene resets it to 600.
  form->Scene.camera.distance = 50;
  form->InitScene();
  ASSERT_EQ(form->List.Count(), 1);
  const CObject3D& stage = *form->List.At(0);
  EXPECT_EQ(stage.name, u"Stage");
  EXPECT_TRUE(stage.IsStage());
  EXPECT_DOUBLE_EQ(stage.plane.x, 364);
  EXPECT_DOUBLE_EQ(stage.plane.z, 273);
  EXPECT_EQ(stage.divlong, 4);
  EXPECT_EQ(stage.divshort, 3);
  EXPECT_EQ(stage.color.Word(), 0xffd0d0d0u);
  EXPECT_NEAR(Bottom(stage), 0, 1e-9);
  // The stage is current, so the object menu starts from the stage's rule.
  EXPECT_EQ(form->List.current, 0);
  EXPECT_DOUBLE_EQ(form->Scene.camera.distance, 600);
  EXPECT_EQ(form->Scene.list, &form->List);
}

TEST_F(Object3DEditorTest, CtrlBAddsBox1OfOneHundredRestingOnTheGroundInTheNewObjectColour) {
  Show();
  QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(form->List.Count(), 2);
  const CObject3D& box = *form->List.Current();
  EXPECT_EQ(form->List.current, 1);
  EXPECT_EQ(box.type, kPrimitive3DBox);
  EXPECT_EQ(box.name, u"Box1");
  EXPECT_DOUBLE_EQ(box.box.x, 100);
  EXPECT_DOUBLE_EQ(box.box.y, 100);
  EXPECT_DOUBLE_EQ(box.box.z, 100);
  EXPECT_NEAR(Bottom(box), 0, 1e-9);
  EXPECT_DOUBLE_EQ(box.px, 0);
  EXPECT_DOUBLE_EQ(box.pz, 0);
  EXPECT_EQ(box.color.Word(), 0xff40ff40u);
  // The counter numbers the next one; a fresh scene starts again at 1.
  form->NewColor = TBpp32(0x80123456u);
  QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(form->List.Current()->name, u"Box2");
  EXPECT_EQ(form->List.Current()->color.Word(), 0xff123456u);
  // InitScene resets the box counter, so the next box is named Box1 again.
  form->InitScene();
  form->ObjectAddBoxItemClick();
  EXPECT_EQ(form->List.Current()->name, u"Box1");
}

TEST_F(Object3DEditorTest, AShortcutObeysTheMenuRuleOfTheMomentNotTheLastOpenedMenu) {
  Show();
  // The rule ran with a box current, so Ground was enabled then; with the stage
  // current the shortcut must not move it.
  form->ObjectAddBoxItemClick();
  // This runs the menu rule while the box is current. Selecting the stage afterwards tests whether
  // Ctrl+G checks again or uses the stale result.
  form->ObjectItemClick();
  form->List.SelectOnly(0);
  const double before = form->List.At(0)->py;
  form->List.At(0)->py = before + 5;
  QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(form->List.At(0)->py, before + 5);
  // With a box current, the same shortcut grounds it.
  form->List.SelectOnly(1);
  form->List.At(1)->py += 40;
  QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_NEAR(Bottom(*form->List.At(1)), 0, 1e-9);
  // A full list takes no more boxes.
  while (!form->List.Full()) form->List.Add(nullptr);
  QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(form->List.Count(), CObjects3DList::kMaxObjects);
}

TEST_F(Object3DEditorTest, TheObjectMenuEnablesItemsByTheCurrentObjectsKind) {
  struct Case {
    const char* what;
    std::function<void(TFormObject3D&)> make;
    std::vector<const char*> on;
    std::vector<const char*> off;
  };
  const std::u16string model = Write("m.obj", kCuboidObj);
  const Case cases[] = {
      {"stage",
       [](TFormObject3D&) {},
       {"ObjectPropItem", "ObjectAddBoxItem"},
       {"ObjectConvertItem", "ObjectDeleteItem", "ObjectGroundItem", "ObjectDupItem", "ObjectBillboardItem"}},
      {"box",
       [](TFormObject3D& f) { f.ObjectAddBoxItemClick(); },
       {"ObjectConvertItem", "ObjectConvertPlaneItem", "ObjectConvertRoofItem", "ObjectDeleteItem",
        "ObjectGroundItem", "ObjectDupItem", "ObjectBillboardItem"},
       {"ObjectConvertBoxItem", "ObjectConvertNormalItem", "ObjectRotXItem"}},
      {"camera",
       [](TFormObject3D& f) { f.CameraAddItemClick(); },
       {"ObjectConvertItem", "ObjectDeleteItem", "ObjectPropItem"},
       {"ObjectGroundItem", "ObjectDupItem", "ObjectBillboardItem", "ObjectConvertBoxItem"}},
      {"mesh",
       [&model](TFormObject3D& f) { f.AddFromFile(model); },
       {"ObjectConvertNormalItem", "ObjectConvertXItem", "ObjectRotZItem"},
       {"ObjectConvertBoxItem", "ObjectConvertPlaneItem", "ObjectConvertRoofItem"}},
  };
  // Each case starts from a fresh scene with only the stage, makes its object current and runs the
  // object menu's rule before reading the items.
  for (const Case& c : cases) {
    form->InitScene();
    c.make(*form);
    form->ObjectItemClick();
    for (const char* name : c.on) EXPECT_TRUE(form->Item(name)->isEnabled()) << c.what << " " << name;
    for (const char* name : c.off) EXPECT_FALSE(form->Item(name)->isEnabled()) << c.what << " " << name;
  }
}

// The cuboid is 2×4×1 with its bottom at y = 1. Scaling its height to 30 uses 30/4 = 7.5, so x =
// 15, y = 30 and z = 7.5, and the bottom is moved to the ground. The colour is 0xff40ff40, not
// NewColor's blue.
TEST_F(Object3DEditorTest, AModelIsScaledToThirtyHighOnTheGroundInGreenWhateverTheNewObjectColour) {
  form->NewColor = TBpp32(0xff0000ffu);
  // The extension is compared in lower case; the name keeps the file's own.
  const std::u16string path = Write("Cuboid.OBJ", kCuboidObj);
  form->AddFromFile(path);
  EXPECT_TRUE(messages.texts.empty());
  ASSERT_EQ(form->List.Count(), 2);
  const CObject3D& o = *form->List.Current();
  EXPECT_EQ(o.type, kPrimitive3DObj);
  EXPECT_EQ(o.name, u"Cuboid.OBJ");
  EXPECT_DOUBLE_EQ(o.obj.x, 15);
  EXPECT_DOUBLE_EQ(o.obj.y, 30);
  EXPECT_DOUBLE_EQ(o.obj.z, 7.5);
  EXPECT_EQ(o.color.Word(), 0xff40ff40u);
  EXPECT_NEAR(Bottom(o), 0, 1e-9);
  EXPECT_DOUBLE_EQ(o.px, 0);
  EXPECT_DOUBLE_EQ(o.pz, 0);
}

TEST_F(Object3DEditorTest, AModelThatCannotBeShownIsRefusedWithAMessageAndAddsNothing) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"empty.obj", ""},
      {"points.obj", "v 0 0 0\nv 1 2 0\nv 1 0 1\n"},                  // no faces
      {"flat.obj", "v 0 3 0\nv 1 3 0\nv 1 3 1\nf 1 2 3\n"},           // no height
      {"huge.obj", "v 0 0 0\nv 1e300 1e-300 0\nv 0 0 1\nf 1 2 3\n"},  // 30 * ex / ey overflows
      {"broken.mqo", "not a model"},
      {"model.stl", "v 0 0 0\nv 1 1 0\nv 0 1 1\nf 1 2 3\n"},  // another format
  };
  // Each bad file gets exactly one "Unsupported file format." message and the list keeps only the
  // stage.
  for (const Case& c : cases) {
    messages.texts.clear();
    form->AddFromFile(Write(c.name, c.text));
    EXPECT_EQ(form->List.Count(), 1) << c.name;
    ASSERT_EQ(messages.texts.size(), 1u) << c.name;
    EXPECT_EQ(messages.texts[0], u"Unsupported file format.") << c.name;
  }
}

TEST_F(Object3DEditorTest, ZoomingInNeverBringsTheCameraNearerThanOneCentimetre) {
  Show();
  // 200 wheel steps and then 50 PageUp presses, with the 1.0 floor checked after each run.
  for (int i = 0; i < 200; ++i) form->FormMouseWheel(false);
  EXPECT_GE(form->Scene.camera.distance, 1.0);
  for (int i = 0; i < 50; ++i) QTest::keyClick(form.get(), Qt::Key_PageUp);
  EXPECT_GE(form->Scene.camera.distance, 1.0);
  // Alt+Ctrl and a downward drag zoom in as well.
  keys.held = {0x12, 0x11};
  const int x = 100;
  form->FormMouseDown(1, x, 100);
  // A 299-pixel drag straight down while the keys are held.
  for (int y = 101; y < 400; ++y) form->FormMouseMove(x, y);
  form->FormMouseUp(1, x, 400);
  EXPECT_GE(form->Scene.camera.distance, 1.0);
  // The other wheel direction moves the camera away, above the floor.
  form->FormMouseWheel(true);
  EXPECT_GT(form->Scene.camera.distance, 1.0);
}

TEST_F(Object3DEditorTest, SpaceDragOrbitsTheCameraAndTheToolRowPicksTheTool) {
  Show();
  const double ry = form->Scene.camera.ry;
  keys.held = {kSpace};
  // The move before the press sets where the drag starts. A 100-pixel drag to the right then
  // lowers ry by exactly 1.0.
  form->FormMouseMove(100, 200);
  form->FormMouseDown(1, 100, 200);
  form->FormMouseMove(200, 200);
  form->FormMouseUp(1, 200, 200);
  EXPECT_NEAR(form->Scene.camera.ry, ry - 1.0, 1e-12);
  // An orbit drag selects nothing; the stage stays current.
  EXPECT_EQ(form->List.current, 0);
  keys.held.clear();
  // The second cell of the tool row, right of the view: the move tool.
  form->FormMouseDown(1, form->ViewWidth() + 30, 5);
  form->FormMouseUp(1, form->ViewWidth() + 30, 5);
  EXPECT_EQ(form->View->tool, kTool3DMove);
  EXPECT_EQ(form->windowTitle().toStdU16String(),
            u"Object Op: Drag to move horizontal, RightDrag to move vertical");
  EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("[Move Object] Move an active object"));
  // Right of the third cell nothing changes.
  form->FormMouseDown(1, form->ViewWidth() + 80, 5);
  EXPECT_EQ(form->View->tool, kTool3DMove);
}

TEST_F(Object3DEditorTest, KeysOnTheOkButtonDriveTheViewAndSpaceDoesNotCloseTheWindow) {
  Show();
  form->BitBtnOk->setFocus();
  // Keys sent to the focused OK button still drive the view: PageUp takes the distance from 600 to
  // 580.
  QTest::keyClick(form->BitBtnOk, Qt::Key_PageUp);
  EXPECT_DOUBLE_EQ(form->Scene.camera.distance, 580);
  // Space does not press the button, so the dialog stays open and is not accepted.
  QTest::keyClick(form->BitBtnOk, Qt::Key_Space);
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(form->result(), QDialog::Accepted);
  // A wheel step of -120 on the button takes the distance from 580 to 565.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(form->BitBtnOk, &wheel);
  EXPECT_DOUBLE_EQ(form->Scene.camera.distance, 565);
}

TEST_F(Object3DEditorTest, TheOverlaySamplesTheCanvasAndFallsBackToWhiteWithoutOne) {
  CCanvas canvas(&host.system, 400, 300);
  host.child = canvas.child;
  // Rect is set to match the 400×300 canvas and InitScene runs again before the overlay is
  // switched on.
  form->Rect = NRECT(0, 0, 400, 300);
  form->InitScene();
  Show();
  form->SceneOverlayItemClick();
  ASSERT_NE(form->View->overlay, nullptr);
  const NRECT frame = form->View->ImgRect(form->ViewWidth(), form->ClientArea()->height());
  // The overlay picture matches the size of the image frame inside the view.
  EXPECT_EQ(form->View->overlay->width, frame.width);
  EXPECT_EQ(form->View->overlay->height, frame.height);
  // Running the Scene menu's rule shows the overlay item as checked while an overlay exists.
  form->SceneItemClick();
  EXPECT_TRUE(form->Item("SceneOverlayItem")->isChecked());
  // No canvas to sample: no picture of another place behind the scene.
  host.child = nullptr;
  // With no canvas, a resize drops the overlay. A zero-width Rect drops it as well, and after
  // another toggle the item reads unchecked.
  form->OnResize();
  EXPECT_EQ(form->View->overlay, nullptr);
  host.child = canvas.child;
  form->Rect = NRECT(0, 0, 0, 300);
  form->OnResize();
  EXPECT_EQ(form->View->overlay, nullptr);
  form->SceneOverlayItemClick();
  form->SceneItemClick();
  EXPECT_FALSE(form->Item("SceneOverlayItem")->isChecked());
  // host.child is cleared before the local canvas it points into is destroyed.
  host.child = nullptr;
}

TEST_F(Object3DEditorTest, ADoubleClickOnAListedNameOpensThePropertiesOfThatObject) {
  Show();
  form->ObjectAddBoxItemClick();
  form->ObjectAddPlaneItemClick();
  // Rows list the newest first: the box is the second row.
  const int x = form->ViewWidth() + 80;
  const int y = form->PageControl->geometry().bottom() + 1 + 40 + 20;
  QString shownName;
  QTimer::singleShot(0, [&shownName] {
    auto* d = qobject_cast<TFormObject3DProperty*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    shownName = d->EditName->text();
    d->EditName->setText(QStringLiteral("Tower"));
    d->accept();
  });
  // The move and click select the row. The second click after FormDblClick opens the property
  // dialog for that row, and the singleShot lambda answers it by renaming the box.
  form->FormMouseMove(x, y);
  form->FormMouseDown(1, x, y);
  form->FormMouseUp(1, x, y);
  form->FormDblClick();
  form->FormMouseDown(1, x, y);
  form->FormMouseUp(1, x, y);
  EXPECT_EQ(shownName, QStringLiteral("Box1"));
  EXPECT_EQ(form->List.At(1)->name, u"Tower");
  EXPECT_EQ(form->List.At(2)->name, u"Plane1");
  EXPECT_EQ(form->List.current, 1);
}

TEST_F(Object3DEditorTest, DeletingKeepsTheStageAndSavingTheFirstCameraMakesItTheDefault) {
  // Two cameras: only the first, Camera1, becomes the default camera.
  form->CameraAddItemClick();
  form->CameraAddItemClick();
  ASSERT_EQ(form->List.Count(), 3);
  EXPECT_EQ(form->List.At(1)->name, u"Camera1");
  EXPECT_TRUE(form->List.At(1)->camera.defaultCamera);
  EXPECT_FALSE(form->List.At(2)->camera.defaultCamera);
  form->List.SelectOnly(0);
  // Delete on the stage is refused and the count stays at 3.
  form->ObjectDeleteItemClick();
  EXPECT_EQ(form->List.Count(), 3);
  form->ObjectAddPlaneItemClick();
  // The plane converted to a box has a box height of 1; deleting it brings the count back to 3.
  form->ObjectConvertBoxItemClick();
  EXPECT_EQ(form->List.Current()->type, kPrimitive3DBox);
  EXPECT_DOUBLE_EQ(form->List.Current()->box.y, 1);
  form->ObjectDeleteItemClick();
  EXPECT_EQ(form->List.Count(), 3);
}

// The object palette around the editor: what OK and Cancel leave in the document.
class Object3DEditorPaletteTest : public CPaletteWindowTest {
 protected:
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<TFormObject> palette;
  CMangaLayer* layer = nullptr;
  std::function<bool(QDialog&)> answer;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    canvas = std::make_unique<CCanvas>(&host.system, 400, 300);
    host.child = canvas->child;
    palette = std::make_unique<TFormObject>(&host, mainWindow.get(), nullptr);
    // Stops the palette from showing popup menus during the test.
    palette->popupMenus = false;
    int index = -1;
    layer = canvas->Doc()->AddLayerVector(&index, false);
    canvas->Doc()->SetActive(index);
    // Both dialog paths go through `answer`. With no answer set they return false, which is
    // treated like Cancel.
    ObjectPropHooks().run = [this](QDialog& d) { return answer ? answer(d) : false; };
    palette->Commands->runDialog = [this](QDialog* d) { return answer ? answer(*d) : false; };
  }
  void TearDown() override {
    // The global hooks are reset first, so later tests never call this fixture's lambdas.
    ObjectPropHooks() = TObjectPropHooks();
    palette.reset();
    // host.child is cleared before the canvas it points into is destroyed.
    host.child = nullptr;
    canvas.reset();
    CPaletteWindowTest::TearDown();
  }
  // Serializes the 3D object to XML text, so its state before and after an edit can be compared as
  // strings.
  static std::string Bytes(const CMangaVector& o) {
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* e = doc.NewElement("Vector");
    doc.InsertEndChild(e);
    Save3DObject(o, e);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
  }
};

TEST_F(Object3DEditorPaletteTest, CancelAfterEditsLeavesTheObjectAsItWasAndOkRecordsOneStep) {
  answer = [](QDialog& d) {
    auto& f = dynamic_cast<TFormObject3D&>(d);
    EXPECT_EQ(f.List.Count(), 1);
    f.ObjectAddBoxItemClick();
    return true;
  };
  // The editor's OK adds one vector holding the stage and Box1 as a single undo step labelled
  // "Vector (3D)". Undo removes the vector and redo brings it back.
  palette->Commands->ObjectAdd3DItemClick();
  ASSERT_EQ(layer->vectors.Count(), 1);
  CMangaVector* o = layer->vectors.At(0);
  ASSERT_NE(o->objects3d, nullptr);
  EXPECT_EQ(o->objects3d->Count(), 2);
  EXPECT_EQ(o->objects3d->At(1)->name, u"Box1");
  ASSERT_TRUE(canvas->child->undo.CanUndo());
  EXPECT_EQ(canvas->child->undo.NextUndo()->label, "Vector (3D)");
  canvas->child->UndoRedo(0);
  EXPECT_EQ(layer->vectors.Count(), 0);
  canvas->child->UndoRedo(1);
  ASSERT_EQ(layer->vectors.Count(), 1);
  // The vector is fetched again after redo instead of relying on the earlier pointer.
  o = layer->vectors.At(0);

  const std::string before = Bytes(*o);
  const CCamera3D camera = o->scene.camera;
  answer = [](QDialog& d) {
    auto& f = dynamic_cast<TFormObject3D&>(d);
    f.ObjectAddRoofItemClick();
    f.ObjectConvertBoxItemClick();
    f.List.SelectOnly(1);
    f.ObjectDeleteItemClick();
    f.CameraAddItemClick();
    f.SceneCullingItemClick();
    f.SceneShadowingItemClick();
    f.Scene.camera.distance = 123;
    f.FormMouseWheel(true);
    return false;
  };
  // Many edits followed by Cancel leave the XML and the camera unchanged. scene.list points back
  // at objects3d, and the undo label is still the one from the add step.
  palette->PopupProp(0);
  EXPECT_EQ(Bytes(*o), before);
  EXPECT_EQ(o->scene.camera.distance, camera.distance);
  EXPECT_EQ(o->scene.list, o->objects3d.get());
  EXPECT_EQ(canvas->child->undo.NextUndo()->label, "Vector (3D)");

  answer = [](QDialog& d) {
    dynamic_cast<TFormObject3D&>(d).ObjectAddStairwayItemClick();
    return true;
  };
  palette->PopupProp(0);
  EXPECT_EQ(o->objects3d->Count(), 3);
  EXPECT_EQ(o->objects3d->At(2)->name, u"Stairway1");
  // The edit step's label has no space, which tells it apart from the add step's label and shows
  // that OK recorded a new step.
  EXPECT_EQ(canvas->child->undo.NextUndo()->label, "Vector(3D)");
  canvas->child->UndoRedo(0);
  // Undoing that step brings the object back to its earlier bytes.
  EXPECT_EQ(Bytes(*layer->vectors.At(0)), before);
}

}  // namespace
}  // namespace sarn::test
