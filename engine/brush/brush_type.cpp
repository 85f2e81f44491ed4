/*
 * Maps brush types to the keywords stored in brush lists and back by a linear search of one table;
 * the types absent from it (stamp, dot, dot erase and none) have no keyword.
 */
#include "engine/brush/brush_type.h"

namespace sarn {

namespace {

struct TKeyword {
  TBrushType type;
  std::string_view keyword;
};

constexpr TKeyword kKeywords[] = {
    {kBrushPen, "pen"},           {kBrushErase, "erase"},         {kBrushWaterColor, "wc"},
    {kBrushAir, "air"},           {kBrushEdge, "edge"},           {kBrushBlur, "blur"},
    {kBrushPattern, "pattern"},   {kBrushProgram, "program"},     {kBrushBitmap, "bitmap"},
    {kBrushScatter, "scatter"},   {kBrushScatterWC, "scatterwc"}, {kBrushFinger, "finger"},
    {kBrushBitmapWC, "bitmapwc"},
};

}  // namespace

std::string_view BrushTypeKeyword(TBrushType type) {
  for (const TKeyword& k : kKeywords) {
    if (k.type == type) return k.keyword;
  }
  return {};
}

bool BrushTypeFromKeyword(std::string_view keyword, TBrushType* type) {
  for (const TKeyword& k : kKeywords) {
    if (k.keyword == keyword) {
      // A null type pointer still reports whether the keyword is known.
      if (type) *type = k.type;
      return true;
    }
  }
  return false;
}

}  // namespace sarn
