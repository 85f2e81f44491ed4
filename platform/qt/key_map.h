#pragma once
// Qt keys to the Windows virtual-key numbers that the engine keeps as its key codes
// (shortcut files and key names store them). One table for the whole program.

#include <cstdint>

namespace sarn {

// The modifier and space keys' virtual-key numbers, which the windows test in the
// engine's key state.
constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkControl = 0x11;
constexpr uint16_t kVkMenu = 0x12;  // Alt
constexpr uint16_t kVkSpace = 0x20;

// The virtual-key number of a Qt key (Qt::Key value) with the given keyboard
// modifiers (Qt::KeyboardModifiers, for keypad keys); 0 when the key has none.
uint16_t QtKeyToVirtualKey(int qtKey, unsigned modifiers);

}  // namespace sarn
