#pragma once
// The engine's button numbers for Qt's mouse buttons and back: 1 left (and any
// other), 2 right, 4 middle.

#include <Qt>

namespace sarn {

inline int MouseButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 1;
  }
}

// Qt's button for an engine button number.
inline Qt::MouseButton QtMouseButton(int code) {
  switch (code) {
    case 2:
      return Qt::RightButton;
    case 4:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

}  // namespace sarn
