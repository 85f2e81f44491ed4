#pragma once
// Runs something once when a palette is first used: a floating window at its first
// activation, a docked one (a child of another window) at the first click or focus
// inside it.

#include <functional>

class QWidget;

namespace sarn {

// `run` is called once, at the first of those events; never when the window goes
// first. Works for the window whether it floats or is docked at that moment.
void RunAtFirstActivation(QWidget* window, std::function<void()> run);

}  // namespace sarn
