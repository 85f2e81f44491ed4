#pragma once
// One saved brush ruler of a document: a named copy of the geometry of the ruler in
// use. A new record is all zero and empty; copies are deep.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

class CMangaAlign;

struct CSnapData {
  // The most rulers a document keeps.
  static constexpr size_t kMaxSaved = 10;

  std::u16string name;
  int32_t type = 0;                      // 0 parallel, 1 radial, 2 circle, 3 curve, 4 vanishing point
  double angle = 0.0;                    // radians (parallel)
  std::vector<CVector2<double>> points;  // curve control points
  bool ellipse = false;                  // curve
  int32_t x = 0;                         // radial and circle centre
  int32_t y = 0;
  std::array<CVector2<double>, 4> vanish{};
  int32_t vanishCount = 0;

  // Captures the brush ruler in use; rulers that cannot be saved (off, crisscross,
  // 3D) leave the record as it was. The name is not touched.
  void Get(const CMangaAlign& align);
  // Makes the record the brush ruler in use and ends any ruler entry.
  void Set(CMangaAlign& align) const;
};

// Puts a ruler at the front of a document's list (newest first), dropping the oldest
// beyond the limit.
void SaveSnapData(std::vector<CSnapData>& list, const CSnapData& data);
// Makes entry index the ruler in use and moves it to the front; false (and nothing
// changed) for an index outside the list.
bool ApplySnapData(std::vector<CSnapData>& list, int index, CMangaAlign& align);

}  // namespace sarn
