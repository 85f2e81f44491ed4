#pragma once
// The brush types and their keywords in the brush list file.

#include <cstdint>
#include <string_view>

namespace sarn {

// A 32-bit integer in records and files. 6, 7, 8 and 17 are set only on the dab
// engine while drawing; 10 and values above 17 name no type.
enum TBrushType : int32_t {
  kBrushPen = 0,
  kBrushErase = 1,
  kBrushWaterColor = 2,
  kBrushAir = 3,
  kBrushEdge = 4,
  kBrushBlur = 5,
  kBrushStamp = 6,
  kBrushDot = 7,
  kBrushDotErase = 8,
  kBrushPattern = 9,
  kBrushProgram = 11,
  kBrushBitmap = 12,
  kBrushScatter = 13,
  kBrushScatterWC = 14,
  kBrushFinger = 15,
  kBrushBitmapWC = 16,
  kBrushNone = 17,
};

// The keyword of a type that brush lists store ("pen", "erase", "wc", ...); empty for
// the drawing-only types and for values that name no type.
std::string_view BrushTypeKeyword(TBrushType type);
// The type of a keyword (exact, case-sensitive). False, *type untouched, when the
// keyword names no stored type.
bool BrushTypeFromKeyword(std::string_view keyword, TBrushType* type);

}  // namespace sarn
