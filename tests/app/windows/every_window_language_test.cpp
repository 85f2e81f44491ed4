// Every window of a run started the way main starts it, fresh settings and the
// language from the user's locale: each is opened as a user would find it, and must
// show no design text of another language (kana, or the Japanese design text of the
// control), no visible control over a sibling and no caption cut short.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translator_table.h"
#include "app/shell/main_form.h"
#include "engine/util/manga_string.h"
#include "tests/app/windows/run_as_main.h"

namespace sarn {
namespace {

using test::CRunAsMain;
using test::PlatformFont;
using test::TWindowRow;
using test::Windows;

// Texts that stay as designed in every language: the snap palette's set-up hint,
// and units and names that are the same in every language.
bool KeptInEveryLanguage(const std::string& instance, const QString& control, const QString& text) {
  struct TKept {
    const char* instance;
    const char* control;
  };
  // The snap palette's set-up hint, the swatch palette's add and delete hints and
  // the new canvas dialog's colour box hint and the flash dialog's taper-centre hint
  // keep their design texts; so do the add-page dialog's paper and layer lists and
  // its status texts, which read the same in every language.
  static const TKept kept[] = {{"FormAlign", "SpeedButtonBrush"},
                               {"FormFilterUni", "TrackBarCenter"},
                               {"FormPalette", "SpeedButtonAdd"},
                               {"FormPalette", "SpeedButtonDelete"},
                               {"FormNew", "PaintBoxColor"},
                               {"FormPageAdd", "ComboBoxType"},
                               {"FormPageAdd", "ComboBoxLayer"},
                               {"FormPageAdd", "StatusBar"}};
  // The per-page number offsets dialog shows its design texts in every language.
  if (instance == "FormNombreAdjust") return true;
  for (const TKept& k : kept)
    if (instance == k.instance && control.section(QLatin1Char('/'), -1) == QLatin1String(k.control) &&
        !text.isEmpty())
      return true;
  return false;
}

bool IsKana(QChar c) {
  const char16_t u = c.unicode();
  // The middle dot (U+30FB) is written in Chinese too.
  return (u >= 0x3040 && u <= 0x30FF && u != 0x30FB) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0xFF66 && u <= 0xFF9F);
}

bool HasKana(const QString& text) {
  for (QChar c : text)
    if (IsKana(c)) return true;
  return false;
}

bool HasNonAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7F) return true;
  return false;
}

// The shown text of a caption: "&&" is one ampersand, a single one marks a key.
QString Shown(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(1), QLatin1Char('&'));
  return text;
}

void MenuTexts(const QList<QAction*>& actions, QStringList* texts) {
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    texts->append(a->text().section(QLatin1Char('\t'), 0, 0));
    if (a->menu()) MenuTexts(a->menu()->actions(), texts);
  }
}

// Every text a control shows, or shows on hover.
QStringList TextsOf(QWidget* w) {
  QStringList texts;
  if (w->isWindow()) texts << w->windowTitle();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    texts << l->text();
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    texts << b->text();
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    texts << g->title();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A list of installed fonts shows the fonts' own names, which no language changes.
    if (!c->isEditable() && c->objectName() != QLatin1String("ComboBoxFont"))
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
  } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
    MenuTexts(bar->actions(), &texts);
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
    for (int i = 0; i < tree->columnCount(); ++i) texts << tree->headerItem()->text(i);
  } else if (auto* status = qobject_cast<QStatusBar*>(w)) {
    texts << status->currentMessage();
  }
  texts << w->toolTip();
  texts.removeAll(QString());
  return texts;
}

// A control's place in its window, the same in every run: object names, or the
// class and the index among its siblings where it has none.
QString PathOf(QWidget* window, QWidget* w) {
  QStringList parts;
  for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
    QString part = p->objectName();
    if (part.isEmpty()) {
      const QObjectList siblings = p->parentWidget() ? p->parentWidget()->children() : QObjectList();
      part = QString::fromLatin1(p->metaObject()->className()) + QLatin1Char('#') +
             QString::number(siblings.indexOf(p));
    }
    parts.prepend(part);
  }
  return parts.join(QLatin1Char('/'));
}

// The window and every widget inside it that shows.
std::vector<QWidget*> ShownWidgets(QWidget* window) {
  std::vector<QWidget*> widgets{window};
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(window)) continue;
    widgets.push_back(w);
  }
  return widgets;
}

using TDesignTexts = std::map<std::string, std::map<QString, QStringList>>;

// The text of the rows of the window's translator for the language, by control.
std::map<QString, std::set<QString>> RowTexts(const char* instance, int locale) {
  std::map<QString, std::set<QString>> texts;
  const TTranslatorEntry* entry = TranslatorOfWindow(instance);
  if (!entry) return texts;
  SetCaptionRowsObserver(
      [&texts, locale](QWidget*, TCaptionTable table) {
        for (size_t r = 0; r < table.count; ++r) {
          const TCaptionRow& row = table.rows[r];
          const char16_t* text = locale == kLocaleChinese ? row.chinese : row.english;
          for (const QString& line : QString::fromUtf16(text ? text : u"").split(QLatin1Char('\n')))
            texts[QString::fromLatin1(row.component)].insert(line);
        }
      },
      true);
  entry->translate();
  SetCaptionRowsObserver(nullptr, false);
  return texts;
}

// The design texts that show in the window at the run's language, where that is not
// Japanese; kana anywhere.
void FindJapanese(const std::string& instance, QWidget* window, int locale, const TDesignTexts& design,
                  std::vector<std::string>* faults) {
  if (locale == kLocaleJapanese) return;
  const auto designed = design.find(instance);
  const std::map<QString, std::set<QString>> rows = RowTexts(instance.c_str(), locale);
  for (QWidget* w : ShownWidgets(window)) {
    const QString path = PathOf(window, w);
    const QStringList texts = TextsOf(w);
    for (const QString& text : texts) {
      if (KeptInEveryLanguage(instance, path, text)) continue;
      bool japanese = HasKana(text);
      if (!japanese && HasNonAscii(text) && designed != design.end()) {
        const auto control = designed->second.find(path);
        // Kanji alone may be Chinese as well: a design text counts only on a control
        // the rows translate, and only where they give it another text.
        const auto row = rows.find(w == window ? QString::fromStdString(instance) : w->objectName());
        japanese = row != rows.end() && !row->second.count(text) && control != designed->second.end() &&
                   control->second.contains(text);
      }
      if (japanese)
        faults->push_back(instance + " " + path.toStdString() + ": \"" + text.toStdString() + "\"");
    }
  }
}

// Where a control's caption shows inside it.
QRect InkOf(QWidget* w) {
  const QRect g = w->geometry();
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
    return QRect(g.topLeft(), QSize(std::min(g.width(), w->sizeHint().width()), g.height()));
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) return g;
    const QRect inside = l->contentsRect();
    const QRect text = l->fontMetrics().boundingRect(inside, static_cast<int>(l->alignment()), Shown(l->text()));
    return text.translated(g.topLeft()).intersected(g);
  }
  return g;
}

int TextWidth(const QFontMetrics& fm, const QString& text) {
  int width = 0;
  for (const QString& line : Shown(text).split(QLatin1Char('\n'))) width = std::max(width, fm.horizontalAdvance(line));
  return width;
}

// Where a control's caption is drawn in whole, past the control's own edge where it
// runs so far: a sibling there covers it, whether it is a control or not.
QRect CaptionOf(QWidget* w) {
  const QRect g = w->geometry();
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
      return QRect(g.topLeft(), QSize(std::max(g.width(), w->sizeHint().width()), g.height()));
    return g;
  }
  if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
    if (l->wordWrap() || Qt::mightBeRichText(l->text())) return g;
    const QRect text = l->fontMetrics().boundingRect(l->contentsRect(), static_cast<int>(l->alignment()),
                                                     Shown(l->text()));
    return text.translated(g.topLeft());
  }
  if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
    const QFontMetrics fm(box->font());
    return QRect(g.left(), g.top(), std::max(g.width(), TextWidth(fm, box->title()) + 12), fm.height());
  }
  return QRect();
}

bool IsControl(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return !l->text().isEmpty();
  return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
         qobject_cast<QAbstractSpinBox*>(w);
}

// The caption does not fit its control: a text cut, or a check box's text running
// past its edge.
bool Cut(QWidget* w) {
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) return false;
    const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
    return TextWidth(fm, l->text()) > room;
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    if (static_cast<QAbstractButton*>(w)->text().isEmpty()) return false;
    // A caption that goes on to further lines needs their height.
    return w->width() < w->sizeHint().width() ||
           (w->hasHeightForWidth() && w->height() < w->heightForWidth(w->width()));
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return false;
    if (auto* t = qobject_cast<QToolButton*>(w); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
      return false;
    return TextWidth(fm, b->text()) + 6 > b->width();
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    return !g->title().isEmpty() && TextWidth(fm, g->title()) + 12 > g->width();
  }
  return false;
}

void FindLayoutFaults(const std::string& instance, QWidget* window, std::vector<std::string>* faults) {
  const std::vector<QWidget*> shown = ShownWidgets(window);
  for (QWidget* w : shown) {
    // A menu bar too short or narrow for its titles hides them behind its arrow.
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        const QRect place = bar->actionGeometry(a);
        if (place.isEmpty() || !bar->rect().contains(place))
          faults->push_back(instance + " " + PathOf(window, w).toStdString() + " hides \"" +
                            Shown(a->text()).toStdString() + "\"");
      }
    }
    // A tab bar too narrow for its tabs elides them or hides some behind its arrows.
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
      bool arrows = false;
      for (QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        arrows = arrows || arrow->isVisibleTo(bar);
      const QFontMetrics fm(bar->font());
      for (int i = 0; i < bar->count(); ++i) {
        const QRect place = bar->tabRect(i);
        if (arrows || !bar->rect().contains(place) || place.width() < TextWidth(fm, bar->tabText(i)))
          faults->push_back(instance + " " + PathOf(window, w).toStdString() + " cuts its tab \"" +
                            Shown(bar->tabText(i)).toStdString() + "\"");
      }
    }
    // A caption running past the side of what holds it is cut there.
    const QRect ink = InkOf(w);
    if (w != window && IsControl(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QLineEdit*>(w) &&
        !qobject_cast<QAbstractSpinBox*>(w) && !TextsOf(w).isEmpty() &&
        (ink.left() < 0 || ink.right() >= w->parentWidget()->width()))
      faults->push_back(instance + " " + PathOf(window, w).toStdString() + " runs past its edge: \"" +
                        TextsOf(w).value(0).toStdString() + "\"");
    if (w != window && IsControl(w) && Cut(w))
      faults->push_back(instance + " " + PathOf(window, w).toStdString() + " is cut: \"" +
                        TextsOf(w).value(0).toStdString() + "\"");
    std::vector<QWidget*> children;
    std::vector<QWidget*> controls;
    for (QObject* child : w->children()) {
      auto* c = qobject_cast<QWidget*>(child);
      if (!c || c->isWindow() || !c->isVisibleTo(window)) continue;
      children.push_back(c);
      if (IsControl(c)) controls.push_back(c);
    }
    // A caption with any other child of its parent over its text (cut where that
    // begins, though the caption itself has the room) or under it (drawn through
    // it); a backdrop under every child of the parent is no fault.
    for (size_t i = 0; i < children.size(); ++i) {
      QWidget* c = children[i];
      const QRect caption = CaptionOf(c);
      if (caption.isEmpty()) continue;
      for (size_t j = 0; j < children.size(); ++j) {
        QWidget* other = children[j];
        if (j == i || (j < i && other->geometry().contains(w->rect()))) continue;
        const QRect both = caption.intersected(other->geometry());
        if (both.width() >= 3 && both.height() >= 3)
          faults->push_back(instance + " " + PathOf(window, other).toStdString() + " covers the caption of " +
                            PathOf(window, c).toStdString() + ": \"" + TextsOf(c).value(0).toStdString() + "\"");
      }
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const QRect both = InkOf(controls[i]).intersected(InkOf(controls[j]));
        if (both.width() >= 3 && both.height() >= 3)
          faults->push_back(instance + " " + PathOf(window, controls[i]).toStdString() + " overlaps " +
                            PathOf(window, controls[j]).toStdString());
      }
    }
  }
}

// A control that shows one of its pages at a time: a tab widget, or a stack of pages
// that the window turns itself (no tab widget's own).
bool IsPageSwitcher(QWidget* w) {
  if (qobject_cast<QTabWidget*>(w)) return true;
  return qobject_cast<QStackedWidget*>(w) && !qobject_cast<QTabWidget*>(w->parentWidget());
}

struct TPageSwitcher {
  QWidget* control;
  int Count() const {
    if (auto* t = qobject_cast<QTabWidget*>(control)) return t->count();
    return static_cast<QStackedWidget*>(control)->count();
  }
  int Current() const {
    if (auto* t = qobject_cast<QTabWidget*>(control)) return t->currentIndex();
    return static_cast<QStackedWidget*>(control)->currentIndex();
  }
  bool CanTurnTo(int page) const {
    if (auto* t = qobject_cast<QTabWidget*>(control)) return t->isTabEnabled(page);
    return true;
  }
  void TurnTo(int page) const {
    if (auto* t = qobject_cast<QTabWidget*>(control)) return t->setCurrentIndex(page);
    static_cast<QStackedWidget*>(control)->setCurrentIndex(page);
  }
};

// The switcher holding `w` on one of its pages, and that page's number; none for a
// control outside every page.
std::pair<QWidget*, int> PageHolding(QWidget* window, QWidget* w) {
  for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
    if (!stack) continue;
    QWidget* switcher = qobject_cast<QTabWidget*>(stack->parentWidget()) ? stack->parentWidget() : stack;
    return {switcher, stack->indexOf(p)};
  }
  return {nullptr, -1};
}

// Runs `check` on every page of every tab widget and page stack of the window but the
// ones already shown, as the user turns to them; a switcher on a page of another is
// reached through that page. Every switcher is turned back afterwards.
template <class TCheck>
void ForEveryOtherPage(QWidget* window, TCheck check) {
  std::vector<TPageSwitcher> switchers;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (!w->isWindow() && IsPageSwitcher(w)) switchers.push_back({w});
  std::vector<int> shown;
  for (const TPageSwitcher& s : switchers) shown.push_back(s.Current());
  auto restore = [&] {
    // Inner switchers first, so that no turn shows a page the user would not see.
    for (size_t i = switchers.size(); i-- > 0;)
      if (switchers[i].Current() != shown[i]) switchers[i].TurnTo(shown[i]);
  };
  for (const TPageSwitcher& s : switchers) {
    // The pages that hold this switcher, outermost last.
    bool moved = false;
    for (std::pair<QWidget*, int> at = PageHolding(window, s.control); at.first;
         at = PageHolding(window, at.first)) {
      const TPageSwitcher outer{at.first};
      if (outer.Current() != at.second) {
        outer.TurnTo(at.second);
        moved = true;
      }
    }
    if (s.control->isVisibleTo(window)) {
      const int first = s.Current();
      for (int page = 0; page < s.Count(); ++page) {
        if ((page == first && !moved) || !s.CanTurnTo(page)) continue;
        s.TurnTo(page);
        QApplication::processEvents();
        check();
      }
    }
    restore();
  }
  QApplication::processEvents();
}

// The windows of a run, shown one after another as a user opens them.
template <class TCheck>
void ForEveryWindow(CRunAsMain& run, std::vector<std::string>* faults, TCheck check) {
  for (const TWindowRow& row : Windows()) {
    QWidget* window = test::WindowOf(run, row);
    if (!window) {
      faults->push_back(std::string(row.instance) + " was not made");
      continue;
    }
    const bool wasShown = window->isVisible();
    window->show();
    QApplication::processEvents();
    check(row.instance, window);
    ForEveryOtherPage(window, [&] { check(row.instance, window); });
    for (int state = 0; state < row.states.count; ++state) {
      row.states.turn(run, state);
      QApplication::processEvents();
      check(row.instance, window);
      ForEveryOtherPage(window, [&] { check(row.instance, window); });
    }
    if (!wasShown) window->hide();
  }
}

// Each fault once, in the order found: a page turned to shows the window's other
// controls again.
std::string Listed(const std::vector<std::string>& faults) {
  std::string text;
  std::set<std::string> seen;
  for (const std::string& f : faults)
    if (seen.insert(f).second) text += "\n  " + f;
  return text;
}

class EveryWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::App();
    PlatformFont();
    // The design texts, from a Japanese run.
    design_ = new TDesignTexts;
    CRunAsMain run("ja_JP.UTF-8");
    std::vector<std::string> ignored;
    ForEveryWindow(run, &ignored, [](const char* instance, QWidget* window) {
      auto& controls = (*design_)[instance];
      for (QWidget* w : ShownWidgets(window)) controls[PathOf(window, w)] = TextsOf(w);
    });
  }
  static void TearDownTestSuite() {
    delete design_;
    design_ = nullptr;
  }
  void TearDown() override { QApplication::setFont(PlatformFont()); }

  static TDesignTexts* design_;
};

TDesignTexts* EveryWindowTest::design_ = nullptr;

TEST_F(EveryWindowTest, TheRunSpeaksTheLanguageOfTheLocaleInEveryWindowFromItsFirstShow) {
  struct Case {
    const char* lang;
    int locale;
  } cases[] = {{"en_US.UTF-8", kLocaleEnglish}, {"zh_CN.UTF-8", kLocaleChinese}};
  for (const Case& c : cases) {
    CRunAsMain run(c.lang);
    ASSERT_EQ(SLocale(), c.locale) << c.lang;
    std::vector<std::string> faults;
    // The main menu, translated by the pass at the first activation.
    QStringList menu;
    MenuTexts(run.form->menuBar()->actions(), &menu);
    for (const QString& text : menu)
      if (HasKana(text)) faults.push_back("MainForm menu: \"" + text.toStdString() + "\"");
    ForEveryWindow(run, &faults, [&](const char* instance, QWidget* window) {
      FindJapanese(instance, window, c.locale, *design_, &faults);
    });
    EXPECT_TRUE(faults.empty()) << c.lang << ":" << Listed(faults);
  }
}

// A second start finds the palettes' places, their options and the chosen tool in
// the settings the first left: none of it may bring a design text back.
TEST_F(EveryWindowTest, ARestartSpeaksTheLanguageOfTheLocaleInEveryWindow) {
  struct Case {
    const char* lang;
    int locale;
  } cases[] = {{"en_US.UTF-8", kLocaleEnglish}, {"zh_CN.UTF-8", kLocaleChinese}};
  for (const Case& c : cases) {
    {
      CRunAsMain first(c.lang);
      // Something worth keeping: a tool with options other than the first brush's.
      first.palettes->Toolbar()->SetActiveTool(1, false);
    }
    ASSERT_TRUE(QFileInfo::exists(test::ConfigHome() + QStringLiteral("/tavrik++"))) << "the first run kept nothing";
    CRunAsMain again(c.lang, CRunAsMain::kKeptSettings);
    ASSERT_EQ(SLocale(), c.locale) << c.lang;
    std::vector<std::string> faults;
    ForEveryWindow(again, &faults, [&](const char* instance, QWidget* window) {
      FindJapanese(instance, window, c.locale, *design_, &faults);
    });
    EXPECT_TRUE(faults.empty()) << c.lang << " after a restart:" << Listed(faults);
  }
}

TEST_F(EveryWindowTest, NoControlCoversAnotherOrCutsItsCaptionInAnyLanguage) {
  for (const char* lang : {"ja_JP.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"}) {
    CRunAsMain run(lang);
    std::vector<std::string> faults;
    ForEveryWindow(run, &faults, [&](const char* instance, QWidget* window) {
      FindLayoutFaults(instance, window, &faults);
    });
    EXPECT_TRUE(faults.empty()) << lang << ":" << Listed(faults);
  }
}

}  // namespace
}  // namespace sarn
