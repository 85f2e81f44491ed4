#include "app/l10n/translate/longest_caption.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <utility>

namespace sarn {

namespace {

QString CaptionOf(QWidget* control) {
  if (auto* b = qobject_cast<QAbstractButton*>(control)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(control)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(control)) return g->title();
  return {};
}

void SetCaptionOf(QWidget* control, const QString& text) {
  if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(text);
  if (auto* l = qobject_cast<QLabel*>(control)) l->setText(text);
  if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(text);
}

}  // namespace

QStringList CaptionsInEveryLanguage(QWidget* control, TCaptionTable table) {
  QStringList texts;
  if (!control) return texts;
  texts << CaptionOf(control);
  const QString name = control->objectName();
  for (size_t i = 0; i < table.count; ++i) {
    const TCaptionRow& row = table.rows[i];
    if (row.prop != TCaptionProp::Caption || !row.component || name != QLatin1String(row.component)) continue;
    for (const char16_t* text : {row.english, row.chinese})
      if (text) texts << QString::fromUtf16(text);
  }
  return texts;
}

int LongestCaptionWidth(QWidget* control, const QStringList& texts) {
  if (!control) return 0;
  const QString own = CaptionOf(control);
  int width = control->sizeHint().width();
  // The hint follows the text it is asked with, in the control's own font and style.
  for (const QString& text : texts) {
    SetCaptionOf(control, text);
    width = std::max(width, control->sizeHint().width());
  }
  SetCaptionOf(control, own);
  return width;
}

int LeastButtonWidth(QAbstractButton* button, const QStringList& texts) {
  if (!button) return 0;
  const QFontMetrics fm(button->font());
  int text = 0;
  for (const QString& t : texts) text = std::max(text, fm.size(Qt::TextShowMnemonic, t).width());
  // The margins the style puts about a button's label, and its frame on both sides.
  const QStyle* style = button->style();
  return text + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

int LongestTabRowWidth(QTabWidget* tabs, TCaptionTable table) {
  if (!tabs) return 0;
  QTabBar* bar = tabs->tabBar();
  QStringList own;
  for (int i = 0; i < tabs->count(); ++i) own << tabs->tabText(i);
  int width = bar->sizeHint().width();
  // One language at a time: a row holds the captions of one language.
  for (int language = 1; language <= 2; ++language) {
    for (int i = 0; i < tabs->count(); ++i) {
      const QStringList texts = CaptionsInEveryLanguage(tabs->widget(i), table);
      // The page's own entry is empty: a page has no caption of its own.
      tabs->setTabText(i, texts.value(language, own[i]));
    }
    width = std::max(width, bar->sizeHint().width());
  }
  for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, own[i]);
  return width;
}

int PlaceSideBySide(std::initializer_list<TCaptionedControl> controls, int x, int y, int gap) {
  int right = x;
  for (const TCaptionedControl& c : controls) {
    if (!c.control) continue;
    const int width = LongestCaptionWidth(c.control, c.texts);
    c.control->setGeometry(x, y, width, c.control->sizeHint().height());
    right = x + width;
    x = right + gap;
  }
  return right;
}

int PlaceGrownForCaptions(const std::vector<TDesignedPlace>& places) {
  // How much each column grows, by its designed left edge and width.
  std::map<std::pair<int, int>, int> growth;
  for (const TDesignedPlace& p : places) {
    int& g = growth[{p.left, p.width}];
    // A push or tool button's hint asks more than a short caption needs; a check box's
    // is what its mark and caption need.
    auto* button = qobject_cast<QAbstractButton*>(p.control);
    const bool plain = qobject_cast<QPushButton*>(p.control) || qobject_cast<QToolButton*>(p.control);
    const int need = plain ? LeastButtonWidth(button, p.texts.isEmpty() ? QStringList{button->text()} : p.texts)
                           : LongestCaptionWidth(p.control, p.texts);
    g = std::max(g, need - p.width);
  }
  auto inRow = [&places](int top, const std::pair<int, int>& column) {
    return std::any_of(places.begin(), places.end(), [&](const TDesignedPlace& o) {
      return o.top == top && o.left == column.first && o.width == column.second;
    });
  };
  int widest = 0;
  for (const TDesignedPlace& p : places) {
    int shift = 0;
    for (const auto& [column, g] : growth)
      if (column.first + column.second <= p.left && inRow(p.top, column)) shift += g;
    const int g = growth[{p.left, p.width}];
    p.control->setGeometry(p.left + shift, p.top, p.width + g, p.height);
    widest = std::max(widest, shift + g);
  }
  return widest;
}

}  // namespace sarn
