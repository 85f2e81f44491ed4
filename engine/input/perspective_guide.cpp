/*
 * Gathers perspective guides from visible 3D vector objects, then narrows each stroke to one guide
 * and to one vanishing point or direction in it, and projects stroke points onto that choice. The
 * expected order is PerspectiveGuidesOf, then ChooseGuide, then ChooseGuideLine once per stroke,
 * then SnapGuidePoint for each point with the indices ChooseGuideLine set.
 */
#include "engine/input/perspective_guide.h"

#include <cmath>
#include <utility>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/util/angle.h"
#include "engine/vector/manga_vector.h"

namespace sarn {

std::vector<TPerspectiveGuide> PerspectiveGuidesOf(const CMangaEngine& engine) {
  std::vector<TPerspectiveGuide> guides;
  for (int i = 0; i < engine.layers.Count(); ++i) {
    const CMangaLayer* layer = engine.layers.At(i);
    // Null entries, non-vector layers and hidden layers are skipped, but i keeps counting, so
    // guide.layer stays the engine's own layer index.
    if (!layer || layer->type != kLayerVector || !engine.LayerVisible(i)) continue;
    for (int j = 0; j < layer->vectors.Count(); ++j) {
      const CMangaVector* v = layer->vectors.At(j);
      if (!v || v->prop.type != kVector3D || !v->prop.visible) continue;
      TPerspectiveGuide g;
      g.layer = i;
      g.object = j;
      g.rect = v->rect;
      g.vanishPoints = v->guideVanishPoints;
      g.angles = v->guideAngles;
      guides.push_back(std::move(g));
    }
  }
  return guides;
}

int ChooseGuide(const std::vector<TPerspectiveGuide>& guides, double cx, double cy) {
  int inside = -1;
  int nearest = -1;
  double best = 999999.99;
  for (int i = 0; i < static_cast<int>(guides.size()); ++i) {
    const NRECT& r = guides[i].rect;
    // Containment is half-open: a centre exactly on the right or bottom edge is outside.
    if (cx >= r.x && cy >= r.y && cx < r.x + r.width && cy < r.y + r.height) inside = i;
    const double d = Distance(r.x + r.width * 0.5 - cx, r.y + r.height * 0.5 - cy);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return inside != -1 ? inside : nearest;
}

bool ChooseGuideLine(const TPerspectiveGuide& guide, double lastX, double lastY, double dirX, double dirY,
                     int* point, int* angle) {
  *point = -1;
  *angle = -1;
  // best starts at -1 so that any candidate is taken, even a perpendicular one scoring 0.
  double best = -1.0;
  for (int i = 0; i < static_cast<int>(guide.vanishPoints.size()); ++i) {
    const double vx = lastX - guide.vanishPoints[i].x;
    const double vy = lastY - guide.vanishPoints[i].y;
    const double len = Distance(vx, vy);
    // The absolute cosine between the ray from the vanishing point to the last point and the
    // stroke direction. For example, vanishing point (0,0), last point (10,0) and direction (1,0)
    // score 1, and direction (0,1) scores 0. A last point lying on the vanishing point scores 0.
    const double dot = len > 0 ? std::fabs(vx / len * dirX + vy / len * dirY) : 0.0;
    if (dot > best) {
      best = dot;
      *point = i;
    }
  }
  for (int i = 0; i < static_cast<int>(guide.angles.size()); ++i) {
    const double dot = std::fabs(std::cos(guide.angles[i]) * dirX + std::sin(guide.angles[i]) * dirY);
    // Directions compete on the same score. Only a strictly better one wins and clears *point, so
    // on a tie the vanishing point found first is kept.
    if (dot > best) {
      best = dot;
      *angle = i;
      *point = -1;
    }
  }
  // False only when the guide has neither vanishing points nor angles.
  return *point != -1 || *angle != -1;
}

void SnapGuidePoint(const TPerspectiveGuide& guide, int point, int angle, double px, double py, double x,
                    double y, double* outX, double* outY) {
  *outX = x;
  *outY = y;
  if (point >= 0 && point < static_cast<int>(guide.vanishPoints.size())) {
    const CVector2<double>& v = guide.vanishPoints[point];
    // The output keeps the point's own distance r from the vanishing point; for example, a point
    // (3,4) with the vanishing point at (0,0) gives r = 5 along the ray through the press point.
    const double b = Atan3(py - v.y, px - v.x);
    const double r = Distance(v.x - x, v.y - y);
    *outX = v.x + r * std::cos(b);
    *outY = v.y + r * std::sin(b);
  } else if (angle >= 0 && angle < static_cast<int>(guide.angles.size())) {
    double a = guide.angles[angle];
    // The direction is turned by pi so that the result lands on the point's side of the press
    // point. Example: angle 0, press (0,0), point (5,3): the dot product is -5, so there is no
    // flip, r is about 5.83 and the output is (5.83, 0).
    if (std::cos(a) * (px - x) + std::sin(a) * (py - y) > 0) a += 3.14159265358979323846;
    const double r = Distance(px - x, py - y);
    *outX = px + r * std::cos(a);
    *outY = py + r * std::sin(a);
  }
}

}  // namespace sarn
