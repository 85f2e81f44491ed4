#include "engine/util/color_dialog.h"

#include <gtest/gtest.h>

#include "tests/engine/util/fake_dialogs.h"

namespace sarn {
namespace {

TEST(ColorDialog, CancelLeavesTheColourAndCustomColoursCarryOver) {
  CFakeDialogs fake;
  ColorDialogCustomColors().fill(0);
  uint32_t colour = 0xFF336699;  // the high byte is not the picker's business
  EXPECT_FALSE(ColorDialog(nullptr, kColorDialogAppFlags, &colour));
  EXPECT_EQ(colour, 0xFF336699u);
  EXPECT_EQ(fake.colorStart, 0x00336699u);
  EXPECT_EQ(fake.colorFlags, 0x103u);  // full open, any colour, start from the colour
  // The colour defined in the first call is offered in the next.
  fake.colorAccept = true;
  fake.colorChoice = 0x00010203;
  EXPECT_TRUE(ColorDialog(nullptr, kColorDialogAppFlags, &colour));
  EXPECT_EQ(colour, 0x00010203u);
  EXPECT_EQ(fake.customSeen[3], 0x00123456u);
  EXPECT_FALSE(ColorDialog(nullptr, 0, nullptr));
  ColorDialogCustomColors().fill(0);
}

}  // namespace
}  // namespace sarn
