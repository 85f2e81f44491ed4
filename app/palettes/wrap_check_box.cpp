/*
 * Lets the style draw only the indicator and draws the caption itself with word wrap, inside the
 * style's contents area. Height for width is measured with the same flags, so the layout height
 * matches the painted lines.
 */
#include "app/palettes/wrap_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace sarn {

namespace {

// The mnemonic flag makes "&" underline the next letter instead of showing the ampersand.
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

TWrapCheckBox::TWrapCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Asks the style where the caption goes for a box of the given size.
QRect TWrapCheckBox::CaptionRect(int width, int height) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  option.rect = QRect(0, 0, width, height);
  return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

// 1 << 16 serves as a practically unbounded height, and max(1, …) keeps the measuring width
// positive. The result is never shorter than the indicator.
int TWrapCheckBox::heightForWidth(int width) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
  const QRect room = CaptionRect(width, 1 << 16);
  const QRect lines = fontMetrics().boundingRect(QRect(0, 0, std::max(1, room.width()), 1 << 16), kCaptionFlags, text());
  return std::max(indicator, lines.height());
}

// A single line when the current width already holds it or there is no text; otherwise the wrapped
// height at the current width.
QSize TWrapCheckBox::sizeHint() const {
  const QSize line = QCheckBox::sizeHint();
  if (width() >= line.width() || text().isEmpty()) return line;
  return QSize(width(), heightForWidth(width()));
}

void TWrapCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // The style draws the box alone; the caption is drawn over as many lines as it takes.
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
  painter.drawItemText(CaptionRect(width(), height()), kCaptionFlags, option.palette, isEnabled(), caption,
                       QPalette::WindowText);
}

// The whole widget rectangle counts as a hit, so clicking on any wrapped line toggles the box.
bool TWrapCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace sarn
