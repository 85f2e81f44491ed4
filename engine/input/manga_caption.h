#pragma once
// The texts of the status bar while the pointer is over a canvas: where the pointer
// is (or what is being dragged, measured, picked or moved) and a hint about the
// current tool. Every word comes from the engine message table, so the captions
// follow the interface language.

#include <string>

#include "engine/input/caption_input.h"

namespace sarn {

class CMangaCaption {
 public:
  // The tool hint; may be empty.
  static std::u16string Default(const TCaptionInput& in);
  // "Position ( x, y )" of the snapped pointer.
  static std::u16string Coord(const TCaptionInput& in);
  // The size (and, unless fixed aspect or from the centre, the range) of the
  // rectangle being dragged.
  static std::u16string Rect(const TCaptionInput& in);
  // How far a selection, transform, object or part has been moved; empty when
  // nothing moves.
  static std::u16string Offset(const TCaptionInput& in);
  // Distance, angle and end points of the view ruler's measurement.
  static std::u16string Ruler(const TCaptionInput& in);
  // The composite colour and the active layer's value under the pointer.
  static std::u16string Color(const TCaptionInput& in);
};

}  // namespace sarn
