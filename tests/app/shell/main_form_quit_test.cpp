// File > Quit with unsaved pages: each page asks, the one on top first; "do not
// save" lets the quit go on, and Cancel ends it at once, with no further question
// and every page still open.

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>

#include <memory>
#include <string>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class QuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetDialogServices(&dialogs_);
    form_ = std::make_unique<TMainForm>();
    form_->show();
    for (const char16_t* title : {u"first", u"second"}) {
      TMDIChild* child = form_->CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
      ASSERT_NE(child, nullptr);
      child->core->title = title;
      child->core->modified = true;
      child->undo.changeCount = 1;
    }
  }
  void TearDown() override {
    SetDialogServices(nullptr);
    for (QMdiSubWindow* w : form_->MDIArea()->subWindowList()) qobject_cast<TMDIChild*>(w)->core->modified = false;
    form_.reset();
  }
  // The page each question named, in order.
  std::u16string Asked() const {
    std::u16string pages;
    for (const std::u16string& text : dialogs_.texts) pages += text.substr(text.rfind(u'\n') + 1) + u";";
    return pages;
  }
  void Quit() { form_->Item(QStringLiteral("FileQuitItem"))->trigger(); }

  test::CRecordingDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(QuitTest, CancelEndsTheQuitAtTheFirstQuestion) {
  dialogs_.answer = kIdCancel;
  Quit();
  EXPECT_EQ(Asked(), u"second;");
  EXPECT_EQ(form_->MDIArea()->subWindowList().size(), 2);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(QuitTest, DoNotSaveClosesEveryPageAndTheWindow) {
  dialogs_.answer = kIdNo;
  Quit();
  EXPECT_EQ(Asked(), u"second;first;");
  EXPECT_TRUE(form_->MDIArea()->subWindowList().isEmpty());
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace
}  // namespace sarn
