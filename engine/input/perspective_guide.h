#pragma once
// What a brush stroke on the 3D ruler follows: the perspective guides of the 3D
// objects in the document's visible vector layers, each with the vanishing points
// and direction angles its strokes may run along. The 3D objects provide them; the
// stroke handler chooses one guide per stroke from the stroke's direction.

#include <vector>

#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

namespace sarn {

class CMangaEngine;

struct TPerspectiveGuide {
  int layer = -1;                              // layer index of the 3D object
  int object = -1;                             // its object index
  NRECT rect;                                  // its rectangle, image pixels
  std::vector<CVector2<double>> vanishPoints;  // image pixels
  std::vector<double> angles;                  // direction angles, radians
};

// The guides of the visible 3D objects of the document's visible vector layers, in
// layer order, then object order, as their last renders collected them.
std::vector<TPerspectiveGuide> PerspectiveGuidesOf(const CMangaEngine& engine);

// The guide a stroke follows: the last guide whose rectangle contains the view
// centre (image pixels), else the one whose rectangle centre is nearest to it; -1
// when there is none.
int ChooseGuide(const std::vector<TPerspectiveGuide>& guides, double cx, double cy);

// Within the chosen guide, the vanishing point or direction the stroke direction
// (a unit vector) follows best, seen from the stroke's last point (image pixels):
// *point or *angle gets the index, the other -1; false when the guide offers none.
bool ChooseGuideLine(const TPerspectiveGuide& guide, double lastX, double lastY, double dirX, double dirY,
                     int* point, int* angle);

// One point onto the chosen vanishing point's ray through the press point (P), at
// its own distance from the vanishing point; or, with a direction, onto the line
// through the press point at its own distance from it.
void SnapGuidePoint(const TPerspectiveGuide& guide, int point, int angle, double px, double py, double x,
                    double y, double* outX, double* outY);

}  // namespace sarn
