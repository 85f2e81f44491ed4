/*
 * Turns a flat image a half or a quarter turn in place. Turn copies the picture aside, resizes the
 * image to its turned size, then visits every destination pixel and reads the old pixel it comes
 * from. Each new pixel is written exactly once and only ever read from the kept copy.
 */
#include "engine/raster/rotate.h"

#include "engine/raster/image_access.h"

namespace sarn {
namespace {

enum class TTurn { kHalf, kLeft, kRight };

template <class Img>
void Turn(Img* image, Img* work, TTurn turn, ProgressCallback progress) {
  if (!image || !work) return;
  // The picture must be kept apart from the image while it is rewritten.
  Img own;
  // Passing the image itself as work would mean reading pixels that have already been overwritten,
  // so a local image holds the copy instead.
  Img* keep = work == image ? &own : work;
  // The old size is captured before Resize, which swaps width and height for quarter turns; the
  // source mapping below needs the old size.
  const int w = image->width, h = image->height;
  if (!keep->Copy(*image)) return;
  if (turn == TTurn::kHalf) {
    image->Resize(w, h);
  } else {
    image->Resize(h, w);
  }
  const int nw = image->width, nh = image->height;
  for (int y = 0; y < nh; ++y) {
    for (int x = 0; x < nw; ++x) {
      int sx, sy;
      switch (turn) {
        case TTurn::kHalf:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        // Example: a 4 x 2 image becomes 2 x 4, and new (0, 0) reads old (3, 0), the top-right
        // corner.
        case TTurn::kLeft:
          sx = w - 1 - y;
          sy = x;
          break;
        default:
          sx = y;
          sy = h - 1 - x;
          break;
      }
      ImagePixelSet(*image, x, y, ImagePixelGet(*keep, sx, sy));
    }
    // Reported after each destination row.
    CallbackPercent(progress, y, nh);
  }
}

}  // namespace

void Rot180(CImage32* image, CImage32* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kHalf, progress);
}
void Rot180(CImage8* image, CImage8* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kHalf, progress);
}
void Rot180(CImage1* image, CImage1* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kHalf, progress);
}
void RotLeft(CImage32* image, CImage32* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kLeft, progress);
}
void RotLeft(CImage8* image, CImage8* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kLeft, progress);
}
void RotLeft(CImage1* image, CImage1* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kLeft, progress);
}
void RotRight(CImage32* image, CImage32* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kRight, progress);
}
void RotRight(CImage8* image, CImage8* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kRight, progress);
}
void RotRight(CImage1* image, CImage1* work, ProgressCallback progress) {
  Turn(image, work, TTurn::kRight, progress);
}

}  // namespace sarn
