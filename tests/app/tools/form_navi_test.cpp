/*
 * Tests the navigator palette and the frame-time averager behind its status text. Without a canvas
 * the window hides its tool bar and shows an empty grey view. With a canvas attached through
 * host.child, it fits the page into its preview, shows the undo name and drives the canvas view
 * from left presses, right drags and its tool bar buttons. Frame times, once shown, take over the
 * status bar until ClearCaption.
 */
#include "app/tools/form_navi.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/tools/navi_frame_times.h"
#include "engine/document/manga_engine.h"
#include "engine/input/manga_tool.h"
#include "engine/util/manga_string.h"
#include "engine/view/manga_view_info.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

using FormNaviTest = CPaletteWindowTest;

// Sends a synthetic mouse event. A release reports no buttons held; any other event reports its
// own button as held.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, int x, int y) {
  const QPointF p(x, y);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Eight frames of 20 ms average to 20 ms, and 1000 / 20 gives 50 fps.
TEST(NaviFrameTimes, MeanOfTheLastEightFrames) {
  CNaviFrameTimes t;
  std::u16string text;
  for (int i = 0; i < 8; ++i) text = t.Add(20);
  EXPECT_EQ(text, u"20 [ms] / 50 [fps] ");
  // Eight new frames replace the old ones; a mean under 1 ms shows nothing.
  for (int i = 0; i < 7; ++i) t.Add(0);
  EXPECT_EQ(t.Add(7), u"");
  EXPECT_EQ(t.Add(3000), u"375 [ms] / 2 [fps] ");
}

// With no canvas the default rect is 230 by 200, with its right edge 2 pixels inside 100 + 1000.
// The view fills the width and everything above the status bar, and it draws plain grey.
TEST_F(FormNaviTest, WithoutACanvasTheToolBarHidesAndThePanelsAreEmpty) {
  TFormNavi navi(&host, mainWindow.get());
  EXPECT_EQ(navi.size(), QSize(230, 200));
  EXPECT_EQ(navi.x(), 100 + 1000 - 2 - 230);
  EXPECT_EQ(navi.y(), 80);
  navi.UpdateToolbar();
  EXPECT_TRUE(navi.ToolBar->isHidden());
  EXPECT_TRUE(navi.StatusPanel0->text().isEmpty());
  EXPECT_TRUE(navi.StatusPanel1->text().isEmpty());
  ASSERT_EQ(navi.view.display.width, 230);
  ASSERT_EQ(navi.view.display.height, 200 - TFormNavi::kStatusHeight);
  navi.UpdateView();
  EXPECT_EQ(navi.view.display.PixelGet(115, 90), TBpp32(0xFF808080u));
  navi.FpsCaption(20);
  EXPECT_TRUE(navi.SimpleText().isEmpty());
}

// The navigator's place and size are kept in "NaviWindow".
TEST_F(FormNaviTest, PlaceAndSizeComeBack) {
  {
    TFormNavi navi(&host, mainWindow.get());
    navi.move(33, 44);
    navi.resize(300, 260);
    navi.SaveConfig();
  }
  TFormNavi again(&host, mainWindow.get());
  EXPECT_EQ(again.pos(), QPoint(33, 44));
  EXPECT_EQ(again.size(), QSize(300, 260));
  EXPECT_EQ(again.view.display.width, 300);
}

// With a canvas: the tool bar, the fitted page below it, the undo name after a stroke,
// a left press that centres the canvas, a right drag that zooms.
TEST_F(FormNaviTest, DrivesTheActiveCanvas) {
  // A 400 by 200 page fitted to the 230-pixel preview scales by 230 / 400 = 0.575, giving a height
  // of 200 × 0.575 = 115.
  CCanvas canvas(&host.system, 400, 200);
  host.child = canvas.child;
  TFormNavi navi(&host, mainWindow.get());
  navi.UpdateToolbar();
  navi.FormResize();
  EXPECT_FALSE(navi.ToolBar->isHidden());
  EXPECT_EQ(navi.view.display.height, 200 - TFormNavi::kStatusHeight - TFormNavi::kToolBarHeight);
  EXPECT_EQ(canvas.Doc()->previewImage.width, 230);
  EXPECT_EQ(canvas.Doc()->previewImage.height, 115);
  EXPECT_TRUE(navi.StatusPanel0->text().isEmpty());

  MangaTool().SetBrushNormal();
  CMangaView& v = canvas.child->view;
  const int cx0 = v.ClientWidth() / 2;
  const int cy0 = v.ClientHeight() / 2;
  // A brush stroke through the view's centre leaves an undo step, which UpdateControl shows in the
  // first panel as "<< Brush".
  canvas.child->FormMouseDown(1, cx0 - 30, cy0);
  canvas.child->FormMouseMove(cx0, cy0 + 5);
  canvas.child->FormMouseMove(cx0 + 30, cy0 + 10);
  canvas.child->FormMouseUp(1, cx0 + 30, cy0 + 10);
  navi.UpdateControl();
  EXPECT_EQ(navi.StatusPanel0->text(), QStringLiteral("<< Brush"));
  EXPECT_TRUE(navi.StatusPanel1->text().isEmpty());

  // The page's right quarter: (172 + 115 - 115) / (230 / 400) = 299.
  const int top = TFormNavi::kToolBarHeight;
  const int midY = top + navi.view.display.height / 2;
  Mouse(&navi, QEvent::MouseButtonPress, Qt::LeftButton, 172, midY);
  double cx = 0.0;
  double cy = 0.0;
  v.GetViewCenter(&cx, &cy);
  EXPECT_NEAR(cx, 299.0, 1.5);
  EXPECT_NEAR(cy, 100.0, 1.5);
  Mouse(&navi, QEvent::MouseButtonRelease, Qt::LeftButton, 172, midY);

  const double zoom = v.info->zoom;
  // Dragging the right button down by one pixel multiplies the zoom by 1.01.
  Mouse(&navi, QEvent::MouseButtonPress, Qt::RightButton, 100, midY);
  Mouse(&navi, QEvent::MouseMove, Qt::RightButton, 100, midY + 1);
  EXPECT_DOUBLE_EQ(v.info->zoom, zoom * 1.01);
  Mouse(&navi, QEvent::MouseButtonRelease, Qt::RightButton, 100, midY + 1);
  EXPECT_TRUE(navi.ToolButtonZoomDefault->isEnabled());

  // The tool bar acts on the press.
  emit navi.ToolButtonZoomDefault->pressed();
  EXPECT_DOUBLE_EQ(v.info->zoom, 1.0);
  // At zoom 1.0 with no rotation or flip, both reset buttons disable themselves; a rotation
  // enables the rotation/flip reset again.
  EXPECT_FALSE(navi.ToolButtonZoomDefault->isEnabled());
  EXPECT_FALSE(navi.ToolButtonDefault->isEnabled());
  emit navi.ToolButtonRight->pressed();
  EXPECT_NE(v.info->rot, 0.0);
  EXPECT_TRUE(navi.ToolButtonDefault->isEnabled());
}

// While the frame times show, they take the whole status bar; the release puts the
// panels back.
TEST_F(FormNaviTest, FrameTimesTakeTheStatusBarUntilCleared) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  TFormNavi navi(&host, mainWindow.get());
  navi.show();
  // Eight frames fill the averaging window, so the text appears only once all eight are in.
  for (int i = 0; i < 8; ++i) navi.FpsCaption(20);
  EXPECT_EQ(navi.SimpleText(), QStringLiteral("20 [ms] / 50 [fps] "));
  EXPECT_TRUE(navi.StatusPanel0->isHidden());
  navi.ClearCaption();
  EXPECT_TRUE(navi.SimpleText().isEmpty());
  EXPECT_FALSE(navi.StatusPanel0->isHidden());
}

// The navigator registers as "FormNavi" for its translator; the English texts are checked on the
// title and two tool tips.
TEST_F(FormNaviTest, TranslatorSetsTheCaptionAndTheHints) {
  const int saved = SLocale();
  TFormNavi navi(&host, mainWindow.get());
  EXPECT_EQ(TranslatedWindow("FormNavi"), &navi);
  SetSLocale(kLocaleEnglish);
  TranslateNavi();
  EXPECT_EQ(navi.windowTitle(), QStringLiteral("Navigator"));
  EXPECT_EQ(navi.ToolButtonFlip->toolTip(), QStringLiteral("Flip (Mirror)"));
  EXPECT_EQ(navi.ToolButtonDefault->toolTip(), QStringLiteral("Reset Rotation/Flip"));
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
