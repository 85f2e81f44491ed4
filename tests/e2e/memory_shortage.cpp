// Running out of memory on the real program under an address-space ceiling of
// 600 MB, on a real X display (run under xvfb-run) with real X input from xdotool:
// File > New with an A4 page at 600 dpi on white paper, three pen strokes, File >
// Save As a PNG, one more stroke, Filter > Blur > Gaussian Blur at its strongest,
// Ctrl+Z. Whatever does not fit ends with "Not enough memory" and leaves the page
// as it was; the program lives through all of it, undo works, and a last save as a
// document opens with the page whole. The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"


namespace sarn::e2e {
namespace {

constexpr rlim_t kCeiling = rlim_t{614400} * 1024;
// A4 at 600 dpi.
constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;
const QString kGauss = QStringLiteral("(Gaussian Blur|ガウスぼかし)");
constexpr int kFilterMenu = 148;

// Keys reach the main window once it is active; without a window manager a click
// activates it: one on the empty workspace below the canvas window, clear of the
// palettes down the right (the Layer palette lies under the usual (1000, 800)).
void Activate() {
  Click(600, 900);
  WaitFor([] { return FocusedTitle().startsWith(QStringLiteral("tavrik+ ")); }, 5000);
}

// Whether the program under test is built with AddressSanitizer, which reserves
// terabytes of address space for its shadow memory at start: such a program cannot
// run under any ceiling of a real machine's size. Its executable names the
// sanitizer's runtime.
bool ProgramSanitized() {
  QFile file(AppBin());
  if (!file.open(QIODevice::ReadOnly)) return false;
  const uchar* bytes = file.map(0, file.size());
  if (!bytes) return false;
  static const char kRuntime[] = "__asan_init";
  const size_t n = sizeof(kRuntime) - 1;
  const bool found = memmem(bytes, static_cast<size_t>(file.size()), kRuntime, n) != nullptr;
  file.unmap(const_cast<uchar*>(bytes));
  return found;
}

// English, and File > New's page: A4 at 600 dpi, 32-bit, on white paper.
bool WriteA4Config(const CHome& home) {
  QDir(home.Path()).mkpath(QStringLiteral("config/tavrik++"));
  QFile f(home.FilePath(QStringLiteral("config/tavrik++/config.xml")));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Config><MainWindow><LangIndex type=\"num\" value=\"2\"/></MainWindow>"
                         "<NewWindow><Width type=\"num\" value=\"%1\"/><Height type=\"num\" value=\"%2\"/>"
                         "<Dpi type=\"num\" value=\"600\"/><Layer type=\"num\" value=\"2\"/>"
                         "<Alpha type=\"num\" value=\"1\"/><ColorR type=\"num\" value=\"255\"/>"
                         "<ColorG type=\"num\" value=\"255\"/><ColorB type=\"num\" value=\"255\"/>"
                         "</NewWindow></Config>\n")
              .arg(kPageWidth)
              .arg(kPageHeight)
              .toUtf8());
  return true;
}

// File > Save As with `path` typed over the proposed name.
bool SaveAsTyped(const QString& path) {
  Menu(kFileMenu);
  Keys(QStringLiteral("a"));
  if (!UpNamed(QStringLiteral("Save"))) return false;
  Pause(500);
  Keys(QStringLiteral("ctrl+a"));
  Xdo({"type", "--delay", "20", path});
  Keys(QStringLiteral("Return"));
  return true;
}

// A message box of the program, if one is up: its title and text are not read (X
// gives no text), so the screenshot is what shows it. Dismissed with Return; true
// when there was one.
bool DismissMessage(const QString& shot) {
  const bool up = WaitFor(
      [] {
        for (const TTopWindow& w : StrayWindows())
          if (w.type == QStringLiteral("DIALOG") && !w.title.contains(QStringLiteral("Processing"))) return true;
        return false;
      },
      4000);
  if (!up) return false;
  Pause(500);
  Shot(Screen(), shot);
  Keys(QStringLiteral("Return"));
  WaitFor([] { return StrayWindows().isEmpty(); }, 10000);
  return true;
}

// Waits out any progress window and settles the canvas.
QImage Canvas() {
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 180000);
  return Settled(kCanvasArea);
}

TEST(MemoryShortageEndToEnd, ACeilingOfSixHundredMegabytesCostsNoWork) {
  if (ProgramSanitized()) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow: a sanitized program "
                    "cannot start under an address-space ceiling; this scenario runs on a build without it "
                    "(or with TAVRIK_E2E_APP naming one)";
  }
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(WriteA4Config(home));
  const QString png = home.FilePath(QStringLiteral("page.png"));
  const QString vyp = home.FilePath(QStringLiteral("page.vyp"));
  const QString errors = home.FilePath(QStringLiteral("stderr.txt"));

  CProgram program(home);
  program.CaptureErrors(errors);
  // The ceiling is the child's own, set between fork and exec.
  program.process.setChildProcessModifier([] {
    const rlimit limit{kCeiling, kCeiling};
    setrlimit(RLIMIT_AS, &limit);
  });
  ASSERT_TRUE(program.Start({}));
  // Under the ceiling the program starts slowly: its palettes must have painted
  // before the menu bar takes a click.
  ASSERT_TRUE(PalettesShown());
  Activate();
  ASSERT_TRUE(NewDocument());
  const QImage blank = Canvas();
  Shot(blank, QStringLiteral("oom_1_new_a4.png"));

  Drag({120, 150}, {380, 200});
  Drag({120, 250}, {380, 300});
  Drag({120, 350}, {380, 400});
  const QImage three = Canvas();
  Shot(three, QStringLiteral("oom_2_three_strokes.png"));
  ASSERT_TRUE(Differs(blank, three, kCanvasArea)) << "the strokes did not show";

  // Save As a PNG: the flattened page and its encoding may not fit. Either way the
  // program lives, and a failure is told as a shortage.
  ASSERT_TRUE(SaveAsTyped(png));
  WaitFor([&] { return QFile::exists(png) || !StrayWindows().isEmpty(); }, 120000);
  Pause(1000);
  const bool pngMessage = DismissMessage(QStringLiteral("oom_3_png_message.png"));
  Shot(Screen(), QStringLiteral("oom_3_after_png.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the PNG save";
  ASSERT_TRUE(Answers());
  EXPECT_TRUE(pngMessage || QFileInfo(png).size() > 0) << "the PNG save neither wrote a file nor said why";
  EXPECT_FALSE(Differs(three, Canvas(), kCanvasArea)) << "the save changed the page";

  Drag({120, 450}, {380, 500});
  const QImage four = Canvas();
  Shot(four, QStringLiteral("oom_4_fourth_stroke.png"));
  ASSERT_TRUE(Differs(three, four, kCanvasArea)) << "the fourth stroke did not show";

  // Filter > Blur > Gaussian Blur, the slider at its strongest, OK.
  Menu(kFilterMenu);
  Pause(300);
  Keys(QStringLiteral("Up Up Up"));
  Pause(300);
  Keys(QStringLiteral("Right"));
  Pause(300);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return !WindowRect(kGauss).isEmpty(); })) << "no Gaussian dialog";
  Pause(800);
  // The strength slider takes the keyboard from a click on its handle; End takes it
  // to its strongest.
  const QRect dialog = WindowRect(kGauss);
  Click(dialog.left() + 76, dialog.top() + 17);
  Keys(QStringLiteral("End"));
  Pause(1500);
  Shot(Screen(), QStringLiteral("oom_5_gauss_strongest.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the blur's preview";
  Keys(QStringLiteral("Return"));
  WaitFor([] { return WindowRect(kGauss).isEmpty(); }, 60000);
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 300000);
  const bool blurMessage = DismissMessage(QStringLiteral("oom_6_blur_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the blur";
  ASSERT_TRUE(Answers());
  const QImage blurred = Canvas();
  Shot(blurred, QStringLiteral("oom_6_after_blur.png"));
  const bool blurDone = Differs(four, blurred, kCanvasArea);
  // A blur that did not fit left the page exactly as it was, and said so.
  EXPECT_TRUE(blurDone || blurMessage) << "the blur neither changed the page nor said why";
  if (blurMessage) {
    EXPECT_FALSE(blurDone) << "a blur that ran short left a changed page";
  }

  // Ctrl+Z: the blur goes when it was done, else the fourth stroke.
  Activate();
  Keys(QStringLiteral("ctrl+z"));
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 300000);
  const bool undoMessage = DismissMessage(QStringLiteral("oom_7_undo_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the undo";
  ASSERT_TRUE(Answers());
  const QImage undone = Canvas();
  Shot(undone, QStringLiteral("oom_7_after_undo.png"));
  if (!undoMessage) {
    EXPECT_FALSE(Differs(blurDone ? four : three, undone, kCanvasArea)) << "undo did not give the page back";
  } else {
    // An undo that could not be applied leaves the page and its step as they were.
    EXPECT_FALSE(Differs(blurred, undone, kCanvasArea)) << "an undo that ran short changed the page";
  }

  // A last save as a document: it opens with the page whole.
  ASSERT_TRUE(SaveAsTyped(vyp));
  WaitFor([&] { return QFile::exists(vyp) || !StrayWindows().isEmpty(); }, 180000);
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 180000);
  DismissMessage(QStringLiteral("oom_8_vyp_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the document save";
  ASSERT_TRUE(QFileInfo(vyp).size() > 0) << "the document was not saved";
  {
    CMangaSystem system;
    CMangaAlign align;
    CMangaEngine doc(&align, &system);
    const std::u16string path(reinterpret_cast<const char16_t*>(vyp.utf16()), vyp.size());
    ASSERT_TRUE(OpenVYPProject(&doc, path, nullptr, nullptr, nullptr)) << "the saved document does not open";
    EXPECT_EQ(doc.width, kPageWidth);
    EXPECT_EQ(doc.height, kPageHeight);
    ASSERT_GE(doc.layers.Count(), 1);
    const CMangaLayer* layer = doc.ActiveLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->type, kLayer32bpp);
    EXPECT_FALSE(layer->img32.AllocatedRect().IsNull()) << "the strokes are not in the saved page";
  }
  const QString report = [&] {
    QFile f(errors);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
  }();
  EXPECT_FALSE(report.contains(QStringLiteral("terminate called"))) << report.toStdString();
  EXPECT_TRUE(program.Quit()) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
