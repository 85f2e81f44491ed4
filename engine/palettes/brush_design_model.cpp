/*
 * Computes the brush design dialog's values without touching widgets: which style group a brush
 * type belongs to, its place and text id in that group's list, the presets of a type, the size
 * arrows' stepping, the pressure curve's gamma, and reading and writing the size box.
 * GetBrushGroup, BrushGroupType and BrushGroupTextId all read the tables below. BrushGroupIndex
 * uses those tables for bitmap types but takes the enum value itself for most round brushes.
 */
#include "engine/palettes/brush_design_model.h"

#include <algorithm>
#include <cmath>

#include "engine/palettes/strict_number.h"
#include "engine/util/code_page.h"
#include "engine/util/string_util.h"

namespace sarn {

namespace {

// kGroup0 and kGroup0Text must stay the same length and order; text id 7 belongs to the script
// group, which is why the bitmap ids start at 8.
constexpr TBrushType kGroup0[] = {kBrushPen,  kBrushErase, kBrushWaterColor, kBrushAir,
                                  kBrushEdge, kBrushBlur,  kBrushFinger};
constexpr int kGroup0Text[] = {0, 1, 2, 3, 4, 5, 6};
constexpr TBrushType kGroup2[] = {kBrushBitmap, kBrushBitmapWC, kBrushScatter, kBrushScatterWC,
                                  kBrushPattern};
constexpr int kGroup2Text[] = {8, 12, 9, 10, 13};

}  // namespace

int GetBrushGroup(TBrushType type) {
  if (type == kBrushProgram) return 1;
  for (TBrushType t : kGroup2) {
    if (t == type) return 2;
  }
  return 0;
}

// The counts equal the tables' lengths, and the lookups below clamp the index, so a bad index
// never reads past a table.
int BrushGroupTypeCount(int group) { return group == 1 ? 1 : group == 2 ? 5 : 7; }

TBrushType BrushGroupType(int group, int index) {
  if (group == 1) return kBrushProgram;
  if (group == 2) return kGroup2[std::clamp(index, 0, 4)];
  return kGroup0[std::clamp(index, 0, 6)];
}

int BrushGroupIndex(TBrushType type) {
  const int group = GetBrushGroup(type);
  if (group == 1) return 0;
  if (group == 2) {
    for (int i = 0; i < 5; ++i) {
      if (kGroup2[i] == type) return i;
    }
  }
  // The enum value becomes the list index directly, so it matches kGroup0 only while these types
  // are numbered in the table's order; types that pass none of the checks get 0.
  if (type >= kBrushErase && type <= kBrushBlur) return static_cast<int>(type);
  if (type == kBrushFinger) return 6;
  return 0;
}

int BrushGroupTextId(int group, int index) {
  if (group == 1) return 7;
  if (group == 2) return kGroup2Text[std::clamp(index, 0, 4)];
  return kGroup0Text[std::clamp(index, 0, 6)];
}

TBrushDefaults BrushTypeDefaults(TBrushType type) {
  TBrushDefaults d;
  // Each brace list fills pressTrans, setSize, size and minPercent, in that order.
  switch (type) {
    case kBrushPen:
    case kBrushErase:
      d = {false, true, 10, 0};
      break;
    case kBrushWaterColor:
    case kBrushAir:
      d = {true, true, 50, 70};
      break;
    case kBrushEdge:
      d = {false, true, 50, 0};
      break;
    case kBrushBlur:
    case kBrushPattern:
    case kBrushBitmap:
      d = {false, true, 50, 50};
      break;
    case kBrushScatter:
    case kBrushScatterWC:
    case kBrushBitmapWC:
      d = {true, true, 50, 50};
      break;
    case kBrushFinger:
      d = {true, true, 50, 0};
      break;
    case kBrushProgram:
      d = {false, false, 0, 0};
      break;
    default:
      d = {false, true, 10, 0};
      break;
  }
  return d;
}

// Steps grow with the size and snap to multiples: 37 up gives trunc(39) = 39, then floor(19.5) * 2
// = 38, and 150 down gives 145; below 10 the steps are half pixels with no snapping.
double StepDesignSize(double s, bool up) {
  const double dir = up ? 1 : -1;
  double v = 0;
  if (s < 10) {
    v = s + 0.5 * dir;
  } else if (s < 30) {
    v = std::trunc(s + dir);
  } else if (s < 100) {
    v = std::trunc(s + 2 * dir);
    v = std::floor(v / 2) * 2;
  } else if (s < 200) {
    v = std::trunc(s + 5 * dir);
    v = std::floor(v / 5) * 5;
  } else {
    v = std::trunc(s + 10 * dir);
    v = std::floor(v / 10) * 10;
  }
  return std::clamp(v, CBrushInfo::MinR(), CBrushInfo::MaxR());
}

// Rises linearly from 0.01 at x 0 to 1 at x 40, then to 4 at x 80; x 60 gives 1 + 3 * 20 / 40 =
// 2.5.
double CurveGammaAt(int x) {
  constexpr double half = 40;
  if (x < half) return x == 0 ? 0.01 : x / half;
  return 1 + 3 * (x - half) / half;
}

std::u16string DesignWidthText(double width) { return utf8_to_unicode(DoubleToString(width, 1)); }

// Spaces are trimmed from both ends first, so empty or all-space text fails before StrictDouble
// sees it.
bool ParseDesignSize(const std::u16string& text, double* size) {
  std::string t = unicode_to_utf8(text);
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  t = t.substr(a, t.find_last_not_of(' ') - a + 1);
  return StrictDouble(t, size);
}

}  // namespace sarn
