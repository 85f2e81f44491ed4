// The project exports: file names, which pages take part, PSD, web and print output
// read back by independent tools (psd-tools, ImageMagick, pngcheck), the overwrite
// question, and pages that fail to load or to write named together at the end while
// the others are still written whole.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_nombre.h"
#include "engine/project/project_export.h"
#include "engine/raster/stretch.h"
#include "engine/util/font_list.h"
#include "tests/engine/run_tool.h"
#include "tests/engine/project/project_folder.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn::testing {
namespace {

using test::RunResult;
using test::RunTool;

using test::HaveTool;

// Every page document is 240 x 360 pixels at 72 dpi; the size checks below use these values.
constexpr int kPageW = 240;
constexpr int kPageH = 360;
constexpr int kPageDpi = 72;

class ProjectExportTest : public ::testing::Test {
 protected:
  test::CBoxFontSource font;
  CFontList fonts;
  CMangaSystem system;
  CProjectFolder folder;
  CMangaProjectView view;
  // The context holds pointers to system and fonts, both declared before it in the fixture.
  TProjectExportContext context;

  void SetUp() override {
    fonts.AddFont(u"Box", nullptr);
    context.system = &system;
    context.fonts = &fonts;
    // Every export writes into out/, which OutFiles lists.
    std::filesystem::create_directory(folder.Path("out"));
    view.path = folder.WidePath("book.vyps");
    // Position 1 gives each page a number, which WriteReference expects as exactly one overlay.
    view.nombreInfo.pos = 1;
  }

  // A page document: a colour gradient with a dark block, so that every page and
  // every resampling shows.
  void MakePageFile(const std::string& name, int shade, int w = kPageW, int h = kPageH) {
    CMangaEngine doc(nullptr, &system);
    ASSERT_TRUE(doc.Initialize(w, h, kLayer32bpp));
    doc.SetDpi(kPageDpi);
    CMangaLayer* layer = doc.LayerAt(0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // For 240 x 360 the dark block covers x 61..119 and y 73..119.
        const bool block = x > w / 4 && x < w / 2 && y > h / 5 && y < h / 3;
        const uint8_t r = block ? 20 : static_cast<uint8_t>(x * 255 / w);
        const uint8_t g = block ? 30 : static_cast<uint8_t>(y * 255 / h);
        // shade is 40 * page index, so each page differs in its first channel.
        layer->img32.PixelSet(x, y, TBpp32(static_cast<uint8_t>(shade), g, r, 255));
      }
    }
    ASSERT_TRUE(SaveVYPProject(&doc, folder.WidePath(name), true, nullptr));
  }

  // A book of n created pages, each with one comic guide of 7 x 11 cm.
  void Book(int n) {
    view.SetPageNum(n);
    for (int i = 0; i < n; ++i) {
      // Gives 0001.vyp to 0009.vyp; from a tenth page on the name would get five digits.
      const std::string name = "000" + std::to_string(i + 1) + ".vyp";
      MakePageFile(name, 40 * i);
      CMangaPage& p = view.pages[static_cast<size_t>(i)];
      p.filename = std::u16string(name.begin(), name.end());
      p.singleComic = true;
      // At 72 dpi the 7 x 11 cm guide is 198 x 311 pixels, smaller than the page.
      p.comicTemplate.outerWidth = 7.0;
      p.comicTemplate.outerHeight = 11.0;
    }
  }
  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path("out")))
      names.push_back(e.path().filename().string());
    // Sorted, so the comparisons do not depend on the order the directory is read in.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::u16string Out() const { return folder.WidePath("out"); }
  // Quoted for the shell command lines given to RunTool.
  std::string OutPath(const std::string& name) const { return "'" + folder.Path("out/" + name) + "'"; }

  TProjectPSDExport PSDOptions() const {
    TProjectPSDExport o;
    o.folder = Out();
    o.from = view.begin;
    // from and to are page numbers, not indices: with begin 1 and 4 pages the range is 1..4.
    o.to = view.begin + static_cast<int>(view.pages.size()) - 1;
    return o;
  }
  TProjectWebExport WebOptions(int depth, int format) const {
    TProjectWebExport o;
    o.folder = Out();
    o.from = view.begin;
    o.to = view.begin + static_cast<int>(view.pages.size()) - 1;
    // Limits of 100 x 100, the whole page rather than the frame, and page numbers drawn.
    o.maxWidth = o.maxHeight = 100;
    o.depth = depth;
    o.format = format;
    o.cut = false;
    o.nombre = true;
    return o;
  }

  // What the web export should have written for page index, composited and fitted
  // here, written as a PAM file that ImageMagick reads without our encoders.
  void WriteReference(int index, int depth, const std::string& name, int w, int h, bool alpha) {
    CMangaEngine doc(nullptr, &system);
    // The reference is built the way the web export is expected to build it: open the page, add
    // its number, rasterize on white, and stretch with averaging.
    ASSERT_TRUE(OpenVYPProject(&doc, view.PagePath(index), &fonts, nullptr, nullptr));
    SetNombre(view, view.Page(index), &doc, &fonts, index);
    ASSERT_EQ(doc.overlay->OverlayNum(), 1);
    CRasterizeOption option;
    option.background = TBpp32(0xFFFFFFFFu);
    option.forceMono = option.ignoreHalftone = true;
    std::ofstream out(folder.Path(name), std::ios::binary);
    if (depth == 1) {
      CImageTile8 whole;
      CImageTile8 fitted;
      ASSERT_TRUE(whole.Resize(doc.width, doc.height) &&
                  doc.raster->Rasterize(&whole, &option, 0, doc.height, nullptr));
      ASSERT_TRUE(fitted.Resize(w, h) && Stretch8(&fitted, &whole, 0, 0, w, h, kStretchAverage, nullptr));
      out << "P5\n" << w << " " << h << "\n255\n";
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.put(static_cast<char>(255 - fitted.PixelGet(x, y).v));
    } else {
      CImageTile32 whole;
      CImageTile32 fitted;
      ASSERT_TRUE(whole.Resize(doc.width, doc.height) &&
                  doc.raster->Rasterize(&whole, &option, 0, doc.height, nullptr));
      ASSERT_TRUE(fitted.Resize(w, h) && Stretch32(&fitted, &whole, 0, 0, w, h, kStretchAverage, nullptr));
      // A PAM file of 4 channels with alpha or 3 without, with each pixel written as red, green,
      // blue and then alpha.
      out << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH " << (alpha ? 4 : 3)
          << "\nMAXVAL 255\nTUPLTYPE " << (alpha ? "RGB_ALPHA" : "RGB") << "\nENDHDR\n";
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const TBpp32 p = fitted.PixelGet(x, y);
          out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
          if (alpha) out.put(static_cast<char>(p.a));
        }
      }
    }
  }
};

TEST(ProjectExportNames, FourDigitsAndExtension) {
  struct TCase {
    int n;
    const char* psd;
  };
  // Shorter numbers are zero-padded to four digits and longer ones are kept whole; -5 gives
  // "000-5", not printf's "-005".
  const TCase cases[] = {{7, "0007.psd"}, {0, "0000.psd"},    {10, "0010.psd"},  {999, "0999.psd"},
                         {1000, "1000.psd"}, {12345, "12345.psd"}, {-5, "000-5.psd"}};
  for (const TCase& c : cases) EXPECT_EQ(ExportPSDName(c.n), c.psd);
  EXPECT_EQ(ExportPNGName(7), "0007.png");
  EXPECT_EQ(ExportJpegName(7), "0007.jpg");
}

// The web box: the page or its finished frame, fitted into the limits (twice the
// width for a spread guide), enlarging as well as shrinking.
TEST(ProjectExportWebSize, FitsTheBox) {
  CMangaPage page;
  // Without a guide the whole document is fitted: 2000 x 3000 into 800 x 800 gives 800 * 2000 /
  // 3000 = 533 by 800.
  TWebExportSize s = WebExportSize(page, 2000, 3000, 600, true, 800, 800);  // no guide: not cut
  EXPECT_FALSE(s.cut);
  EXPECT_EQ(s.width, 533);
  EXPECT_EQ(s.height, 800);

  page.singleComic = true;
  page.comicTemplate.outerWidth = 18.2;
  page.comicTemplate.outerHeight = 25.7;
  page.comicTemplate.cutSize = 0.3;
  page.comicTemplate.open = true;
  // An open guide is a spread: its box is 2 * 18.2 + 0.3 = 36.7 cm by 25.7 cm, 8669 x 6070 pixels
  // at 600 dpi, fitted into twice the width limit.
  s = WebExportSize(page, 9000, 6500, 600, true, 800, 800);
  EXPECT_TRUE(s.cut);
  EXPECT_EQ(s.spreadFactor, 2);
  EXPECT_EQ(s.boxWidth, static_cast<int>((2 * 18.2 + 0.3) * 600 / 2.54));
  EXPECT_EQ(s.boxHeight, static_cast<int>(25.7 * 600 / 2.54));
  NRECT fit;
  FitRect(1600, 800, s.boxWidth, s.boxHeight, &fit);  // the fit box is 1600 x 800
  EXPECT_EQ(s.width, fit.width);
  EXPECT_EQ(s.height, fit.height);
  // 8669 x 6070 into 1600 x 800 is held by the height, which gives about 1142 x 800, wider than
  // one 800 limit.
  EXPECT_GT(s.width, 800);

  // With cutting off, the limit is not doubled: 9000 x 6500 into 800 x 800 gives 800 x 577.
  s = WebExportSize(page, 9000, 6500, 600, false, 800, 800);  // cut off: the whole document
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 577);

  page = CMangaPage();
  // A small page is enlarged to the limit.
  s = WebExportSize(page, 1000, 1000, 600, false, 5000, 5000);
  EXPECT_EQ(s.width, 5000);
  EXPECT_EQ(s.height, 5000);
  // 9000 is held to 5000 and 0 to 1, so the box is 5000 x 1 and a square page fits as 1 x 1.
  s = WebExportSize(page, 1000, 1000, 600, false, 9000, 0);  // limits held to 1 .. 5000
  EXPECT_EQ(s.width, 1);
  EXPECT_EQ(s.height, 1);
}

TEST(ProjectExportWebSize, ReadsSizeTexts) {
  struct TCase {
    const char16_t* text;
    bool ok;
    int side;
  };
  // Leading zeros are accepted, values above 5000 and numbers too large for any integer become
  // 5000, and 0 and negatives become 1; empty text, letters, units and decimals are refused.
  const TCase cases[] = {{u"800", true, 800}, {u"0800", true, 800}, {u"6000", true, 5000},
                         {u"0", true, 1},     {u"-3", true, 1},     {u"99999999999999999999", true, 5000},
                         {u"abc", false, 0},  {u"", false, 0},      {u"12px", false, 0},
                         {u"1.5", false, 0}};
  for (const TCase& c : cases) {
    int side = -1;
    EXPECT_EQ(ReadWebExportSide(c.text, &side), c.ok);
    if (c.ok) EXPECT_EQ(side, c.side);
  }
}

TEST_F(ProjectExportTest, PSDOneFilePerPageAndSpreadsInsideTheirPage) {
  Book(4);
  TProjectExportResult r = ExportProjectPSD(view, PSDOptions(), context);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.written, 4);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.psd", "0002.psd", "0003.psd", "0004.psd"}));

  // The first run's files are removed so the second listing shows only what the spread run wrote.
  for (const std::string& f : OutFiles()) std::filesystem::remove(folder.Path("out/" + f));
  // Page 2, a spread, covers the page after it, so no 0003.psd is written.
  view.pages[1].spread = true;  // index 2 is covered by it
  r = ExportProjectPSD(view, PSDOptions(), context);
  EXPECT_EQ(r.written, 3);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.psd", "0002.psd", "0004.psd"}));
}

TEST_F(ProjectExportTest, PSDFilesOpenInOtherPrograms) {
  Book(2);
  TProjectPSDExport o = PSDOptions();
  o.to = 1;
  o.depth = 1;
  // depth 1 is expected to give a grey PSD and depth 0 an RGB one, each run writing one page.
  ASSERT_EQ(ExportProjectPSD(view, o, context).written, 1);
  o.from = o.to = 2;
  o.depth = 0;
  ASSERT_EQ(ExportProjectPSD(view, o, context).written, 1);
  if (RunTool("/usr/bin/python3 -c 'import psd_tools'").ok) {
    for (const auto& [name, mode] : {std::pair{"0001.psd", "GRAYSCALE"}, std::pair{"0002.psd", "RGB"}}) {
      const RunResult r = RunTool(
          "/usr/bin/python3 -c 'import sys; from psd_tools import PSDImage; p = PSDImage.open(sys.argv[1]); "
          "t = p.image_resources.get_data(1036); "
          "print(p.width, p.height, p.color_mode.name, t.width if t else 0, t.height if t else 0)' " +
          OutPath(name));
      ASSERT_TRUE(r.ok) << r.out;
      int w = 0, h = 0, tw = 0, th = 0;
      char m[32] = {};
      // All five fields must be read, or the tool's output is shown.
      ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %d %31s %d %d", &w, &h, m, &tw, &th), 5) << r.out;
      EXPECT_EQ(w, kPageW);
      EXPECT_EQ(h, kPageH);
      EXPECT_STREQ(m, mode);
      EXPECT_GT(tw, 0);
      EXPECT_LE(tw, 112);
      EXPECT_LE(th, 112);
    }
  } else if (HaveTool("identify")) {
    // Without psd-tools, only the grey page is checked, through ImageMagick.
    const RunResult r = RunTool("identify -format '%w %h %[colorspace]\\n' " + OutPath("0001.psd"));
    EXPECT_NE(r.out.find("240 360 Gray"), std::string::npos) << r.out;
  } else {
    GTEST_SKIP() << "neither psd-tools nor ImageMagick";
  }
}

TEST_F(ProjectExportTest, WebPNGMatchesOurCompositeInOtherPrograms) {
  Book(2);
  // Page 1 in 8-bit grey, page 2 in colour with alpha.
  TProjectWebExport o = WebOptions(1, 0);
  o.to = 1;
  ASSERT_EQ(ExportProjectWeb(view, o, context).written, 1);
  o = WebOptions(0, 0);
  o.from = 2;
  ASSERT_EQ(ExportProjectWeb(view, o, context).written, 1);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.png", "0002.png"}));
  if (HaveTool("pngcheck")) {
    for (const char* name : {"0001.png", "0002.png"}) {
      const RunResult r = RunTool("pngcheck " + OutPath(name));
      EXPECT_TRUE(r.ok) << r.out;
    }
  }
  if (!HaveTool("identify") || !HaveTool("compare")) GTEST_SKIP() << "ImageMagick missing";
  // 240 x 360 into 100 x 100: 66 x 100.
  RunResult r = RunTool("identify -format '%w %h %[colorspace] %z %[channels]\\n' " + OutPath("0001.png"));
  // 240 x 360 fitted into 100 x 100 is 66.67 wide, so 66; only the text before the channel list is
  // compared for the grey file.
  EXPECT_EQ(r.out.substr(0, r.out.find(' ', 12)), "66 100 Gray 8") << r.out;
  r = RunTool("identify -format '%w %h %[colorspace] %z %[channels]\\n' " + OutPath("0002.png"));
  EXPECT_EQ(r.out, "66 100 sRGB 8 srgba\n");
  WriteReference(0, 1, "ref1.pgm", 66, 100, false);
  WriteReference(1, 0, "ref2.pam", 66, 100, true);
  // An absolute error of 0 means every pixel equals the reference made here.
  r = RunTool("compare -metric AE " + OutPath("0001.png") + " '" + folder.Path("ref1.pgm") + "' null:");
  EXPECT_EQ(r.out, "0") << r.out;
  r = RunTool("compare -metric AE " + OutPath("0002.png") + " '" + folder.Path("ref2.pam") + "' null:");
  EXPECT_EQ(r.out, "0") << r.out;
}

TEST_F(ProjectExportTest, WebJpegIsQuality95AndCloseToOurComposite) {
  Book(1);
  ASSERT_EQ(ExportProjectWeb(view, WebOptions(0, 1), context).written, 1);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.jpg"}));
  if (!HaveTool("identify") || !HaveTool("compare")) GTEST_SKIP() << "ImageMagick missing";
  RunResult r = RunTool("identify -format '%w %h %Q' " + OutPath("0001.jpg"));
  // %Q is the JPEG quality ImageMagick reads back.
  EXPECT_EQ(r.out, "66 100 95");
  WriteReference(0, 0, "ref.pam", 66, 100, false);
  r = RunTool("compare -metric PSNR " + OutPath("0001.jpg") + " '" + folder.Path("ref.pam") + "' null:");
  // JPEG loses detail, so the match is measured as a PSNR of at least 40 dB rather than exactly.
  EXPECT_GE(std::atof(r.out.c_str()), 40.0) << r.out;
}

TEST_F(ProjectExportTest, GreyscaleIsAlwaysPNG) {
  Book(2);
  // Format 1 asks for JPEG, but depth 1 still writes PNG files.
  const TProjectExportResult r = ExportProjectWeb(view, WebOptions(1, 1), context);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.png", "0002.png"}));
  if (HaveTool("pngcheck")) EXPECT_TRUE(RunTool("pngcheck " + OutPath("0002.png")).ok);
}

TEST_F(ProjectExportTest, WebCutKeepsThePageCentreInTheFrame) {
  Book(1);
  TProjectWebExport o = WebOptions(1, 0);
  o.cut = true;
  o.maxWidth = o.maxHeight = 5000;  // the frame at full size
  ASSERT_EQ(ExportProjectWeb(view, o, context).written, 1);
  if (!HaveTool("identify")) GTEST_SKIP() << "ImageMagick missing";
  // The frame of 7 x 11 cm at 72 dpi, fitted into the 5000 limits, gives the size expected for the
  // cut image.
  const int bw = static_cast<int>(7.0 * kPageDpi / 2.54);
  const int bh = static_cast<int>(11.0 * kPageDpi / 2.54);
  NRECT fit;
  FitRect(5000, 5000, bw, bh, &fit);
  const RunResult r = RunTool("identify -format '%w %h' " + OutPath("0001.png"));
  EXPECT_EQ(r.out, std::to_string(fit.width) + " " + std::to_string(fit.height));
}

TEST_F(ProjectExportTest, OverwriteQuestionComesForAnyExistingTarget) {
  Book(4);
  int asked = 0;
  const auto refuse = [&] {
    ++asked;
    return false;
  };
  // With no existing target there is no question and the export may go on.
  EXPECT_TRUE(ConfirmProjectExportOverwrite(view, Out(), TProjectExportKind::kWeb, refuse));
  EXPECT_EQ(asked, 0);
  folder.Write("out/0003.jpg", "old");
  // PNG will be written, but a JPEG of the same page counts as well.
  EXPECT_TRUE(ProjectExportWouldOverwrite(view, Out(), TProjectExportKind::kWeb));
  // Refusing stops the export, and the question is asked once.
  EXPECT_FALSE(ConfirmProjectExportOverwrite(view, Out(), TProjectExportKind::kWeb, refuse));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(ConfirmProjectExportOverwrite(view, Out(), TProjectExportKind::kWeb, [] { return true; }));
  // A PSD export ignores the JPEG and is stopped only by an existing .psd.
  EXPECT_FALSE(ProjectExportWouldOverwrite(view, Out(), TProjectExportKind::kPSD));
  folder.Write("out/0004.psd", "old");
  EXPECT_TRUE(ProjectExportWouldOverwrite(view, Out(), TProjectExportKind::kPSD));
}

// A damaged page, a page naming another kind of file and a page whose target
// cannot be written are named together; the other page is written, and no
// temporary or half-written file is left.
TEST_F(ProjectExportTest, FailedPagesAreNamedTogetherAndTheRestWritten) {
  Book(4);
  // Page 2 cannot be parsed, page 3 names an empty PNG, and out/0004.png is a directory, so page 4
  // cannot be written.
  folder.Write("0002.vyp", "not a document at all");
  folder.Write("0003.png", "");
  view.pages[2].filename = u"0003.png";
  std::filesystem::create_directory(folder.Path("out/0004.png"));
  const TProjectExportResult r = ExportProjectWeb(view, WebOptions(1, 0), context);
  EXPECT_EQ(r.written, 1);
  // The failures come in page order: two load failures and then the write failure.
  ASSERT_EQ(r.failures.size(), 3u);
  EXPECT_EQ(r.failures[0].kind, TProjectExportFailureKind::kLoad);
  EXPECT_EQ(r.failures[1].kind, TProjectExportFailureKind::kLoad);
  EXPECT_EQ(r.failures[2].kind, TProjectExportFailureKind::kWrite);
  EXPECT_EQ(r.FailedPages(), u"2, 3, 4");
  // The 0004.png listed is the directory, which is left in place; no other file is left in out/.
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.png", "0004.png"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("out/0004.png")));
  if (HaveTool("pngcheck")) EXPECT_TRUE(RunTool("pngcheck " + OutPath("0001.png")).ok);
}

TEST_F(ProjectExportTest, EmptyPagesOnlyWhenAskedAndWithoutNumber) {
  Book(3);
  view.pages[1].Clear();
  // The cleared page keeps a guide flag, which must not give it a number.
  view.pages[1].singleComic = true;  // a guide left over must not give a blank page a number
  // An empty page is written at the project size of 50 x 80.
  view.width = 50;
  view.height = 80;
  TProjectWebExport o = WebOptions(1, 0);
  o.maxWidth = 50;
  o.maxHeight = 80;
  // Without emptyPages the cleared page is skipped, so only pages 1 and 3 are written.
  EXPECT_EQ(ExportProjectWeb(view, o, context).written, 2);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.png", "0003.png"}));
  o.emptyPages = true;
  font.lines.clear();
  EXPECT_EQ(ExportProjectWeb(view, o, context).written, 3);
  // The empty page is written but no "2" is drawn.
  EXPECT_FALSE(font.Wrote(u"2"));
  if (!HaveTool("identify")) GTEST_SKIP() << "ImageMagick missing";
  const RunResult r = RunTool("identify -format '%w %h %[fx:minima] %[fx:maxima]' " + OutPath("0002.png"));
  // An fx minimum and maximum of 1 mean that every pixel is white.
  EXPECT_EQ(r.out, "50 80 1 1");
}

TEST_F(ProjectExportTest, RangesOutsideTheBook) {
  Book(2);
  TProjectWebExport o = WebOptions(1, 0);
  o.from = 2;
  o.to = 1;
  // A range with from after to writes nothing.
  EXPECT_EQ(ExportProjectWeb(view, o, context).written, 0);
  o.from = -100000;
  // A range far past both ends is held to the book's two pages.
  o.to = 2000000000;
  EXPECT_EQ(ExportProjectWeb(view, o, context).written, 2);
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"0001.png", "0002.png"}));
}

class CRecordingPrintTarget final : public IProjectPrintTarget {
 public:
  struct TJob {
    int number;
    int width;
    int height;
    int dpi;
    int layers;
  };
  std::vector<TJob> jobs;
  // Records each page it is handed and reports failure only for the page number in failOn.
  bool PrintPage(CMangaEngine* page, int number) override {
    jobs.push_back({number, page->width, page->height, page->Dpi(), page->layers.Count()});
    return number != failOn;
  }
  int failOn = -1;
};

TEST_F(ProjectExportTest, PrintIsOneJobPerPage) {
  Book(4);
  view.begin = 3;
  // With begin 3, page 4 (index 1) is a spread covering page 5, so jobs go to pages 3, 4 and 6.
  view.pages[1].spread = true;  // begin odd: index 1 and 2 face each other
  CRecordingPrintTarget printer;
  printer.failOn = 4;
  const TProjectExportResult r = ExportProjectPrint(view, TProjectPrintExport(), context, &printer);
  ASSERT_EQ(printer.jobs.size(), 3u);
  EXPECT_EQ(printer.jobs[0].number, 3);
  EXPECT_EQ(printer.jobs[1].number, 4);
  EXPECT_EQ(printer.jobs[2].number, 6);
  for (const auto& job : printer.jobs) {
    EXPECT_EQ(job.width, kPageW);
    EXPECT_EQ(job.height, kPageH);
    EXPECT_EQ(job.dpi, kPageDpi);
    EXPECT_EQ(job.layers, 1);
  }
  // The failed page 4 still counts as a job but not as written.
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(r.FailedPages(), u"4");

  CMangaEngine preview(nullptr, &system);
  view.pages[0].Clear();
  // Even with the first page cleared, the preview loads a document 240 pixels wide.
  EXPECT_TRUE(LoadPrintPreviewPage(view, &preview, context));
  EXPECT_EQ(preview.width, kPageW);
}

}  // namespace
}  // namespace sarn::testing
