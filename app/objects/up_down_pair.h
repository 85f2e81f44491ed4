#pragma once
// An up-down control that is not attached to a field: two small arrow buttons that
// report a step of +1 or -1; its position only mirrors the field beside it.

#include <QWidget>

class QToolButton;

namespace sarn {

class CUpDownPair : public QWidget {
  Q_OBJECT

 public:
  explicit CUpDownPair(QWidget* parent = nullptr);

  void SetRange(int min, int max);
  // Kept within the range.
  void SetPosition(int position);
  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }

  QToolButton* UpButton = nullptr;
  QToolButton* DownButton = nullptr;

 signals:
  // +1 for the up arrow, -1 for the down arrow.
  void Clicked(int delta);

 private:
  int min_ = 1, max_ = 1024, position_ = 1;
};

}  // namespace sarn
