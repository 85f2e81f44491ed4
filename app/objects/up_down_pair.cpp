/*
 * Builds a 16 by 20 widget of two stacked, auto-repeating arrow buttons that emit +1 or -1. The
 * range and position are only stored, and a click never changes them.
 */
#include "app/objects/up_down_pair.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sarn {

CUpDownPair::CUpDownPair(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  UpButton = new QToolButton(this);
  DownButton = new QToolButton(this);
  UpButton->setArrowType(Qt::UpArrow);
  DownButton->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {UpButton, DownButton}) {
    b->setFixedSize(16, 10);
    // With no focus, a click leaves keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  setFixedSize(16, 20);
  connect(UpButton, &QToolButton::clicked, this, [this] { emit Clicked(1); });
  connect(DownButton, &QToolButton::clicked, this, [this] { emit Clicked(-1); });
}

void CUpDownPair::SetRange(int min, int max) {
  min_ = min;
  // A max below min collapses to min, so SetRange(5, 2) gives 5..5; the position is then clamped
  // into the new range.
  max_ = std::max(min, max);
  SetPosition(position_);
}

void CUpDownPair::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

}  // namespace sarn
