#pragma once
// What the 3D editor's parameter pages compute from their fields, kept apart from
// the widgets: field texts to numbers, the bounds of division and step counts, the
// plane templates, the plane's cell-size labels and the mesh proportion rule.

#include <QString>

#include <string>

namespace sarn {

struct TPrimitive3DObj;

// Division and step counts, typed or stepped, are held to this range: a count of 0
// would divide by zero and a huge one would have the renderer draw without end.
constexpr int kObject3DCountMin = 1;
constexpr int kObject3DCountMax = 1024;
int ClampObject3DCount(int count);

// A plain decimal number (blanks around, a sign, a point) in the C locale; false for
// anything else, including infinities and NaN.
bool ParseObject3DSize(const QString& text, double* value);
// A whole number (blanks around allowed); false for anything else or out of int.
bool ParseObject3DCount(const QString& text, int* value);

// The plane templates of ComboBoxPlaneTemplate, in the list's order.
struct TPlaneTemplate3D {
  const char16_t* name;
  double x, z;  // cm
  int divlong, divshort;
};
constexpr int kPlaneTemplate3DCount = 5;
const TPlaneTemplate3D& PlaneTemplate3D(int index);  // index in 0 .. 4

// "91 cm": one cell of a side `size` cut into `count` parts; empty for a count
// below 1 (a plane read from a file may carry one).
std::u16string PlaneCellLabel(double size, int count);

// The proportion rule of the mesh page: the target sizes (x, y, z) that keep the
// mesh's extents in proportion when axis (0 x, 1 y, 2 z) is given size s. An axis
// whose extent is 0 gives no ratio: then the other two sizes stay as `now` holds them.
void ProportionalObjSize(const TPrimitive3DObj& now, int axis, double s, double out[3]);

}  // namespace sarn
