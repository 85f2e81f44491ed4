// The keys of the key-binding table on a real X display (run under xvfb-run) with
// real X input: File > Shortcut Settings binds F7 to Filter > Gaussian Blur, and on a
// page with a stroke F7, Ctrl+F after it, Ctrl+L, Ctrl+U and Ctrl+Alt+I open their
// dialogs, "]" steps the brush list, Ctrl+A then Ctrl+C puts the selection on the
// clipboard as Edit > Copy does (xclip sees "image/png"), and Ctrl+Shift+4 adds a
// vector layer; the menus show the keys. Then the same after a restart in Chinese,
// F7 kept. The screenshots go to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// The titles a run shows, in its language.
struct TTitles {
  const char* lang;  // LANG of the run, and the screenshots' suffix
  QString suffix;
  QString newDocument;
  QString gauss;
  QString levels;
  QString hue;
  QString imageSize;
  QString layer;
  QString brush;
  int editMenuX;  // the Edit menu's title on the menu bar
};

const TTitles kEnglish{"en_US.UTF-8",
                       QStringLiteral("en"),
                       QStringLiteral("^New Document$"),
                       QStringLiteral("Gaussian Blur"),
                       QStringLiteral("Levels"),
                       QStringLiteral("Hue Saturation Value"),
                       QStringLiteral("Change Image Size"),
                       QStringLiteral("Layer"),
                       QStringLiteral("Brush"),
                       kEditMenu};
const TTitles kChinese{"zh_CN.UTF-8",
                       QStringLiteral("zh"),
                       QStringLiteral("^新建图像$"),
                       QStringLiteral("高斯模糊"),
                       QStringLiteral("色阶"),
                       QStringLiteral("色相/饱和度/明度"),
                       QStringLiteral("更改图像尺寸"),
                       QStringLiteral("图层"),
                       QStringLiteral("画笔"),
                       82};

bool StartIn(CProgram& program, const CHome& home, const TTitles& t) {
  return StartInLocale(program, home, QString::fromLatin1(t.lang)) && Up(t.layer) && Up(t.brush);
}

QString ShotName(const TTitles& t, const char* name) {
  return QStringLiteral("keys_%1_%2.png").arg(t.suffix, QString::fromLatin1(name));
}

// The canvas window's title bar: the main window gets the keys, nothing is drawn.
void FocusCanvasWindow() {
  Click(250, 28);
  Settle(300);
}

// A key that opens a dialog: it comes, is shot, and goes again with Escape.
bool KeyOpens(const QString& key, const QString& title, const TTitles& t, const char* shot) {
  FocusCanvasWindow();
  Keys(key);
  if (!WaitFor([&] { return !WindowRect(title).isEmpty(); }, 8000)) {
    Shot(Screen(), ShotName(t, shot));
    return false;
  }
  Settle(500);
  Shot(Screen(), ShotName(t, shot));
  Keys(QStringLiteral("Escape"));
  return WaitFor([&] { return WindowRect(title).isEmpty(); });
}

QString ClipboardOffer() {
  QProcess p;
  p.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "TARGETS", "-o"});
  p.closeWriteChannel();
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The rectangle's pixels of the screen now differ from `before`'s (waiting for it).
bool Changes(const QImage& before, const QRect& area) {
  return WaitFor([&] { return Differs(before, Screen(), area); }, 8000);
}

// Every key of the walk on a fresh page with a stroke.
void WalkKeys(const TTitles& t) {
  FocusCanvasWindow();
  Keys(QStringLiteral("ctrl+n"));
  ASSERT_TRUE(UpNamed(t.newDocument)) << "Ctrl+N opened no new-page dialog";
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return !WindowNamed(t.newDocument); }));
  Settle(700);
  Drag({120, 200}, {380, 260}, 20);
  Settle(500);

  // F7, bound in the editor: the Gaussian blur's dialog, applied with Return.
  FocusCanvasWindow();
  const QImage sharp = Screen();
  Keys(QStringLiteral("F7"));
  ASSERT_TRUE(WaitFor([&] { return !WindowRect(t.gauss).isEmpty(); }, 8000)) << "F7 opened no Gaussian Blur";
  Settle(500);
  Shot(Screen(), ShotName(t, "1_f7_gauss"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return WindowRect(t.gauss).isEmpty(); }));
  EXPECT_TRUE(Changes(sharp, kCanvasArea)) << "the blur left the page as it was";
  Shot(Screen(), ShotName(t, "2_blurred"));

  // Last Filter opens it again; the colour filters and Image Size by their defaults.
  EXPECT_TRUE(KeyOpens(QStringLiteral("ctrl+f"), t.gauss, t, "3_ctrl_f_last_filter")) << "Ctrl+F";
  EXPECT_TRUE(KeyOpens(QStringLiteral("ctrl+l"), t.levels, t, "4_ctrl_l_levels")) << "Ctrl+L";
  EXPECT_TRUE(KeyOpens(QStringLiteral("ctrl+u"), t.hue, t, "5_ctrl_u_hue")) << "Ctrl+U";
  EXPECT_TRUE(KeyOpens(QStringLiteral("ctrl+alt+i"), t.imageSize, t, "6_ctrl_alt_i_image_size")) << "Ctrl+Alt+I";

  // "]": the next brush of the list.
  const QRect brush = WindowRect(t.brush);
  ASSERT_FALSE(brush.isEmpty());
  FocusCanvasWindow();
  QImage before = Screen();
  Keys(QStringLiteral("bracketright"));
  EXPECT_TRUE(Changes(before, brush)) << "] left the brush list as it was";
  Shot(Screen().copy(brush), ShotName(t, "7_next_brush"));
  // The brush palette's own Brush menu shows the keys of the brush commands.
  Click(brush.left() + 25, brush.top() + 8);
  EXPECT_TRUE(WaitFor([] { return MenuShown(); }, 5000)) << "the brush palette's menu did not open";
  Settle(300);
  Shot(Screen().copy(brush.adjusted(0, 0, 200, 200)), ShotName(t, "7b_brush_menu"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return !MenuShown(); }));
  Settle(300);

  // Select All, then Ctrl+C: what other programs take.
  FocusCanvasWindow();
  Keys(QStringLiteral("ctrl+a"));
  Settle(500);
  Keys(QStringLiteral("ctrl+c"));
  EXPECT_TRUE(WaitFor([] { return ClipboardOffer().contains(QStringLiteral("image/png")); }, 8000))
      << "Ctrl+C offered: " << ClipboardOffer().toStdString();

  // The keys beside their items: Edit (Copy, Image Size), then along the bar to
  // Filter (Last Filter), its Color (Levels, Hue) and its Blur (Gaussian Blur).
  Menu(t.editMenuX);
  ASSERT_TRUE(MenuShown());
  Settle(400);
  Shot(Screen().copy(0, 0, 500, 420), ShotName(t, "9_edit_menu"));
  Keys(QStringLiteral("Right Right"));
  Settle(400);
  Shot(Screen().copy(0, 0, 700, 420), ShotName(t, "10_filter_menu"));
  Keys(QStringLiteral("Down Right"));
  Settle(400);
  Shot(Screen().copy(0, 0, 700, 420), ShotName(t, "11_color_menu"));
  Keys(QStringLiteral("Left Down Right"));
  Settle(400);
  Shot(Screen().copy(0, 0, 700, 420), ShotName(t, "12_blur_menu"));
  Keys(QStringLiteral("Escape"));
  Settle(200);
  Keys(QStringLiteral("Escape"));
  Settle(200);
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return !MenuShown(); }));
  Settle(300);

  // Ctrl+Shift+4: a vector layer above the first.
  const QRect layer = WindowRect(t.layer);
  ASSERT_FALSE(layer.isEmpty());
  FocusCanvasWindow();
  before = Screen();
  Keys(QStringLiteral("ctrl+shift+4"));
  EXPECT_TRUE(Changes(before, layer)) << "Ctrl+Shift+4 added no layer";
  Settle(500);
  Shot(Screen().copy(layer), ShotName(t, "13_vector_layer"));
}

// The editor's Filter category, its Gaussian Blur row given F7, OK.
void BindF7ToGaussianBlur(const TTitles& t) {
  FocusCanvasWindow();
  Menu(kFileMenu);
  Settle(300);
  Keys(QStringLiteral("Up Up Return"));
  ASSERT_TRUE(WaitFor([] { return !WindowOfSize(QSize(585, 272)).isEmpty(); })) << "no key-binding editor";
  Settle(500);
  const QRect editor = WindowOfSize(QSize(585, 272));
  // Filter, the fourth category.
  Click(editor.left() + 8 + 40, editor.top() + 8 + 8);
  Keys(QStringLiteral("Down Down Down"));
  Settle(300);
  // Gaussian Blur, the eleventh command (Last Filter, then Levels to Posterization).
  Click(editor.left() + 143 + 60, editor.top() + 8 + 40);
  Keys(QStringLiteral("Home"));
  for (int i = 0; i < 10; ++i) Keys(QStringLiteral("Down"));
  Settle(300);
  Click(editor.left() + 474 + 50, editor.top() + 8 + 12);  // Edit
  ASSERT_TRUE(WaitFor([] { return !WindowOfSize(QSize(349, 172)).isEmpty(); })) << "no key-capture dialog";
  Keys(QStringLiteral("F7"));
  Settle(500);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowOfSize(QSize(349, 172)).isEmpty(); }));
  Settle(300);
  Shot(Screen().copy(editor), ShotName(t, "0_editor_f7"));
  Click(editor.left() + 474 + 50, editor.top() + 239 + 12);  // OK
  ASSERT_TRUE(WaitFor([] { return WindowOfSize(QSize(585, 272)).isEmpty(); }));
  Settle(300);
}

TEST(CommandKeysEndToEnd, EveryKeyReachesItsCommandInEnglishThenInChineseAfterARestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  {
    CProgram program(home);
    ASSERT_TRUE(StartIn(program, home, kEnglish));
    Settle(1000);
    BindF7ToGaussianBlur(kEnglish);
    if (HasFatalFailure()) return;
    WalkKeys(kEnglish);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QuitUnsaved(program));
  }
  QFile bindings(home.FilePath(QStringLiteral("config/tavrik++/shortcut.xml")));
  ASSERT_TRUE(bindings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(bindings.readAll().contains("<Action id=\"FilterBlurGauss\" key=\"F7\""));
  {
    CProgram again(home);
    ASSERT_TRUE(StartIn(again, home, kChinese));
    Settle(3000);
    WalkKeys(kChinese);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QuitUnsaved(again));
  }
}

}  // namespace
}  // namespace sarn::e2e
