#pragma once
// The fill tool's shape operations: on a raster layer the shape is rasterised into a
// coverage mask and painted with one colour (one undo record "Fill (...)"); on a
// vector layer one object of the matching kind is added (one record "Add (...)").
//
// The rectangle-shaped operations take the dragged rectangle (w, h may be negative)
// and the shape's size along the view's own axes; on a rotated view the shape is
// turned by the view angle about the rectangle's centre. The point-list operations
// empty the caller's list (also when they refuse, except while the document lock is
// held).

#include <vector>

#include "engine/raster/pixel.h"
#include "engine/raster/vector2.h"

namespace sarn {

class CMangaEvent;

void EventFillRect(CMangaEvent* event, double x, double y, double w, double h, double shapeWidth,
                   double shapeHeight, TBpp32 color, unsigned char alpha);
void EventFillEllipse(CMangaEvent* event, double x, double y, double w, double h, double shapeWidth,
                      double shapeHeight, TBpp32 color, unsigned char alpha);
void EventFillFrameRect(CMangaEvent* event, double x, double y, double w, double h, double shapeWidth,
                        double shapeHeight, TBpp32 color, unsigned char alpha);
void EventFillPolygon(CMangaEvent* event, std::vector<CVector2<double>>& points, TBpp32 color,
                      unsigned char alpha);
void EventFillLine(CMangaEvent* event, std::vector<CVector2<double>>& points, TBpp32 color, unsigned char alpha);
void EventFillFrame(CMangaEvent* event, std::vector<CVector2<double>>& points, TBpp32 color,
                    unsigned char alpha);

}  // namespace sarn
