// Moves, turns, scaling and the image refreshes of vector objects. None of these
// records undo; the callers do.

#include <algorithm>
#include <cmath>

#include "engine/draw/geometry.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/mirror.h"
#include "engine/raster/rotate.h"
#include "engine/raster/rotate_tile.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

bool RectLike(TVectorType t) {
  return t == kVectorRect || t == kVectorEllipse || t == kVectorFrameRect || t == kVectorImage ||
         t == kVectorText || t == kVector3D;
}

// Kinds whose shape is the points list; strokes are handled beside them through strokePoints.
bool PointKind(TVectorType t) { return t == kVectorPolygon || t == kVectorFrame || t == kVectorLine; }

// Applies fn to the x and y of every point of a point kind or a stroke.
template <class Fn>
void ForEachPoint(CMangaVector& v, Fn fn) {
  if (PointKind(v.prop.type)) {
    for (CVector2<double>& p : v.points) fn(p.x, p.y);
  } else if (v.prop.type == kVectorStroke) {
    // Any other kind is left untouched, so callers may run this on every object.
    for (CStrokePoint& p : v.strokePoints) fn(p.x, p.y);
  }
}

// The turns and flips, in the order the canvas operations name them.
enum TTurn { kTurnRight, kTurnLeft, kTurn180, kTurnMirror, kTurnUpsideDown };

}  // namespace

// Only rect-placed kinds take an offset; point kinds and strokes ignore the call.
void CMangaVector::SetOffset(int x, int y) {
  if (!RectLike(prop.type)) return;
  rect.x = x;
  rect.y = y;
}

void CMangaVector::SnapOffset(const CVectorSnap& snap) {
  if (RectLike(prop.type)) {
    double x = rect.x;
    double y = rect.y;
    // The outputs start as the current position before SnapImage writes through the pointers; rect
    // kinds keep whole pixels by truncation, while points keep doubles.
    snap.SnapImage(rect.x, rect.y, &x, &y);
    rect.x = TruncInt(x);
    rect.y = TruncInt(y);
  } else if (PointKind(prop.type)) {
    // Strokes are not snapped; each polygon, frame or line point is snapped on its own.
    for (CVector2<double>& p : points) {
      double x = p.x;
      double y = p.y;
      snap.SnapImage(p.x, p.y, &x, &y);
      p.Set(x, y);
    }
  }
}

void CMangaVector::MoveCenter() {
  if (!CanMoveCenter()) return;
  // Document centre: a 1000 x 600 document gives (500, 300).
  const double cx = 0.5 * DocWidth();
  const double cy = 0.5 * DocHeight();
  if (RectLike(prop.type)) {
    // Puts the rectangle's middle on the centre: a width of 200 there gives x = 500 - 100 = 400.
    rect.x = TruncInt(cx - rect.width / 2);
    rect.y = TruncInt(cy - rect.height / 2);
    return;
  }
  // Point kinds move so that the mean of their points, not their bounding box middle, lands on the
  // centre.
  double sumX = 0.0;
  double sumY = 0.0;
  size_t n = 0;
  ForEachPoint(*this, [&](double& x, double& y) {
    sumX += x;
    sumY += y;
    ++n;
  });
  // With no points there is nothing to average, and dividing by n would give NaN.
  if (n == 0) return;
  const double dx = cx - sumX / n;
  const double dy = cy - sumY / n;
  ForEachPoint(*this, [&](double& x, double& y) {
    x += dx;
    y += dy;
  });
}

void CMangaVector::MoveOffset(int dx, int dy) {
  // Rect kinds move by whole pixels; points and stroke points take the same integer step as
  // doubles.
  if (RectLike(prop.type)) {
    rect.x += dx;
    rect.y += dy;
    return;
  }
  ForEachPoint(*this, [&](double& x, double& y) {
    x += dx;
    y += dy;
  });
}

void CMangaVector::AddRoting(double angle, double cx, double cy) {
  // Turns by angle about (cx, cy); rect kinds are not turned here, since their tilt is kept in
  // rotation.
  if (PointKind(prop.type)) {
    Rotate(points, cx, cy, angle);
  } else if (prop.type == kVectorStroke) {
    Rotate(strokePoints, cx, cy, angle);
  }
}

void CMangaVector::Resample(double sx, double sy, bool inPlace) {
  const TVectorType t = prop.type;
  if (t == kVectorRect || t == kVectorEllipse || t == kVectorFrameRect || t == kVector3D ||
      t == kVectorImage || t == kVectorText) {
    // Without inPlace the corner scales too: x 100 with sx 2 becomes 200.
    if (!inPlace) {
      rect.x = TruncInt(rect.x * sx);
      rect.y = TruncInt(rect.y * sy);
    }
    // Images keep their pixel size and scale through the zoom, text keeps both size and zoom, and
    // other rect kinds scale width and height.
    if (t == kVectorImage) {
      prop.zoomx *= sx;
      prop.zoomy *= sy;
    } else if (t != kVectorText) {
      rect.width = TruncInt(rect.width * sx);
      rect.height = TruncInt(rect.height * sy);
    }
    return;
  }
  if (!PointKind(t) && t != kVectorStroke) return;
  // Scales about (0, 0) unless inPlace, which uses the smallest x and y of the points: (10,10) and
  // (20,30) with sx = sy = 2 become (10,10) and (30,50) in place, and (20,20) and (40,60)
  // otherwise.
  double minX = 0.0;
  double minY = 0.0;
  if (inPlace) {
    bool first = true;
    ForEachPoint(*this, [&](double& x, double& y) {
      minX = first ? x : std::min(minX, x);
      minY = first ? y : std::min(minY, y);
      first = false;
    });
  }
  ForEachPoint(*this, [&](double& x, double& y) {
    x = minX + (x - minX) * sx;
    y = minY + (y - minY) * sy;
  });
  // Lines, frames and strokes scale their width by the mean factor: width 4 with sx 2 and sy 1
  // becomes 6.
  if (t != kVectorPolygon) prop.lineWidth = TruncInt((sx + sy) * 0.5 * prop.lineWidth);
}

// Image objects turn their three tiled pictures; other kinds only turn their thumbnails and leave
// their shape to TurnPlace.
void CMangaVector::TurnImages(int turn) {
  if (prop.type == kVectorImage) {
    auto turnTile = [turn](auto& image) {
      using TTile = std::remove_reference_t<decltype(image)>;
      // Scratch tile for the routines that need a second buffer; mirror and upside-down are called
      // without it.
      TTile work;
      switch (turn) {
        case kTurnRight:
          RotRightTile(image, work, nullptr);
          break;
        case kTurnLeft:
          RotLeftTile(image, work, nullptr);
          break;
        case kTurn180:
          Rot180Tile(image, work, nullptr);
          break;
        case kTurnMirror:
          MirrorTile(image, nullptr);
          break;
        default:
          UpsideDownTile(image, nullptr);
          break;
      }
    };
    // All three depths are turned whatever bpp says.
    turnTile(img32);
    turnTile(img8);
    turnTile(img1);
    // The thumbnails are drawn again from the turned picture; turning them as well
    // would turn them twice.
    OnImageUpdate();
    return;
  }
  TurnThumbs(turn);
}

// Turns thumb32 and thumb8 as they are with the flat-image routines; nothing is redrawn.
void CMangaVector::TurnThumbs(int turn) {
  auto turnFlat = [turn](auto* image) {
    using TFlat = std::remove_pointer_t<decltype(image)>;
    TFlat work;
    switch (turn) {
      case kTurnRight:
        sarn::RotRight(image, &work, nullptr);
        break;
      case kTurnLeft:
        sarn::RotLeft(image, &work, nullptr);
        break;
      case kTurn180:
        sarn::Rot180(image, &work, nullptr);
        break;
      case kTurnMirror:
        sarn::Mirror(image, nullptr, nullptr);
        break;
      default:
        sarn::UpsideDown(image, nullptr, nullptr);
        break;
    }
  };
  turnFlat(&thumb32);
  turnFlat(&thumb8);
}

// Moves the object to where a turn of the whole document puts it; W and H are the document size
// before the turn.
void CMangaVector::TurnPlace(int turn) {
  const double W = DocWidth();
  const double H = DocHeight();
  switch (turn) {
    case kTurnRight:
      if (RectLike(prop.type)) {
        // Turning right, the new x is the distance from the old bottom edge to H: H 100, y 10 and
        // shown height 20 give x 70; width and height swap.
        rect.Set(TruncInt(H - (rect.y + ShownHeight())), rect.x, rect.height, rect.width);
      }
      ForEachPoint(*this, [&](double& x, double& y) {
        const double ox = x;
        x = H - y;
        y = ox;
      });
      break;
    case kTurnLeft:
      if (RectLike(prop.type)) {
        // Turning left, the new y measures from the old right edge to W.
        rect.Set(rect.y, TruncInt(W - (rect.x + ShownWidth())), rect.height, rect.width);
      }
      ForEachPoint(*this, [&](double& x, double& y) {
        const double ox = x;
        x = y;
        y = W - ox;
      });
      break;
    case kTurn180:
      if (RectLike(prop.type)) {
        // A half turn makes both far edges the near edges; the size is unchanged.
        rect.Set(TruncInt(W - (rect.x + ShownWidth())), TruncInt(H - (rect.y + ShownHeight())), rect.width,
                 rect.height);
      }
      ForEachPoint(*this, [&](double& x, double& y) {
        x = W - x;
        y = H - y;
      });
      break;
    case kTurnMirror:
      // A mirror keeps y and the size; only x is reflected.
      if (RectLike(prop.type)) rect.x = TruncInt(W - (rect.x + ShownWidth()));
      // A flip turns a tilted rectangle or ellipse the other way.
      rotation = -rotation;
      ForEachPoint(*this, [&](double& x, double&) { x = W - x; });
      break;
    default:
      // Upside down reflects y and, like the mirror, reverses the tilt.
      if (RectLike(prop.type)) rect.y = TruncInt(H - (rect.y + ShownHeight()));
      rotation = -rotation;
      ForEachPoint(*this, [&](double&, double& y) { y = H - y; });
      break;
  }
}

// Comic guides are skipped; the pictures turn before the placement moves.
void CMangaVector::RotRight() {
  if (prop.type == kVectorComic) return;
  TurnImages(kTurnRight);
  TurnPlace(kTurnRight);
}

void CMangaVector::RotLeft() {
  if (prop.type == kVectorComic) return;
  TurnImages(kTurnLeft);
  TurnPlace(kTurnLeft);
}

void CMangaVector::Rot180() {
  if (prop.type == kVectorComic) return;
  TurnImages(kTurn180);
  TurnPlace(kTurn180);
}

void CMangaVector::Mirror() {
  if (prop.type == kVectorComic) return;
  TurnImages(kTurnMirror);
  TurnPlace(kTurnMirror);
}

void CMangaVector::UpsideDown() {
  if (prop.type == kVectorComic) return;
  TurnImages(kTurnUpsideDown);
  TurnPlace(kTurnUpsideDown);
}

namespace {

// The canvas turn kinds (CMangaEngine::Rotate) as the turns of this file.
int TurnOfKind(int kind) {
  // The kind order differs from TTurn: kind 2 is the mirror and kind 4 the half turn.
  static constexpr TTurn kTurns[5] = {kTurnRight, kTurnLeft, kTurnMirror, kTurnUpsideDown, kTurn180};
  // Kinds outside 0..4 give -1, which every caller treats as a refusal.
  return kind >= 0 && kind <= 4 ? kTurns[kind] : -1;
}

}  // namespace

// Builds the turned pictures into out without changing the object, so a canvas turn can fail
// before anything moves; TurnWith then swaps them in and AfterTurn rebuilds mips and thumbnails.
bool CMangaVector::TurnedImagesAside(int kind, TTurnedImages& out) const {
  if (TurnOfKind(kind) < 0) return false;
  // Non-image kinds need no pictures: this is a success with out.made left as it was.
  if (prop.type != kVectorImage) return true;
  // Empty pictures stay as they are.
  auto turned = [kind](const auto& image, auto& into) {
    return image.Width() <= 0 || image.Height() <= 0 || TurnedTile(image, kind, into);
  };
  // The first failing depth stops the rest and leaves out.made unset, so TurnWith keeps the old
  // pictures.
  if (!turned(img32, out.img32) || !turned(img8, out.img8) || !turned(img1, out.img1)) return false;
  out.made = true;
  return true;
}

void CMangaVector::TurnWith(int kind, TTurnedImages& made) {
  const int turn = TurnOfKind(kind);
  if (turn < 0 || prop.type == kVectorComic) return;
  if (prop.type == kVectorImage && made.made) {
    // Swaps only the non-empty depths, the same ones TurnedImagesAside turned.
    if (img32.Width() > 0 && img32.Height() > 0) img32.Swap(made.img32);
    if (img8.Width() > 0 && img8.Height() > 0) img8.Swap(made.img8);
    if (img1.Width() > 0 && img1.Height() > 0) img1.Swap(made.img1);
  }
  // Placement moves even when no pictures were made.
  TurnPlace(turn);
}

void CMangaVector::AfterTurn(int kind) {
  const int turn = TurnOfKind(kind);
  if (turn < 0 || prop.type == kVectorComic) return;
  // Turned pictures rebuild their mips and thumbnails; other kinds turn their existing thumbnails.
  if (prop.type == kVectorImage)
    OnImageUpdate();
  else
    TurnThumbs(turn);
}

void CMangaVector::OnImageUpdate() {
  // Rebuilds the mip chain of the depth in use only; any other bpp leaves every mip alone, and the
  // thumbnail is always resized and redrawn afterwards.
  if (bpp == 32) {
    mip32.Resize();
    mip32.Update();
  } else if (bpp == 8) {
    mip8.Resize();
    mip8.Update();
  } else if (bpp == 1) {
    mip1.Resize();
    mip1.Update();
  }
  ResizeThumb();
  UpdateThumb();
}

void UpdateText(CMangaVector* object, CTextBalloon& balloon) {
  if (object == nullptr) return;
  // Without a parent the text is laid out at 600 dpi.
  const int dpi = object->parent ? object->parent->Dpi() : 600;
  const int32_t x = object->rect.x;
  const int32_t y = object->rect.y;
  int w = 1;
  int h = 1;
  // With no antialiasing, no edge and no tilt the text becomes a 1-bit image; anything else is
  // drawn in 32 bits with the object's colour and antialiasing.
  if (!object->prop.aa && balloon.edgePixel == 0 && balloon.rotRad == 0.0) {
    CImage1 image;
    // A block that cannot be made keeps the image the object has.
    if (!balloon.UpdateImage(&image, dpi)) return;
    // The object becomes a text object only once the balloon image has been made.
    object->prop.type = kVectorText;
    object->bpp = 1;
    object->img1.Copy(&image);
    w = image.width;
    h = image.height;
  } else {
    balloon.color = object->prop.color;
    balloon.aa = object->prop.aa;
    CImage32 image;
    if (!balloon.UpdateImage(&image, dpi)) return;
    object->prop.type = kVectorText;
    object->bpp = 32;
    object->img32.Copy(&image);
    w = image.width;
    h = image.height;
  }
  // The size comes from the new image at origin zero while mips and thumbnails rebuild; then the
  // old position is restored and the thumbnail is drawn again.
  object->rect.Set(0, 0, w, h);
  object->OnImageUpdate();
  object->rect.x = x;
  object->rect.y = y;
  object->ResizeThumb();
  object->UpdateThumb();
}

}  // namespace sarn
