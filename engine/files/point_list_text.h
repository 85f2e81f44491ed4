#pragma once
// The point lists of vector objects as one attribute: every coordinate in compact
// number text, joined by single commas ("12,30.5,0.75"). Polygons, frames and lines
// keep x, y per point; strokes x, y, pressure.

#include <string>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

struct CStrokePoint;

std::string PointListText(const std::vector<CVector2<double>>& points);
std::string PointListText(const std::vector<CStrokePoint>& points);

// Reading splits at every comma and drops empty pieces, so runs of commas and
// commas at either end separate nothing; values missing from the last point are 0.
// False when a piece is not wholly a finite number within kMaxCoordinate (the list is
// then left alone).
bool ReadPointList(const std::string& text, std::vector<CVector2<double>>* points);
bool ReadPointList(const std::string& text, std::vector<CStrokePoint>* points);

}  // namespace sarn
