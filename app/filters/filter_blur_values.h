#pragma once
// What the blur dialogs compute from their controls: the Gaussian slider's sigma
// and its label, the motion dialog's direction from a press in its direction box
// and its preview point, and the radial dialog's thumbnail geometry and centre.

#include <string>

#include "engine/raster/rect.h"

namespace sarn {

// Sigma of Gaussian slider position p: (p + 1) / 5.
double GaussSigma(int position);
// v in fixed notation with two decimals, in the C locale.
std::string Fixed2(double v);
// The sigma with two decimals ("0.20" at position 0).
std::string GaussSigmaText(int position);

// The direction, in radians (0 toward +x, positive toward +y), of a press at (x, y)
// in a w x h direction box, seen from its centre (whole-number halves).
double MotionAngle(int x, int y, int w, int h);

struct TLinePoints {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The direction box's axis line through its centre for angle, ends truncated.
TLinePoints MotionDirectionLine(double angle, int w, int h);

// The point of the layer shown in the middle of the motion and noise preview boxes:
// the centre of the first allocated 128 x 128 tile (row by row), 0, 0 without one.
// tilesX and tilesY are the layer's tile grid; allocated(tx, ty) says which exist.
template <class Allocated>
void FirstTileCentre(int tilesX, int tilesY, Allocated allocated, int* x, int* y) {
  *x = 0;
  *y = 0;
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      if (allocated(tx, ty)) {
        *x = 64 + 128 * tx;
        *y = 64 + 128 * ty;
        return;
      }
    }
  }
}
// The centre of a rectangle, halves truncated.
void RectCentre(const NRECT& r, int* x, int* y);

// Where a layer's or document's thumbnail sits in a dialog's box (radial blur,
// concentration lines).
struct TThumbPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Thumbnail pixels per layer pixel.
  double scale = 1.0;
};
// The largest thumbnail of a w x h image's aspect inside a boxW x boxH box, centred.
TThumbPlace ThumbPlace(int w, int h, int boxW, int boxH);
// The image point under box point (x, y); not held to the image.
void ThumbPointAt(const TThumbPlace& place, int x, int y, double* px, double* py);
// The radial blur's centre: that point, truncated.
void RadialCentreAt(const TThumbPlace& place, int x, int y, int* cx, int* cy);

}  // namespace sarn
