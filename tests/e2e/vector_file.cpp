// A vector-layer file end to end on a real X display (run under xvfb-run) with real
// X input from xdotool: the program opens an .rvl on the canvas size it names, a
// rectangle is drawn on its vector layer, the document is saved as .vyp, and after a
// restart the saved document shows exactly what the canvas showed before quitting.
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// Objects of most kinds on a 420 x 320 canvas (the size is not the 10 x 10 the
// program starts an .rvl document with).
const char kVectorLayerFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<VL w=\"420\" h=\"320\">\n"
    "  <S c=\"2060C0\" aa=\"true\" name=\"Sky\" visible=\"true\" alpha=\"255\" type=\"rect\" x=\"20\" y=\"20\""
    " w=\"180\" h=\"90\" round=\"true\" roundRate=\"0.5\"/>\n"
    "  <S c=\"C04020\" aa=\"true\" name=\"Sun\" visible=\"true\" alpha=\"200\" type=\"ellipse\" x=\"240\" y=\"30\""
    " w=\"120\" h=\"80\"/>\n"
    "  <S c=\"20A040\" aa=\"true\" name=\"Hill\" visible=\"true\" alpha=\"255\" type=\"poly\" oddEven=\"false\""
    " p=\"20,300,120,170,220,300\"/>\n"
    "  <S aa=\"false\" name=\"Panel\" visible=\"true\" alpha=\"255\" type=\"frect\" r=\"4\" x=\"250\" y=\"150\""
    " w=\"140\" h=\"140\"/>\n"
    "  <S c=\"800080\" aa=\"true\" name=\"Line\" visible=\"true\" alpha=\"255\" type=\"line\" r=\"3\""
    " p=\"30,140,380,130\"/>\n"
    "  <S aa=\"true\" name=\"Stroke\" visible=\"true\" alpha=\"255\" r=\"6\" m=\"0.2\""
    " p=\"60,240,0.2,90,250,0.8,130,235,1,170,255,0.5\"/>\n"
    "</VL>\n";


TEST(VectorFileEndToEnd, OpenDrawSaveAndOpenAgain) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString rvl = home.FilePath(QStringLiteral("layer.rvl"));
  {
    QFile f(rvl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kVectorLayerFile);
  }
  const QString saved = home.FilePath(QStringLiteral("drawn.vyp"));

  CProgram empty(home);
  ASSERT_TRUE(empty.Start({}));
  Settle(1500);
  Activate();
  const QImage nothing = Settled(kCanvasArea);
  ASSERT_TRUE(empty.Quit());

  CProgram first(home);
  ASSERT_TRUE(first.Start({rvl}));
  Settle(1500);
  Activate();
  ASSERT_TRUE(WaitFor([&] { return !Diff(nothing, Screen(), kCanvasArea).isEmpty(); })) << "no window opened";
  // The whole canvas, not a progress window over it or the window still opening.
  ASSERT_TRUE(WaitFor([&] {
    const QRect shown = Diff(nothing, Settled(kCanvasArea), kCanvasArea);
    return shown.width() > 300 && shown.height() > 250;
  })) << "the canvas is not the file's 420 x 320";
  const QImage opened = Settled(kCanvasArea);
  Shot(opened, QStringLiteral("e2e_rvl_1_opened.png"));
  // The canvas is the file's 420 x 320, not a 10 x 10 speck.
  const QRect canvas = Diff(nothing, opened, kCanvasArea);
  EXPECT_GT(canvas.width(), 300);
  EXPECT_GT(canvas.height(), 250);

  // The rectangle tool (its key is N) on the vector layer, dragged over the hill.
  Keys("n");
  Settle(300);
  Drag({150, 250}, {260, 330});
  const QImage drawn = Settled(kCanvasArea);
  Shot(drawn, QStringLiteral("e2e_rvl_2_rectangle.png"));
  const QRect rectangle = Diff(opened, drawn, kCanvasArea);
  ASSERT_FALSE(rectangle.isEmpty()) << "the rectangle did not show";
  EXPECT_TRUE(rectangle.contains(QPoint(205, 290)));

  // File > Save As, the name typed over the proposed one.
  Menu(kFileMenu);
  Keys("a");
  ASSERT_TRUE(UpNamed(QStringLiteral("Save")));
  Settle(500);
  Keys("ctrl+a");
  Xdo({"type", "--delay", "20", saved});
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "nothing saved";
  const QImage beforeQuit = Settled(kCanvasArea);
  Shot(beforeQuit, QStringLiteral("e2e_rvl_3_saved.png"));
  ASSERT_TRUE(first.Quit()) << "the program did not quit";

  CProgram second(home);
  ASSERT_TRUE(second.Start({saved}));
  Settle(1500);
  Activate();
  ASSERT_TRUE(WaitFor([&] { return !Diff(nothing, Screen(), kCanvasArea).isEmpty(); })) << "no window opened";
  // Every object, the new rectangle included, shows as before quitting, once the
  // opened page has been drawn.
  const QRect area = canvas.adjusted(-10, -10, 10, 10) & kCanvasArea;
  EXPECT_TRUE(WaitFor([&] { return Screen().copy(area) == beforeQuit.copy(area); }))
      << "the opened document does not show what was saved";
  const QImage reopened = Screen();
  Shot(reopened, QStringLiteral("e2e_rvl_4_reopened.png"));
  if (reopened.copy(area) != beforeQuit.copy(area)) {
    Shot(reopened.copy(area), QStringLiteral("e2e_rvl_5_after.png"));
    Shot(beforeQuit.copy(area), QStringLiteral("e2e_rvl_5_before.png"));
  }
  EXPECT_TRUE(second.Quit());
}

}  // namespace
}  // namespace sarn::e2e
