/*
 * Checks the texts the object list writes for each vector kind, in English, with the numbers each
 * carries (vertex counts, widths, depth), and the icon slot each kind maps to. A second test
 * checks that anti-aliasing adds " (AA)" to text names but not to image names, and which kinds get
 * a colour chip.
 */
#include "engine/palettes/object_row_text.h"

#include <gtest/gtest.h>

#include "engine/util/manga_string.h"

namespace sarn::testing {
namespace {

// Points 10 apart in x, y alternating 0 and 5; only their count reaches the texts.
std::vector<CVector2<double>> Points(int n) {
  std::vector<CVector2<double>> pts;
  for (int i = 0; i < n; ++i) pts.push_back(CVector2<double>(10.0 * i, 5.0 * (i % 2)));
  return pts;
}

TEST(ObjectRowText, KindTextsCarryTheirNumbers) {
  const int locale = SLocale();
  // The locale is global, so it is saved and set back at the end.
  SetSLocale(kLocaleEnglish);
  CMangaVector polygon, frame, frameRect, image, text, textAA, rect, round, stroke, line, comic, unknown;
  polygon.SetPolygon(Points(5), false, 1.0);
  frame.SetFrame(Points(4), 3.0);
  frameRect.SetFrameRect(0, 0, 50, 40, 3.0);
  image.prop.type = kVectorImage;
  image.bpp = 32;
  text.prop.type = kVectorText;
  textAA.prop.type = kVectorText;
  textAA.prop.aa = true;
  rect.SetRect(0, 0, 10, 10);
  round.SetRect(0, 0, 10, 10);
  round.prop.round = true;
  stroke.SetStroke({{0, 0, 1}, {5, 5, 1}, {9, 9, 1}}, 2.0, 0.0, true);
  line.SetLine(Points(2), false, 1.0, 4.0);
  comic.prop.type = kVectorComic;
  // 99 is no known kind: the text is empty and the slot is -1.
  unknown.prop.type = 99;
  const struct {
    const CMangaVector* o;
    const char16_t* text;
    int slot;
  } cases[] = {
      {&polygon, u"Polygon [5 Vertex]", 2},
      {&frame, u"Frame [Width 3 px 4 Vertex]", 6},
      {&frameRect, u"Frame Rect [Width 3 px ]", 10},
      {&image, u"Image [32bpp]", 4},
      {&text, u"Text", 0},
      {&textAA, u"Text (AA)", 0},
      {&rect, u"Rect", 1},
      {&round, u"Rect (Round)", 1},
      {&stroke, u"Stroke [Width 2 px 3 Vertex]", 5},
      {&line, u"Line [Width 4 px 2 Vertex]", 7},
      {&comic, u"Comic Guide", 8},
      {&unknown, u"", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ObjectTypeText(*c.o), c.text);
    EXPECT_EQ(ObjectIconSlot(c.o->prop.type), c.slot) << c.o->prop.type;
  }
  SetSLocale(locale);
}

TEST(ObjectRowText, AntiAliasedEdgesAreNamedAndChipsSkipPictures) {
  CMangaVector text, image;
  text.prop.type = kVectorText;
  text.prop.name = u"T";
  text.prop.aa = true;
  image.prop.type = kVectorImage;
  image.prop.name = u"I";
  image.prop.aa = true;
  // " (AA)" follows a text's name but not an image's.
  EXPECT_EQ(ObjectRowName(text), u"T (AA)");
  EXPECT_EQ(ObjectRowName(image), u"I");
  for (TVectorType t : {kVectorImage, kVectorComic, kVector3D}) EXPECT_FALSE(ObjectHasColourChip(t)) << t;
  for (TVectorType t : {kVectorRect, kVectorText, kVectorStroke, kVectorFrameRect}) EXPECT_TRUE(ObjectHasColourChip(t));
}

}  // namespace
}  // namespace sarn::testing
