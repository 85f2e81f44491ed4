/*
 * Checks ShowDialog against CFakeDialogs, which records the owner, caption, text and style of each
 * request and returns the preset answer. Constructing a CFakeDialogs is all a test does to route
 * dialogs to it. The tests cover three things: the caption falling back to the global dialog
 * title, the style word built from a type and a button set, and the mapping of system answer codes
 * to engine numbers. The last test constructs no fake and checks that every dialog then gives its
 * neutral result.
 */
#include "engine/util/show_dialog.h"

#include <gtest/gtest.h>

#include "engine/util/color_dialog.h"
#include "engine/util/folder_dialog.h"
#include "platform/dialog_services.h"
#include "tests/engine/util/fake_dialogs.h"

namespace sarn {
namespace {

TEST(ShowDialog, CaptionFallsBackToTheDialogTitle) {
  CFakeDialogs fake;
  // The dialog title is global state shared by all tests, so it is reset to empty at the end.
  SetDialogTitle(u"tavrik+");
  fake.answer = kIdOk;
  // The fake's own address serves as an opaque window handle; the test only compares it with what
  // the fake records.
  auto owner = reinterpret_cast<ViewWindow>(&fake);
  // This form takes no caption, so the title set above is used.
  ShowDialog(owner, u"text", kDialogInformation, kDialogOk);
  EXPECT_EQ(fake.caption, u"tavrik+");
  EXPECT_EQ(fake.text, u"text");
  EXPECT_EQ(fake.owner, owner);
  // An empty caption counts as missing and also falls back to the title.
  ShowDialog(nullptr, u"", u"more", kDialogNone, kDialogOk);
  EXPECT_EQ(fake.caption, u"tavrik+");
  ShowDialog(nullptr, u"Own caption", u"more", kDialogNone, kDialogOk);
  EXPECT_EQ(fake.caption, u"Own caption");
  SetDialogTitle(u"");
}

TEST(ShowDialog, StyleFromTypeAndButtons) {
  CFakeDialogs fake;
  struct Case {
    int type, buttons;
    uint32_t style;
  };
  // The type sets one part of the style and the buttons another: warning with OK/cancel gives 0x31
  // and warning with retry/cancel 0x35, differing only in the low digit. Type 9 and button 9 are
  // outside the enums and give 0.
  const Case cases[] = {{kDialogNone, kDialogOk, 0x00},          {kDialogInformation, kDialogOk, 0x40},
                        {kDialogWarning, kDialogOkCancel, 0x31}, {kDialogQuestion, kDialogYesNo, 0x24},
                        {kDialogQuestion, kDialogYesNoCancel, 0x23}, {kDialogWarning, kDialogRetryCancel, 0x35},
                        {9, 9, 0x00}};  // unknown values: no icon, a plain OK box
  for (const Case& c : cases) {
    // The fake keeps only the style of the latest call, so each case is checked right after its
    // own call.
    ShowDialog(nullptr, u"x", static_cast<TDialogType>(c.type), static_cast<TDialogButton>(c.buttons));
    EXPECT_EQ(fake.style, c.style) << c.type << "/" << c.buttons;
  }
}

TEST(ShowDialog, AnswersMapToTheEngineNumbers) {
  CFakeDialogs fake;
  struct Case {
    int system;
    int expected;
  };
  // Only the five answers the engine knows map to 1 through 5; abort, ignore, zero, negative and
  // unknown codes all become 0.
  const Case cases[] = {{kIdOk, 1},    {kIdCancel, 2}, {kIdYes, 3},    {kIdNo, 4},  {kIdRetry, 5},
                        {kIdAbort, 0}, {kIdIgnore, 0}, {0, 0},         {-1, 0},     {99, 0}};
  for (const Case& c : cases) {
    fake.answer = c.system;
    // The same yes/no/cancel box is used for every answer, so OK and Retry still map to 1 and 5
    // although those buttons are not in it.
    EXPECT_EQ(ShowDialog(nullptr, u"x", kDialogQuestion, kDialogYesNoCancel), c.expected) << c.system;
  }
}

TEST(ShowDialog, HeadlessShowsNothingAndAnswersZero) {
  // No CFakeDialogs exists here, so nothing receives the request and the answer is 0.
  EXPECT_EQ(ShowDialog(nullptr, u"x", kDialogQuestion, kDialogYesNo), 0);
  uint32_t colour = 0x00ABCDEF;
  // A colour dialog that is not shown returns false and leaves the colour untouched.
  EXPECT_FALSE(ColorDialog(nullptr, kColorDialogAppFlags, &colour));
  EXPECT_EQ(colour, 0x00ABCDEFu);
  // The folder dialog gives an empty path.
  EXPECT_EQ(CFolderDialog().GetPath(nullptr), u"");
}

}  // namespace
}  // namespace sarn
