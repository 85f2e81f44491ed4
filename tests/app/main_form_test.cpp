#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QPixmap>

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

  // A picture of the window, for a person to look at (run under xvfb-run to see the
  // real window manager's frame; offscreen renders the client area alone).
  QImage shot = form.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), form.size() * shot.devicePixelRatio());
  QDir().mkpath(QStringLiteral("screenshots"));
  EXPECT_TRUE(shot.save(QStringLiteral("screenshots/main_form.png")));
}

}  // namespace
}  // namespace sarn
