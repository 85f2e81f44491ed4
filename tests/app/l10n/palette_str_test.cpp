/*
 * These tests check that every toolbar and layer message id below its count has a non-empty text
 * in each of the three languages, and that the toolbar id equal to the count answers empty. A few
 * English texts are pinned, and the locale read at the start is restored at the end.
 */
#include <gtest/gtest.h>

#include "app/l10n/layer_str.h"
#include "app/l10n/toolbar_str.h"
#include "engine/util/manga_string.h"

namespace sarn::test {
namespace {

TEST(PaletteStr, EveryIdHasATextInEveryLanguage) {
  const int saved = SLocale();
  for (int locale : {kLocaleJapanese, kLocaleEnglish, kLocaleChinese}) {
    SetSLocale(locale);
    for (int id = 0; id < kToolbarStrCount; ++id) EXPECT_FALSE(ToolbarStr(id).empty()) << locale << "/" << id;
    for (int id = 0; id < kLayerStrCount; ++id) EXPECT_FALSE(LayerStr(id).empty()) << locale << "/" << id;
    EXPECT_TRUE(ToolbarStr(kToolbarStrCount).empty());
  }
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(ToolbarStr(0), u"Brush");
  EXPECT_EQ(ToolbarStr(25), u"Hand (Rotation)");
  EXPECT_EQ(LayerStr(7), u"Proceed to delete the layer?");
  EXPECT_EQ(LayerStr(5), u"Convert %0 into the foreground color as a main line (brightness->opacity)?");
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
