/*
 * Checks CQtUnitEdit over a QLineEdit. Text reads numbers with a full stop as the decimal
 * separator whatever locale the line edit uses, and returns other text unchanged as UTF-8. SetText
 * writes the string as given without emitting textEdited. Once the line edit is destroyed, both
 * calls do nothing harmful.
 */
#include "platform/qt/qt_unit_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>

#include <memory>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

TEST(QtUnitEdit, ReadsWithAFullStopWhateverTheLocale) {
  QtTestApp();
  struct Case {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {QLocale::C, QLocale::AnyTerritory, "2.5", "2.5"},
      {QLocale::English, QLocale::UnitedStates, "2.5", "2.5"},
      {QLocale::German, QLocale::Germany, "2,5", "2.5"},
      {QLocale::German, QLocale::Germany, "2.5", "2.5"},
      {QLocale::French, QLocale::France, "-0,75", "-0.75"},
      {QLocale::Japanese, QLocale::Japan, "\xE5\xB9\x85", "\xE5\xB9\x85"},  // not a number, kept as UTF-8
  };
  for (const auto& c : cases) {
    QLineEdit line;
    // The locale is set on the widget itself, so each case tests that widget's locale rather than
    // the process's.
    line.setLocale(QLocale(c.language, c.territory));
    line.setText(QString::fromUtf8(c.typed));
    // The edit is made after setText, so Text reads what is already in the box.
    CQtUnitEdit edit(&line);
    EXPECT_EQ(edit.Text(), c.read) << c.typed;
  }
}

TEST(QtUnitEdit, WritesAsGivenAndSurvivesTheWidget) {
  QtTestApp();
  auto line = std::make_unique<QLineEdit>();
  line->setLocale(QLocale(QLocale::German, QLocale::Germany));
  CQtUnitEdit edit(line.get());
  int edited = 0;
  QObject::connect(line.get(), &QLineEdit::textEdited, [&edited] { ++edited; });
  // The string is written as given, so the German widget still shows a full stop, not a comma.
  edit.SetText("5.81");
  EXPECT_EQ(line->text(), QStringLiteral("5.81"));
  EXPECT_EQ(edit.Text(), "5.81");
  EXPECT_EQ(edited, 0);  // a program write is not the user typing

  line.reset();
  // With the widget gone, Text returns an empty string.
  EXPECT_EQ(edit.Text(), "");
  edit.SetText("1");  // the dialog is gone: nothing to write, nothing breaks
}

}  // namespace
}  // namespace sarn
