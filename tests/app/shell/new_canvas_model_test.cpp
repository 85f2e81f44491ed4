/*
 * Exercises CNewCanvasModel, the logic behind the new-canvas dialog, through fake edit and combo
 * widgets bound to it in SetUp. The model writes its values into the fakes, and the test reads
 * them back together with StatusCaption and the TNewDocumentRequest that Request fills. Typing
 * sets a fake's text first and then calls the matching key-up handler, the same order the dialog
 * uses. Paper presets, unit changes, dpi changes, clamping, config round trips and the preview
 * geometry are each checked through these same paths.
 */
#include "app/shell/new_canvas_model.h"

#include <gtest/gtest.h>

#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"

namespace sarn {
namespace {

class CFakeEdit final : public IUnitEdit {
 public:
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string text;
};

class CFakeCombo final : public IUnitCombo {
 public:
  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override { index = i; }
  int index = -1;
};

class NewCanvasModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captions such as the paper names and "pixel" are compared in English, so the locale is fixed
    // before binding.
    SetSLocale(kLocaleEnglish);
    // Binding fills the fakes with the model's starting values, which StartsAt2000PixelsAt600Dpi
    // reads back.
    m_.Bind(&w_, &wu_, &h_, &hu_);
  }
  // Sets the text before firing the key-up handler, because the handler is where the model reads
  // the edit's text.
  void Type(CFakeEdit& edit, const char* text, bool width) {
    edit.text = text;
    width ? m_.WidthKeyUp() : m_.HeightKeyUp();
  }
  CFakeEdit w_, h_;
  CFakeCombo wu_, hu_;
  CNewCanvasModel m_;
};

TEST_F(NewCanvasModelTest, StartsAt2000PixelsAt600Dpi) {
  EXPECT_EQ(w_.text, "2000");
  EXPECT_EQ(wu_.index, 0);
  EXPECT_EQ(m_.StatusCaption(), u"2000 * 2000 pixel");
}

TEST_F(NewCanvasModelTest, PaperTableAndTexts) {
  struct Case {
    int index;
    const char* w;
    const char* h;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, "25.8", "36.4", u"Pro Manga"},
      {3, "42.0", "29.8", u"Doujin Manga (2-Page Spread)"},
      {4, "10.0", "14.8", u"Japanese Letter"},
      {9, "21.0", "29.7", u"A4 ( 21.0 x 29.7 cm )"},
      {18, "25.7", "36.4", u"B4 ( 25.7 x 36.4 cm )"},
      {22, "6.4", "9.1", u"B8 ( 6.4 x 9.1 cm )"},
  };
  for (const Case& c : cases) {
    std::string w = "x", h = "y";
    // GetTemplateSize writes the paper's width and height in cm as text; the "x" and "y" seeds
    // show whether it wrote anything at all.
    CNewCanvasModel::GetTemplateSize(w, h, c.index);
    EXPECT_EQ(w, c.w) << c.index;
    EXPECT_EQ(h, c.h) << c.index;
    EXPECT_EQ(CNewCanvasModel::PaperText(c.index), c.text) << c.index;
  }
  // Indexes outside 0..22 leave both strings untouched.
  for (int bad : {-1, 23}) {
    std::string w = "x", h = "y";
    CNewCanvasModel::GetTemplateSize(w, h, bad);
    EXPECT_EQ(w + h, "xy");
  }
}

TEST_F(NewCanvasModelTest, A4At600DpiIs4961By7016) {
  // Choosing A4 switches both unit combos to index 1 (cm) and shows the sizes without a trailing
  // zero.
  m_.SelectPaper(9);
  EXPECT_EQ(wu_.index, 1);
  EXPECT_EQ(hu_.index, 1);
  EXPECT_EQ(w_.text, "21");
  EXPECT_EQ(h_.text, "29.7");
  // 21 cm at 600 dpi is 21 / 2.54 * 600 = 4960.6, shown as 4961; 29.7 cm gives 7015.7, shown as
  // 7016.
  EXPECT_EQ(m_.StatusCaption(), u"4961 * 7016 pixel");
  TNewDocumentRequest r;
  TMangaStyle s;
  ASSERT_TRUE(m_.Request(&r, &s));
  EXPECT_EQ(r.width, 4961);
  EXPECT_EQ(r.height, 7016);
  EXPECT_EQ(r.dpi, 600);
  EXPECT_EQ(r.comicTemplate, 9);
  EXPECT_EQ(r.layerKind, 2);
  EXPECT_EQ(CMangaStyles::Caption(s), u"21.00 cm * 29.70 cm (600 dpi)");
}

TEST_F(NewCanvasModelTest, TypingClearsThePaperEvenWhenItDoesNotParse) {
  // Pro Manga stores 25.8 x 36.4 cm at 600 dpi, that is 6094 x 8598 pixels; an unparsable width
  // keeps that size but still drops the paper choice, and Request then refuses.
  m_.SelectPaper(0);
  Type(w_, "abc", true);
  EXPECT_EQ(m_.paperIndex, -1);
  EXPECT_EQ(m_.StatusCaption(), u"6094 * 8598 pixel");  // the stored size stays
  TNewDocumentRequest r;
  TMangaStyle s;
  EXPECT_FALSE(m_.Request(&r, &s));
}

TEST_F(NewCanvasModelTest, DpiChangeKeepsCentimetresAndPixels) {
  m_.SelectPaper(9);
  // Index 0 with SelectUnitX shows the width in pixels, so its pixel count no longer depends on
  // the dpi.
  wu_.index = 0;  // height stays in cm, width shown in pixels
  m_.SelectUnitX();
  m_.dpiText = "300";
  ASSERT_TRUE(m_.UpdateDpi());
  // At 300 dpi the pixel width stays 4961, while 29.7 cm becomes 3507.9, shown as 3508.
  EXPECT_EQ(m_.StatusCaption(), u"4961 * 3508 pixel");
  m_.dpiText = "3x0";
  // A dpi text that is not a number is refused and leaves the stored sizes as they were.
  EXPECT_FALSE(m_.UpdateDpi());
  EXPECT_EQ(m_.StatusCaption(), u"4961 * 3508 pixel");
}

TEST_F(NewCanvasModelTest, RequestClampsSidesBeforeAnythingIsBuilt) {
  struct Case {
    const char* w;
    const char* h;
    int width;
    int height;
  };
  // Sides are typed in pixels, rounded and clamped to 1..32760: 2000.5 rounds to 2001, negatives,
  // zero and 0.4 become 1, and 40000 or 1e300 become 32760.
  const Case cases[] = {{"2000.5", "-2.5", 2001, 1},
                        {"40000", "0", 32760, 1},
                        {"1e300", "32760.4", 32760, 32760},
                        {"0.4", "1", 1, 1}};
  for (const Case& c : cases) {
    Type(w_, c.w, true);
    Type(h_, c.h, false);
    TNewDocumentRequest r;
    TMangaStyle s;
    ASSERT_TRUE(m_.Request(&r, &s)) << c.w;
    EXPECT_EQ(r.width, c.width) << c.w;
    EXPECT_EQ(r.height, c.height) << c.h;
  }
  // An empty dpi makes the request fail even though both sides are valid.
  m_.dpiText = "";
  TNewDocumentRequest r;
  TMangaStyle s;
  EXPECT_FALSE(m_.Request(&r, &s));
}

TEST_F(NewCanvasModelTest, ConfigRoundTripAndDpiKeptWhenNotANumber) {
  CConfigFile c;
  // Stores the width unit as cm (1), a width of 4961 pixels at 300 dpi and a red value above 255.
  ConfigSetNum(c, "NewWindow", "UnitX", 1);
  ConfigSetNum(c, "NewWindow", "Width", 4961);
  ConfigSetNum(c, "NewWindow", "Dpi", 300);
  ConfigSetNum(c, "NewWindow", "ColorR", 0x1FF);
  CNewCanvasModel m;
  CFakeEdit w, h;
  CFakeCombo wu, hu;
  m.Bind(&w, &wu, &h, &hu);
  m.LoadConfig(c);
  EXPECT_EQ(m.dpiText, "300");
  EXPECT_EQ(wu.index, 1);
  // 4961 pixels at 300 dpi is 4961 / 300 * 2.54 = 42.00 cm.
  EXPECT_EQ(w.text, "42.00");
  // The out-of-range red value 0x1FF comes back as 0xFF.
  EXPECT_EQ(m.bgColor.r, 0xFF);
  // Saving with a dpi text that is not a number writes the last valid dpi, 300, and the width
  // still in pixels.
  m.dpiText = "abc";
  m.SaveConfig(c);
  int dpi = 0, width = 0;
  ASSERT_TRUE(ConfigGetNum(c, "NewWindow", "Dpi", dpi));
  EXPECT_EQ(dpi, 300);
  ASSERT_TRUE(ConfigGetNum(c, "NewWindow", "Width", width));
  EXPECT_EQ(width, 4961);
}

TEST_F(NewCanvasModelTest, PreviewPageAndGrid) {
  m_.SelectPaper(9);
  // A4 fitted into 121 x 153: the height fills 153, the width is 153 * 21 / 29.7 = 108.2, kept as
  // 108, and the page is centred at x = 60 - 54 = 6.
  const NRECT r = m_.PreviewPage(121, 153);
  EXPECT_EQ(r.height, 153);
  EXPECT_EQ(r.width, 108);
  EXPECT_EQ(r.x, 60 - 54);
  std::vector<int> xs, ys;
  // The grid is one line per whole centimetre, and the first vertical line lies on the page's left
  // edge.
  m_.PreviewGrid(121, 153, &xs, &ys);
  EXPECT_EQ(xs.size(), 22u);  // 0 .. 21 cm
  EXPECT_EQ(ys.size(), 30u);  // 0 .. 29 cm
  EXPECT_EQ(xs.front(), r.x);
  // Without a valid dpi no grid is produced, and both vectors filled by the previous call are left
  // empty.
  m_.dpiText = "n/a";
  m_.PreviewGrid(121, 153, &xs, &ys);
  EXPECT_TRUE(xs.empty());
  EXPECT_TRUE(ys.empty());
}

}  // namespace
}  // namespace sarn
