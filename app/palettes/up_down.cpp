/*
 * Implements the arrow pair. position_ is mutable so that the const Position() can adopt any valid
 * number the user typed into the box. For example, with range 0–10, a box holding "7" plus an up
 * click gives 8. At 10, an up click stays at 10 and onClick still runs.
 */
#include "app/palettes/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sarn {

// " 42 " parses as 42; "4.2" and "" fail and leave *value unchanged.
bool ParseWholeNumber(const QString& text, int* value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) *value = v;
  return ok;
}

TUpDown::TUpDown(QWidget* parent, QLineEdit* buddy, int min, int max, int position, int step)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), step_(step), position_(position) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(15, 10);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  setFixedSize(15, 20);
  connect(up_, &QToolButton::clicked, this, [this] { Click(true); });
  connect(down_, &QToolButton::clicked, this, [this] { Click(false); });
  // The starting position is clamped and written into the box.
  SetPosition(position);
}

int TUpDown::Position() const {
  int v = 0;
  if (buddy_ && ParseWholeNumber(buddy_->text(), &v) && v >= min_ && v <= max_) position_ = v;
  return position_;
}

void TUpDown::SetPosition(int value) {
  position_ = std::clamp(value, min_, max_);
  if (buddy_) buddy_->setText(QString::number(position_));
}

void TUpDown::Click(bool up) {
  SetPosition(Position() + (up ? step_ : -step_));
  if (onClick) onClick(up);
}

}  // namespace sarn
