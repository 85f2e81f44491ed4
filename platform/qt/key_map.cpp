/*
 * Turns a Qt key code into the Windows virtual-key number the engine stores. The keypad keys are
 * tried first, then the ranges that convert by arithmetic, and last a linear scan of a fixed table
 * for every other key.
 */
#include "platform/qt/key_map.h"

#include <Qt>

namespace sarn {
namespace {

// One table row: a Qt::Key value and the virtual-key number it becomes.
struct KeyPair {
  int qt;
  uint16_t vk;
};

// Keys whose virtual-key number is not their character code.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},     {Qt::Key_Return, 0x0D},   {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11},  {Qt::Key_Alt, 0x12},
    {Qt::Key_AltGr, 0x12},     {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},      {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},      {Qt::Key_Select, 0x29},   {Qt::Key_Print, 0x2A},
    {Qt::Key_Execute, 0x2B},   {Qt::Key_SysReq, 0x2C},   {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},    {Qt::Key_Help, 0x2F},     {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},   {Qt::Key_Super_R, 0x5C},  {Qt::Key_Menu, 0x5D},
    {Qt::Key_Sleep, 0x5F},     {Qt::Key_NumLock, 0x90},  {Qt::Key_ScrollLock, 0x91},
    // Punctuation of a US layout (the OEM keys).
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA},    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},      {Qt::Key_Comma, 0xBC},    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},     {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},   {Qt::Key_Slash, 0xBF},    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDF},  {Qt::Key_yen, 0xDC},
    // Shifted digits of a US layout map back to their digit keys.
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},        {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},   {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},  {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    // Japanese input keys.
    {Qt::Key_Kanji, 0x19},     {Qt::Key_Muhenkan, 0x1D}, {Qt::Key_Henkan, 0x1C},
    {Qt::Key_Zenkaku_Hankaku, 0xF4},
};

// Keypad keys as Windows numbers them when Num Lock is on.
uint16_t KeypadKey(int qtKey) {
  // Digits convert by offset, so Qt::Key_5 becomes 0x60 + 5 = 0x65; 0 is returned for keys the
  // keypad does not number this way.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(0x60 + (qtKey - Qt::Key_0));
  switch (qtKey) {
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Period: return 0x6E;
    case Qt::Key_Slash: return 0x6F;
    default: return 0;
  }
}

}  // namespace

uint16_t QtKeyToVirtualKey(int qtKey, unsigned modifiers) {
  // Checked before the digit and table paths, so a keypad 7 gives 0x67 rather than '7', and a
  // keypad asterisk 0x6A rather than the '8' of the table.
  if (modifiers & Qt::KeypadModifier) {
    if (uint16_t vk = KeypadKey(qtKey)) return vk;
  }
  // Digits and capital letters share their ASCII codes with the virtual keys, for example
  // Qt::Key_A and VK 'A' are both 0x41.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
    return static_cast<uint16_t>(qtKey);  // same numbers as the virtual keys
  }
  // Function keys are contiguous in both numberings, so Qt::Key_F3 becomes 0x70 + 2 = 0x72.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return static_cast<uint16_t>(0x70 + (qtKey - Qt::Key_F1));
  }
  // The first row whose Qt key matches wins; several Qt keys can share one virtual key, such as
  // Key_Semicolon and Key_Colon both giving 0xBA.
  for (const KeyPair& k : kKeys) {
    if (k.qt == qtKey) return k.vk;
  }
  // Keys neither range nor the table covers have no virtual key, and 0 tells callers to ignore
  // them.
  return 0;
}

}  // namespace sarn
