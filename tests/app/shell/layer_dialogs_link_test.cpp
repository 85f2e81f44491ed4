// The document dialogs as the layer palette borrows them: the size dialog filled
// for a layer, and the homogenise value read from the dialog's box.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/shell/document_commands.h"
#include "app/shell/form_canvas_reso.h"
#include "app/shell/form_homo.h"
#include "app/shell/main_form_document.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class LayerDialogsLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    locale_ = SLocale();
    // English is set so that the dialog title checked below is the English one; TearDown restores
    // the earlier locale.
    SetSLocale(kLocaleEnglish);
  }
  void TearDown() override {
    DocumentCommandHooks() = TDocumentCommandHooks();
    SetSLocale(locale_);
  }
  int locale_ = 0;
};

TEST_F(LayerDialogsLinkTest, HomogenisationValueIsClampedAndBadTextIsFull) {
  // Each row pairs typed text with the expected value. Text that is not a number gives 255, 300 is
  // clamped to 255, -5 is raised to 0, and 128 is kept.
  const std::pair<const char*, int> rows[] = {{"abc", 255}, {"300", 255}, {"-5", 0}, {"128", 128}};
  for (const auto& [typed, want] : rows) {
    // Stands in for running the dialog: it fills the box and reports acceptance, and it refuses
    // any dialog that is not a TFormHomo.
    DocumentCommandHooks().runDialog = [typed = typed](QDialog* d) {
      auto* f = qobject_cast<TFormHomo*>(d);
      if (!f) return false;
      f->EditValue->setText(QString::fromLatin1(typed));
      return true;
    };
    int value = -1;
    ASSERT_TRUE(LayerHomogenDialog(TBpp32(0xFF000000u), &value)) << typed;
    EXPECT_EQ(value, want) << typed;
  }
  // A runner that reports no acceptance acts as a cancelled dialog, and LayerHomogenDialog then
  // returns false.
  DocumentCommandHooks().runDialog = [](QDialog*) { return false; };
  int value = -1;
  EXPECT_FALSE(LayerHomogenDialog(TBpp32(0xFF000000u), &value));
}

TEST_F(LayerDialogsLinkTest, SizeDialogKeepsTheLayersProportionsWithItsDpiBoxOff) {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc(&align, &system);
  doc.Initialize(100, 100, kLayer32bpp);
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    auto* f = qobject_cast<TFormCanvasReso*>(d);
    if (!f) return false;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Scale Layer Size"));
    EXPECT_FALSE(f->EditDpi->isEnabled());
    EXPECT_EQ(f->EditWidth->text(), QStringLiteral("200"));
    f->EditWidth->setText(QStringLiteral("100"));
    // WidthKeyUp lets the model recompute the height at the layer's ratio: 200 by 50 becomes 100
    // by 25.
    f->model.WidthKeyUp();
    return true;
  };
  double w = 0, h = 0;
  ASSERT_TRUE(LayerSizeDialog(&doc, 200, 50, &w, &h));
  EXPECT_DOUBLE_EQ(w, 100.0);
  EXPECT_DOUBLE_EQ(h, 25.0);
}

}  // namespace
}  // namespace sarn
