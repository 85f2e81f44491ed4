// Saving under an address-space ceiling on the real program, on a real X display
// (run under xvfb-run) with real X input: File > New with an A4 page at 600 dpi on
// white paper, strokes on it and on two more 32-bit layers, then File > Save As a
// JPEG, a PSD and a document (.vyp), each with its dialogs' defaults. Each save ends
// with "Not enough memory" and no file, or with the whole file and no message; the
// program lives and the page stays open as it was. A save that ran short leaves the
// page unsaved: the canvas window's caption keeps its name and File > Close asks
// whether to save (answered Cancel). A save that said nothing has put its name in
// the caption, and its file is read back here whole: the JPEG and the PSD with the
// engine's readers, the document with its own. The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QStringList>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/raster/image32.h"
#include "memory_ceiling.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

// 520 MB. Measured on a release build with eight cores, this page's JPEG save runs
// short from about 635 MB down (its flat page of 132 MB is refused before anything
// is written), and its layered PSD save, inside the writer, from about 615 MB down,
// though not on every run above 560 MB: how much of the address space the heaps of
// the worker threads hold depends on when the page's memory reserve was laid. The
// document's save, packed a tile at a time, fits even at 520 MB. The program starts
// lower still; at 440 MB the page's last stroke runs short.
constexpr rlim_t kCeiling = rlim_t{520} * 1024 * 1024;
// The paper and the two layers drawn on over it.
constexpr int kSavedLayers = 3;

// The canvas window's title bar, above its rulers: its caption names the file the
// page was last saved to ("Untitled" before).
const QRect kCaptionBar(kCanvasArea.left(), kCanvasArea.top() - 50, kCanvasArea.width() - 20, 18);

// A dialog a format asks through before it writes: its title, and the keys given
// before Return answers it.
struct TSaveDialog {
  QString title;
  QString keys;
};

// The layer palette's rows of the page's layers and the top of one more: a layer
// that a save added, or the active layer moved, shows there.
QRect LayerList() {
  const QRect layer = WindowRect(kLayer);
  return QRect(layer.left(), layer.top() + kLayerListTop, layer.width(), kSavedLayers * 40 + 20);
}

// One save: the file's name, its dialogs, and the check that the file it wrote
// reads back whole.
struct TSaveCase {
  QString name;
  QString file;
  QList<TSaveDialog> dialogs;
  void (*whole)(const QString& path);
};

// What a save did: whether it said so in a message (how many), and whether it left
// its file.
struct TSaveEnd {
  int messages = 0;
  bool file = false;
};

// The pixels of the decoded JPEG: the page's size, ink somewhere, and paper along
// its last rows, where no stroke reaches (a file cut short decodes grey there).
void JpegWhole(const QString& path) {
  CImage32 image;
  const std::u16string p(reinterpret_cast<const char16_t*>(path.utf16()), path.size());
  ASSERT_TRUE(LoadJpeg(&image, p)) << "the saved JPEG does not decode";
  ASSERT_EQ(image.width, kPageWidth);
  ASSERT_EQ(image.height, kPageHeight);
  bool ink = false;
  for (int y = 0; y < image.height && !ink; y += 2)
    for (int x = 0; x < image.width && !ink; ++x) ink = image.PixelGet(x, y).g < 100;
  EXPECT_TRUE(ink) << "no stroke in the saved JPEG";
  int grey = 0;
  for (int y = image.height - 8; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) grey += image.PixelGet(x, y).g < 240;
  EXPECT_EQ(grey, 0) << "the saved JPEG's last rows are not the paper";
}

// The PSD's layers into a document (each layer of the page with its ink), and its
// merged image.
void PsdWhole(const QString& path) {
  const std::u16string p(reinterpret_cast<const char16_t*>(path.utf16()), path.size());
  {
    CMangaSystem system;
    CMangaAlign align;
    CMangaEngine doc(&align, &system);
    TPSDOpenInfo info;
    ASSERT_TRUE(OpenPSD(p, &doc, false, false, nullptr, &info)) << "the saved PSD does not open";
    EXPECT_FALSE(info.layersUnread) << "the saved PSD's layers do not read";
    EXPECT_EQ(doc.width, kPageWidth);
    EXPECT_EQ(doc.height, kPageHeight);
    // The paper goes out as a layer of its own below the page's.
    ASSERT_EQ(doc.layers.Count(), kSavedLayers + 1) << "layers in the saved PSD";
    for (int i = 1; i <= kSavedLayers; ++i)
      EXPECT_FALSE(doc.layers.At(i)->img32.AllocatedRect().IsNull()) << "layer " << i << " lost its stroke";
  }
  CImage32 merged;
  ASSERT_TRUE(OpenPSD(p, &merged)) << "the saved PSD's merged image does not read";
  EXPECT_EQ(merged.width, kPageWidth);
  EXPECT_EQ(merged.height, kPageHeight);
}

// The document opens with its size and its layers, each 32-bit with its ink.
void VypWhole(const QString& path) {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  const std::u16string p(reinterpret_cast<const char16_t*>(path.utf16()), path.size());
  ASSERT_TRUE(OpenVYPProject(&doc, p, nullptr, nullptr, nullptr)) << "the saved document does not open";
  EXPECT_EQ(doc.width, kPageWidth);
  EXPECT_EQ(doc.height, kPageHeight);
  ASSERT_EQ(doc.layers.Count(), kSavedLayers) << "layers in the saved document";
  for (int i = 0; i < kSavedLayers; ++i) {
    EXPECT_EQ(doc.layers.At(i)->type, kLayer32bpp);
    EXPECT_FALSE(doc.layers.At(i)->img32.AllocatedRect().IsNull()) << "layer " << i << " lost its stroke";
  }
}

// File > Close on a page with unsaved changes asks whether to save them; Cancel
// (Escape) keeps the page open. A page taken for saved would close without asking.
void AsksToSave(const QImage& page, const QString& shot) {
  QString why;
  ASSERT_TRUE(ChooseMenuItem(TBarMenu::kFile, {{kFileRows, 11}}, &why)) << why.toStdString();
  const bool asked = UpNamed(QStringLiteral("^tavrik\\+$"));
  Settle(500);
  Shot(Screen(), shot);
  ASSERT_TRUE(asked) << "File > Close did not ask whether to save the page a save left unsaved";
  Keys(QStringLiteral("Escape"));
  const QString up = LeftUp(QStringLiteral("File > Close, cancelled"));
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  EXPECT_FALSE(Differs(page, Canvas(), kCanvasArea)) << "the page did not stay open after Cancel";
}

// File > Save As to `path` with the format's dialogs, and what came of it: a
// message, or the file, never both and never neither; the program lives and the
// page shows as before; the folder holds the files of the saves that were done and
// nothing else (no temporary file left behind). Screenshots <shot>_*.png.
void Save(CProgram& program, const TSaveCase& save, const QString& folder, const QStringList& done,
          const QString& shot, TSaveEnd* end) {
  const std::string n = save.name.toStdString();
  const QRect layers = LayerList();
  const QString path = QDir(folder).filePath(save.file);
  const QImage before = Canvas();
  ASSERT_TRUE(SaveAsTyped(path)) << "no file dialog for the " << n;
  for (int i = 0; i < save.dialogs.size(); ++i) {
    const TSaveDialog& dialog = save.dialogs[i];
    const bool up = UpNamed(dialog.title);
    Settle(500);
    ASSERT_TRUE(up) << "the " << n << " showed " << Describe(StrayWindows()).toStdString() << " instead of "
                    << dialog.title.toStdString();
    if (!dialog.keys.isEmpty()) {
      Keys(dialog.keys);
      Settle(500);
    }
    Shot(Screen(), shot + QStringLiteral("_dialog_%1.png").arg(i + 1));
    Keys(QStringLiteral("Return"));
  }
  CommandOver();
  while (end->messages < 3 &&
         DismissMessage(shot + QStringLiteral("_message_%1.png").arg(end->messages + 1), 1500))
    ++end->messages;
  ASSERT_TRUE(program.Running()) << "the program ended in the " << n;
  const QString up = LeftUp(save.name);
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  const QImage after = Canvas();
  Shot(after, shot + QStringLiteral(".png"));
  end->file = QFileInfo(path).size() > 0;
  std::printf("%s: %d message(s), %s\n", qPrintable(save.name), end->messages,
              end->file ? "file written" : "no file");
  EXPECT_LE(end->messages, 1) << "the " << n << " said more than once why it failed";
  EXPECT_TRUE((end->messages > 0) != end->file)
      << "the " << n << (end->file ? " wrote its file and gave a message" : " neither wrote a file nor said why");
  EXPECT_FALSE(Differs(before, after, kCanvasArea)) << "the " << n << " changed the page";
  EXPECT_FALSE(Differs(before, after, layers)) << "the " << n << " changed the layers";
  // The caption names the file once the save is done, and only then.
  EXPECT_EQ(Differs(before, after, kCaptionBar), end->file) << "the caption after the " << n;
  QStringList expected = done;
  if (end->file) expected << save.file;
  expected.sort();
  const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  EXPECT_EQ(left, expected) << "the " << n << " left " << left.join(QLatin1Char(' ')).toStdString();
}

TEST(MemoryShortageSavesEndToEnd, EachSaveEndsWithItsFileOrAShortageAndThePageStaysOpen) {
  if (ProgramSanitized()) GTEST_SKIP() << kSanitizedSkip;
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(WriteA4Config(home));
  const QString folder = home.FilePath(QStringLiteral("saves"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString errors = home.FilePath(QStringLiteral("stderr.txt"));

  CProgram program(home);
  ASSERT_TRUE(StartWithNewPage(program, kCeiling, errors));
  QImage page = Canvas();
  Shot(page, QStringLiteral("saves_1_new_a4.png"));

  // Strokes on the paper, then a 32-bit layer with strokes across them, twice.
  Drag({120, 150}, {380, 200});
  Drag({120, 250}, {380, 300});
  const QRect layer = WindowRect(kLayer);
  ASSERT_FALSE(layer.isEmpty()) << "no layer palette";
  const QRect rows = LayerList();
  for (int i = 0; i < kSavedLayers - 1; ++i) {
    const QImage before = Canvas();
    Click(Layer32Button(layer).x(), Layer32Button(layer).y());
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), rows); })) << "no layer " << i + 2;
    Drag({150 + 100 * i, 120}, {200 + 100 * i, 480});
    Drag({120, 350 + 60 * i}, {380, 400 + 60 * i});
  }
  page = Canvas();
  Shot(page, QStringLiteral("saves_2_three_layers.png"));
  ASSERT_TRUE(program.Running()) << "the program ended while the page was drawn";
  ASSERT_TRUE(StrayWindows().isEmpty()) << "drawing the page left " << Describe(StrayWindows()).toStdString()
                                        << ": the ceiling leaves too little to draw in";

  // JPEG asks whether to merge the layers (OK), then for its quality (as it comes);
  // PSD for its options: the layers kept apart (the merge box, past OK, Cancel and
  // the compression box, cleared); the document asks nothing.
  const TSaveCase saves[] = {
      {QStringLiteral("JPEG save"),
       QStringLiteral("page.jpg"),
       {{QStringLiteral("^tavrik\\+$"), {}}, {QStringLiteral("Export Settings"), {}}},
       JpegWhole},
      {QStringLiteral("PSD save"),
       QStringLiteral("page.psd"),
       {{QStringLiteral("PSD Option"), QStringLiteral("Tab Tab Tab space")}},
       PsdWhole},
      {QStringLiteral("document save"), QStringLiteral("page.vyp"), {}, VypWhole},
  };
  QStringList done;
  int shortages = 0;
  for (int i = 0; i < 3; ++i) {
    const TSaveCase& save = saves[i];
    const QString shot = QStringLiteral("saves_%1_%2").arg(i + 3).arg(QFileInfo(save.file).suffix());
    TSaveEnd end;
    ASSERT_NO_FATAL_FAILURE(Save(program, save, folder, done, shot, &end));
    const QString path = QDir(folder).filePath(save.file);
    if (end.file) {
      done << save.file;
      ASSERT_NO_FATAL_FAILURE(save.whole(path));
      // A stroke more, so that the next save has an unsaved change to keep.
      if (i < 2) {
        ActivateBelowCanvas();
        Drag({120, 470 + 10 * i}, {380, 480 + 10 * i});
        page = Canvas();
      }
    } else {
      ++shortages;
      ASSERT_NO_FATAL_FAILURE(AsksToSave(page, shot + QStringLiteral("_close_asks.png")));
    }
  }
  // The ceiling is chosen so that the page's saves run short.
  EXPECT_GE(shortages, 1) << "no save ran short: the ceiling no longer tests anything";

  const QString report = ErrorsText(errors);
  EXPECT_FALSE(report.contains(QStringLiteral("terminate called"))) << report.toStdString();
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
