/*
 * Tests CMangaStyles, a list of page-size presets, each holding width, height, a unit per
 * dimension and a dpi. The tests cover captions, writing an XML file and reading it back, and
 * adding with move-to-front and a cap. They also cover defaults for bad values and removal by
 * index. The fixture gives each test a fresh temporary directory whose single style.xml is what
 * Write, Read and Path all point at.
 */
#include "app/shell/manga_styles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace sarn {
namespace {

// Argument order matches the brace-initialised fields: width, height, width unit, height unit,
// dpi.
TMangaStyle Style(double w, double h, int wu, int hu, int dpi) { return TMangaStyle{w, h, wu, hu, dpi}; }

class MangaStylesTest : public ::testing::Test {
 protected:
  std::u16string Path() const { return dir_.filePath(QStringLiteral("style.xml")).toStdU16String(); }
  void Write(const char* text) {
    QFile f(dir_.filePath(QStringLiteral("style.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  QByteArray Read() const {
    QFile f(dir_.filePath(QStringLiteral("style.xml")));
    // Returns an empty array if the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(MangaStylesTest, CaptionsByUnit) {
  EXPECT_EQ(CMangaStyles::Caption(Style(25.8, 36.4, 1, 1, 600)), u"25.80 cm * 36.40 cm (600 dpi)");
  // Pixel sizes are shown as whole numbers with the fraction dropped, 2000.9 giving 2000, while cm
  // and inch use two decimals; each dimension uses its own unit.
  EXPECT_EQ(CMangaStyles::Caption(Style(2000.9, 1500, 0, 0, 350)), u"2000 pixel * 1500 pixel (350 dpi)");
  EXPECT_EQ(CMangaStyles::Caption(Style(8.5, 11, 2, 1, 300)), u"8.50 inch * 11.00 cm (300 dpi)");
}

TEST_F(MangaStylesTest, SaveWritesTheFileAsLaidOutAndReadsBack) {
  CMangaStyles s;
  s.Add(Style(2000, 2000, 0, 0, 600));
  s.Add(Style(1234567, 0.5, 2, 0, 72));
  s.Add(Style(25.8, 36.4, 1, 1, 600));
  ASSERT_TRUE(s.Save(Path()));
  // The saved order is the reverse of the Add order, because each Add puts the new preset first;
  // numbers are written in short form, 1234567 becoming 1.23457e+06.
  EXPECT_EQ(Read(),
            QByteArray(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Styles>\n"
                "    <Style width=\"25.8\" height=\"36.4\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"600\"/>\n"
                "    <Style width=\"1.23457e+06\" height=\"0.5\" widthUnit=\"inch\" heightUnit=\"pixel\" "
                "dpi=\"72\"/>\n"
                "    <Style width=\"2000\" height=\"2000\" widthUnit=\"pixel\" heightUnit=\"pixel\" "
                "dpi=\"600\"/>\n</Styles>\n"));
  CMangaStyles back;
  back.Open(Path());
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(CMangaStyles::Caption(back.styles[0]), u"25.80 cm * 36.40 cm (600 dpi)");
  EXPECT_EQ(back.styles[1].widthUnit, 2);
  EXPECT_DOUBLE_EQ(back.styles[2].width, 2000.0);

  // With no presets the root is written as an empty element.
  CMangaStyles empty;
  ASSERT_TRUE(empty.Save(Path()));
  EXPECT_EQ(Read(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Styles/>\n"));
}

TEST_F(MangaStylesTest, AddMovesEqualPresetsToTheFront) {
  CMangaStyles s;
  EXPECT_TRUE(s.Add(Style(2000, 2000, 0, 0, 600)));
  // An equal preset returns false and adds nothing.
  EXPECT_FALSE(s.Add(Style(2000, 2000, 0, 0, 600)));
  EXPECT_EQ(s.Count(), 1);

  for (int i = 0; i < 5; ++i) s.Add(Style(100 + i, 100, 0, 0, 600));
  // Overwrites the last slot with a width 0.004 off, to show that Add treats near-equal sizes as
  // equal.
  s.styles[5] = Style(21.004, 29.7, 1, 1, 600);
  // The match moves to the front with the new values, and the presets before it shift down one
  // place.
  EXPECT_FALSE(s.Add(Style(21.0, 29.7, 1, 1, 600)));
  EXPECT_EQ(s.Count(), 6);
  EXPECT_DOUBLE_EQ(s.styles[0].width, 21.0);
  EXPECT_DOUBLE_EQ(s.styles[5].width, 100.0);  // the others moved down over it
  // A different dpi makes it a new preset.
  EXPECT_TRUE(s.Add(Style(21.0, 29.7, 1, 1, 350)));
  EXPECT_EQ(s.Count(), 7);
}

TEST_F(MangaStylesTest, AddKeepsAtMost32ButOpenLoadsAll) {
  CMangaStyles s;
  // Beyond 32 the oldest, at the back, is dropped: width 100 is gone, leaving 132 down to 101.
  for (int i = 0; i < 33; ++i) s.Add(Style(100 + i, 100, 0, 0, 600));
  EXPECT_EQ(s.Count(), 32);
  EXPECT_DOUBLE_EQ(s.styles[0].width, 132.0);
  EXPECT_DOUBLE_EQ(s.styles[31].width, 101.0);

  std::string xml = "<Styles>";
  for (int i = 0; i < 40; ++i) xml += "<Style width=\"" + std::to_string(i + 1) + "\"/>";
  xml += "</Styles>";
  Write(xml.c_str());
  CMangaStyles many;
  many.Open(Path());
  // Open does not apply the cap.
  EXPECT_EQ(many.Count(), 40);
  EXPECT_TRUE(many.Add(Style(5000, 5000, 0, 0, 600)));
  EXPECT_EQ(many.Count(), 40);
  // Add on a list already over the cap inserts at the front and drops the last, so the count stays
  // 40 and width 40 falls off the end.
  EXPECT_DOUBLE_EQ(many.styles[39].width, 39.0);
}

TEST_F(MangaStylesTest, OpenDefaultsAndBadFiles) {
  Write(
      "<Styles><Style width=\"10\" height=\"\" widthUnit=\"CM\" heightUnit=\"inch\" dpi=\"\"/>"
      "<Style width=\"1,5\" dpi=\"abc\"/></Styles>");
  CMangaStyles s;
  s.Open(Path());
  ASSERT_EQ(s.Count(), 2);
  // Empty or unparsable width, height and dpi fall back to 512 and 600, "1,5" included; an
  // unrecognised unit name such as "CM" gives 0, pixel, while "inch" gives 2.
  EXPECT_DOUBLE_EQ(s.styles[0].height, 512.0);
  EXPECT_EQ(s.styles[0].widthUnit, 0);
  EXPECT_EQ(s.styles[0].heightUnit, 2);
  EXPECT_EQ(s.styles[0].dpi, 600);
  EXPECT_DOUBLE_EQ(s.styles[1].width, 512.0);
  EXPECT_EQ(s.styles[1].dpi, 600);

  // An empty file, a truncated element and a wrong root element each load nothing.
  for (const char* bad : {"", "<Styles><Style", "<Other><Style width=\"5\"/></Other>"}) {
    Write(bad);
    CMangaStyles b;
    b.Open(Path());
    EXPECT_EQ(b.Count(), 0) << bad;
  }
  CMangaStyles missing;
  // A missing file loads nothing rather than failing.
  missing.Open(dir_.filePath(QStringLiteral("none.xml")).toStdU16String());
  EXPECT_EQ(missing.Count(), 0);
}

TEST_F(MangaStylesTest, RemoveOutOfRangeDoesNothing) {
  CMangaStyles s;
  s.Add(Style(1, 1, 0, 0, 600));
  s.Add(Style(2, 2, 0, 0, 600));
  // Negative and past-the-end indices are ignored.
  s.Remove(-1);
  s.Remove(2);
  EXPECT_EQ(s.Count(), 2);
  s.Remove(0);
  ASSERT_EQ(s.Count(), 1);
  // Removing index 0 drops the newer preset, width 2, because Add placed it first.
  EXPECT_DOUBLE_EQ(s.styles[0].width, 1.0);
}

}  // namespace
}  // namespace sarn
