/*
 * Implements copying and the geometric queries of CMangaVector. ShownWidth and ShownHeight scale
 * an image object's rect by ImageRatio and its zoom, so RectVertex and RectVertexRect report the
 * handles at their displayed size. RegionRect chooses a box per kind, from rect, the bounds of the
 * points or the document size. RegionCenter is then derived from that box.
 */
#include "engine/vector/manga_vector.h"

#include <cmath>

#include "engine/draw/trunc_int.h"

namespace sarn {

CMangaVector::CMangaVector() {
  // Each mipmap is bound to its base tile once, here. Copy later only calls Resize and Update, so
  // it relies on this binding.
  mip32.SetBase(&img32);
  mip8.SetBase(&img8);
  mip1.SetBase(&img1);
}

double CMangaVector::ImageRatio() const {
  const int docDpi = DocDpi();
  if (prop.dpi <= 0 || docDpi <= 0) return 1.0;
  // For example, a 600 dpi document and a 300 dpi image give a ratio of 2, so an image 100 pixels
  // wide shows 200 wide at zoom 1.
  return static_cast<double>(docDpi) / static_cast<double>(prop.dpi);
}

double CMangaVector::ShownWidth() const {
  if (prop.type == kVectorImage) return rect.width * ImageRatio() * prop.zoomx;
  return rect.width;
}

double CMangaVector::ShownHeight() const {
  if (prop.type == kVectorImage) return rect.height * ImageRatio() * prop.zoomy;
  return rect.height;
}

void CMangaVector::Copy(const CMangaVector* src, CVectorDocument* document) {
  // parent is set even when src is null or this object itself, so such a call only rebinds the
  // document.
  parent = document;
  if (src == nullptr || src == this) return;
  prop = src->prop;
  rotation = src->rotation;
  reserved = src->reserved;
  rect = src->rect;
  if (prop.type == kVectorText || prop.type == kVectorImage) {
    if (prop.type == kVectorText) balloon.Copy(src->balloon);
    bpp = src->bpp;
    // Only the tile matching bpp is copied, and the other depths keep their old contents. With any
    // bpp other than 32, 8 or 1, no pixels are copied.
    if (bpp == 32) {
      img32.Copy(src->img32);
      mip32.Resize();
      mip32.Update();
    } else if (bpp == 8) {
      img8.Copy(src->img8);
      mip8.Resize();
      mip8.Update();
    } else if (bpp == 1) {
      img1.Copy(src->img1);
      mip1.Resize();
      mip1.Update();
    }
    // An image without source data keeps whatever this object had.
    if (prop.type == kVectorImage && !src->srcData.empty()) {
      srcData = src->srcData;
      srcName = src->srcName;
    }
  }
  if (prop.type == kVector3D) {
    // A list of its own, so that deleting the source leaves this scene whole.
    scene.Initialize(nullptr);
    objects3d = std::make_unique<CObjects3DList>();
    if (src->objects3d) objects3d->Copy(src->objects3d.get());
    scene.Copy(&src->scene);
    scene.Initialize(objects3d.get());
  }
  // The vertices are copied for every kind, but stroke samples only for strokes.
  points = src->points;
  if (prop.type == kVectorStroke) strokePoints = src->strokePoints;
  thumb32.Copy(src->thumb32);
  thumb8.Copy(src->thumb8);
}

NRECT CMangaVector::RegionRect() const {
  NRECT r;
  auto boxOf = [&r](const auto& pts) {
    for (const auto& p : pts) r.Add(TruncInt(p.x), TruncInt(p.y));
  };
  switch (prop.type) {
    case kVectorRect:
    case kVectorEllipse:
    case kVectorFrameRect:
    case kVectorText:
    case kVector3D:
      r = rect;
      break;
    case kVectorImage: {
      const double ratio = ImageRatio();
      r = rect;
      // For example, a width of 100 with zoomx 1.5, ratio 2 and repeatx 3 gives 900; the product
      // is truncated.
      r.width = TruncInt(prop.zoomx * ratio * prop.repeatx * rect.width);
      r.height = TruncInt(ratio * prop.zoomy * prop.repeaty * rect.height);
      break;
    }
    case kVectorPolygon:
      boxOf(points);
      // A rounded polygon's box grows by an eighth of its width and height, for example by 10 when
      // 80 wide. An empty box is left alone.
      if (prop.round && !r.IsNull()) r.Extend(r.width / 8, r.height / 8);
      break;
    case kVectorLine:
      boxOf(points);
      r.Extend(prop.lineWidth, prop.lineWidth);
      break;
    case kVectorFrame:
      boxOf(points);
      break;
    case kVectorStroke:
      boxOf(strokePoints);
      r.Extend(prop.lineWidth, prop.lineWidth);
      break;
    case kVectorComic:
      r.Set(0, 0, DocWidth(), DocHeight());
      break;
    default:
      break;
  }
  // An empty box becomes (0, 0, 1, 1), and a zero size becomes 1, so callers never get an empty
  // rectangle.
  if (r.IsNull()) r.Set(0, 0, 1, 1);
  if (r.width == 0) r.width = 1;
  if (r.height == 0) r.height = 1;
  return r;
}

void CMangaVector::RegionCenter(double* cx, double* cy) const {
  const NRECT r = RegionRect();
  // For example, x 10 and width 5 give a centre x of 12.
  if (cx) *cx = r.x + r.width / 2;
  if (cy) *cy = r.y + r.height / 2;
}

void CMangaVector::RectVertex(CVector2<double>* out, int i) const {
  if (out == nullptr) return;
  const double x = rect.x;
  const double y = rect.y;
  const double w = ShownWidth();
  const double h = ShownHeight();
  // Even indices are corners and odd indices are side midpoints, going clockwise.
  switch (i) {
    case 0:
      *out = {x, y};
      break;
    case 1:
      *out = {x + w / 2, y};
      break;
    case 2:
      *out = {x + w, y};
      break;
    case 3:
      *out = {x + w, y + h / 2};
      break;
    case 4:
      *out = {x + w, y + h};
      break;
    case 5:
      *out = {x + w / 2, y + h};
      break;
    case 6:
      *out = {x, y + h};
      break;
    case 7:
      *out = {x, y + h / 2};
      break;
    default:
      *out = {0.0, 0.0};
      break;
  }
}

NRECT CMangaVector::RectVertexRect() const {
  // The origin is kept as it is, while the displayed size is truncated to whole pixels.
  return NRECT(rect.x, rect.y, TruncInt(ShownWidth()), TruncInt(ShownHeight()));
}

}  // namespace sarn
