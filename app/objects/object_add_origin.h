#pragma once
// Where the add dialog puts a new object of whole size w x h: at the typed
// position, centred on the view centre, or centred on the canvas (the dialog's
// ComboBoxPos items 0, 1 and 2). Every coordinate is truncated to a whole pixel.

namespace sarn {

struct TObjectAddOrigin {
  int x = 0;
  int y = 0;
};

// typed: the dialog's position in pixels; view: the view centre in image pixels.
TObjectAddOrigin ObjectAddOrigin(int item, double typedX, double typedY, double viewX, double viewY, int w, int h,
                                 int docWidth, int docHeight);

}  // namespace sarn
