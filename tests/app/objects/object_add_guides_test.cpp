// The Object menu's comic guide and 3D adds through their dialogs, offscreen, with the
// dialogs answered by the test.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/objects/form_object.h"
#include "app/objects/form_object_3d.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/object_commands.h"
#include "app/objects/object_prop_dispatch.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Each test runs the menu's add commands on a 400 x 300 canvas with one active vector layer. The
// answer function answers both the property dialogs and the commands' own dialogs, and an unset
// answer cancels them.
class ObjectAddGuidesTest : public CPaletteWindowTest {
 protected:
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<TFormObject> form;
  CMangaLayer* layer = nullptr;
  std::function<bool(QDialog&)> answer;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    canvas = std::make_unique<CCanvas>(&host.system, 400, 300);
    host.child = canvas->child;
    form = std::make_unique<TFormObject>(&host, mainWindow.get(), nullptr);
    form->popupMenus = false;
    int index = -1;
    layer = canvas->Doc()->AddLayerVector(&index, false);
    canvas->Doc()->SetActive(index);
    ObjectPropHooks().run = [this](QDialog& d) { return answer ? answer(d) : false; };
    form->Commands->runDialog = [this](QDialog* d) { return answer ? answer(*d) : false; };
  }
  void TearDown() override {
    // The hooks are reset so later tests do not call this fixture's lambdas. The form is freed and
    // host.child cleared before the canvas goes.
    ObjectPropHooks() = TObjectPropHooks();
    form.reset();
    host.child = nullptr;
    canvas.reset();
    CPaletteWindowTest::TearDown();
  }
  // The label of the step Undo would take next, or empty when there is none.
  std::string TopLabel() const {
    const TUndoData* d = canvas->child->undo.NextUndo();
    return d ? d->label : std::string();
  }
};

TEST_F(ObjectAddGuidesTest, ComicGuideIsAddedFromTheDialogAsOneStep) {
  // The first run only checks the name field's default and cancels, so nothing is added and no
  // undo step is left.
  answer = [](QDialog& d) {
    auto& f = dynamic_cast<TFormObjectComic&>(d);
    EXPECT_EQ(f.EditName->text(), QStringLiteral("Custom"));
    return false;
  };
  form->Commands->ObjectAddComicItemClick();
  EXPECT_EQ(layer->vectors.Count(), 0);
  EXPECT_FALSE(canvas->child->undo.CanUndo());

  answer = [](QDialog& d) {
    dynamic_cast<TFormObjectComic&>(d).SelectPreset(2);
    return true;
  };
  form->Commands->ObjectAddComicItemClick();
  ASSERT_EQ(layer->vectors.Count(), 1);
  const CMangaVector* o = layer->vectors.At(0);
  EXPECT_EQ(o->prop.type, kVectorComic);
  EXPECT_TRUE(o->prop.comic.open);
  EXPECT_DOUBLE_EQ(o->prop.comic.outerWidth, 22.0);
  EXPECT_EQ(TopLabel(), "Vector (Add Template)");
  // One undo removes the guide again, so the add was a single step.
  canvas->child->UndoRedo(0);
  EXPECT_EQ(layer->vectors.Count(), 0);
}

TEST_F(ObjectAddGuidesTest, ThreeDGuideStartsAStageSceneOfSixFortyByFourEighty) {
  // The 3D dialog opens with one object in its own list, and its scene is bound to that list.
  answer = [](QDialog& d) {
    auto& f = dynamic_cast<TFormObject3D&>(d);
    EXPECT_EQ(f.List.Count(), 1);
    EXPECT_EQ(f.Scene.list, &f.List);
    return true;
  };
  form->Commands->ObjectAdd3DItemClick();
  ASSERT_EQ(layer->vectors.Count(), 1);
  const CMangaVector* o = layer->vectors.At(0);
  EXPECT_EQ(o->prop.type, kVector3D);
  EXPECT_EQ(o->prop.name, S(TMangaString(22)));
  EXPECT_EQ(o->rect.width, 640);
  EXPECT_EQ(o->rect.height, 480);
  ASSERT_NE(o->objects3d, nullptr);
  // The added vector's scene points at the vector's own object list, not at the dialog's.
  EXPECT_EQ(o->scene.list, o->objects3d.get());
  EXPECT_EQ(TopLabel(), "Vector (3D)");
}

}  // namespace
}  // namespace sarn::test
