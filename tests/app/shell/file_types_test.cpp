/*
 * Tests the file-type tables: which extensions can be loaded or saved, how LowerExt takes an
 * extension from a path, the English filter strings for open and import, and their conversion into
 * Qt name filters.
 */
#include "app/shell/file_types.h"

#include <gtest/gtest.h>

#include "engine/util/manga_string.h"

namespace sarn {
namespace {

TEST(FileTypesTest, ExtensionTablesAreExact) {
  struct Case {
    const char16_t* ext;
    bool loadable;
    bool savable;
  };
  // The match is exact: the dot is required, case matters (.PNG fails), and a longer or partial
  // name such as .pngx does not match.
  const Case cases[] = {
      {u".jpg", true, true},    {u".jpeg", true, true},  {u".png", true, true},  {u".tif", true, true},
      {u".tiff", true, true},   {u".bmp", true, true},   {u".rvl", true, false}, {u".vyp", true, true},
      {u".yrv", true, true},    {u".vyps", true, false}, {u".psd", true, true},  {u".yrvbin", false, false},
      {u".bs", false, false},   {u".PNG", false, false}, {u"", false, false},    {u"png", false, false},
      {u".pngx", false, false}, {u".gif", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLoadableExt(c.ext), c.loadable) << QString::fromStdU16String(c.ext).toStdString();
    EXPECT_EQ(IsSavableExt(c.ext), c.savable) << QString::fromStdU16String(c.ext).toStdString();
  }
}

TEST(FileTypesTest, LowerExtTakesTheLastDotOfTheName) {
  EXPECT_EQ(LowerExt(u"/a/Picture.PNG"), u".png");
  // Only the last path component is searched, so the dot in the folder name a.b does not count.
  EXPECT_EQ(LowerExt(u"/a.b/noext"), u"");
  EXPECT_EQ(LowerExt(u"/a/doc.YrvBin"), u".yrvbin");
  // Only the last dot counts: x.tar.GZ gives .gz.
  EXPECT_EQ(LowerExt(u"/a/x.tar.GZ"), u".gz");
}

TEST(FileTypesTest, FilterTextsInEnglish) {
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(OpenImageFilter(),
            u"Image File|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.vyp;*.yrv;*.yrvbin;*.rvl;*.psd"
            u"|tavrik+ (*.vyp)|*.vyp|tavrik+ (*.yrv+.yrvbin)|*.yrv;*.yrvbin|tavrik+Project (*.vyps)|*.vyps"
            u"|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg"
            u"|TIFF (*.tif)|*.tif;*.tiff");
  EXPECT_EQ(ImportImageFilter(),
            u"Image File|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp"
            u"|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff");
}

TEST(FileTypesTest, QtNameFiltersKeepTextAndPatterns) {
  SetSLocale(kLocaleEnglish);
  // Each text|patterns pair becomes "text (patterns)" with the semicolons turned into spaces; the
  // open filter has nine pairs.
  const QStringList f = QtNameFilters(OpenImageFilter());
  ASSERT_EQ(f.size(), 9);
  EXPECT_EQ(f[0], "Image File (*.bmp *.png *.jpeg *.jpg *.tif *.tiff *.vyp *.yrv *.yrvbin *.rvl *.psd)");
  EXPECT_EQ(f[2], "tavrik+ (*.yrv+.yrvbin) (*.yrv *.yrvbin)");
  EXPECT_EQ(f[3], "tavrik+Project (*.vyps) (*.vyps)");
  EXPECT_EQ(f[7], "JPEG (*.jpg) (*.jpg *.jpeg)");
  EXPECT_EQ(QtNameFilters(ImportImageFilter()).size(), 5);
  EXPECT_TRUE(QtNameFilters(u"").isEmpty());
  // A trailing text with no patterns after it is dropped, and an empty filter gives an empty list.
  EXPECT_EQ(QtNameFilters(u"A|*.a|dangling"), QStringList{"A (*.a)"});
}

}  // namespace
}  // namespace sarn
