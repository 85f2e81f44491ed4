/*
 * Turns the 3D pages' field texts into numbers and derives what the pages show or store from them.
 * It covers held counts, plane templates by index, per-cell size labels and the proportional sizes
 * of a mesh. No widget is touched here, so the rules can be used apart from the pages.
 */
#include "app/objects/object_3d_page_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/palettes/up_down.h"
#include "engine/3d/object_3d.h"
#include "engine/util/string_util.h"

namespace sarn {

namespace {

const TPlaneTemplate3D kPlaneTemplates3D[kPlaneTemplate3DCount] = {
    {u"四畳半", 273, 273, 3, 3}, {u"六畳", 364, 273, 4, 3},       {u"八畳", 364, 364, 4, 4},
    {u"4x4m", 400, 400, 4, 4},   {u"16x16m", 1600, 1600, 16, 16},
};

}  // namespace

int ClampObject3DCount(int count) { return std::clamp(count, kObject3DCountMin, kObject3DCountMax); }

bool ParseObject3DSize(const QString& text, double* value) {
  const std::string s = text.trimmed().toStdString();
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // Only one leading plus is stripped. The check that follows lets through only a digit, a minus
  // or a point, so words such as "inf" or "nan" never reach from_chars.
  if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
  if (first == last ||
      !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '-' || *first == '.')) {
    return false;
  }
  double v = 0;
  const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
  // With the fixed format, an exponent such as "1e3" stops the parse at the 'e'. The ptr check
  // then rejects it, as it rejects trailing text like "12cm".
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool ParseObject3DCount(const QString& text, int* value) { return ParseWholeNumber(text, value); }

const TPlaneTemplate3D& PlaneTemplate3D(int index) {
  // An index out of range is held to the ends: 7 gives the last template and -1 the first.
  return kPlaneTemplates3D[std::clamp(index, 0, kPlaneTemplate3DCount - 1)];
}

std::u16string PlaneCellLabel(double size, int count) {
  if (count < 1) return std::u16string();
  const std::string s = DoubleToString(size / count, 2) + " cm";
  return std::u16string(s.begin(), s.end());
}

void ProportionalObjSize(const TPrimitive3DObj& now, int axis, double s, double out[3]) {
  const double extent[3] = {now.xmax - now.xmin, now.ymax - now.ymin, now.zmax - now.zmin};
  out[0] = now.x, out[1] = now.y, out[2] = now.z;
  axis = std::clamp(axis, 0, 2);
  out[axis] = s;
  // With extents 10, 20 and 40 and axis 0 set to 5, the loop gives y = 5*20/10 = 10 and z =
  // 5*40/10 = 20.
  if (extent[axis] == 0) return;
  for (int k = 0; k < 3; ++k) {
    if (k != axis) out[k] = s * extent[k] / extent[axis];
  }
}

}  // namespace sarn
