/*
 * Returns the top-left corner for a new w by h object: the typed point for item 0, the view centre
 * less half the size for item 1, or the canvas centre less half for any other item.
 */
#include "app/objects/object_add_origin.h"

#include "engine/util/units.h"

namespace sarn {

TObjectAddOrigin ObjectAddOrigin(int item, double typedX, double typedY, double viewX, double viewY, int w, int h,
                                 int docWidth, int docHeight) {
  switch (item) {
    case 0:
      return {TruncInt(typedX), TruncInt(typedY)};
    case 1:
      return {TruncInt(viewX - w / 2), TruncInt(viewY - h / 2)};
    default:
      return {docWidth / 2 - w / 2, docHeight / 2 - h / 2};
  }
}

}  // namespace sarn
