#pragma once
// The arithmetic that bends a brush point onto the ruler in use and decides, once
// per stroke, which way a parallel or crisscross stroke runs. Points are in document
// pixels; (pressX, pressY) is where the stroke started.

namespace sarn {

class CMangaAlign;

// A parallel stroke whose direction (dx, dy) lies more than 60 degrees off the ruler
// runs perpendicular to it (paraCross 1), otherwise along it. A stroke that has not
// moved runs along the ruler.
void DecideParaCross(CMangaAlign& align, double dx, double dy);
// A crisscross stroke wider than tall keeps its start's y (xyAxis 0), else its x.
void DecideXYAxis(CMangaAlign& align, double dx, double dy);

// Onto the parallel ruler's line (or its perpendicular) through the press point, on
// the pointer's side and at the pointer's distance from the press point.
void SnapParaPoint(const CMangaAlign& align, double pressX, double pressY, double x, double y, double* outX,
                   double* outY);
// Onto the horizontal or vertical line through the press point.
void SnapXYPoint(const CMangaAlign& align, double pressX, double pressY, double x, double y, double* outX,
                 double* outY);
// Onto the ray from the centre through the press point, at the pointer's distance
// from the centre (vanishing point and radial rulers).
void SnapRayPoint(double centerX, double centerY, double pressX, double pressY, double x, double y,
                  double* outX, double* outY);
// Onto the circle of the ruler's radius about its centre, in the pointer's direction.
void SnapCirclePoint(const CMangaAlign& align, double x, double y, double* outX, double* outY);

}  // namespace sarn
