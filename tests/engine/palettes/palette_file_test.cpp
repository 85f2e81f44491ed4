// The swatch slot files: round trip, what a damaged file loses, and the swatch
// dialog's channel fields.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/palettes/palette_file.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

// The path runs through a folder with a non-ASCII name, and the names hold XML special characters,
// a non-ASCII character and an empty string.
TEST(PaletteFile, RoundTripKeepsOrderNamesAndUtf8Paths) {
  testing_util::CScratchFolder dir;
  const std::vector<CMangaPalette> list = {
      {Bpp32(0xFF1A2B3C), u"Sky \u7a7a <&>"}, {Bpp32(0xFF000000), u""}, {Bpp32(0xFFFFFFFF), u"NONAME"}};
  dir.MakeFolder("\xe3\x83\x91\xe3\x83\xac\xe3\x83\x83\xe3\x83\x88");  // a Japanese folder name
  const std::u16string path = dir.Wide("\xe3\x83\x91\xe3\x83\xac\xe3\x83\x83\xe3\x83\x88/A.xml");
  ASSERT_TRUE(SavePalette(path, list));
  // The list is filled beforehand to show that opening replaces its contents.
  std::vector<CMangaPalette> back = {{Bpp32(0xFF123456), u"old"}};
  ASSERT_TRUE(OpenPalette(path, back));
  EXPECT_EQ(back, list);
  const std::string text = PaletteText(list);
  // 0x1A, 0x2B, 0x3C are written as decimal attributes 26, 43, 60.
  EXPECT_NE(text.find("<Color r=\"26\" g=\"43\" b=\"60\" name=\"Sky"), std::string::npos) << text;
}

TEST(PaletteFile, ReadingUntrustedFiles) {
  // With both colours bad the list ends empty; a non-palette root still reads true and leaves the
  // list as it was; a truncated or empty text fails and leaves it too.
  struct Case {
    const char* text;
    bool ok;
    size_t count;  // swatches after reading; 1 means the list was left alone
  } cases[] = {
      {"<Palette><Color r=\"1\" b=\"3\" name=\"no g\"/><Color r=\"300\" g=\"-1\" b=\"7\"/></Palette>", true, 1},
      {"<Palette><Color r=\"x\" g=\"2\" b=\"3\"/><Color r=\"1\" g=\"2\" b=\"3.5\"/></Palette>", true, 0},
      {"<Other/>", true, 1},
      {"<Palette><Color", false, 1},
      {"", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<CMangaPalette> list = {{Bpp32(0xFF010203), u"kept"}};
    EXPECT_EQ(OpenPaletteText(c.text, std::strlen(c.text), list), c.ok);
    EXPECT_EQ(list.size(), c.count);
  }
  // A "Color" without "g" is dropped; 300 keeps its low 8 bits (44), -1 is 255; no
  // "name" is an empty name.
  std::vector<CMangaPalette> list;
  const char* text = "<Palette><Color r=\"1\" b=\"3\"/><Color r=\"300\" g=\"-1\" b=\"7\"/></Palette>";
  ASSERT_TRUE(OpenPaletteText(text, std::strlen(text), list));
  ASSERT_EQ(list.size(), 1u);
  // r = 300 keeps its low 8 bits, 300 - 256 = 44, and g = -1 becomes 255.
  EXPECT_EQ(list[0].color, TBpp32(7, 255, 44, 255));
  EXPECT_EQ(list[0].name, u"");
}

TEST(PaletteFile, MissingFileFails) {
  testing_util::CScratchFolder dir;
  std::vector<CMangaPalette> list;
  EXPECT_FALSE(OpenPalette(dir.Wide("none.xml"), list));
}

TEST(PaletteFile, UnwritableFileReportsFailure) {
  testing_util::CScratchFolder dir;
  EXPECT_FALSE(SavePalette(dir.Wide("no/such/folder/A.xml"), {{Bpp32(0xFF000000), u"x"}}));
}

// ChannelsFromText returns how many leading fields it took, stopping at the first that is not a
// plain integer and leaving the later channels as they were: "10", "abc", "99" sets red to 0x0A
// and keeps 0x22 and 0x33. A leading "+" is accepted; a leading space or an empty field is not.
TEST(SwatchFields, ChannelsStopAtTheFirstNonInteger) {
  struct Case {
    const char *r, *g, *b;
    int taken;
    uint32_t result;
  } cases[] = {
      {"300", "0", "0", 3, 0xFF2C0000},  // 300 keeps its low 8 bits: 44
      {"10", "abc", "99", 1, 0xFF0A2233},
      {"x", "1", "2", 0, 0xFF112233},
      {"+5", "-1", "256", 3, 0xFF05FF00},
      {" 5", "1", "2", 0, 0xFF112233},
      {"", "1", "2", 0, 0xFF112233},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r << "," << c.g << "," << c.b);
    TBpp32 colour = Bpp32(0xFF112233);
    EXPECT_EQ(ChannelsFromText(c.r, c.g, c.b, &colour), c.taken);
    EXPECT_EQ(colour, Bpp32(c.result));
  }
}

}  // namespace
}  // namespace sarn
