#pragma once
// Input given from the driver's own process through the X server's XTEST extension.

#include <QStringList>

namespace sarn::e2e {

// Gives the input of xdotool's arguments ("mousemove 10 20 click 1", "key ctrl+s",
// "keydown alt", ...) and returns once the X server has it. False, with nothing
// given, for a command or key it does not give: xdotool is then to give it.
bool FakeInput(const QStringList& args);

}  // namespace sarn::e2e
