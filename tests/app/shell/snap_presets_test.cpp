/*
 * Tests the ruler preset list kept on a document. SaveSnap asks for a name through the name dialog
 * and stores the current ruler; LoadSnap recalls a preset by its menu index. The fixture replaces
 * the dialog runner, so a test sets `name` and `accept` before saving, and `offered` records the
 * text the dialog opened with. TearDown restores the shared ruler from CanvasHost because the
 * tests change it.
 */
#include "app/shell/snap_presets.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/shell/form_name.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu_state.h"
#include "app/shell/shell_dialogs.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/snap_data.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// A main window with one document; the name dialog answers with `name` (or is
// cancelled when `accept` is false).
class SnapPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleEnglish);
    form_ = std::make_unique<TMainForm>();
    child_ = form_->CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child_, nullptr);
    form_->MDIArea()->setActiveSubWindow(child_);
    // The runner is called for every dialog. Only the name form gets its text read and replaced,
    // but any dialog is answered with `accept`.
    ShellDialogs().run = [this](QDialog& dialog) {
      if (auto* d = qobject_cast<TFormName*>(&dialog)) {
        offered = d->EditName->text();
        d->EditName->setText(name);
      }
      return accept;
    };
    // This ruler belongs to the canvas host, not to the document. `saved_` is a value copy, so
    // TearDown can put it back.
    align_ = CanvasHost().Align();
    saved_ = *align_;
  }
  void TearDown() override {
    // The runner is cleared before the form is destroyed, because the lambda captures `this` and
    // must not outlive the fixture.
    ShellDialogs().run = nullptr;
    *align_ = saved_;
    form_.reset();
  }
  // Stores the current ruler as a parallel preset of a given angle.
  void Store(const QString& presetName, double angle) {
    align_->SetBrush(kAlignBrushPara);
    align_->paraAngle = angle;
    name = presetName;
    // An ASSERT inside a void helper returns only from Store, so the calling test keeps running
    // after a failed save.
    ASSERT_TRUE(SaveSnap(*form_));
  }
  std::vector<CSnapData>& Snaps() { return child_->core->snaps; }

  std::unique_ptr<TMainForm> form_;
  TMDIChild* child_ = nullptr;
  CMangaAlign* align_ = nullptr;
  CMangaAlign saved_;
  QString name;
  QString offered;
  bool accept = true;
};

TEST_F(SnapPresetsTest, StoringAnEleventhDropsTheOldestAndLeadsTheMenu) {
  // This makes eleven saves with angles 0.0 to 1.0. The list keeps ten, newest first, so p0 is
  // dropped, p10 leads and p1 is last.
  for (int i = 0; i < 11; ++i) Store(QStringLiteral("p%1").arg(i), 0.1 * i);
  EXPECT_EQ(offered, QStringLiteral("No Settings"));
  ASSERT_EQ(Snaps().size(), 10u);
  EXPECT_EQ(Snaps().front().name, u"p10");
  EXPECT_EQ(Snaps().back().name, u"p1");
  // Storing presets does not mark the document modified.
  EXPECT_FALSE(child_->core->modified);
  UpdateMenuState(*form_, QStringLiteral("SnapItem"));
  // Menu items are numbered &1 to &9, and the tenth is &0.
  EXPECT_EQ(form_->Item(QStringLiteral("Snap0Item"))->text(), QStringLiteral("&1 Parallel : p10"));
  EXPECT_EQ(form_->Item(QStringLiteral("Snap9Item"))->text(), QStringLiteral("&0 Parallel : p1"));
}

TEST_F(SnapPresetsTest, RecallMovesThePresetToTheFrontAndAppliesIt) {
  Store(QStringLiteral("a"), 0.5);
  Store(QStringLiteral("b"), 1.0);
  Store(QStringLiteral("c"), 1.5);  // list: c b a
  align_->SetBrush(kAlignBrushNone);
  // Index 2 is "a" with angle 0.5. Recalling it moves it to the front (giving a c b) and reapplies
  // the parallel brush at its angle.
  ASSERT_TRUE(LoadSnap(*form_, 2));  // menu item 3
  ASSERT_EQ(Snaps().size(), 3u);
  EXPECT_EQ(Snaps()[0].name, u"a");
  EXPECT_EQ(Snaps()[1].name, u"c");
  EXPECT_EQ(Snaps()[2].name, u"b");
  EXPECT_EQ(align_->Brush(), kAlignBrushPara);
  EXPECT_DOUBLE_EQ(align_->paraAngle, 0.5);
  ASSERT_TRUE(LoadSnap(*form_, 0));
  EXPECT_EQ(Snaps()[0].name, u"a");
  EXPECT_EQ(Snaps()[1].name, u"c");
  // With three presets, indexes 3 and -1 are out of range, and LoadSnap returns false.
  EXPECT_FALSE(LoadSnap(*form_, 3));
  EXPECT_FALSE(LoadSnap(*form_, -1));
  EXPECT_FALSE(child_->core->modified);
}

TEST_F(SnapPresetsTest, CancelledNameStoresNothing) {
  accept = false;
  align_->SetBrush(kAlignBrushPara);
  EXPECT_FALSE(SaveSnap(*form_));
  EXPECT_TRUE(Snaps().empty());
}

TEST_F(SnapPresetsTest, ARulerWithoutPresetFormStoresParallelAtAngleZero) {
  // A 3D ruler is stored as type 0 with angle 0, even though paraAngle is 1.2. An empty name stays
  // empty.
  align_->SetBrush(kAlignBrush3D);
  align_->paraAngle = 1.2;
  name = QString();
  ASSERT_TRUE(SaveSnap(*form_));
  ASSERT_EQ(Snaps().size(), 1u);
  EXPECT_EQ(Snaps()[0].type, 0);
  EXPECT_DOUBLE_EQ(Snaps()[0].angle, 0.0);
  EXPECT_EQ(Snaps()[0].name, u"");
}

}  // namespace
}  // namespace sarn
