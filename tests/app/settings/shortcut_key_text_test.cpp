// Key texts to Qt keys and the keys the capture dialog names.

#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <string>

#include "app/settings/shortcut_key_text.h"

namespace sarn {
namespace {

std::string Narrow(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

TEST(ShortcutKeyText, KeyTextsNameTheirKeys) {
  struct Case {
    const char16_t* text;
    int key;
  } cases[] = {
      {u"A", Qt::Key_A},          {u"Z", Qt::Key_Z},         {u"0", Qt::Key_0},
      {u"9", Qt::Key_9},          {u"F1", Qt::Key_F1},       {u"F12", Qt::Key_F12},
      {u"F24", Qt::Key_F24},      {u"Del", Qt::Key_Delete},  {u"Ins", Qt::Key_Insert},
      {u"BkSp", Qt::Key_Backspace}, {u"PgUp", Qt::Key_PageUp}, {u"PgDn", Qt::Key_PageDown},
      {u"Home", Qt::Key_Home},    {u"End", Qt::Key_End},     {u"Left", Qt::Key_Left},
      {u"Up", Qt::Key_Up},        {u"Right", Qt::Key_Right}, {u"Down", Qt::Key_Down},
      {u";", Qt::Key_Semicolon},  {u":", Qt::Key_Colon},     {u"-", Qt::Key_Minus},
      {u"@", Qt::Key_At},         {u"[", Qt::Key_BracketLeft}, {u"]", Qt::Key_BracketRight},
      {u"\\", Qt::Key_Backslash}, {u",", Qt::Key_Comma},     {u".", Qt::Key_Period},
      {u"Esc", Qt::Key_Escape},   {u"Space", Qt::Key_Space},
      // Texts that name no key: none, modifiers, Tab (the main window's own), typos.
      {u"", 0},                   {u"Ctrl", 0},              {u"Tab", 0},
      {u"F0", 0},                 {u"F25", 0},               {u"F01", 0},
      {u"Pgdn", 0},               {u"FX", 0},                {u" ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyOfKeyText(c.text), c.key) << Narrow(c.text);
  // A lower-case letter from a hand-edited file names its key too.
  EXPECT_EQ(KeyOfKeyText(u"n"), Qt::Key_N);
}

TEST(ShortcutKeyText, BindingsCarryTheirModifiersAndNeedAKey) {
  EXPECT_EQ(BindingSequence(true, true, false, u"N"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  EXPECT_EQ(BindingSequence(false, false, true, u"PgDn"), QKeySequence(Qt::ALT | Qt::Key_PageDown));
  EXPECT_EQ(BindingSequence(false, false, false, u"BkSp"), QKeySequence(Qt::Key_Backspace));
  EXPECT_TRUE(BindingSequence(true, false, false, u"").isEmpty());
  EXPECT_TRUE(BindingSequence(false, false, false, u"").isEmpty());
  EXPECT_TRUE(BindingSequence(true, true, true, u"Nope").isEmpty());
}

// The keys the capture dialog names: the digits, the letters, F1-F12, eleven editing
// and arrow keys and the eight punctuation keys; every one named back to its key.
TEST(ShortcutKeyText, TheCaptureNamesSixtySevenKeysEachBackToItself) {
  std::set<std::u16string> texts;
  auto scan = [&](int from, int to) {
    for (int key = from; key <= to; ++key) {
      const std::u16string text = CapturedKeyText(key, Qt::NoModifier);
      if (text.empty()) continue;
      EXPECT_TRUE(texts.insert(text).second) << Narrow(text);
      EXPECT_EQ(KeyOfKeyText(text), key) << Narrow(text);
      // Modifiers do not change the name.
      EXPECT_EQ(CapturedKeyText(key, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier), text);
    }
  };
  scan(0x20, 0xFF);
  scan(Qt::Key_Escape, Qt::Key_Escape + 0x100);
  EXPECT_EQ(texts.size(), 67u);
  for (const char16_t* text : {u":", u";", u",", u".", u"@", u"[", u"\\", u"]", u"BkSp", u"PgDn", u"F12"})
    EXPECT_EQ(texts.count(text), 1u) << Narrow(text);

  // Keys that cannot be bound from the dialog.
  for (int key : {int(Qt::Key_Space), int(Qt::Key_Tab), int(Qt::Key_Return), int(Qt::Key_Enter),
                  int(Qt::Key_Escape), int(Qt::Key_Minus), int(Qt::Key_Slash), int(Qt::Key_AsciiCircum),
                  int(Qt::Key_Control), int(Qt::Key_Shift), int(Qt::Key_Alt), int(Qt::Key_F13),
                  int(Qt::Key_Plus)})
    EXPECT_EQ(CapturedKeyText(key, Qt::NoModifier), u"") << key;
  // The keypad's keys, whatever they give.
  EXPECT_EQ(CapturedKeyText(Qt::Key_5, Qt::KeypadModifier), u"");
  EXPECT_EQ(CapturedKeyText(Qt::Key_Home, Qt::KeypadModifier), u"");
}

}  // namespace
}  // namespace sarn
