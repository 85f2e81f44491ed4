// The main window's caption is built anew each time: the program's name and, while
// the canvas window is maximised, that window's caption once in brackets, however
// often the document is saved, zoomed or the window activated.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_commands.h"
#include "engine/document/manga_engine.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

const QString kName = QStringLiteral("tavrik+ (64bit)");

TEST(MainTitleTest, AMaximisedCanvasIsNamedOnceOverSeveralSaves) {
  test::App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TMainForm form;
  form.show();
  TMDIChild* child = form.CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFF336699u), -1);
  ASSERT_NE(child, nullptr);
  form.MDIArea()->setActiveSubWindow(child);
  child->showMaximized();
  QApplication::processEvents();
  auto expected = [&] { return kName + QStringLiteral(" - [") + child->windowTitle() + QLatin1Char(']'); };
  EXPECT_EQ(form.windowTitle(), expected());

  child->core->title = (dir.path() + QStringLiteral("/page.vyp")).toStdU16String();
  child->UpdateCaption();
  EXPECT_EQ(form.windowTitle(), expected());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // A dialog or a progress window takes the activation away and gives it back.
    form.MDIArea()->setActiveSubWindow(nullptr);
    form.MDIArea()->setActiveSubWindow(child);
    ASSERT_TRUE(ActionFileSaveExecute(form));
    child->Zoom(i % 2 ? 1.0 : 2.0);
    child->UpdateCaption();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), expected());
    EXPECT_EQ(form.windowTitle().count(QStringLiteral(" - [")), 1);
  }
  child->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), kName);
  form.close();
}

}  // namespace
}  // namespace sarn
