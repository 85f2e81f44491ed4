// File > Save of a document that has a path writes it there through the window's
// save to a known path: a path whose extension cannot be written gets the window's
// own message, once, and the file is not touched.

#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include "app/canvas/mdi_child.h"
#include "app/l10n/child_str.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_commands.h"
#include "engine/document/manga_engine.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

TEST(SaveKnownPathTest, AnExtensionThatCannotBeWrittenIsNamedOnce) {
  test::App();
  test::CRecordingDialogs dialogs;
  SetDialogServices(&dialogs);
  {
    QTemporaryDir dir;
    TMainForm form;
    TMDIChild* child = form.CreateDocument(32, 32, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child, nullptr);
    form.MDIArea()->setActiveSubWindow(child);
    struct Case {
      const char* name;
      bool saved;
      std::vector<std::u16string> messages;
    } const cases[] = {
        {"page.abc", false, {ChildStr(1)}},
        {"page", false, {ChildStr(1)}},
        {"page.vyp", true, {}},
        {"page.VYP", true, {}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      dialogs.texts.clear();
      const QString path = dir.filePath(QString::fromLatin1(c.name));
      child->core->title = path.toStdU16String();
      EXPECT_EQ(ActionFileSaveExecute(form), c.saved);
      EXPECT_EQ(dialogs.texts, c.messages);
      EXPECT_EQ(QFile::exists(path), c.saved);
    }
    form.close();
  }
  SetDialogServices(nullptr);
}

}  // namespace
}  // namespace sarn
