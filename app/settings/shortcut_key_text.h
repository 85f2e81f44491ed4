#pragma once
// Key texts of bindings ("N", "5", "F1", "Del", "PgDn", "BkSp", ";") to Qt keys and
// back. The table is our own: Qt's text parser knows neither "BkSp" nor "PgDn".

#include <QKeySequence>

#include <string>

class QKeyEvent;

namespace sarn {

// The Qt key (Qt::Key value) a key text names; 0 for a text that names no key.
int KeyOfKeyText(const std::u16string& keyText);

// The shortcut of a binding: the modifiers that are set and the key; empty when the
// key text names no key (an unbound command among them).
QKeySequence BindingSequence(bool ctrl, bool shift, bool alt, const std::u16string& keyText);

// The key text under which a key can be bound, for the key the physical key gives
// without Shift (Qt::Key value) and the event's modifiers: digits, letters, F1-F12,
// the editing and arrow keys and the punctuation keys that give ":", ";", ",", ".",
// "@", "[", "\" or "]". Empty for every other key (Space, Tab, Enter, Esc, the
// modifiers alone, the keypad, ...).
std::u16string CapturedKeyText(int unshiftedKey, Qt::KeyboardModifiers modifiers);

// The key text of a key press as the capture dialog names it.
std::u16string CapturedKeyText(const QKeyEvent& event);

}  // namespace sarn
