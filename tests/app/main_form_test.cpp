#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>

namespace sarn {
namespace {

int g_argc = 1;
char g_arg0[] = "tests_app";
char* g_argv[] = {g_arg0, nullptr};

TEST(MainForm, OpensAsTheEmptyFrameWithItsCaption) {
  QApplication app(g_argc, g_argv);
  TMainForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("tavrik+ (64bit)"));
  EXPECT_EQ(form.objectName(), QStringLiteral("TMainForm"));
  EXPECT_NE(qobject_cast<QMdiArea*>(form.centralWidget()), nullptr);
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace sarn
