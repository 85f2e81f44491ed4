/*
 * Converts between the key texts stored in bindings and Qt key codes. KeyOfKeyText reads a stored
 * text as a key: single characters, F1 to F24, or the words in kNamedKeys. BindingSequence adds
 * the modifiers to that key. CapturedKeyText goes the other way for the capture dialog and names a
 * narrower set: F1 to F12 and the entries of kCapturedKeys. Every text CapturedKeyText gives reads
 * back to the same key through KeyOfKeyText, because Qt numbers letters, digits and these
 * punctuation keys by their ASCII codes.
 */
#include "app/settings/shortcut_key_text.h"

#include <QKeyEvent>

#include "platform/qt/unshifted_key.h"

namespace sarn {

namespace {

struct TNamedKey {
  const char16_t* text;
  int key;
};

// The keys named by a word; every other key text is one character. Tab is not
// among them: it is the main window's own key for hiding the palettes.
constexpr TNamedKey kNamedKeys[] = {
    {u"BkSp", Qt::Key_Backspace}, {u"Enter", Qt::Key_Return},
    {u"Esc", Qt::Key_Escape},     {u"Space", Qt::Key_Space}, {u"PgUp", Qt::Key_PageUp},
    {u"PgDn", Qt::Key_PageDown},  {u"End", Qt::Key_End},     {u"Home", Qt::Key_Home},
    {u"Left", Qt::Key_Left},      {u"Up", Qt::Key_Up},       {u"Right", Qt::Key_Right},
    {u"Down", Qt::Key_Down},      {u"Ins", Qt::Key_Insert},  {u"Del", Qt::Key_Delete},
};

// The keys the capture dialog names besides letters, digits and F1-F12.
constexpr TNamedKey kCapturedKeys[] = {
    {u"BkSp", Qt::Key_Backspace}, {u"Ins", Qt::Key_Insert}, {u"Del", Qt::Key_Delete},
    {u"Home", Qt::Key_Home},      {u"End", Qt::Key_End},    {u"PgUp", Qt::Key_PageUp},
    {u"PgDn", Qt::Key_PageDown},  {u"Up", Qt::Key_Up},      {u"Down", Qt::Key_Down},
    {u"Left", Qt::Key_Left},      {u"Right", Qt::Key_Right}, {u":", Qt::Key_Colon},
    {u";", Qt::Key_Semicolon},    {u",", Qt::Key_Comma},    {u".", Qt::Key_Period},
    {u"@", Qt::Key_At},           {u"[", Qt::Key_BracketLeft}, {u"\\", Qt::Key_Backslash},
    {u"]", Qt::Key_BracketRight},
};

}  // namespace

int KeyOfKeyText(const std::u16string& keyText) {
  if (keyText.size() == 1) {
    const char16_t c = keyText[0];
    // Printable ASCII: Qt numbers these keys by their (upper-case) character.
    if (c > 0x20 && c < 0x7F) return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
    return 0;
  }
  // "F" followed by one or two digits, with no leading zero, from 1 to 24; e.g. "F12" gives Key_F1
  // + 11, while "F0", "F05" and "F25" give 0.
  if (keyText.size() >= 2 && keyText.size() <= 3 && keyText[0] == u'F') {
    int n = 0;
    for (size_t i = 1; i < keyText.size(); ++i) {
      if (keyText[i] < u'0' || keyText[i] > u'9') return 0;
      n = n * 10 + (keyText[i] - u'0');
    }
    if (keyText[1] != u'0' && n >= 1 && n <= 24) return Qt::Key_F1 + (n - 1);
    return 0;
  }
  for (const TNamedKey& named : kNamedKeys) {
    if (keyText == named.text) return named.key;
  }
  return 0;
}

QKeySequence BindingSequence(bool ctrl, bool shift, bool alt, const std::u16string& keyText) {
  const int key = KeyOfKeyText(keyText);
  if (key == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if (ctrl) modifiers |= Qt::ControlModifier;
  if (shift) modifiers |= Qt::ShiftModifier;
  if (alt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

std::u16string CapturedKeyText(int unshiftedKey, Qt::KeyboardModifiers modifiers) {
  // The keypad's keys are not bound, whatever they give.
  if (modifiers & Qt::KeypadModifier) return {};
  // Letters and digits name themselves because their Qt codes are their characters.
  const int key = unshiftedKey;
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return std::u16string(1, static_cast<char16_t>(key));
  // Only F1 to F12 are named; e.g. Key_F11 gives n = 11, so the text is "F" followed by "1" and
  // "1".
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    const int n = key - Qt::Key_F1 + 1;
    std::u16string text = u"F";
    if (n >= 10) text += static_cast<char16_t>(u'0' + n / 10);
    text += static_cast<char16_t>(u'0' + n % 10);
    return text;
  }
  for (const TNamedKey& captured : kCapturedKeys) {
    if (captured.key == key) return captured.text;
  }
  return {};
}

// UnshiftedKey gives the key without Shift, so Shift+1 is captured as "1" with Shift held, not as
// the symbol it types.
std::u16string CapturedKeyText(const QKeyEvent& event) { return CapturedKeyText(UnshiftedKey(event), event.modifiers()); }

}  // namespace sarn
