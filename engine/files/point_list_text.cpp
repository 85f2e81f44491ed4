/*
 * Turns point lists into comma-joined number text and back. Writers append each coordinate through
 * Append. Readers first split the whole text into numbers with Numbers and only then clear and
 * fill the output, so a bad piece leaves the caller's list untouched.
 */
#include "engine/files/point_list_text.h"

#include <cmath>

#include "engine/files/value_text.h"
#include "engine/files/xml_values.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

// The numbers of the list in order; false at the first piece that is no number.
bool Numbers(const std::string& text, std::vector<double>* out) {
  size_t start = 0;
  // The bound is <= so the piece after the last comma is read too. For "1,2," the pieces are "1",
  // "2" and an empty one that is skipped. Empty text gives no numbers and true.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      double v = 0.0;
      if (!StringToDouble(text.substr(start, end - start), &v) || !std::isfinite(v)) return false;
      // Each value must lie within kMaxCoordinate, so the page can hold it.
      if (std::fabs(v) > kMaxCoordinate) return false;
      out->push_back(v);
    }
    start = end + 1;
  }
  return true;
}

void Append(std::string* text, double v) {
  // The comma goes before every value but the first, so the text has none at either end.
  if (!text->empty()) text->push_back(',');
  *text += ToString(v);
}

// Missing trailing values of the last point read as 0.
double At(const std::vector<double>& values, size_t i) { return i < values.size() ? values[i] : 0.0; }

}  // namespace

std::string PointListText(const std::vector<CVector2<double>>& points) {
  std::string text;
  for (const CVector2<double>& p : points) {
    Append(&text, p.x);
    Append(&text, p.y);
  }
  return text;
}

std::string PointListText(const std::vector<CStrokePoint>& points) {
  std::string text;
  for (const CStrokePoint& p : points) {
    Append(&text, p.x);
    Append(&text, p.y);
    Append(&text, p.pressure);
  }
  return text;
}

bool ReadPointList(const std::string& text, std::vector<CVector2<double>>* points) {
  std::vector<double> v;
  if (!Numbers(text, &v)) return false;
  points->clear();
  // "1,2,3" gives (1,2) and (3,0).
  for (size_t i = 0; i < v.size(); i += 2) points->push_back(CVector2<double>(v[i], At(v, i + 1)));
  return true;
}

bool ReadPointList(const std::string& text, std::vector<CStrokePoint>* points) {
  std::vector<double> v;
  if (!Numbers(text, &v)) return false;
  points->clear();
  // "1,2,3,4" gives {1,2,3} and {4,0,0}.
  for (size_t i = 0; i < v.size(); i += 3) points->push_back(CStrokePoint{v[i], At(v, i + 1), At(v, i + 2)});
  return true;
}

}  // namespace sarn
