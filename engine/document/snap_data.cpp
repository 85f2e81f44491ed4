/*
 * Converts between a saved ruler record and the brush ruler settings. Get reads a ruler into a
 * record and Set writes one back, while the list helpers keep the records newest first and move a
 * used entry back to the front.
 */
#include "engine/document/snap_data.h"

#include <algorithm>

#include "engine/document/manga_align.h"

namespace sarn {

void CSnapData::Get(const CMangaAlign& align) {
  switch (align.brush) {
    case kAlignBrushPara:
      type = 0;
      angle = align.paraAngle;
      break;
    case kAlignBrushVanish:
      type = 4;
      vanish = align.vanishPoints;
      vanishCount = align.vanishCount;
      break;
    case kAlignBrushRadial:
    case kAlignBrushCircle:
      // Radial and circle rulers share the centre fields, and type 1 or 2 tells them apart.
      type = align.brush == kAlignBrushRadial ? 1 : 2;
      x = align.centerX;
      y = align.centerY;
      break;
    case kAlignBrushCurve:
      type = 3;
      points = align.curvePoints;
      ellipse = align.curveEllipse;
      break;
    default:
      break;
  }
}

void CSnapData::Set(CMangaAlign& align) const {
  align.rulerEntry = false;
  switch (type) {
    case 0:
      align.brush = kAlignBrushPara;
      align.paraAngle = angle;
      break;
    case 1:
    case 2:
      align.brush = type == 1 ? kAlignBrushRadial : kAlignBrushCircle;
      align.centerX = x;
      align.centerY = y;
      break;
    case 3:
      align.brush = kAlignBrushCurve;
      align.curvePoints = points;
      align.curveSaved = points;
      align.curveEllipse = ellipse;
      break;
    case 4:
      align.brush = kAlignBrushVanish;
      align.vanishPoints = vanish;
      align.vanishCount = vanishCount;
      break;
    default:
      break;
  }
}

void SaveSnapData(std::vector<CSnapData>& list, const CSnapData& data) {
  list.insert(list.begin(), data);
  // The insert comes first, so a full list grows to eleven entries and is cut back to ten by
  // dropping the last, oldest one.
  if (list.size() > CSnapData::kMaxSaved) list.resize(CSnapData::kMaxSaved);
}

bool ApplySnapData(std::vector<CSnapData>& list, int index, CMangaAlign& align) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  // Rotating the range [0, index] brings the chosen entry to the front and shifts the ones before
  // it back by one: index 2 of A B C D gives C A B D.
  std::rotate(list.begin(), list.begin() + index, list.begin() + index + 1);
  list.front().Set(align);
  return true;
}

}  // namespace sarn
