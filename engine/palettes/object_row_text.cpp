/*
 * Builds what a row of the object list shows for one vector object, each function choosing by a
 * switch on the object's kind. ObjectTypeText joins the kind's string, fetched by id through M,
 * with counts and widths turned into text by Num and WidthPart. ObjectRowName and ObjectIconSlot
 * depend only on the kind and the object's own properties, and ObjectHasColourChip depends on the
 * kind alone, so any of them can be called in any order.
 */
#include "engine/palettes/object_row_text.h"

#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// to_string gives only ASCII digits and '-', so each byte widens to the same char16_t; -12 gives
// u"-12".
std::u16string Num(long long v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

std::u16string M(int id) { return S(TMangaString(id)); }

// "[Width 3 px " as frames, strokes and lines begin their brackets.
std::u16string WidthPart(const CMangaVector& o) { return u" [" + M(38) + u" " + Num(o.prop.lineWidth) + u" px "; }

}  // namespace

std::u16string ObjectTypeText(const CMangaVector& o) {
  switch (o.prop.type) {
    case kVectorRect:
      return M(o.prop.round ? 12 : 11);
    case kVectorEllipse:
      return M(13);
    case kVectorPolygon:
      // A polygon with 5 points gives M(14) + " [5 " + M(39) + "]".
      return M(14) + u" [" + Num(static_cast<long long>(o.points.size())) + u" " + M(39) + u"]";
    case kVectorFrame:
      // WidthPart opens the bracket and leaves it open; the point count and the closing "]" follow
      // here, as they do for strokes and lines.
      return M(19) + WidthPart(o) + Num(static_cast<long long>(o.points.size())) + u" " + M(39) + u"]";
    case kVectorFrameRect:
      return M(20) + WidthPart(o) + u"]";
    case kVectorImage:
      // No space before "bpp", so a 32-bit image ends in "[32bpp]".
      return M(18) + u" [" + Num(o.bpp) + u"bpp]";
    case kVectorComic:
      return M(21);
    case kVector3D:
      return M(22);
    case kVectorText:
      return M(o.prop.aa ? 41 : 40);
    case kVectorStroke:
      // Strokes count strokePoints, not points, unlike frames and lines.
      return M(17) + WidthPart(o) + Num(static_cast<long long>(o.strokePoints.size())) + u" " + M(39) + u"]";
    case kVectorLine:
      return M(15) + WidthPart(o) + Num(static_cast<long long>(o.points.size())) + u" " + M(39) + u"]";
    default:
      return {};
  }
}

std::u16string ObjectRowName(const CMangaVector& o) {
  switch (o.prop.type) {
    case kVectorRect:
    case kVectorEllipse:
    case kVectorPolygon:
    case kVectorFrame:
    case kVectorFrameRect:
    case kVectorText:
    case kVectorStroke:
    case kVectorLine:
      // Images, comic guides, 3D and unknown kinds fall to the default case and never get the
      // marker, whatever their aa flag holds.
      return o.prop.aa ? o.prop.name + u" (AA)" : o.prop.name;
    default:
      return o.prop.name;
  }
}

// Each kind has a fixed slot set by this switch, not by the order of the enum.
int ObjectIconSlot(TVectorType type) {
  switch (type) {
    case kVectorText:
      return 0;
    case kVectorRect:
      return 1;
    case kVectorPolygon:
      return 2;
    case kVectorEllipse:
      return 3;
    case kVectorImage:
      return 4;
    case kVectorStroke:
      return 5;
    case kVectorFrame:
      return 6;
    case kVectorLine:
      return 7;
    case kVectorComic:
      return 8;
    case kVector3D:
      return 9;
    case kVectorFrameRect:
      return 10;
    default:
      return -1;
  }
}

bool ObjectHasColourChip(TVectorType type) {
  // Only these three kinds are excluded, so an unknown kind is treated as having chips.
  return type != kVectorImage && type != kVectorComic && type != kVector3D;
}

}  // namespace sarn
