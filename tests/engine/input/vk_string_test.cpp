/*
 * Checks the names VKString gives to virtual-key codes, and that codes without a name give an
 * empty string. Beyond the plain names, the samples cover the ends of runs such as digits 48 to
 * 57, letters 65 to 90, keypad 96 to 105 and F1 to F24 at 112 to 135. They also include two
 * Japanese names at 28 and 29.
 */
#include "engine/input/vk_string.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(VKString, NamedCodes) {
  struct Case {
    uint16_t vk;
    const char16_t* name;
  };
  // Only the named ends of each run are sampled, so a code inside a run, such as 50, is not
  // checked here.
  const Case cases[] = {
      {3, u"Break"},
      {8, u"BackSpace"},
      {9, u"Tab"},
      {13, u"Enter"},
      {16, u"Shift"},
      {17, u"Ctrl"},
      {18, u"Alt"},
      {19, u"Pause"},
      {27, u"Esc"},
      {28, u"変換"},
      {29, u"無変換"},
      {32, u"Space"},
      {33, u"PageUp"},
      {34, u"PageDown"},
      {35, u"End"},
      {36, u"Home"},
      {37, u"Left"},
      {38, u"Up"},
      {39, u"Right"},
      {40, u"Down"},
      {42, u"Print"},
      {44, u"Snapshot"},
      {47, u"Help"},
      {48, u"0"},
      {49, u"1"},
      {57, u"9"},
      {65, u"A"},
      {90, u"Z"},
      {91, u"Windows(Left)"},
      {93, u"Application"},
      {95, u"Sleep"},
      {96, u"Num0"},
      {97, u"Num1"},
      {105, u"Num9"},
      {106, u"*"},
      {108, u","},
      {111, u"/"},
      {112, u"F1"},
      {121, u"F10"},
      {135, u"F24"},
      {144, u"NumLock"},
      {145, u"ScrollLock"},
      {160, u"Shift(L)"},
      {165, u"Alt(R)"},
      {166, u"Browser Back"},
      {172, u"Browser Home"},
      {173, u"Volume Mute"},
      {175, u"Volume Up"},
      {176, u"Media Next"},
      {177, u"Media Prev"},
      {178, u"Media Stop"},
      {179, u"Media Play/Stop"},
      {180, u"Launch Mail"},
      {181, u"Launch Select"},
      {182, u"App1"},
      {183, u"App2"},
  };
  for (const Case& c : cases) EXPECT_EQ(VKString(c.vk), c.name) << c.vk;
}

TEST(VKString, CodesWithoutNameAreEmpty) {
  // The unnamed codes include gaps between named runs and codes past one byte, such as 256 and
  // 65535, which must also give an empty string.
  for (uint16_t vk : {0,  1,  2,  4,  5,  6,  7,   10,  11,  12,  14,  15,  20,  21,  26,
                      30, 31, 41, 58, 64, 94, 136, 143, 146, 159, 184, 186, 255, 256, 65535}) {
    EXPECT_TRUE(VKString(vk).empty()) << vk;
  }
}

}  // namespace
}  // namespace sarn
