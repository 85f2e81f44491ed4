/*
 * Tests CFolderDialog::GetPath against CFakeDialogs, which takes the place of the system folder
 * picker while it lives and records the title it was shown.
 */
#include "engine/util/folder_dialog.h"

#include <gtest/gtest.h>

#include "tests/engine/util/fake_dialogs.h"

namespace sarn {
namespace {

TEST(FolderDialog, PathGetsATrailingSeparator) {
  CFakeDialogs fake;
  CFolderDialog dialog;
  struct Case {
    bool accept;
    std::u16string chosen, expected;
  };
  // A separator is added only when the path lacks one, and an empty choice stays empty. A
  // cancelled dialog gives an empty path, whatever path the fake holds.
  const Case cases[] = {{true, u"/home/u/Pictures", u"/home/u/Pictures/"},
                        {true, u"/home/u/Pictures/", u"/home/u/Pictures/"},
                        {true, u"/", u"/"},
                        {true, u"", u""},
                        {false, u"/ignored", u""}};
  for (const Case& c : cases) {
    fake.folderAccept = c.accept;
    fake.folder = c.chosen;
    EXPECT_EQ(dialog.GetPath(nullptr), c.expected);
  }
  EXPECT_EQ(fake.folderTitle, u"フォルダを選択してください");
}

}  // namespace
}  // namespace sarn
