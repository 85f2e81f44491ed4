// Rasterising vector objects into 32-bit view images, and their thumbnails.

#include <algorithm>
#include <cmath>

#include "engine/draw/bezier_brush.h"
#include "engine/draw/bezier_path.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_polygon.h"
#include "engine/draw/geometry.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/stretch.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/tick.h"
#include "engine/vector/comic_guide.h"
#include "engine/vector/gutter_guide.h"
#include "engine/vector/manga_vector.h"
#include "engine/draw/shape.h"
#include "engine/draw/shape2.h"

namespace sarn {
namespace {

// Side of the square that thumbnails are fitted into.
constexpr int kThumbBox = 40;

// Image point to view point.
CVector2<double> Map(const CRenderVectorInfo* info, double x, double y) {
  // Example: x 10, moveX 5, scaleX 2 and ofsX 100 give 130.
  return {(x + info->moveX) * info->scaleX + info->ofsX, (y + info->moveY) * info->scaleY + info->ofsY};
}

// The copies of a repeated image that can reach the target: indexes [first, last)
// of copies at start + i * step, each step wide, over a target of the given size.
void VisibleCopies(double start, double step, int count, int size, int* first, int* last) {
  *first = 0;
  *last = std::max(count, 1);
  // A zero, negative or NaN step, or a non-finite start, leaves only the first copy.
  if (!(step > 0.0) || !std::isfinite(start)) {
    *last = std::min(*last, 1);
    return;
  }
  // One extra copy on either side of the exact range absorbs rounding: start -250, step 100 and
  // size 300 give lo 1 and hi 7, so copies 1 to 6 of 10.
  const double lo = std::floor((-start) / step) - 1.0;
  const double hi = std::ceil((size - start) / step) + 1.0;
  // The clamps keep first no greater than last, within [0, count].
  if (lo > *first) *first = static_cast<int>(std::min(lo, static_cast<double>(*last)));
  if (hi < *last) *last = static_cast<int>(std::max(hi, static_cast<double>(*first)));
}

// A rectangle outline of 1-pixel lines between whole corners.
void DrawBox(CImage32* img, int x0, int y0, int x1, int y1, TBpp32 c, uint8_t alpha) {
  DrawLine(img, x0, y0, x1, y0, c, alpha);
  DrawLine(img, x1, y0, x1, y1, c, alpha);
  DrawLine(img, x1, y1, x0, y1, c, alpha);
  DrawLine(img, x0, y1, x0, y0, c, alpha);
}

// The page icon of a comic guide's thumbnail.
void DrawComicThumb(CImage32* thumb, bool spread) {
  const TBpp32 black(0xFF000000u);
  const uint8_t alpha = 64;
  thumb->Fill(TBpp32(0xFFFFFFFFu));
  const int W = thumb->width;
  const int H = thumb->height;
  // A far edge never comes before its near edge.
  auto box = [&](int x0, int y0, int x1, int y1) {
    DrawBox(thumb, x0, y0, std::max(x1, x0 + 1), std::max(y1, y0 + 1), black, alpha);
  };
  if (!spread) {
    // A single page gets two nested boxes with margins of 4 and 8 pixels.
    box(4, 4, W - 5, H - 5);
    box(8, 8, W - 9, H - 9);
    return;
  }
  // A spread gives each half of width b its own pair of boxes, with a line at b for the fold.
  const int b = W / 2;
  box(3, 3, b - 4, H - 4);
  box(6, 6, b - 7, H - 7);
  box(b + 3, 3, 2 * b - 4, H - 4);
  box(b + 6, 6, 2 * b - 7, H - 7);
  DrawLine(thumb, b, 0, b, H - 1, black, alpha);
}

}  // namespace

// Rebuilds the view-pixel outline that RenderObject fills: filled kinds go into edgeCache and
// banded frames into edgeContours.
void CMangaVector::UpdateEdgeCache(const CImage32* target, const CRenderVectorInfo* info) {
  edgeCache.clear();
  edgeContours.clear();
  // Handles are rebuilt only when shown; otherwise the last ones stay.
  if (info->showPoints) anchors.clear();
  const double sx = info->scaleX;
  const double sy = info->scaleY;
  std::vector<CVector2<double>> mapped;
  auto mapPoints = [&]() {
    mapped.clear();
    mapped.reserve(points.size());
    for (const CVector2<double>& p : points) mapped.push_back(Map(info, p.x, p.y));
  };
  CShape shape;
  switch (prop.type) {
    case kVectorRect:
    case kVectorEllipse: {
      // Shapes are built about their centre, the mapped corner plus half the scaled size, and
      // rotation tilts them about that point.
      const CVector2<double> c =
          Map(info, rect.x, rect.y) + CVector2<double>(rect.width * sx / 2, rect.height * sy / 2);
      if (prop.type == kVectorEllipse) {
        shape.Ellipse(c.x, c.y, rect.width * sx, rect.height * sy, rotation);
      } else if (prop.round) {
        shape.RoundRect(c.x, c.y, rect.width * sx, rect.height * sy, rotation, prop.roundRate);
      } else {
        shape.Rect(c.x, c.y, rect.width * sx, rect.height * sy, rotation);
      }
      edgeCache = std::move(shape.points);
      break;
    }
    case kVectorFrameRect: {
      const double x0 = rect.x, y0 = rect.y;
      const double x1 = x0 + rect.width, y1 = y0 + rect.height;
      const std::vector<CVector2<double>> corners = {Map(info, x0, y0), Map(info, x1, y0), Map(info, x1, y1),
                                                     Map(info, x0, y1)};
      CShape2 band;
      // The band is at least one view pixel wide however far the view is zoomed out.
      band.Frame(corners, std::max(1.0, prop.lineWidth * sx), true);
      edgeContours = std::move(band.contours);
      break;
    }
    case kVectorPolygon:
      mapPoints();
      // Rounded polygons are smoothed into a Bezier outline using roundRate.
      if (prop.round) {
        CBezierPath path;
        path.CreateShape(mapped, prop.roundRate);
        path.ExportVertex(edgeCache);
      } else {
        edgeCache = mapped;
      }
      break;
    case kVectorLine:
      mapPoints();
      // A line becomes a filled outline of its scaled width.
      shape.NLine(mapped, prop.lineWidth * sx);
      edgeCache = std::move(shape.points);
      break;
    case kVectorFrame: {
      mapPoints();
      CShape2 band;
      band.Frame(mapped, std::max(1.0, prop.lineWidth * sx), true);
      edgeContours = std::move(band.contours);
      break;
    }
    case kVectorStroke:
      UpdateStrokeEdge(target, info);
      break;
    default:
      break;
  }

  // Handles stay in image coordinates shifted by move; they are not scaled to the view.
  if (!info->showPoints) return;
  const CVector2<double> move(info->moveX, info->moveY);
  if (prop.TypeRect()) {
    // Nine handles: RectVertex(i % 8) returns to vertex 0 for the ninth, which closes the outline.
    for (int i = 0; i <= 8; ++i) {
      CVector2<double> p;
      RectVertex(&p, i % 8);
      anchors.push_back(p + move);
    }
  } else if (prop.type == kVectorPolygon || prop.type == kVectorFrame) {
    for (const CVector2<double>& p : points) anchors.push_back(p + move);
    // Polygons and frames repeat their first point to close; lines stay open.
    if (!points.empty()) anchors.push_back(points.front() + move);
  } else if (prop.type == kVectorLine) {
    for (const CVector2<double>& p : points) anchors.push_back(p + move);
  } else if (prop.type == kVectorStroke) {
    for (const CStrokePoint& p : strokePoints) anchors.push_back(CVector2<double>(p.x, p.y) + move);
  }
}

bool CMangaVector::UpdateStrokeEdge(const CImage32* target, const CRenderVectorInfo* info) {
  // Half the stroke width in view pixels; only scaleX is used.
  const double A = prop.lineWidth * info->scaleX * 0.5;
  std::vector<CVector2<double>> pts;
  std::vector<double> pressures;
  pts.reserve(strokePoints.size());
  pressures.reserve(strokePoints.size());
  for (const CStrokePoint& p : strokePoints) {
    pts.push_back(Map(info, p.x, p.y));
    // Without pressure, each point draws at full width.
    pressures.push_back(prop.usePressure ? p.pressure : 1.0);
  }
  // With no points there is nothing to draw, and this counts as success.
  if (pts.empty()) return true;
  double minY = pts[0].y, maxY = pts[0].y;
  NRECT box;
  for (const CVector2<double>& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    box.Add(TruncInt(p.x), TruncInt(p.y));
  }
  // A tilted stroke lying wholly above or below the view by more than half its width is refused.
  if (rotation != 0.0 && (maxY + A < 0.0 || minY - A > target->height)) return false;

  const NRECT view(0, 0, target->width, target->height);
  box.Extend(1, 1);
  // The box grows by a pixel and by half the width so that thick strokes near the edge still
  // count; no overlap with the view leaves the edge empty.
  box.Extend(TruncInt(A), TruncInt(A));
  NRECT visible;
  visible.GetAnd(&box, &view);
  if (visible.IsNull()) return true;

  CBezierBrush path;
  path.SetViewRect(view);
  std::vector<bool> corners;
  path.CreateStroke2(pts, 1.0, corners);
  // An isolated sharp corner narrows to the minimum width.
  for (size_t k = 1; k + 1 < pressures.size() && k + 1 < corners.size(); ++k) {
    if (corners[k] && !corners[k - 1] && !corners[k + 1]) pressures[k] = 0.0;
  }
  // edgeCache receives the brush outline, which RenderObject fills by non-zero winding.
  path.ExportBrushPressure(&edgeCache, A, prop.minWidthRate, pressures);
  return true;
}

// Draws an image or text object with its colour, opacity and repeats, then appends its outline to
// edgeCache.
void CMangaVector::PlaceImage(CImage32* target, const CRenderVectorInfo* info) {
  CBltInfo<TBpp32> blt;
  blt.type = kBltNormalDA;
  blt.opacity = prop.alpha;
  blt.color = prop.color;

  const CVector2<double> g = Map(info, rect.x, rect.y);
  // l and L are view pixels per stored pixel; image objects also take ImageRatio.
  double l = info->scaleX * prop.zoomx;
  double L = info->scaleY * prop.zoomy;
  if (prop.type == kVectorImage) {
    l *= ImageRatio();
    L *= ImageRatio();
  }
  // The mip level nearest above the drawn scale.
  int level = 0;
  // The full picture is used above half scale or at 1/128 and below; in between, the first level n
  // up to 6 with l above 2^-(n+1) is chosen: l 0.2 stops at level 2, so s is 0.25 and the residual
  // scale is 0.8.
  if (!(l > 0.5) && l > 1.0 / 128.0) {
    level = 1;
    while (level < 6 && !(l > std::ldexp(1.0, -(level + 1)))) ++level;
  }
  const bool isImage = prop.type == kVectorImage;
  // Only image objects repeat; text draws a single copy.
  const int copiesX = isImage ? std::max(prop.repeatx, 1) : 1;
  const int copiesY = isImage ? std::max(prop.repeaty, 1) : 1;

  auto draw = [&](const auto& src, double rx, double ry) {
    const double ws = src.Width();
    const double hs = src.Height();
    int c0, c1, r0, r1;
    VisibleCopies(g.x, ws * rx, copiesX, target->width, &c0, &c1);
    VisibleCopies(g.y, hs * ry, copiesY, target->height, &r0, &r1);
    for (int r = r0; r < r1; ++r) {
      for (int c = c0; c < c1; ++c) {
        // Each copy starts on a whole pixel; at a scale of exactly 1 it is copied straight,
        // otherwise it is stretched.
        const double dx = std::floor(g.x + c * ws * rx);
        const double dy = std::floor(g.y + r * hs * ry);
        if (rx == 1.0 && ry == 1.0) {
          BltP(&blt, target, TruncInt(dx), TruncInt(dy), src, 0, 0, src.Width(), src.Height());
        } else {
          BltStrP(&blt, target, dx, dy, ws * rx, hs * ry, src, 0.0, 0.0, ws, hs);
        }
      }
    }
  };
  // Residual scale once the level's own reduction is taken out.
  const double s = std::ldexp(1.0, -level);
  if (bpp == 32) {
    // A missing mip level falls back to the full picture at the full scale.
    const CImageTile32* lv = level > 0 ? mip32.Level(level) : nullptr;
    if (lv)
      draw(*lv, l / s, L / s);
    else
      draw(img32, l, L);
  } else if (bpp == 8) {
    const CImageTile8* lv = level > 0 ? mip8.Level(level) : nullptr;
    if (lv)
      draw(*lv, l / s, L / s);
    else
      draw(img8, l, L);
  } else if (bpp == 1) {
    // One-bit pictures keep an 8-bit mip chain.
    const CImageTile8* lv = level > 0 ? mip1.Level(level) : nullptr;
    if (lv)
      draw(*lv, l / s, L / s);
    else
      draw(img1, l, L);
  }

  // The outline of the first copy, for hit tests.
  const double W = rect.width * l;
  const double H = rect.height * L;
  const CVector2<double> outline[9] = {
      {g.x, g.y},         {g.x + W / 2, g.y},     {g.x + W, g.y}, {g.x + W, g.y + H / 2},
      {g.x + W, g.y + H}, {g.x + W / 2, g.y + H}, {g.x, g.y + H}, {g.x, g.y + H / 2},
      {g.x, g.y}};
  edgeCache.insert(edgeCache.end(), std::begin(outline), std::end(outline));
}

void CMangaVector::KeepSceneGuides(const NRECT& frame) {
  // The scene projects onto the frame as drawn (scaled and truncated); mapping that
  // frame back onto the object's rectangle puts the guides in image pixels whatever
  // the zoom of the render that found them.
  guideVanishPoints.clear();
  guideAngles.clear();
  // A zero-size frame leaves both guide lists empty.
  if (frame.width <= 0 || frame.height <= 0) return;
  // Example: a rect 400 wide drawn 200 wide gives kx 2, so a vanishing point 50 pixels into the
  // frame lands 100 pixels from the scene origin.
  const double kx = static_cast<double>(rect.width) / frame.width;
  const double ky = static_cast<double>(rect.height) / frame.height;
  for (const CVector2<double>& p : scene.vanishPoints)
    guideVanishPoints.emplace_back(sceneOriginX + (p.x - frame.x) * kx, sceneOriginY + (p.y - frame.y) * ky);
  // Directions stretch with the frame: kx 2 and ky 1 turn 45 degrees into about 26.6.
  for (double a : scene.parallelAngles) guideAngles.push_back(std::atan2(std::sin(a) * ky, std::cos(a) * kx));
}

bool CMangaVector::RenderScene(CImage32* target, const CRenderVectorInfo* info) {
  // The scene origin in image coordinates, kept for KeepSceneGuides.
  sceneOriginX = rect.x + info->moveX;
  sceneOriginY = rect.y + info->moveY;
  const NRECT R(TruncInt(sceneOriginX * info->scaleX + info->ofsX), TruncInt(sceneOriginY * info->scaleY + info->ofsY),
                TruncInt(rect.width * info->scaleX), TruncInt(rect.height * info->scaleY));
  const NRECT whole(0, 0, target->width, target->height);
  NRECT shown;
  shown.GetAnd(&R, &whole);
  // With nothing of the scene in view it is not drawn, and the call reports failure.
  if (shown.IsNull() || shown.width <= 0 || shown.height <= 0) return false;

  CImage32 lines;
  CImage32 shadows;
  if (!lines.Resize(shown.width, shown.height) || !shadows.Resize(shown.width, shown.height)) return false;
  // Lines are drawn on white; shadows are drawn on the key colour so that untouched pixels are
  // skipped when merging.
  lines.Fill(TBpp32(0xFFFFFFFFu));
  const TBpp32 key(0xFFFF0000u);
  shadows.Fill(key);

  // The guides the stroke snap follows are collected while handles are shown or the
  // snap follows the scene.
  scene.collectGuides = info->showPoints || (parent != nullptr && parent->StrokeSnapMode() == 7);
  // The scene's offset from its visible part.
  NRECT clip = R;
  // clip keeps R's size and, where R starts off the target, its negative offset, so the scene
  // rasterises shifted into the visible buffer: R.x -30 gives -30, and R.x 50 gives 0.
  if (clip.x >= 0) clip.x = 0;
  if (clip.y >= 0) clip.y = 0;
  scene.Rasterlize(&lines, &shadows, &clip);
  sceneClipOffsetX = clip.x;
  sceneClipOffsetY = clip.y;
  if (scene.collectGuides) KeepSceneGuides(clip);

  CBltInfo<TBpp32> shade;
  shade.type = kBltColorKey;
  shade.key = key;
  // Shadows are laid faintly over the lines, at opacity 16.
  shade.opacity = 16;
  lines.Blt(&shade, 0, 0, &shadows);

  // The whole frame is whitened, then the drawn part is placed at its clamped corner.
  target->Fill(R.x, R.y, R.width, R.height, TBpp32(0xFFFFFFFFu));
  const int px = std::max(R.x, 0);
  const int py = std::max(R.y, 0);
  CBltInfo<TBpp32> place;
  place.type = kBltNormal;
  place.opacity = prop.alpha;
  target->Blt(&place, px, py, &lines);
  // sceneViewRect records where the scene lands in the target.
  sceneViewRect.Set(px, py, lines.width, lines.height);
  return true;
}

// Draws one object into target at the view given by info, timing it and counting outline vertices;
// edgeCache is rebuilt first because every fill below reads it.
bool CMangaVector::RenderObject(CImage32* target, const CRenderVectorInfo* info) {
  if (target == nullptr || info == nullptr) return false;
  vertexCount = 0;
  const uint64_t start = NTick();
  bool aa = prop.aa;
  // renderMode 1 forces antialiasing on, 2 forces it off, and other modes follow the object.
  if (info->renderMode == 1) aa = true;
  if (info->renderMode == 2) aa = false;
  CPolygonInfo poly;
  poly.antialias = aa;
  poly.oversample = aa;

  UpdateEdgeCache(target, info);
  switch (prop.type) {
    case kVectorRect:
      // An untilted rectangle with square corners is filled directly: the corner is floored and
      // the size rounded up; an opaque colour is set, otherwise it is blended with alpha.
      if (rotation == 0.0 && !prop.round) {
        const int x = TruncInt(std::floor(info->ofsX + (rect.x + info->moveX) * info->scaleX));
        const int y = TruncInt(std::floor(info->ofsY + (rect.y + info->moveY) * info->scaleY));
        const int w = TruncInt(std::ceil(rect.width * info->scaleX));
        const int h = TruncInt(std::ceil(rect.height * info->scaleY));
        CFillInfo<TBpp32> fill;
        fill.mode = prop.alpha == 255 ? kFillSet : kFillBlendDA;
        fill.opacity = 255;
        fill.color = prop.color;
        fill.color.a = prop.alpha;
        target->Fill(&fill, x, y, w, h);
      } else {
        FillPolygon(target, edgeCache, prop.color, prop.alpha, &poly);
      }
      break;
    case kVectorEllipse:
      FillPolygon(target, edgeCache, prop.color, prop.alpha, &poly);
      break;
    case kVectorPolygon:
      // oddEven uses the even-odd FillPolygon; otherwise the fill is by non-zero winding.
      if (prop.oddEven) {
        FillPolygon(target, edgeCache, prop.color, prop.alpha, &poly);
      } else {
        FillPolygonNZ(target, edgeCache, prop.color, prop.alpha, &poly);
      }
      break;
    case kVectorLine:
    case kVectorStroke:
      FillPolygonNZ(target, edgeCache, prop.color, prop.alpha, &poly);
      break;
    case kVectorFrame:
    case kVectorFrameRect: {
      double rx, ry, rw, rh;
      // Rectangle frames, and polygon frames that IsRect finds rectangular, are filled without
      // antialiasing.
      if (prop.type == kVectorFrameRect || IsRect(points, &rx, &ry, &rw, &rh)) {
        poly.antialias = false;
        poly.oversample = false;
      }
      // The gutter guide follows the band's second contour and is drawn before the frame.
      if (info->frameGuide && edgeContours.size() >= 2) DrawGutterGuide(target, edgeContours[1], *info, &poly);
      FillPolygon(target, edgeContours, prop.color, prop.alpha, &poly);
      break;
    }
    case kVectorImage:
      PlaceImage(target, info);
      break;
    case kVectorText:
      if (!info->skipText) PlaceImage(target, info);
      break;
    case kVectorComic: {
      CGuideLinesImage out(target);
      DrawComicGuide(out, prop.comic, DocWidth(), DocHeight(), DocDpi(), *info);
      break;
    }
    case kVector3D:
      // With skipGuides the scene is not drawn; a failed scene render fails the whole call,
      // leaving renderTime as it was.
      if (!info->skipGuides && !RenderScene(target, info)) return false;
      break;
    default:
      break;
  }
  size_t n = edgeCache.size();
  for (const auto& c : edgeContours) n += c.size();
  // Clamped so that a huge outline cannot overflow the 32-bit count.
  vertexCount = static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));
  // Measured in NTick units.
  renderTime = NTick() - start;
  return true;
}

// Fits the thumbnail buffers into the 40-pixel box by the object's shape: pictures by their pixel
// size, comic guides by a fixed portrait or spread shape, and other kinds by RegionRect.
void CMangaVector::ResizeThumb() {
  int w = 1;
  int h = 1;
  if (prop.type == kVectorImage || prop.type == kVectorText) {
    if (bpp == 32) {
      w = img32.Width();
      h = img32.Height();
    } else if (bpp == 8) {
      w = img8.Width();
      h = img8.Height();
    } else if (bpp == 1) {
      w = img1.Width();
      h = img1.Height();
    }
  } else if (prop.type == kVectorComic) {
    w = prop.comic.open ? 40 : 28;
    h = prop.comic.open ? 28 : 40;
  } else {
    const NRECT r = RegionRect();
    w = r.width;
    h = r.height;
  }
  NRECT fit;
  // Zero sizes count as 1, so FitRect always gets a positive shape.
  FitRect(kThumbBox, kThumbBox, std::max(w, 1), std::max(h, 1), &fit);
  thumb32.Resize(fit.width, fit.height);
  thumb32.Fill(TBpp32(0xFFFFFFFFu));
  thumb8.Resize(fit.width, fit.height);
  thumb8.Fill(TBpp8(0));
}

// Comic guides get the page icon, pictures are averaged down, and other kinds are rendered through
// RenderObject.
bool CMangaVector::UpdateThumb(CImage32* thumb, CImage8* thumb8Out) {
  if (thumb == nullptr || thumb8Out == nullptr) return false;
  if (prop.type == kVectorComic) {
    DrawComicThumb(thumb, prop.comic.open);
    return true;
  }
  if (prop.type == kVectorImage || prop.type == kVectorText) {
    if (bpp == 32) {
      // 32-bit pictures go to the colour thumbnail; 8- and 1-bit ones go to the 8-bit thumbnail,
      // as ThumbBpp reports.
      return Stretch32(thumb, &img32, 0, 0, thumb->width, thumb->height, kStretchAverage, nullptr);
    }
    if (bpp == 8) {
      return Stretch8(thumb8Out, &img8, 0, 0, thumb8Out->width, thumb8Out->height, kStretchAverage, nullptr);
    }
    if (bpp == 1) {
      return Stretch1to8(thumb8Out, &img1, 0, 0, thumb8Out->width, thumb8Out->height, kStretchAverage,
                         nullptr);
    }
    // Any other depth draws nothing.
    return false;
  }
  NRECT r = RegionRect();
  // Adds a margin of an eighth of the region's size around the shape, except for 3D scenes.
  if (prop.type != kVector3D) r.Extend(r.width / 8, r.height / 8);
  thumb->Fill(TBpp32());
  CRenderVectorInfo info;
  // The scale fits the region to the thumbnail and the offset moves its corner to 0,0;
  // antialiasing is forced on, and this render leaves edgeCache at thumbnail scale.
  info.scaleX = static_cast<double>(thumb->width) / r.width;
  info.scaleY = static_cast<double>(thumb->height) / r.height;
  info.ofsX = -r.x * info.scaleX;
  info.ofsY = -r.y * info.scaleY;
  info.renderMode = 1;
  return RenderObject(thumb, &info);
}

bool CMangaVector::UpdateThumb() { return UpdateThumb(&thumb32, &thumb8); }

}  // namespace sarn
