/*
 * Checks that QtKeyToVirtualKey turns a Qt key code plus modifier flags into a 16-bit virtual-key
 * number, with 0 for keys it cannot map.
 */
#include "platform/qt/key_map.h"

#include <gtest/gtest.h>

#include <Qt>

namespace sarn {
namespace {

TEST(KeyMap, QtKeysToVirtualKeys) {
  struct Case {
    int qt;
    unsigned mods;
    uint16_t vk;
  };
  // The keypad modifier changes the result: keypad 5 gives 0x65 and keypad plus gives 0x6B. Return
  // and Enter share 0x0D. The shifted symbol Exclam maps to its unshifted key '1'.
  const Case cases[] = {
      {Qt::Key_A, 0, 'A'},          {Qt::Key_Z, 0, 'Z'},           {Qt::Key_0, 0, '0'},
      {Qt::Key_5, Qt::KeypadModifier, 0x65}, {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
      {Qt::Key_F1, 0, 0x70},        {Qt::Key_F12, 0, 0x7B},        {Qt::Key_Space, 0, 0x20},
      {Qt::Key_Shift, 0, 0x10},     {Qt::Key_Control, 0, 0x11},    {Qt::Key_Alt, 0, 0x12},
      {Qt::Key_Escape, 0, 0x1B},    {Qt::Key_Return, 0, 0x0D},     {Qt::Key_Enter, 0, 0x0D},
      {Qt::Key_Delete, 0, 0x2E},    {Qt::Key_Left, 0, 0x25},       {Qt::Key_BracketLeft, 0, 0xDB},
      {Qt::Key_Minus, 0, 0xBD},     {Qt::Key_Exclam, 0, '1'},      {Qt::Key_unknown, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QtKeyToVirtualKey(c.qt, c.mods), c.vk) << std::hex << c.qt;
  }
}

}  // namespace
}  // namespace sarn
