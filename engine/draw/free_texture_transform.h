#pragma once
// Drawing a rectangular texture onto any four-cornered target by splitting the quad
// into a mesh of small cells, each handed to Texmap. CFreeTextureTransform meshes the
// quad by bilinear interpolation of its corners (any quad, but straight texture lines
// bend unless the quad is a parallelogram); CFreeTextureTransform2 subdivides it
// projectively at its perspective midpoints, approximating a true perspective, for
// convex quads only: it reports false otherwise and the caller falls back to the
// bilinear mesh with the same quad.
//
// The quad's corners are, in order, the texture's top-left, top-right, bottom-right
// and bottom-left. Both keep no state outside one call, so drawing threads may run
// them at once into their own destinations from one shared texture.

#include <vector>

#include "engine/draw/line.h"
#include "engine/draw/tex_map.h"
#include "engine/raster/vector2.h"

namespace sarn {

template <class TDst, class TSrc>
class CFreeTextureTransform {
 public:
  int n = 10;  // cells per side

  void Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;
  // Mesh point (i, j) of the n x n mesh.
  void SubDivMesh(const CTexMapVertex* quad, int i, int j, double* x, double* y, double* u, double* v) const;
};

template <class TDst, class TSrc>
class CFreeTextureTransform2 {
 public:
  int levels = 6;  // halvings: 2^levels cells per side

  // False, with nothing drawn, for a quad that is not convex or a subdivision that
  // found no intersection.
  bool Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;
  // Both windings are accepted, and three collinear corners; four are not.
  static bool IsConvex(const CTexMapVertex* quad);
  static bool Interpolate(std::vector<CVector2<double>>& p, std::vector<CVector2<double>>& t, int stride, int x,
                          int y, int h);
  // The perspective centre and edge midpoints of one target cell.
  static bool SubDivMesh(const CVector2<double>& tl, const CVector2<double>& tr, const CVector2<double>& bl,
                         const CVector2<double>& br, CVector2<double>* center, CVector2<double>* top,
                         CVector2<double>* bottom, CVector2<double>* left, CVector2<double>* right);
  // A line within 0.05 degrees of vertical becomes exactly vertical.
  static void AvoidCollapse(CLine& l1, CLine& l2);
};

extern template class CFreeTextureTransform<CImageTile32, CImageTile32>;
extern template class CFreeTextureTransform<CImageTile8, CImageTile8>;
extern template class CFreeTextureTransform<CImageTile1, CImageTile1>;
extern template class CFreeTextureTransform<CImage32, CImageTile32>;
extern template class CFreeTextureTransform<CImage32, CImageTile8>;
extern template class CFreeTextureTransform<CImage32, CImageTile1>;
extern template class CFreeTextureTransform2<CImageTile32, CImageTile32>;
extern template class CFreeTextureTransform2<CImageTile8, CImageTile8>;
extern template class CFreeTextureTransform2<CImageTile1, CImageTile1>;
extern template class CFreeTextureTransform2<CImage32, CImageTile32>;
extern template class CFreeTextureTransform2<CImage32, CImageTile8>;
extern template class CFreeTextureTransform2<CImage32, CImageTile1>;

}  // namespace sarn
