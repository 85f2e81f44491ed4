#pragma once
// A check box whose caption goes on to further lines where its width cannot hold it
// on one: for the few captions that a palette of fixed width cannot hold in every
// language. The whole box, caption included, takes the click.

#include <QCheckBox>

namespace sarn {

class TWrapCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit TWrapCheckBox(const QString& text, QWidget* parent = nullptr);

  // One line where the box's width holds the caption; else that width, and the
  // height of the caption's lines.
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  // Where the caption goes in a box of that width and height.
  QRect CaptionRect(int width, int height) const;
};

}  // namespace sarn
