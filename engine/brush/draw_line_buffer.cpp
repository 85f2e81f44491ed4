/*
 * Resets the counters and last positions, and tests a row of counters against the threshold by
 * summing it.
 */
#include "engine/brush/draw_line_buffer.h"

#include <algorithm>

namespace sarn {

namespace {

int Sum(const uint8_t* c) {
  int s = 0;
  // An int sum cannot overflow: 20 counters of at most 255 give at most 5100.
  for (int i = 0; i < CDrawLineBuffer::kCounters; ++i) s += c[i];
  return s;
}

}  // namespace

void CDrawLineBuffer::Initialize() {
  ClearCoverageX();
  ClearCoverageY();
  lastX = lastY = lastX2 = lastY2 = kNone;
}

void CDrawLineBuffer::ClearCoverageX() { std::fill(coverageX, coverageX + kCounters, uint8_t{0}); }

void CDrawLineBuffer::ClearCoverageY() { std::fill(coverageY, coverageY + kCounters, uint8_t{0}); }

bool CDrawLineBuffer::IsCoveredX() const { return Sum(coverageX) >= threshold; }

bool CDrawLineBuffer::IsCoveredY() const { return Sum(coverageY) >= threshold; }

}  // namespace sarn
