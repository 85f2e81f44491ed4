/*
 * Tests that the thumbnail and document information a save writes come back from every reader.
 * SaveThumb adds a Thumb element to the XML root and a "thumb" record to a packer.
 * DrawDocumentThumb renders an engine's document at thumbnail size. OpenVYPThumb, OpenYRVThumb,
 * OpenYRVThumbFast and ReadThumb read the thumbnail from a single container, from an XML file with
 * a record file, or from parts already loaded. The tests also check that a refused thumbnail
 * leaves the caller's image untouched and that a record inflating far past a thumbnail is refused
 * without the large allocation.
 */
#include "engine/files/yrv_thumb.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/vyp_container.h"
#include "engine/files/yrv_document_info.h"
#include "engine/util/xml_util.h"
#include "tests/engine/files/inflating_record.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::AsksForALargeBlock;
using testing_util::CScratchFolder;
using testing_util::InflatingRecord;

// Expected pixels of the save test's thumbnail: its red half and the white paper.
const TBpp32 kRed(0, 0, 255, 255);
const TBpp32 kWhite(255, 255, 255, 255);

// A document's XML with a Thumb element and its records, as a save makes them.
struct TSaved {
  std::string xml;
  std::vector<uint8_t> records;
};

// Returns values, so it uses EXPECT rather than ASSERT, which gtest allows only in void functions.
// A one-byte record goes in ahead of the thumbnail, so the thumb record is not the first in the
// stream.
TSaved SaveWithThumb(int docW, int docH, const CImage32& thumb) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* root = doc.NewElement("Tavrik");
  doc.InsertEndChild(root);
  root->SetAttribute("width", docW);
  root->SetAttribute("height", docH);
  CPackerEncode packer;
  EXPECT_TRUE(packer.OpenMem());
  EXPECT_TRUE(packer.AddData("x", 1, "layer0img", 0));
  EXPECT_TRUE(SaveThumb(root, &packer, thumb));
  EXPECT_TRUE(packer.Save());
  return {XmlText(doc), packer.TakeBytes()};
}

// Each pixel's value follows from its position, wrapping at 256, with alpha 200, so a round trip
// that moved, flipped or dropped pixels or alpha would not match.
CImage32 Gradient(int w, int h) {
  CImage32 image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.PixelSet(x, y, TBpp32(x & 255, y & 255, (x + y) & 255, 200));
  }
  return image;
}

// Images of different sizes never match; otherwise the first differing pixel ends the scan.
bool SamePixels(const CImage32& a, const CImage32& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.PixelGet(x, y) != b.PixelGet(x, y)) return false;
    }
  }
  return true;
}

// The longer side becomes 256 and the shorter scales with it, enlarging small documents too: 100 x
// 50 gives 256 x 128. A side that would shrink below one pixel stays 1: 32760 x 1 gives 256 x 1.
TEST(YrvThumb, SizeFitsTheDocumentInto256) {
  struct Case {
    int docW, docH, w, h;
  };
  const Case cases[] = {
      {2000, 1000, 256, 128}, {1000, 2000, 128, 256}, {300, 300, 256, 256},
      {100, 50, 256, 128},    {32760, 1, 256, 1},     {1, 32760, 1, 256},
  };
  for (const Case& k : cases) {
    int w = 0;
    int h = 0;
    ThumbSize(k.docW, k.docH, &w, &h);
    EXPECT_EQ(w, k.w) << k.docW << "x" << k.docH;
    EXPECT_EQ(h, k.h) << k.docW << "x" << k.docH;
  }
}

// The document of the save test: 2000 x 1000, the left half red on white paper.
TEST(YrvThumb, DocumentOf2000x1000WritesA256x128Thumbnail) {
  CMangaEngine engine(nullptr, nullptr);
  CImage32 picture(2000, 1000);
  // Only columns 0 to 999 are red and the rest is transparent, so the right half of the thumbnail
  // shows white paper.
  picture.Fill(TBpp32(0, 0, 0, 0));
  picture.Fill(0, 0, 1000, 1000, kRed);
  ASSERT_TRUE(engine.SetImage(picture));
  ASSERT_EQ(engine.Width(), 2000);

  CImage32 thumb;
  ASSERT_TRUE(DrawDocumentThumb(&engine, &thumb));
  ASSERT_EQ(thumb.width, 256);
  ASSERT_EQ(thumb.height, 128);
  // Column 10 of 256 maps to about document x 78, in the red half; column 245 maps to about x
  // 1914, on the paper.
  EXPECT_EQ(thumb.PixelGet(10, 64), kRed);
  EXPECT_EQ(thumb.PixelGet(245, 64), kWhite);

  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = doc.NewElement("Tavrik");
  doc.InsertEndChild(root);
  CPackerEncode packer;
  ASSERT_TRUE(packer.OpenMem());
  ASSERT_TRUE(SaveThumb(root, &packer, thumb));
  ASSERT_TRUE(packer.Save());
  // Compact mode (true) prints the element on one line, so it compares exactly with the expected
  // text.
  tinyxml2::XMLPrinter printer(nullptr, true);
  root->FirstChildElement("Thumb")->Accept(&printer);
  EXPECT_EQ(std::string(printer.CStr()), "<Thumb width=\"256\" height=\"128\" bin=\"thumb\"/>");

  CPackerDecode reader;
  ASSERT_TRUE(reader.OpenMem(packer.Bytes().data(), static_cast<int>(packer.Bytes().size())));
  TPackerHeader header;
  ASSERT_TRUE(reader.Get("thumb", &header, nullptr, kPackerAnySize));
  // 256 x 128 pixels at 4 bytes each are 131072 bytes unpacked.
  EXPECT_EQ(header.unpackedSize, 131072u);
  EXPECT_EQ(header.method, 1u);

  // Every reader gives back the document's size and the thumbnail's pixels.
  root->SetAttribute("width", 2000);
  root->SetAttribute("height", 1000);
  // The root gets the document size before the XML is taken, because the readers report w and h
  // from the root, not from the Thumb element.
  const std::string xml = XmlText(doc);
  CScratchFolder dir;
  ASSERT_TRUE(SaveVYPFile(dir.Wide("t.vyp"), xml, packer.Bytes().data(),
                          static_cast<int64_t>(packer.Bytes().size())));
  CImage32 back;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(OpenVYPThumb(&back, dir.Wide("t.vyp"), &w, &h));
  EXPECT_EQ(w, 2000);
  EXPECT_EQ(h, 1000);
  EXPECT_TRUE(SamePixels(back, thumb));

  // The pair is an XML file and a sibling .yrvbin record file, which is why the reader below is
  // given "t.yrvbin" and the byte range 0 to the record size.
  ASSERT_TRUE(SaveYRVPair(dir.Wide("t.yrv"), xml, packer.Bytes().data(),
                          static_cast<int64_t>(packer.Bytes().size())));
  CImage32 pair;
  w = h = 0;
  ASSERT_TRUE(OpenYRVThumb(&pair, dir.Wide("t.yrv"), dir.Wide("t.yrvbin"), 0,
                           static_cast<int>(packer.Bytes().size()), &w, &h));
  EXPECT_EQ(w, 2000);
  EXPECT_EQ(h, 1000);
  EXPECT_TRUE(SamePixels(pair, thumb));
}

// 300 x 100 scales to 256 x 85, since 100 x 256 / 300 = 85.3 rounds down.
TEST(YrvThumb, PaperColourShowsWhenTheCheckerboardIsOff) {
  CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.Initialize(300, 100, kLayer32bpp));
  engine.checkerBG = false;
  engine.bgColor = TBpp32(10, 20, 30, 255);
  CImage32 thumb;
  ASSERT_TRUE(DrawDocumentThumb(&engine, &thumb));
  EXPECT_EQ(thumb.width, 256);
  EXPECT_EQ(thumb.height, 85);
  EXPECT_EQ(thumb.PixelGet(100, 40), engine.bgColor);
}

// OpenVYPPrepareMem returns the container's XML and the start and end of its records within the
// file. The fast reader then uses those, where the other readers open the file themselves.
TEST(YrvThumb, ReadersAgreeOnEveryForm) {
  const CImage32 thumb = Gradient(40, 20);
  const TSaved saved = SaveWithThumb(80, 40, thumb);
  CScratchFolder dir;
  ASSERT_TRUE(SaveVYPFile(dir.Wide("a.vyp"), saved.xml, saved.records.data(),
                          static_cast<int64_t>(saved.records.size())));
  std::vector<char> xml;
  int start = 0;
  int end = 0;
  ASSERT_TRUE(OpenVYPPrepareMem(dir.Wide("a.vyp"), &xml, &start, &end));
  CImage32 fast;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(OpenYRVThumbFast(&fast, xml, dir.Wide("a.vyp"), start, end, &w, &h));
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 40);
  EXPECT_TRUE(SamePixels(fast, thumb));

  // The whole-file reader wants the record file to end where the caller says.
  CImage32 whole;
  // a.yrv holds only the XML, and its records are read from their range inside a.vyp.
  dir.WriteFile("a.yrv", saved.xml);
  EXPECT_TRUE(OpenYRVThumb(&whole, dir.Wide("a.yrv"), dir.Wide("a.vyp"), start, end, &w, &h));
  EXPECT_TRUE(SamePixels(whole, thumb));
  // A range one byte short of where the records end is refused rather than read truncated.
  EXPECT_FALSE(OpenYRVThumb(&whole, dir.Wide("a.yrv"), dir.Wide("a.vyp"), start, end - 1, &w, &h));
}

// Each case changes one piece of a good save. The 3 x 3 red target must survive every refusal at
// its size and colour.
TEST(YrvThumb, BadThumbnailsLeaveTheTargetAlone) {
  const CImage32 thumb = Gradient(4, 2);
  const TSaved good = SaveWithThumb(8, 4, thumb);
  struct Case {
    const char* what;
    std::string from;
    std::string to;
  };
  const Case cases[] = {
      {"no Thumb element", "<Thumb ", "<Thimb "},
      {"record named elsewhere", "bin=\"thumb\"", "bin=\"thumbs\""},
      {"width larger than the record", "<Thumb width=\"4\"", "<Thumb width=\"5\""},
      {"height smaller than the record", "height=\"2\"", "height=\"1\""},
      {"more than 256 a side", "height=\"2\"", "height=\"300\""},
      {"zero width", "<Thumb width=\"4\"", "<Thumb width=\"0\""},
      {"negative size", "height=\"2\"", "height=\"-2\""},
      {"malformed size", "height=\"2\"", "height=\"2px\""},
      {"another root", "Tavrik", "Tavrak"},
      {"not XML", "<Tavrik", "<<Tavrik"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string xml = good.xml;
    // Only the first occurrence is replaced, and the patterns pick the Thumb element's attributes.
    // For example, height="2" is the thumbnail's, because the root's height is 4.
    const size_t at = xml.find(k.from);
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, k.from.size(), k.to);
    CScratchFolder dir;
    ASSERT_TRUE(
        SaveVYPFile(dir.Wide("b.vyp"), xml, good.records.data(), static_cast<int64_t>(good.records.size())));
    CImage32 target(3, 3);
    target.Fill(kRed);
    int w = -1;
    int h = -1;
    EXPECT_FALSE(OpenVYPThumb(&target, dir.Wide("b.vyp"), &w, &h));
    EXPECT_EQ(target.width, 3);
    EXPECT_EQ(target.PixelGet(1, 1), kRed);
  }
}

TEST(YrvThumb, DamagedContainerHasNoThumbnail) {
  const TSaved saved = SaveWithThumb(8, 4, Gradient(4, 2));
  CScratchFolder dir;
  ASSERT_TRUE(SaveVYPFile(dir.Wide("c.vyp"), saved.xml, saved.records.data(),
                          static_cast<int64_t>(saved.records.size())));
  // d.vyp is the sound c.vyp with one byte appended, and that extra byte alone makes it refused.
  dir.WriteFile("d.vyp", dir.ReadFile("c.vyp") + "!");
  CImage32 target;
  int w = 0;
  int h = 0;
  EXPECT_TRUE(OpenVYPThumb(&target, dir.Wide("c.vyp"), &w, &h));
  EXPECT_FALSE(OpenVYPThumb(&target, dir.Wide("d.vyp"), &w, &h));
  EXPECT_FALSE(OpenVYPThumb(&target, dir.Wide("missing.vyp"), &w, &h));
}

// 257 is one past the largest side. The refusal must not leave a Thumb element behind, and a null
// root is refused too.
TEST(YrvThumb, WriterRefusesImagesThatAreNoThumbnail) {
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = doc.NewElement("Tavrik");
  doc.InsertEndChild(root);
  CPackerEncode packer;
  ASSERT_TRUE(packer.OpenMem());
  EXPECT_FALSE(SaveThumb(root, &packer, CImage32(257, 10)));
  EXPECT_EQ(root->FirstChildElement("Thumb"), nullptr);
  EXPECT_FALSE(SaveThumb(nullptr, &packer, CImage32(2, 2)));
}

// ---- document information

const char* kInfoXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Tavrik width=\"2480\" height=\"3508\" dpi=\"350\">\n"
    "  <Layers active=\"0\">\n"
    "    <Layer type=\"32bpp\"/>\n"
    "    <Layer type=\"vector\">\n"
    "      <S type=\"comic\" innerWidth=\"18\" innerHeight=\"27\" outerWidth=\"22\" outerHeight=\"31\" "
    "cutSize=\"0.3\" open=\"false\" openOffset=\"0\"/>\n"
    "      <S type=\"line\"/>\n"
    "      <S type=\"comic\" innerWidth=\"10.5\" innerHeight=\"20\" outerWidth=\"12\" outerHeight=\"22\" "
    "cutSize=\"\" open=\"true\" openOffset=\"1.5\"/>\n"
    "    </Layer>\n"
    "    <Layer type=\"Vector\"><S type=\"comic\"/></Layer>\n"
    "  </Layers>\n"
    "</Tavrik>\n";

// layerCount counts all three Layer elements. comicCount counts only S elements of type "comic" in
// layers typed exactly "vector". The template is taken from the last such S.
TEST(YrvDocumentInfo, ReadsSizeLayersAndTheLastComicTemplate) {
  CScratchFolder dir;
  dir.WriteFile("i.yrv", kInfoXml);
  CYRVDocumentInfo info;
  ASSERT_TRUE(info.Open(dir.Wide("i.yrv")));
  EXPECT_EQ(info.width, 2480);
  EXPECT_EQ(info.height, 3508);
  EXPECT_EQ(info.dpi, 350);
  EXPECT_EQ(info.layerCount, 3);
  // The layer typed "Vector" is not searched.
  EXPECT_EQ(info.comicCount, 2);
  // From the third S. Its empty cutSize reads as 0.
  const TComicTemplate expected{10.5, 20.0, 12.0, 22.0, 0.0, true, 1.5};
  EXPECT_EQ(info.comicTemplate, expected);

  // The same from a container.
  ASSERT_TRUE(SaveVYPFile(dir.Wide("i.vyp"), kInfoXml, nullptr, 0));
  CYRVDocumentInfo fromVyp;
  ASSERT_TRUE(OpenVYPDocumentInfo(dir.Wide("i.vyp"), &fromVyp));
  EXPECT_EQ(fromVyp.layerCount, 3);
  EXPECT_EQ(fromVyp.comicCount, 2);
  EXPECT_EQ(fromVyp.comicTemplate, expected);
}

// A failed parse leaves the defaults 1, 1, 600 and 0. A parse that gets further sets each value it
// reaches: a missing or non-integer attribute becomes 0, and the layers counted before a bad comic
// length stay counted.
TEST(YrvDocumentInfo, MissingAndBrokenValues) {
  struct Case {
    const char* what;
    const char* xml;
    bool ok;
    int width, height, dpi, layers;
  };
  const Case cases[] = {
      {"no dpi attribute", "<Tavrik width=\"5\" height=\"6\"/>", true, 5, 6, 0, 0},
      {"not XML", "<Tavrik", false, 1, 1, 600, 0},
      {"another root", "<Other width=\"5\"/>", false, 1, 1, 600, 0},
      {"fraction and letters read as 0", "<Tavrik width=\"5.5\" height=\"x\" dpi=\"72\"><Layers/></Tavrik>",
       true, 0, 0, 72, 0},
      {"comic length not a number",
       "<Tavrik><Layers><Layer type=\"vector\"><S type=\"comic\" innerWidth=\"1cm\"/>"
       "</Layer></Layers></Tavrik>",
       false, 0, 0, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CYRVDocumentInfo info;
    EXPECT_EQ(info.OpenText(k.xml, std::strlen(k.xml)), k.ok);
    EXPECT_EQ(info.width, k.width);
    EXPECT_EQ(info.height, k.height);
    EXPECT_EQ(info.dpi, k.dpi);
    EXPECT_EQ(info.layerCount, k.layers);
  }
  CYRVDocumentInfo info;
  EXPECT_FALSE(info.Open(u"/nonexistent/x.yrv"));
  EXPECT_FALSE(OpenVYPDocumentInfo(u"/nonexistent/x.vyp", &info));
  // A failed open leaves dpi at its default of 600.
  EXPECT_EQ(info.dpi, 600);
}

// A page document of a few hundred kilobytes whose thumbnail record inflates to
// 64 MiB (a file someone sent): every reader refuses it without inflating more than
// a thumbnail's pixels, whether the record claims the whole or a thumbnail's size.
TEST(YrvThumb, ARecordInflatingPastAThumbnailIsRefusedBeforeItInflates) {
  const std::string xml =
      "<?xml version=\"1.0\"?><Tavrik width=\"2000\" height=\"2000\">"
      "<Thumb width=\"256\" height=\"256\" bin=\"thumb\"/></Tavrik>";
  // 64 << 20 is 67108864 bytes, or 64 MiB.
  constexpr uint32_t kInflated = 64u << 20;
  CScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  // The header claims first the true inflated size, then exactly 256 x 256 x 4 bytes, matching the
  // Thumb element. The readers must therefore stop while inflating, not just by checking the
  // claim.
  for (const uint32_t claimed : {kInflated, 256u * 256u * 4u}) {
    SCOPED_TRACE(claimed);
    const std::vector<uint8_t> records = InflatingRecord("thumb", kInflated, claimed);
    // The record itself stays under 1 MiB, though it inflates to 64 MiB.
    ASSERT_LT(records.size(), 1u << 20);
    ASSERT_TRUE(SaveVYPFile(dir.Wide("bomb.vyp"), xml, records.data(), static_cast<int64_t>(records.size())));
    ASSERT_TRUE(SaveYRVPair(dir.Wide("bomb.yrv"), xml, records.data(), static_cast<int64_t>(records.size())));
    CImage32 thumb;
    int w = 0;
    int h = 0;
    // Besides refusing, no reader may ask for a large block while it runs.
    EXPECT_FALSE(
        AsksForALargeBlock([&] { EXPECT_FALSE(OpenVYPThumb(&thumb, dir.Wide("bomb.vyp"), &w, &h)); }));
    EXPECT_FALSE(AsksForALargeBlock([&] {
      EXPECT_FALSE(OpenYRVThumb(&thumb, dir.Wide("bomb.yrv"), dir.Wide("bomb.yrvbin"), 0,
                                static_cast<int>(records.size()), &w, &h));
    }));
    // ReadThumb gets the records already opened in memory and the XML already parsed, so only the
    // inflate step is tested.
    CPackerDecode loaded;
    ASSERT_TRUE(loaded.OpenMem(records.data(), static_cast<int>(records.size())));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(xml.data(), xml.size()), tinyxml2::XML_SUCCESS);
    EXPECT_FALSE(AsksForALargeBlock(
        [&] { EXPECT_FALSE(ReadThumb(doc.FirstChildElement("Tavrik"), loaded, &thumb, &w, &h)); }));
  }
}

}  // namespace
}  // namespace sarn
