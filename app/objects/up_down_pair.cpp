#include "app/objects/up_down_pair.h"

#include <QToolButton>

#include <algorithm>

namespace sarn {

CUpDownPair::CUpDownPair(QWidget* parent) : QWidget(parent) {}

void CUpDownPair::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  SetPosition(position_);
}

void CUpDownPair::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

}  // namespace sarn
