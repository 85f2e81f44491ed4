#pragma once
// The kinds of vector object and the property record every object carries: what it
// is, whether it shows, its colour and the settings of its kind. The undo history
// keeps the record whole and writes it back whole.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/raster/pixel.h"

namespace sarn {

// The object kind. A plain integer, as the vector-layer files store it.
using TVectorType = int32_t;

constexpr TVectorType kVectorNone = 0;
constexpr TVectorType kVectorRect = 1;
constexpr TVectorType kVectorPolygon = 2;
constexpr TVectorType kVectorEllipse = 3;
constexpr TVectorType kVectorFrame = 5;
constexpr TVectorType kVectorFrameRect = 6;
constexpr TVectorType kVectorImage = 11;
constexpr TVectorType kVectorText = 12;
constexpr TVectorType kVectorStroke = 20;
constexpr TVectorType kVectorLine = 21;
constexpr TVectorType kVectorComic = 30;
constexpr TVectorType kVector3D = 31;

// The page template of a comic page guide (the professional one by default); every
// length in centimetres.
struct TComicTemplate {
  double innerWidth = 18.0;
  double innerHeight = 27.0;
  double outerWidth = 22.0;
  double outerHeight = 31.0;
  double cutSize = 0.3;  // bleed added on every side of the finished size
  bool open = false;     // a two-page spread
  double openOffset = 0.0;

  bool operator==(const TComicTemplate&) const = default;
};

struct TMangaVectorProp {
  TVectorType type = kVectorNone;
  bool visible = true;
  std::u16string name;
  TBpp32 color = TBpp32(0xFF000000u);
  uint8_t alpha = 255;
  bool aa = false;
  bool oddEven = false;  // polygons: even-odd rule instead of non-zero winding
  int32_t lineWidth = 1;
  bool round = false;
  double roundRate = 1.0;
  double minWidthRate = 0.0;
  bool usePressure = true;
  int32_t dpi = 600;  // resolution of an image object's pixels
  double zoomx = 1.0;
  double zoomy = 1.0;
  int32_t repeatx = 1;
  int32_t repeaty = 1;
  TComicTemplate comic;
  bool cutState = false;  // marked as cut to the object palette's clipboard

  // Every field back to its default.
  void Init() { *this = TMangaVectorProp(); }

  // Kind predicates.
  bool TypeVertex() const { return Is(type, {2, 5, 20, 21}); }
  bool TypeRect() const { return Is(type, {1, 3, 6, 11, 12, 31}); }
  bool TypeFillRect() const { return Is(type, {1, 3, 6}); }
  bool TypePolygon() const { return Is(type, {2, 5, 21}); }
  bool TypeStroke() const { return type == kVectorStroke; }
  bool LineWidthEnabled() const { return Is(type, {5, 6, 20, 21}); }
  bool SizeEnabled() const { return Is(type, {1, 3, 6}); }
  bool Fillable() const { return Is(type, {1, 2, 3, 4, 5, 20, 21}); }
  bool Roundable() const { return Is(type, {1, 2}); }
  bool Movable() const { return type != kVectorComic; }
  bool Rotable() const { return Is(type, {2, 5, 20, 21}); }
  bool MovableVertexRect() const { return Is(type, {1, 3, 6, 31}); }

 private:
  static bool Is(TVectorType t, std::initializer_list<int> kinds) {
    for (int k : kinds) {
      if (t == k) return true;
    }
    return false;
  }
};

// The professional page: inner 18 x 27, finished 22 x 31, bleed 0.3, one page.
inline void InitComicTemplatePro(TComicTemplate* t) {
  if (t) *t = TComicTemplate{18.0, 27.0, 22.0, 31.0, 0.3, false, 0.0};
}

// The smaller self-published page: inner 15 x 22, finished 18.2 x 25.7, bleed 0.3.
inline void InitComicTemplateDoujin(TComicTemplate* t) {
  if (t) *t = TComicTemplate{15.0, 22.0, 18.2, 25.7, 0.3, false, 0.0};
}

}  // namespace sarn
