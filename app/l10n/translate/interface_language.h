#pragma once
// What the language of the run asks of Qt: an interface font with the script's
// glyphs and Qt's own translations of its buttons and standard dialogs.

#include <QString>

namespace sarn {

// The interface font family for a UI language (0 Japanese, 1 English, 2 Chinese):
// Noto Sans CJK JP for Japanese and SC for Chinese when installed, else any family
// that covers the language; empty for English, which keeps the default font.
QString InterfaceFontFamilyOf(int locale);

// Loads and installs Qt's translations (qtbase) for the UI language, replacing any
// loaded before; false when the language needs none or none is installed.
bool LoadQtTranslations(int locale);

// Both for the language of the run (SLocale): the application font takes the
// family at its present size.
void ApplyInterfaceLanguage();

}  // namespace sarn
