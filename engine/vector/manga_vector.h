#pragma once
// One object of a vector layer: a shape (rectangle, ellipse, polygon, frame, line,
// freehand stroke), a placed image, a text block, the comic page guide or a 3D scene.
// Geometry is kept in image pixels of the document; image and text objects keep
// their pixels as tiled images with mipmaps; the caches hold what the last render
// built (the view-space outline and the handle points).
//
// What the document model needs of an object is here: its record, deep copy, the
// geometric queries and transforms, thumbnails and rendering of the shape and image
// kinds, the comic page guide, the gutter guide of frames and 3D scenes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/objects_3d_list.h"
#include "engine/3d/scene_3d.h"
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
  // The primitives of a 3D scene (null for every other kind) and the scene's camera,
  // bound to them.
  std::unique_ptr<CObjects3DList> objects3d;
  CScene3D scene;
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
  // Stored and copied with the object; nothing here reads it.
  double reserved = 0.0;
  // Where the last render of a 3D scene placed it: the scene image in the view, the
  // object origin in image pixels (moving offset included) and the offset of the
  // whole scene rectangle from its visible part (zero or negative).
  NRECT sceneViewRect;
  double sceneOriginX = 0.0;
  double sceneOriginY = 0.0;
  double sceneClipOffsetX = 0.0;
  double sceneClipOffsetY = 0.0;
  // The perspective guides of the scene's current primitive as its last render that
  // collected them found them, in image pixels: vanishing points and the directions
  // (radians) of edges that stay parallel on screen. The stroke snap follows them.
  std::vector<CVector2<double>> guideVanishPoints;
  std::vector<double> guideAngles;

  CMangaVector();
  CMangaVector(const CMangaVector&) = delete;
  CMangaVector& operator=(const CMangaVector&) = delete;

  void SetParent(CVectorDocument* document) { parent = document; }
  // Deep copy of src, owned by the given document. The render caches are not copied.
  void Copy(const CMangaVector* src, CVectorDocument* document);

  // ---- makers: each sets the kind and its geometry, and leaves the members of
  // other kinds alone
  void SetRect(double x, double y, double w, double h);
  void SetEllipse(double x, double y, double w, double h);
  // A negative size moves the origin left (or up) by its length and is made positive.
  void SetFrameRect(double x, double y, double w, double h, double width);
  void SetPolygon(const std::vector<CVector2<double>>& pts, bool round, double roundRate);
  void SetLine(const std::vector<CVector2<double>>& pts, bool round, double roundRate, double width);
  void SetFrame(const std::vector<CVector2<double>>& pts, double width);
  void SetStroke(const std::vector<CStrokePoint>& pts, double width, double minRate, bool pressure);
  // The image of an image (11) or stored-text (12) object, from a tiled or flat image;
  // rect becomes (0, 0, image size), then the mipmaps and thumbnails are rebuilt.
  void SetImg32(const CImageTile32& image, TVectorType type);
  void SetImg8(const CImageTile8& image, TVectorType type);
  void SetImg1(const CImageTile1& image, TVectorType type);
  void SetImg32(const CImage32& image, TVectorType type);
  void SetImg8(const CImage8& image, TVectorType type);
  void SetImg1(const CImage1& image, TVectorType type);
  // Source data carried with an image object (a null pointer or len <= 0 empties it).
  void SetImg32Data(const uint8_t* data, int len, const std::u16string& name);
  // A text object; its image is made by UpdateText.
  void SetText(const std::u16string& name);
  // The comic page guide; draws its thumbnail.
  void SetComic(const std::u16string& name);
  // A 3D scene of 640 x 480 with a new, empty list of primitives (any old one goes).
  void Set3D(const std::u16string& name);

  // ---- queries
  int OfsX() const { return rect.x; }
  int OfsY() const { return rect.y; }
  // The bounding rectangle in image pixels; never empty.
  NRECT RegionRect() const;
  // The centre of RegionRect, halves by integer division.
  void RegionCenter(double* cx, double* cy) const;
  int RectVertexMax() const { return 8; }
  // Handle i (0 .. 7, clockwise from the top-left corner) of a rectangle-like object
  // in image pixels; (0, 0) for any other index.
  void RectVertex(CVector2<double>* out, int i) const;
  NRECT RectVertexRect() const;
  void ClearAnchor() { anchors.clear(); }
  // The anchors, then the midpoint of every anchor and the next one (the last with
  // the first).
  std::vector<CVector2<double>> Anchor2() const;
  // Depth of the thumbnail the object list shows: 8 for 8- and 1-bit images and
  // texts, 32 otherwise.
  int ThumbBpp() const;

  // ---- geometry
  // Places the origin of a rectangle-like object; other kinds do not move.
  void SetOffset(int x, int y);
  void MoveOffset(int dx, int dy);
  // Snaps the origin of a rectangle-like object (truncated to whole pixels) or every
  // point of a polygon, frame or line; strokes and the other kinds stay.
  void SnapOffset(const CVectorSnap& snap);
  // Everything but the comic guide can be centred on the page.
  bool CanMoveCenter() const { return prop.type != kVectorComic; }
  // Centres the object on the document.
  void MoveCenter();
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

  // The same turns in two halves, for a caller that changes nothing until all it
  // turns is whole (the kinds of CMangaEngine::Rotate: 0 right, 1 left, 2 mirror, 3
  // upside down, 4 half). TurnedImagesAside makes an image object's pictures turned
  // (false when memory ran out; nothing to make for other kinds); TurnWith takes
  // them with the turned geometry by swaps alone; AfterTurn then remakes what is
  // drawn from them (levels, thumbnails), where a shortage leaves the turn made.
  struct TTurnedImages {
    CImageTile32 img32;
    CImageTile8 img8;
    CImageTile1 img1;
    bool made = false;
  };
  bool TurnedImagesAside(int kind, TTurnedImages& out) const;
  void TurnWith(int kind, TTurnedImages& made);
  void AfterTurn(int kind);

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
  // Draws a 3D scene over white; false when it lies wholly outside the target.
  bool RenderScene(CImage32* target, const CRenderVectorInfo* info);
  // Keeps the guides the scene just collected, drawn onto frame (scene image pixels).
  void KeepSceneGuides(const NRECT& frame);
  void TurnImages(int turn);
  // The thumbnails turned as they are, for the kinds whose thumbnails are not
  // drawn again from a picture.
  void TurnThumbs(int turn);
  // The geometry of a turn: the rectangle, the points and the tilt.
  void TurnPlace(int turn);
};

// Lays a text object out again from its balloon (for a changed resolution or text).
void UpdateText(CMangaVector* object, CTextBalloon& balloon);

}  // namespace sarn
