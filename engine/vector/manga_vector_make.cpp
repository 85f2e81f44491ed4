// The makers of vector objects and the small queries on their handles and thumbnails.

#include <cmath>

#include "engine/draw/trunc_int.h"
#include "engine/vector/manga_vector.h"

namespace sarn {

// Negative width or height are kept as given; only SetFrameRect normalises them.
void CMangaVector::SetRect(double x, double y, double w, double h) {
  prop.type = kVectorRect;
  rect.Set(TruncInt(x), TruncInt(y), TruncInt(w), TruncInt(h));
}

void CMangaVector::SetEllipse(double x, double y, double w, double h) {
  prop.type = kVectorEllipse;
  rect.Set(TruncInt(x), TruncInt(y), TruncInt(w), TruncInt(h));
}

void CMangaVector::SetFrameRect(double x, double y, double w, double h, double width) {
  prop.type = kVectorFrameRect;
  // Flips a negative extent so the corner is the top-left: x 10 and w -4 become x 6 and w 4.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  rect.Set(TruncInt(x), TruncInt(y), TruncInt(w), TruncInt(h));
  prop.lineWidth = TruncInt(width);
}

// Copies the vertices; the line width is left as it was.
void CMangaVector::SetPolygon(const std::vector<CVector2<double>>& pts, bool round, double roundRate) {
  prop.type = kVectorPolygon;
  prop.round = round;
  prop.roundRate = roundRate;
  points = pts;
}

void CMangaVector::SetLine(const std::vector<CVector2<double>>& pts, bool round, double roundRate,
                           double width) {
  prop.type = kVectorLine;
  prop.lineWidth = TruncInt(width);
  prop.round = round;
  prop.roundRate = roundRate;
  points = pts;
}

void CMangaVector::SetFrame(const std::vector<CVector2<double>>& pts, double width) {
  prop.type = kVectorFrame;
  prop.lineWidth = TruncInt(width);
  points = pts;
}

void CMangaVector::SetStroke(const std::vector<CStrokePoint>& pts, double width, double minRate,
                             bool pressure) {
  prop.type = kVectorStroke;
  prop.lineWidth = TruncInt(width);
  prop.minWidthRate = minRate;
  prop.usePressure = pressure;
  strokePoints = pts;
}

namespace {

// Copies a flat image into a tiled one of its size with a plain copy blit.
template <class TTile, class TFlat>
void CopyFlat(TTile& tile, const TFlat& flat) {
  // Resizes first so the copy has a tile of the flat image's size to land in.
  tile.Resize(flat.width, flat.height);
  tile.Copy(&flat);
}

}  // namespace

void CMangaVector::SetImg32(const CImageTile32& image, TVectorType type) {
  prop.type = type;
  bpp = 32;
  // Skips copying the object's own tile onto itself; rect takes the picture's size at the origin,
  // and OnImageUpdate builds the mips and the thumbnail.
  if (&image != &img32) img32.Copy(image);
  rect.Set(0, 0, img32.Width(), img32.Height());
  OnImageUpdate();
}

void CMangaVector::SetImg8(const CImageTile8& image, TVectorType type) {
  prop.type = type;
  bpp = 8;
  if (&image != &img8) img8.Copy(image);
  rect.Set(0, 0, img8.Width(), img8.Height());
  OnImageUpdate();
}

void CMangaVector::SetImg1(const CImageTile1& image, TVectorType type) {
  prop.type = type;
  bpp = 1;
  if (&image != &img1) img1.Copy(image);
  rect.Set(0, 0, img1.Width(), img1.Height());
  OnImageUpdate();
}

void CMangaVector::SetImg32(const CImage32& image, TVectorType type) {
  prop.type = type;
  bpp = 32;
  // Flat pictures go through CopyFlat into the tiled store.
  CopyFlat(img32, image);
  rect.Set(0, 0, img32.Width(), img32.Height());
  OnImageUpdate();
}

void CMangaVector::SetImg8(const CImage8& image, TVectorType type) {
  prop.type = type;
  bpp = 8;
  CopyFlat(img8, image);
  rect.Set(0, 0, img8.Width(), img8.Height());
  OnImageUpdate();
}

void CMangaVector::SetImg1(const CImage1& image, TVectorType type) {
  prop.type = type;
  bpp = 1;
  CopyFlat(img1, image);
  rect.Set(0, 0, img1.Width(), img1.Height());
  OnImageUpdate();
}

void CMangaVector::SetImg32Data(const uint8_t* data, int len, const std::u16string& name) {
  // A null pointer or a non-positive length clears the stored source bytes; the name is stored
  // either way.
  if (data == nullptr || len <= 0) {
    srcData.clear();
  } else {
    srcData.assign(data, data + len);
  }
  srcName = name;
}

void CMangaVector::SetText(const std::u16string& name) {
  prop.type = kVectorText;
  prop.name = name;
  // No image is made here; only the depth is set for the text image.
  bpp = 32;
}

void CMangaVector::SetComic(const std::u16string& name) {
  prop.type = kVectorComic;
  prop.name = name;
  // Rebuilds the thumbnail so the page icon is drawn.
  OnImageUpdate();
}

void CMangaVector::Set3D(const std::u16string& name) {
  prop.type = kVector3D;
  prop.name = name;
  // Default scene size of 640 x 480 at the origin.
  rect.Set(0, 0, 640, 480);
  // The scene is pointed at no list before objects3d is replaced, since the assignment frees any
  // previous list.
  scene.Initialize(nullptr);
  objects3d = std::make_unique<CObjects3DList>();
  scene.Initialize(objects3d.get());
}

// Returns the anchors followed by the midpoint of each pair of neighbours, with the last paired
// with the first: (0,0),(10,0) gives (0,0),(10,0),(5,0),(5,0); no anchors give an empty list.
std::vector<CVector2<double>> CMangaVector::Anchor2() const {
  std::vector<CVector2<double>> out(anchors);
  const size_t n = anchors.size();
  out.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    const CVector2<double>& a = anchors[i];
    const CVector2<double>& b = anchors[(i + 1) % n];
    out.push_back({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5});
  }
  return out;
}

int CMangaVector::ThumbBpp() const {
  // One- and eight-bit images and text keep an 8-bit thumbnail; everything else uses the 32-bit
  // one, matching where UpdateThumb writes.
  if ((prop.type == kVectorImage || prop.type == kVectorText) && (bpp == 1 || bpp == 8)) return 8;
  return 32;
}

}  // namespace sarn
