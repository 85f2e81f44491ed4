// The text style dialog offscreen, on a canvas with a vector layer of text objects,
// with a clock the test moves by hand.

#include "app/objects/form_object_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QAction>
#include <QStatusBar>
#include <QToolButton>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "engine/util/font_list.h"
#include "engine/util/manga_string.h"
#include "platform/tick.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn::test {
namespace {

// Clock read by the form through SetTickSource; tests advance it by hand to step through the
// preview delay.
uint64_t g_now = 1000;
uint64_t FakeTick() { return g_now; }

// Status-bar warning shown when the size exceeds the 512-pixel limit; tests only compare against
// it.
constexpr const char16_t* kTooLarge = u"最大文字サイズ(512px) を越えています";

class FormObjectTextTest : public CPaletteWindowTest {
 protected:
  CBoxFontSource boxes;  // text renders with boxes, whatever is installed
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<TFormObjectText> form;
  // Three faces in this order: Box, @Box, Other. Tests address them as indexes 0, 1 and 2 of the
  // font combo.
  CFontList fonts;
  CMangaLayer* vectorLayer = nullptr;

  void SetUp() override {
    CPaletteWindowTest::SetUp();
    // The tick source is set and g_now reset before the form is made, so every test starts its
    // clock at 1000.
    SetTickSource(FakeTick);
    g_now = 1000;
    canvas = std::make_unique<CCanvas>(&host.system);
    // 600 dpi is what the warning test's unit 0 thresholds depend on.
    canvas->Doc()->dpi = 600;
    host.child = canvas->child;
    int index = 0;
    // The vector layer is made current so the form works on objects in it.
    vectorLayer = canvas->Doc()->AddLayerVector(&index, false);
    canvas->Doc()->layers.current = index;
    form = std::make_unique<TFormObjectText>(&host, mainWindow.get());
    fonts.AddFont(u"Box", nullptr);
    fonts.AddFont(u"@Box", nullptr);
    fonts.AddFont(u"Other", nullptr);
    form->UpdateFontList(fonts);
  }
  void TearDown() override {
    // The form goes first and host.child is cleared next, both before the canvas they refer to is
    // destroyed.
    form.reset();
    host.child = nullptr;
    canvas.reset();
    SetTickSource(nullptr);
    CPaletteWindowTest::TearDown();
  }

  // Appends a one-line text object at the end of the layer, with unit 1 and size 20, and lays it
  // out through UpdateText so it already has an image before the form touches it.
  CMangaVector* AddText(const std::u16string& line) {
    CMangaVector* v = canvas->Doc()->AddVector(vectorLayer, vectorLayer->vectors.Count());
    v->prop.type = kVectorText;
    v->balloon.unit = 1;
    v->balloon.cs = 20;
    v->balloon.lines = {line};
    UpdateText(v, v->balloon);
    return v;
  }

  // Sends a press and a release to the memo carrying c as the event text; the key code stays
  // Key_A, so only the text decides what is typed.
  void Type(char16_t c) {
    const QString text(QChar(static_cast<ushort>(c)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(form->Memo, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(form->Memo, &release);
  }

  // Current status message as UTF-16, for direct comparison with kTooLarge.
  std::u16string Status() const {
    const QString m = form->StatusBar->currentMessage();
    return std::u16string(reinterpret_cast<const char16_t*>(m.utf16()), m.size());
  }
};

TEST_F(FormObjectTextTest, WarnsWhenTheSizeIsAboveWhatTheBlockDraws) {
  struct TCase {
    const char* size;
    int unit;
    bool warned;
  };
  // Unit 1 compares the size with 512 directly (600 warns, 512 does not); unit 0 depends on the
  // document's 600 dpi, so 100 warns and 60 does not; text that is no number never warns.
  for (const TCase& c : {TCase{"100", 0, true}, TCase{"60", 0, false}, TCase{"600", 1, true},
                         TCase{"512", 1, false}, TCase{"abc", 0, false}}) {
    form->ComboBoxSize->setEditText(QString::fromLatin1(c.size));
    form->ComboBoxUnit->setCurrentIndex(c.unit);
    form->UpdateMemoStyle();
    // Only the exact warning text counts as a warning.
    EXPECT_EQ(Status() == kTooLarge, c.warned) << c.size;
  }
}

TEST_F(FormObjectTextTest, SizeArrowsStepByAHalfAndStopAtAHalf) {
  // Down from 0.7 goes to 0.5, a second down stays at the 0.5 floor, and up from 0.5 gives 1.0.
  // Text that is no number is left as typed.
  form->ComboBoxSize->setEditText(QStringLiteral("0.7"));
  form->UpDownSizeDown->click();
  EXPECT_EQ(form->ComboBoxSize->currentText(), QStringLiteral("0.5"));
  form->UpDownSizeDown->click();
  EXPECT_EQ(form->ComboBoxSize->currentText(), QStringLiteral("0.5"));
  form->UpDownSizeUp->click();
  EXPECT_EQ(form->ComboBoxSize->currentText(), QStringLiteral("1.0"));
  form->ComboBoxSize->setEditText(QStringLiteral("big"));
  form->UpDownSizeUp->click();
  EXPECT_EQ(form->ComboBoxSize->currentText(), QStringLiteral("big"));
  // Margins have no floor and keep at most two decimals.
  form->ComboBoxCharMargin->setEditText(QStringLiteral("0.25"));
  // 0.25 - 0.5 - 0.5 = -0.75.
  form->UpDownCMDown->click();
  form->UpDownCMDown->click();
  EXPECT_EQ(form->ComboBoxCharMargin->currentText(), QStringLiteral("-0.75"));
}

TEST_F(FormObjectTextTest, SetStyleStopsParsingAtTheFirstTextThatIsNotANumber) {
  struct TCase {
    const char* cs;
    const char* cm;
    const char* lm;
    double wantCs, wantCm, wantLm;
  };
  // Size, character margin and line margin are read in that order; the first field that fails and
  // every field after it keep the object's old values 11, 2 and 3. So nan and inf count as
  // failures, and the valid 8 in the second case is never read.
  for (const TCase& c : {TCase{"x", "7", "8", 11, 2, 3}, TCase{"20", "nan", "8", 20, 2, 3},
                         TCase{"20", "7", "inf", 20, 7, 3}, TCase{"20", "7", "8", 20, 7, 8}}) {
    CMangaVector v;
    v.prop.type = kVectorText;
    v.balloon.cs = 11;
    v.balloon.cm = 2;
    v.balloon.lm = 3;
    form->ComboBoxSize->setEditText(QString::fromLatin1(c.cs));
    form->ComboBoxCharMargin->setEditText(QString::fromLatin1(c.cm));
    form->ComboBoxLineMargin->setEditText(QString::fromLatin1(c.lm));
    form->SetStyle(&v, false);
    EXPECT_EQ(v.balloon.cs, c.wantCs) << c.cs << c.cm << c.lm;
    EXPECT_EQ(v.balloon.cm, c.wantCm) << c.cs << c.cm << c.lm;
    EXPECT_EQ(v.balloon.lm, c.wantLm) << c.cs << c.cm << c.lm;
  }
}

TEST_F(FormObjectTextTest, GetAndSetStyleCarryTheBalloonAndTheObject) {
  CMangaVector v;
  v.prop.type = kVectorText;
  v.prop.aa = false;
  v.prop.color = TBpp32(0xFF102030u);
  CTextBalloon& b = v.balloon;
  b.font = u"Other";
  b.bold = b.under = b.column = true;
  b.unit = 1;
  b.cs = 12.345;
  b.align = 2;
  b.edgePixel = 4;
  b.rotRad = -0.5;  // -28.6 degrees
  b.lines = {u"一行目", u"", u"三"};
  // Size shows with two decimals (12.345 as 12.35), and rotation shows as whole degrees cut toward
  // zero (-28.6 as -28).
  form->GetStyle(&v);
  EXPECT_EQ(form->ComboBoxFont->currentText(), QStringLiteral("Other"));
  EXPECT_EQ(form->ComboBoxSize->currentText(), QStringLiteral("12.35"));
  EXPECT_EQ(form->EditRot->value(), -28);
  EXPECT_TRUE(form->CheckBoxEdge->isChecked());
  EXPECT_FALSE(form->CheckBoxAA->isChecked());
  // Loading a style leaves no preview queued.
  EXPECT_FALSE(form->PreviewPending);
  CMangaVector w;
  // Passing true also copies the memo's lines into w, and its name becomes the first line.
  form->SetStyle(&w, true);
  EXPECT_EQ(w.balloon.lines, b.lines);
  EXPECT_EQ(w.prop.name, u"一行目");
  EXPECT_EQ(w.balloon.font, u"Other");
  EXPECT_TRUE(w.balloon.bold && w.balloon.under && w.balloon.column && !w.balloon.italic);
  EXPECT_EQ(w.balloon.edgePixel, 4);
  EXPECT_EQ(w.balloon.align, 2);
  EXPECT_EQ(w.prop.color.Word(), 0xFF102030u);
  // The angle comes back from the whole-degree spin box, so it is -28 degrees rather than the
  // original -0.5 radians.
  EXPECT_NEAR(w.balloon.rotRad, -28 * 3.14159265 / 180, 1e-6);
  // An empty memo leaves a target alone when the text is asked for.
  form->Memo->clear();
  CMangaVector z;
  z.balloon.bold = false;
  form->SetStyle(&z, true);
  EXPECT_FALSE(z.balloon.bold);
}

TEST_F(FormObjectTextTest, EmptyMemoDisablesOk) {
  form->show();
  struct TCase {
    const char* text;
    bool ok;
  };
  // Lines that are all empty still count as empty; any character on any line enables OK.
  for (const TCase& c : {TCase{"", false}, TCase{"\n\n", false}, TCase{"\nx", true}}) {
    form->Memo->setPlainText(QString::fromLatin1(c.text));
    // OK's state is refreshed on the timer tick, not on each edit.
    form->TimerTick();
    EXPECT_EQ(form->BitBtnOk->isEnabled(), c.ok) << c.text;
  }
  form->Memo->clear();
  form->Memo->hide();  // an opener that asks for no text
  form->TimerTick();
  // With the memo hidden, OK stays enabled even though it is empty.
  EXPECT_TRUE(form->BitBtnOk->isEnabled());
}

TEST_F(FormObjectTextTest, VerticalFaceTicksVerticalWriting) {
  form->ComboBoxFont->setCurrentIndex(0);
  // The down arrow moves to the next face. A face starting with @ ticks vertical writing and is
  // remembered as LastFontIndex.
  form->UpDownFontDown->click();
  EXPECT_EQ(form->ComboBoxFont->currentText(), QStringLiteral("@Box"));
  EXPECT_TRUE(form->CheckBoxColumn->isChecked());
  EXPECT_EQ(form->LastFontIndex, 1);
  form->UpDownFontDown->click();
  // Moving on to Other, which has no @, unticks it again.
  EXPECT_FALSE(form->CheckBoxColumn->isChecked());
  form->UpDownFontDown->click();  // past the last face: stays
  EXPECT_EQ(form->ComboBoxFont->currentIndex(), 2);
}

TEST_F(FormObjectTextTest, RecentMenuHidesEmptySlotsAndGreysTheCurrentFace) {
  // Slot 1 and slots 4 to 9 are empty, and Gone is not in the font list.
  std::array<std::u16string, 10> recent{u"Other", u"", u"@Box", u"Gone"};
  form->SetRecentFonts(&recent);
  EXPECT_TRUE(form->EnabledRecentFont());
  form->ComboBoxFont->setCurrentIndex(2);  // Other
  // Slot 0 matches the current face, so it is shown greyed out; the empty slot 1 is hidden.
  form->PrepareRecentMenu();
  EXPECT_TRUE(form->RecentFontItems[0]->isVisible());
  EXPECT_FALSE(form->RecentFontItems[0]->isEnabled());
  EXPECT_FALSE(form->RecentFontItems[1]->isVisible());
  EXPECT_TRUE(form->RecentFontItems[2]->isEnabled());
  form->ChooseRecentFont(2);
  EXPECT_EQ(form->ComboBoxFont->currentText(), QStringLiteral("@Box"));
  EXPECT_TRUE(form->CheckBoxColumn->isChecked());
  form->ChooseRecentFont(3);  // not installed: nothing
  EXPECT_EQ(form->ComboBoxFont->currentText(), QStringLiteral("@Box"));
  std::array<std::u16string, 10> none{};
  form->SetRecentFonts(&none);
  EXPECT_FALSE(form->EnabledRecentFont());
}

// With two objects selected UpdateChild skips the preview. Once only one is left, the memo text
// goes into the current object and it is redrawn.
TEST_F(FormObjectTextTest, NoPreviewWithTwoObjectsSelected) {
  CMangaVector* a = AddText(u"a");
  AddText(u"b");
  vectorLayer->vectors.current = 0;
  vectorLayer->vectors.SetSelected(0, true);
  vectorLayer->vectors.SetSelected(1, true);
  form->show();
  form->Memo->setPlainText(QStringLiteral("new"));
  form->TimerTick();
  form->UpdateChild();
  EXPECT_EQ(a->balloon.lines, std::vector<std::u16string>{u"a"});
  vectorLayer->vectors.SetSelected(1, false);
  form->UpdateChild();
  EXPECT_EQ(a->balloon.lines, std::vector<std::u16string>{u"new"});
  // The redrawn object has a real image in one of its two buffers.
  EXPECT_EQ(a->img32.Width() > 1 || a->img1.Width() > 1, true);
}

// Keys at 1000, 1150, 1300, 1450 and 1600 keep pushing the deadline back. The check at 450 ms
// after the last key does nothing, and the one at 510 ms applies the text once and raises one host
// flag. Later ticks with no typing add no more.
TEST_F(FormObjectTextTest, FastTypingPreviewsOnceHalfASecondAfterTheLastKey) {
  CMangaVector* a = AddText(u"a");
  vectorLayer->vectors.current = 0;
  // GetStyle puts a's text in the memo, so typing at the end appends to it.
  form->GetStyle(a);
  form->show();
  form->Memo->setFocus();
  form->Memo->moveCursor(QTextCursor::End);
  // Cleared so that only flags raised by the preview are counted.
  host.flags.clear();
  for (char16_t c : std::u16string(u"bcdef")) {
    Type(c);
    g_now += 150;
    form->TimerTick();
  }
  EXPECT_TRUE(host.flags.empty());
  EXPECT_EQ(a->balloon.lines, std::vector<std::u16string>{u"a"});
  g_now += 300;  // 450 ms after the last key
  form->TimerTick();
  EXPECT_TRUE(host.flags.empty());
  g_now += 60;
  form->TimerTick();
  EXPECT_EQ(a->balloon.lines, std::vector<std::u16string>{u"abcdef"});
  EXPECT_EQ(host.flags.size(), 1u);
  g_now += 2000;
  form->TimerTick();
  EXPECT_EQ(host.flags.size(), 1u);
}

TEST_F(FormObjectTextTest, SettingsRoundTrip) {
  form->resize(600, 500);
  // LastFontIndex and the unit index go through SaveConfig and LoadConfig along with the width.
  form->LastFontIndex = 2;
  form->ComboBoxUnit->setCurrentIndex(1);
  form->SaveConfig(host.config);
  TFormObjectText other(&host, mainWindow.get());
  other.LoadConfig(host.config);
  EXPECT_EQ(other.LastFontIndex, 2);
  EXPECT_EQ(other.ComboBoxUnit->currentIndex(), 1);
  EXPECT_EQ(other.width(), 600);
  // A negative stored index is clamped to 0 on load.
  ConfigSetNum(host.config, TFormObjectText::kSection, "LastFontIndex", -5);
  other.LoadConfig(host.config);
  EXPECT_EQ(other.LastFontIndex, 0);
}

TEST_F(FormObjectTextTest, AlignmentNamesAndCaptionsFollowTheLanguage) {
  const int saved = SLocale();
  struct TCase {
    int locale;
    const char16_t* centre;
  };
  for (const TCase& c : {TCase{kLocaleJapanese, u"中央揃え"}, TCase{kLocaleEnglish, u"Center"},
                         TCase{kLocaleChinese, u"居中对齐"}}) {
    SetSLocale(c.locale);
    EXPECT_EQ(TFormObjectText::Str(1), c.centre);
    // A dialog made after the locale changes fills its alignment combo in that language.
    TFormObjectText made(&host, mainWindow.get());
    EXPECT_EQ(made.ComboBoxAlign->itemText(1), QString::fromUtf16(c.centre));
  }
  // The dialogs made above held the instance name while they lived.
  RegisterTranslatedWindow("FormObjectText", form.get());
  SetSLocale(kLocaleEnglish);
  // Retranslates the registered form into the current English locale: checkbox texts and window
  // title.
  TranslateObjectText();
  EXPECT_EQ(form->CheckBoxBold->text(), QStringLiteral("Bold"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Text Object"));
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
