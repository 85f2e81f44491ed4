#pragma once
// The vertical scroll bar beside the 3D object list. The window owns the real
// control; the list sees it through this interface. CList3DScrollBarState keeps the
// state in memory, for tests and for use without a window.

#include "engine/util/scroll_bar_fit.h"

namespace sarn {

class IList3DScrollBar {
 public:
  virtual ~IList3DScrollBar() = default;
  virtual TScrollBarState State() const = 0;
  // Applies range, steps, page, position and enabled state to the control.
  virtual void SetState(const TScrollBarState& state) = 0;
};

class CList3DScrollBarState final : public IList3DScrollBar {
 public:
  CList3DScrollBarState() {
    state.enabled = false;
    state.page = 0;
  }
  TScrollBarState State() const override { return state; }
  void SetState(const TScrollBarState& s) override { state = s; }

  TScrollBarState state;
};

}  // namespace sarn
