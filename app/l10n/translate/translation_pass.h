#pragma once
// The translation pass: the main menu and every window that does not translate
// itself, translated once at the main window's first activation; and the run of a
// single translator once per window instance.

#include <functional>

class QWidget;

namespace sarn {

struct TTranslatorEntry;

// Calls the 63 translators of the pass in their order, each once. Windows that are
// made later are translated when they register.
void TavrikMenuTranslate();

// The pass has run for the main window registered now.
bool TranslationPassRan();
// A new main window starts a new run: the pass has not run for it.
void ForgetTranslationPass();

// Runs the translator for the window unless it already ran for that instance.
void RunTranslatorOnce(const TTranslatorEntry& entry, QWidget* window);

// Called with each translator's name just before the pass or a late registration
// runs it (tests count and order the calls); null ends it.
void SetTranslatorCallObserver(std::function<void(const char* name)> observer);

}  // namespace sarn
