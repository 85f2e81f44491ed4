/*
 * Builds the display texts of an object list entry from the object's kind and stored parameters.
 * Numbers are formatted with std::to_chars, so they do not depend on the process locale. Box, roof
 * and stairway share one three-size suffix.
 */
#include "engine/3d/object_3d_caption.h"

#include <charconv>

#include "engine/util/string_util.h"

namespace sarn {

namespace {

// Sizes always show two decimals ("100.00"), in the C locale.
std::u16string CaptionNumber3D(double value) {
  char buffer[64];
  // Fixed notation with two decimals: 100 gives "100.00" and 0.5 gives "0.50". A value such as
  // 1e100 needs more than 64 characters, so to_chars fails and "?" is shown.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (result.ec != std::errc()) return u"?";
  return std::u16string(buffer, result.ptr);
}

std::u16string CaptionSizes3D(double x, double y, double z) {
  // Supplies the closing " cm]"; each caller writes the kind's name and the opening "[" itself.
  return CaptionNumber3D(x) + u" x " + CaptionNumber3D(y) + u" x " + CaptionNumber3D(z) + u" cm]";
}

}  // namespace

std::u16string Object3DCaption(const CObject3D& object) {
  switch (object.type) {
    case kPrimitive3DCamera:
      // A default camera gets the same leading "*" that Object3DListName puts before its name.
      return std::u16string(object.camera.defaultCamera ? u"*" : u"") + u"Camera [" +
             CaptionNumber3D(object.camera.angle) + u" deg]";
    case kPrimitive3DBox:
      return u"Box [" + CaptionSizes3D(object.box.x, object.box.y, object.box.z);
    case kPrimitive3DPlaneXZ:
      return u"Plane [" + CaptionNumber3D(object.plane.x) + u" x " + CaptionNumber3D(object.plane.z) + u" cm]";
    case kPrimitive3DRoof:
      return u"Roof [" + CaptionSizes3D(object.roof.x, object.roof.y, object.roof.z);
    case kPrimitive3DStairway:
      return u"Stairway [" + CaptionSizes3D(object.stairway.x, object.stairway.y, object.stairway.z);
    case kPrimitive3DObj:
      // Meshes show their vertex count rather than sizes, e.g. "Obj [8 vertices]" for a cube.
      return u"Obj [" + IntToStringN(object.vertices.Count()) + u" vertices]";
    default:
      return std::u16string();
  }
}

std::u16string Object3DListName(const CObject3D& object) {
  if (object.type == kPrimitive3DCamera && object.camera.defaultCamera) return u"*" + object.name;
  return object.name;
}

}  // namespace sarn
