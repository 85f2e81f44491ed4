#pragma once
// A shown main window with its palettes and one 64 x 64 page of one 32-bit layer,
// active and holding the input focus: the setting in which keys are pressed.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTest>

#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "platform/dialog_services.h"
#include "platform/qt/qt_ui_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {

class CShownMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The held keys are tracked as the program tracks them, from before the window.
    services_.Install();
    // A page closed with changes is closed without saving.
    dialogs_.answer = kIdNo;
    SetDialogServices(&dialogs_);
    form_ = std::make_unique<TMainForm>();
    form_->resize(1000, 700);
    form_->show();
    host_ = std::make_unique<CShellPaletteHost>(form_.get());
    palettes_ = std::make_unique<CPalettes>(host_.get(), form_.get());
    form_->SetPalettes(palettes_.get());
    child_ = form_->CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child_, nullptr);
    form_->MDIArea()->setActiveSubWindow(child_);
    Activate(form_.get());
  }
  void TearDown() override {
    form_->SetPalettes(nullptr);
    palettes_.reset();
    form_.reset();
    SetDialogServices(nullptr);
  }

  static void Activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  CQtUiServices services_;
  CRecordingDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<CShellPaletteHost> host_;
  std::unique_ptr<CPalettes> palettes_;
  TMDIChild* child_ = nullptr;
};

}  // namespace sarn::test
