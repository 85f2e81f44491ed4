/*
 * Tests the replaceable dialog services. The default answers each request as a dialog that was not
 * shown, and SetDialogServices installs another implementation until null restores the default.
 */
#include "platform/dialog_services.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

// Answers yes and reports success for every call, so its results can be told apart from the
// default's.
class CNullDialogs final : public IDialogServices {
 public:
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string&, uint32_t) override { return kIdYes; }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return true; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return true; }
};

TEST(DialogServices, HeadlessAnswersAsABoxThatCouldNotBeShown) {
  IDialogServices& dialogs = DialogServices();
  // The default returns 0 rather than kIdYes. It also reports failure without writing to the
  // colour or path it was given.
  EXPECT_EQ(dialogs.MessageBox(nullptr, u"c", u"t", kMbYesNo | kMbIconQuestion), 0);
  uint32_t colour = 0x00102030;
  uint32_t custom[kCustomColorCount] = {};
  EXPECT_FALSE(dialogs.ChooseColor(nullptr, kCcRgbInit, &colour, custom));
  EXPECT_EQ(colour, 0x00102030u);
  std::u16string path = u"kept";
  EXPECT_FALSE(dialogs.BrowseFolder(nullptr, u"t", &path));
  EXPECT_EQ(path, u"kept");
}

TEST(DialogServices, InstallAndRestore) {
  IDialogServices* headless = &DialogServices();
  CNullDialogs mine;
  SetDialogServices(&mine);
  EXPECT_EQ(&DialogServices(), &mine);
  EXPECT_EQ(DialogServices().MessageBox(nullptr, u"", u"", 0), kIdYes);
  SetDialogServices(nullptr);
  EXPECT_EQ(&DialogServices(), headless);
}

}  // namespace
}  // namespace sarn
