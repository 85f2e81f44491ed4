#include "platform/qt/unshifted_key.h"

#include <QChar>
#include <QGuiApplication>
#include <QKeyEvent>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace sarn {

namespace {

// A connection of our own to the display Qt draws on, for the keyboard layout; made
// on first use and kept for the run (none when it cannot be made).
Display* KeyboardDisplay() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

}  // namespace

int UnshiftedKey(const QKeyEvent& event) {
  const unsigned keycode = event.nativeScanCode();
  if (keycode < 8 || keycode > 255 || QGuiApplication::platformName() != QLatin1String("xcb")) return event.key();
  Display* display = KeyboardDisplay();
  if (!display) return event.key();
  // The layout group in use is bits 13 and 14 of the event's X state.
  const unsigned group = (event.nativeModifiers() >> 13) & 3;
  const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), static_cast<int>(group), 0);
  // Latin-1 keysyms are their characters; Qt names such keys by the upper case.
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    return QChar(static_cast<char16_t>(sym)).toUpper().unicode();
  return event.key();
}

}  // namespace sarn
