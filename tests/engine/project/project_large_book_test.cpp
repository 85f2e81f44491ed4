// A long book opens by what the panel shows: no page document is read at open,
// the panel reads the pages it draws, lets go of pictures it has not shown for
// long, and reads them again when they come back; a save refreshes the picture;
// a page's document information is read when a page number needs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_container.h"
#include "engine/files/vyp_project.h"
#include "engine/project/manga_project_view.h"
#include "engine/project/page_nombre.h"
#include "engine/util/font_list.h"
#include "tests/engine/project/project_folder.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn::testing {
namespace {

constexpr int kBookPages = 2000;
constexpr int kNoDocument = 3;  // a page not created yet
constexpr int kDamaged = 1234;  // its document is no document
constexpr int kGone = 1500;     // its document is not there
constexpr int kPanelW = 200;
constexpr int kPanelH = 700;  // ten rows at the thumbnail size of 70
constexpr int kColours = 7;

// The colour of page i's document: neighbours differ, so a picture shown one page
// off is told apart.
TBpp32 BookColour(int i) {
  static const uint32_t colours[kColours] = {0xFFC02020u, 0xFF20A040u, 0xFF2040C0u, 0xFFC0A020u,
                                             0xFF8020A0u, 0xFF20A0A0u, 0xFF606060u};
  return TBpp32(colours[i % kColours]);
}

std::string BookPageName(int i) {
  char name[16];
  std::snprintf(name, sizeof(name), "p%04d.vyp", i);
  return name;
}

// A small page document filled with one colour.
bool SaveColourPage(const std::u16string& path, TBpp32 colour) {
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  if (!doc.Initialize(40, 60, kLayer32bpp)) return false;
  CFillInfo<TBpp32> ink;
  ink.color = colour;
  doc.LayerAt(0)->img32.Fill(&ink, 0, 0, 40, 60);
  doc.LayerAt(0)->OnUpdate();
  return SaveVYPProject(&doc, path, true, nullptr);
}

class LargeBookTest : public ::testing::Test {
 protected:
  // The book's files are made once for all the cases (the cases change none).
  static void SetUpTestSuite() {
    files_ = std::make_unique<CProjectFolder>();
    for (int k = 0; k < kColours; ++k)
      ASSERT_TRUE(SaveColourPage(files_->WidePath("colour" + std::to_string(k) + ".vyp"), BookColour(k)));
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project begin=\"1\">\n";
    for (int i = 0; i < kBookPages; ++i) {
      std::string name = BookPageName(i);
      if (i == kNoDocument) name.clear();
      if (i == kGone) name = "gone.vyp";
      if (i == kDamaged) {
        files_->Write(name, "not a page document");
      } else if (!name.empty() && i != kGone) {
        std::filesystem::copy_file(files_->Path("colour" + std::to_string(i % kColours) + ".vyp"),
                                   files_->Path(name));
      }
      xml += "<Page filename=\"" + name + "\"/>\n";
    }
    xml += "</Project>\n";
    files_->Write("book.vyps", xml);
  }
  static void TearDownTestSuite() { files_.reset(); }

  void SetUp() override {
    view.Initialize(&bar, 0);
    bool missing = false;
    ASSERT_TRUE(view.Open(files_->WidePath("book.vyps"), &missing));
    EXPECT_TRUE(missing);  // the page whose document is gone
    view.OnResize(nullptr, nullptr, kPanelW, kPanelH);
  }

  void ScrollTo(int position) {
    bar.state.position = position;
    view.UpdateView(nullptr, nullptr);
  }
  int Shown() const {
    int n = 0;
    for (const CMangaPage& page : view.pages) n += page.rect.IsNull() ? 0 : 1;
    return n;
  }
  // Every page the panel shows holds the picture of its own document.
  void ExpectShownPicturesRight() const {
    for (int i = 0; i < kBookPages; ++i) {
      const CMangaPage& page = view.pages[static_cast<size_t>(i)];
      if (page.rect.IsNull() || !page.Exists() || i == kDamaged) continue;
      ASSERT_TRUE(page.HoldsPicture()) << "page " << i;
      EXPECT_EQ(page.thumb.PixelGet(page.thumb.width / 2, page.thumb.height / 2).Word(), BookColour(i).Word())
          << "page " << i;
    }
  }
  // The row of page i at the top of the panel.
  int RowTop(int i) const { return view.LayerPos(i) * view.thumbSize; }

  static std::unique_ptr<CProjectFolder> files_;
  CProjectScrollBarState bar;
  CMangaProjectView view;
};

std::unique_ptr<CProjectFolder> LargeBookTest::files_;

TEST_F(LargeBookTest, OpensWithNamesAndCountsButNoPageRead) {
  ASSERT_EQ(view.pages.size(), static_cast<size_t>(kBookPages));
  EXPECT_EQ(view.PictureReads(), 0);
  EXPECT_EQ(view.HeldPictures(), 0);
  for (int i = 0; i < kBookPages; ++i) {
    const std::string expected = i == kNoDocument || i == kGone ? std::string() : BookPageName(i);
    ASSERT_EQ(view.pages[static_cast<size_t>(i)].filename, utf8_to_unicode(expected)) << "page " << i;
  }
  EXPECT_EQ(view.LayerNum(), kBookPages / 2 + 1);
}

TEST_F(LargeBookTest, ThePanelReadsOnlyThePagesItShows) {
  ScrollTo(0);
  const int shown = Shown();
  ASSERT_EQ(shown, 19);                       // number 1 alone, then nine rows of two
  EXPECT_EQ(view.PictureReads(), shown - 1);  // one of them has no document
  EXPECT_EQ(view.HeldPictures(), shown - 1);
  ExpectShownPicturesRight();
  // Drawn again (every pointer move), nothing more is read.
  view.OnMouseMove(nullptr, 120, 100);
  ScrollTo(0);
  EXPECT_EQ(view.PictureReads(), shown - 1);
}

TEST_F(LargeBookTest, ScrollingReadsTheRightPagesAndKeepsFew) {
  const int end = view.LayerNum() * view.thumbSize;
  int most = 0;
  for (int position = 0; position < end; position += kPanelH) {
    ScrollTo(position);
    ExpectShownPicturesRight();
    ASSERT_LE(view.HeldPictures(), CMangaProjectView::kKeptPictures + Shown()) << "at " << position;
    most = std::max(most, view.HeldPictures());
  }
  EXPECT_GE(most, CMangaProjectView::kKeptPictures);
  // Page by page, each document was read once.
  EXPECT_EQ(view.PictureReads(), kBookPages - 2);
  // Back at the top, the pictures let go of long ago are read again.
  ScrollTo(0);
  ExpectShownPicturesRight();
  EXPECT_EQ(view.PictureReads(), kBookPages - 2 + Shown() - 1);
}

TEST_F(LargeBookTest, ADamagedDocumentShowsAsAnUnreadablePageOnce) {
  ScrollTo(RowTop(kDamaged));
  const CMangaPage& page = view.pages[kDamaged];
  ASSERT_FALSE(page.rect.IsNull());
  // The page stays created and keeps the picture it had: none.
  EXPECT_EQ(page.filename, u"p1234.vyp");
  EXPECT_FALSE(page.HoldsPicture());
  EXPECT_EQ(page.rect.width, 1);
  EXPECT_FALSE(page.singleComic);
  // Not tried again on every redraw.
  const int64_t reads = view.PictureReads();
  ScrollTo(RowTop(kDamaged));
  EXPECT_EQ(view.PictureReads(), reads);
}

TEST_F(LargeBookTest, ASaveRefreshesThePicture) {
  ScrollTo(0);
  // Page 2's document saved anew in another colour, as its canvas window does.
  ASSERT_TRUE(SaveColourPage(view.PagePath(2), BookColour(5)));
  bool missing = false;
  view.UpdateThumbnail(2, &missing);
  EXPECT_FALSE(missing);
  ScrollTo(0);
  const CImage32& thumb = view.pages[2].thumb;
  EXPECT_EQ(thumb.PixelGet(thumb.width / 2, thumb.height / 2).Word(), BookColour(5).Word());
  ASSERT_TRUE(SaveColourPage(view.PagePath(2), BookColour(2)));  // the book as it was
}

// One page whose document holds a single comic page guide and no thumbnail.
constexpr const char* kGuidePageXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Tavrik width=\"4724\" height=\"6614\" dpi=\"600\">\n"
    "  <Layers active=\"0\">\n"
    "    <Layer type=\"vector\">\n"
    "      <S type=\"comic\" innerWidth=\"15\" innerHeight=\"22\" outerWidth=\"18\" outerHeight=\"25.7\" "
    "cutSize=\"0.3\" open=\"false\" openOffset=\"0\"/>\n"
    "    </Layer>\n"
    "  </Layers>\n"
    "</Tavrik>\n";

TEST(LargeBookInformation, IsReadWhenAPageNumberNeedsIt) {
  CProjectFolder folder;
  ASSERT_TRUE(SaveVYPFile(folder.WidePath("0001.vyp"), kGuidePageXml, nullptr, 0));
  folder.Write("book.vyps",
               "<?xml version=\"1.0\"?>\n<Project><Page filename=\"0001.vyp\"/><Page/></Project>\n");
  CMangaProjectView view;
  bool missing = true;
  ASSERT_TRUE(view.Open(folder.WidePath("book.vyps"), &missing));
  EXPECT_FALSE(missing);
  EXPECT_FALSE(view.pages[0].singleComic);  // not read yet

  // The page's number is put on its open document without the panel having shown it.
  test::CBoxFontSource font;
  CFontList fonts;
  fonts.AddFont(u"Box", nullptr);
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  ASSERT_TRUE(doc.Initialize(4724, 6614, kLayer8bpp));
  doc.SetDpi(600);
  EXPECT_TRUE(UpdateNombre(view, view.PagePath(0), &doc, &fonts));
  EXPECT_EQ(doc.overlay->OverlayNum(), 1);
  EXPECT_TRUE(view.pages[0].singleComic);
  EXPECT_EQ(view.pages[0].comicTemplate.outerHeight, 25.7);
  EXPECT_EQ(view.pages[0].docDpi, 600);
  // No picture was read for it, and none is to be had.
  EXPECT_EQ(view.PictureReads(), 0);
}

}  // namespace
}  // namespace sarn::testing
