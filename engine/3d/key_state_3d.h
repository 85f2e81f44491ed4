#pragma once
// The modifier keys the 3D editor's view and list ask about, as the window's key
// tracking saw them at the moment of the event. The window fills it before it
// routes each event; the engine never queries the keyboard itself.

namespace sarn {

struct TKeyState3D {
  bool space = false;
  bool alt = false;
  bool ctrl = false;
};

// Mouse buttons as the windows pass them: 1 left, 2 right, 4 middle.
using TButtonType = int;
constexpr TButtonType kButton3DLeft = 1;
constexpr TButtonType kButton3DRight = 2;
constexpr TButtonType kButton3DMiddle = 4;

}  // namespace sarn
