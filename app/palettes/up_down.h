#pragma once
// A pair of arrow buttons bound to a text box, as the tool windows use them: the
// position is the number shown in the box when it is a whole number in range, else
// the last position; setting it writes the number into the box, kept in range. A
// click steps the position and then tells the window.

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace sarn {

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  TUpDown(QWidget* parent, QLineEdit* buddy, int min, int max, int position, int step = 1);

  int Min() const { return min_; }
  int Max() const { return max_; }
  // The number in the box when valid and in range; else the last position.
  int Position() const;
  void SetPosition(int value);
  // Both arrows press the box's number up or down by the step.
  void Click(bool up);
  QLineEdit* Buddy() const { return buddy_; }

  // After a click, with the direction.
  std::function<void(bool up)> onClick;

 private:
  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int min_, max_, step_;
  mutable int position_;
};

// A whole number from the text (blanks around allowed); false for anything else.
bool ParseWholeNumber(const QString& text, int* value);

}  // namespace sarn
