#pragma once
// The vertical scroll bar of the project panel. The window owns the real control;
// the panel sees it through this interface, reading and setting its range and
// position as a TScrollBarState. CProjectScrollBarState keeps the state in memory,
// for tests and for use without a window.

#include "engine/util/scroll_bar_fit.h"

namespace sarn {

class IProjectScrollBar {
 public:
  virtual ~IProjectScrollBar() = default;
  virtual TScrollBarState State() const = 0;
  // Applies range, steps, page, position and enabled state to the control.
  virtual void SetState(const TScrollBarState& state) = 0;
};

class CProjectScrollBarState final : public IProjectScrollBar {
 public:
  CProjectScrollBarState() {
    state.enabled = false;
    state.page = 0;
  }
  TScrollBarState State() const override { return state; }
  void SetState(const TScrollBarState& s) override { state = s; }

  TScrollBarState state;
};

}  // namespace sarn
