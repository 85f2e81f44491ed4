#pragma once
// One object of a vector layer: a shape (rectangle, ellipse, polygon, frame, line,
// freehand stroke), a placed image, a text block, the comic page guide or a 3D scene.
// Geometry is kept in image pixels of the document; image and text objects keep
// their pixels as tiled images with mipmaps; the caches hold what the last render
// built (the view-space outline and the handle points).
//
// What the document model needs of an object is here: its record, deep copy, the
// geometric queries and transforms, thumbnails and rendering of the shape and image
// kinds. The comic page guide, 3D scenes and the gutter guide of frames draw nothing
// yet; they arrive with the rest of the vector subsystem.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/mipmap_tile2.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"
#include "engine/vector/manga_vector_prop.h"
#include "engine/vector/render_vector_info.h"
#include "engine/vector/text_balloon.h"
#include "engine/vector/vector_document.h"

namespace sarn {

// One sample of a freehand stroke object.
struct CStrokePoint {
  double x = 0.0;
  double y = 0.0;
  double pressure = 0.0;  // 0 .. 1
};

class CMangaVector {
 public:
  // The document (not owned); set before any query that needs its size or dpi.
  CVectorDocument* parent = nullptr;
  TMangaVectorProp prop;
  // Depth of the image of an image or text object: 32, 8 or 1; 0 before one is set.
  int32_t bpp = 0;
  CImageTile32 img32;
  CImageTile8 img8;
  CImageTile1 img1;
  CMipmapTile32 mip32;
  CMipmapTile8 mip8;
  CMipmapTileOneBit mip1;
  std::vector<uint8_t> srcData;
  std::u16string srcName;
  CTextBalloon balloon;
  // Geometry of the rectangle-like kinds.
  NRECT rect;
  // Vertices of polygons, frames and lines.
  std::vector<CVector2<double>> points;
  std::vector<CStrokePoint> strokePoints;
  // The object list's thumbnails.
  CImage32 thumb32;
  CImage8 thumb8;
  // Caches of the last render.
  std::vector<CVector2<double>> anchors;
  int32_t vertexCount = 0;
  std::vector<CVector2<double>> edgeCache;
  std::vector<std::vector<CVector2<double>>> edgeContours;
  uint64_t renderTime = 0;
  // Rotation of rectangle and ellipse outlines about their centre, radians.
  double rotation = 0.0;

  CMangaVector();
  CMangaVector(const CMangaVector&) = delete;
  CMangaVector& operator=(const CMangaVector&) = delete;

  void SetParent(CVectorDocument* document) { parent = document; }
  // Deep copy of src, owned by the given document. The render caches are not copied.
  void Copy(const CMangaVector* src, CVectorDocument* document);

  // ---- queries
  // The bounding rectangle in image pixels; never empty.
  NRECT RegionRect() const;
  // The centre of RegionRect, halves by integer division.
  void RegionCenter(double* cx, double* cy) const;
  int RectVertexMax() const { return 8; }
  // Handle i (0 .. 7, clockwise from the top-left corner) of a rectangle-like object
  // in image pixels; (0, 0) for any other index.
  void RectVertex(CVector2<double>* out, int i) const;
  NRECT RectVertexRect() const;

  // ---- geometry
  void MoveOffset(int dx, int dy);
  // Turns the points of polygons, frames, lines and strokes about (cx, cy).
  void AddRoting(double angle, double cx, double cy);
  // Scales the object; inPlace keeps its origin (the top-left of its points).
  void Resample(double sx, double sy, bool inPlace);
  // Follow the canvas as it turns or flips; the document still has its old size.
  void RotRight();
  void RotLeft();
  void Rot180();
  void Mirror();
  void UpsideDown();
  // After the pixels of an image or text object changed: mipmaps and thumbnails.
  void OnImageUpdate();

  // ---- drawing
  // Rasterises the object into a 32-bit image in view space.
  bool RenderObject(CImage32* target, const CRenderVectorInfo* info);
  void ResizeThumb();
  bool UpdateThumb(CImage32* thumb, CImage8* thumb8);
  bool UpdateThumb();

 private:
  // Document size and resolution; zeros (and 600 dpi) without a document.
  int DocWidth() const { return parent ? parent->Width() : 0; }
  int DocHeight() const { return parent ? parent->Height() : 0; }
  int DocDpi() const { return parent ? parent->Dpi() : 600; }
  // Document dpi over the image's own dpi, 1 when either is unusable.
  double ImageRatio() const;
  // Displayed size of a rectangle-like object.
  double ShownWidth() const;
  double ShownHeight() const;

  // Rebuilds the view-space outline (and the anchors when asked).
  void UpdateEdgeCache(const CImage32* target, const CRenderVectorInfo* info);
  // The outline of a stroke; false when the stroke lies wholly above or below the
  // target (tested only for a turned stroke).
  bool UpdateStrokeEdge(const CImage32* target, const CRenderVectorInfo* info);
  void PlaceImage(CImage32* target, const CRenderVectorInfo* info);
  void TurnImages(int turn);
};

// Lays a text object out again from its balloon (for a changed resolution or text).
void UpdateText(CMangaVector* object, CTextBalloon& balloon);

}  // namespace sarn
