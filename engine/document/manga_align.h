#pragma once
// The ruler and snap state shared by every open document: the ruler brush strokes
// are bent onto, the raster shape points are pulled to, the geometry of each ruler
// and the on-canvas editing state of the curve ruler. One instance exists for the
// application; documents only point to it, so rulers survive switching documents.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

namespace sarn {

struct CMangaGrid;

// The point snap of shapes.
using TMangaAlignShape = int32_t;
constexpr TMangaAlignShape kAlignShapeNone = 0;
constexpr TMangaAlignShape kAlignShapeGrid = 1;
constexpr TMangaAlignShape kAlignShapeCm = 2;
constexpr TMangaAlignShape kAlignShapeMm = 3;

// The ruler brush strokes snap to.
using TMangaAlignBrush = int32_t;
constexpr TMangaAlignBrush kAlignBrushNone = 0;
constexpr TMangaAlignBrush kAlignBrushPara = 1;
constexpr TMangaAlignBrush kAlignBrushXY = 2;
constexpr TMangaAlignBrush kAlignBrushVanish = 3;
constexpr TMangaAlignBrush kAlignBrushRadial = 4;
constexpr TMangaAlignBrush kAlignBrushCircle = 5;
constexpr TMangaAlignBrush kAlignBrushCurve = 6;
constexpr TMangaAlignBrush kAlignBrush3D = 7;

// One button of the curve ruler's bar: its icon and where the view drew it.
struct TAlignButton {
  CImage32 image{20, 20};
  NRECT rect;
};

class CMangaAlign {
 public:
  static constexpr double kPi = 3.14159265358979323846;

  CMangaAlign();

  TMangaAlignShape Shape() const { return shape; }
  void SetShape(TMangaAlignShape value) { shape = value; }
  TMangaAlignBrush Brush() const { return brush; }
  void SetBrush(TMangaAlignBrush value) { brush = value; }

  // Restarts the vanishing-point entry; the four points stay.
  void InitVanish();
  // Forgets the base point marks of scripted brushes.
  void InitMark();
  // Flips the curve upside down (or left-right) within its own extent and keeps the
  // result as the committed curve; fewer than two points are left alone.
  void CurveUpdown();
  void CurveMirror();
  // Replaces the curve by a closed circle of 33 points, the first and last equal.
  void SetEllipse(double cx, double cy, double r);

  TMangaAlignShape shape = kAlignShapeNone;
  TMangaAlignBrush brush = kAlignBrushNone;
  int32_t centerX = 10;  // centre of the radial and circle rulers, image pixels
  int32_t centerY = 10;
  int32_t circleRadius = 10;                       // radius the current stroke follows
  std::array<CVector2<double>, 4> vanishPoints{};  // lines 1-2 and 3-4 cross at the vanishing point
  int32_t vanishCount = 0;                         // points entered, 0..4
  int32_t vanishX = 0;                             // the crossing, truncated; 0 until computed
  int32_t vanishY = 0;
  int32_t xyAxis = 0;     // crisscross stroke: 0 keeps the start's y, 1 its x
  int32_t paraCross = 0;  // parallel stroke: 1 runs perpendicular to paraAngle
  double paraAngle = kPi / 4;
  int32_t directionStartX = 0;  // where a parallel direction pick started
  int32_t directionStartY = 0;
  std::vector<CVector2<double>> curvePoints;  // control points, image pixels
  std::vector<CVector2<double>> curveSaved;   // committed copy, restored when an edit is dropped
  std::vector<CVector2<double>> curveSubdiv;  // dense polyline in client pixels, made by the view
  NRECT curveBarRect;
  bool barDragging = false;
  bool vertexDragging = false;
  int32_t dragVertex = -1;
  double pointerX = 0.0;  // pointer in image pixels, unsnapped
  double pointerY = 0.0;
  bool curveHover = false;
  bool curveEllipse = false;
  bool ellipseMade = false;
  bool ellipseDragging = false;
  int32_t curveNearest = -1;   // index in curveSubdiv of the last snapped vertex
  uint64_t curveDoneTick = 0;  // when the last curve entry completed
  bool rotateFixed = false;
  bool rotateCenterSet = false;
  double rotateCenterX = 0.0;
  double rotateCenterY = 0.0;
  TAlignButton closeButton;
  TAlignButton updownButton;
  TAlignButton mirrorButton;
  TAlignButton rotateButton;
  bool rotating = false;
  double rotateAngle = 0.0;
  std::array<NRECT, 3> handleRects{};  // the curve's stretch handles, client pixels
  std::array<bool, 3> handleDragging{};
  std::array<double, 4> marks{-1.0, -1.0, -1.0, -1.0};  // base point and tracked pointer of scripts
  int32_t guide3DFound = -1;
  int32_t guide3DLayer = -1;
  int32_t guide3DObject = -1;
  int32_t guide3DLine = -1;
  int32_t guide3DPoint = -1;
  int32_t guide3DAngle = -1;
  bool rulerEntry = false;  // the points of the current ruler are being entered
};

// Rounds v to the nearest multiple of step in thousandths of a pixel, returned as a
// whole pixel; an exact half rounds down. A step below 0.001 returns v unchanged.
double MangaSnap(double v, double step);

// Snaps one image point by the shape snap of align: always to a whole pixel, and to
// the grid (while it is shown), whole centimetres or millimetres. Null align or grid
// leaves the outputs untouched.
void MangaSnapImage(const CMangaAlign* align, const CMangaGrid* grid, int dpi, double x, double y,
                    double* outX, double* outY);

}  // namespace sarn
