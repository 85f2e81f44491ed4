#pragma once
// Coverage counters of the dab engine's line drawing: two rows of 20 counters and
// the last positions drawn.

#include <cstdint>

namespace sarn {

class CDrawLineBuffer {
 public:
  static constexpr int kCounters = 20;
  static constexpr int32_t kNone = -99999;

  uint8_t coverageX[kCounters] = {};
  uint8_t coverageY[kCounters] = {};
  int32_t lastX = kNone;
  int32_t lastY = kNone;
  // A row counts as covered when its counters add up to at least this.
  int32_t threshold = 1;
  int32_t lastX2 = kNone;
  int32_t lastY2 = kNone;

  // Counters zeroed and positions forgotten; threshold kept.
  void Initialize();
  void ClearCoverageX();
  void ClearCoverageY();
  bool IsCoveredX() const;
  bool IsCoveredY() const;
};

}  // namespace sarn
