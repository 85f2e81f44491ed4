/*
 * Tests the project format of an XML part plus a packed record stream for pixels and thumbnail,
 * and the single-file container that wraps both. Build runs BuildYRVProject to get both parts in
 * memory; Open feeds them to OpenYRVProjectMem through a memory decoder, as an open or an import,
 * and hands back the reader's message. Doc and Layer compose small 256 x 256 documents for reader
 * tests, and CDocFixture supplies the engines. The tests fix the element and attribute order
 * written, round trips of a rich document in both forms, defaults and limits on read, and that a
 * malformed file leaves the open document, or an import's target, as it was.
 */
#include "engine/files/yrv_project.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/row_blob.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_thumb.h"
#include "engine/util/bit_stream.h"
#include "engine/util/xml_util.h"
#include "tests/engine/files/doc_fixture.h"
#include "tests/engine/files/inflating_record.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::AsksForALargeBlock;
using testing_util::CDocFixture;
using testing_util::CScratchFolder;
using testing_util::ExpectSameDocument;
using testing_util::InflatingRecord;

// Both parts of a project as BuildYRVProject produced them.
struct TBuilt {
  std::string xml;
  std::vector<uint8_t> records;
};

TBuilt Build(CMangaEngine* engine, bool zlib = true) {
  TBuilt b;
  CYRVSaveInfo info;
  // `zlib` picks the tile compression; the round-trip test runs both settings.
  EXPECT_TRUE(BuildYRVProject(engine, zlib, nullptr, &b.xml, &b.records, &info));
  return b;
}

bool Open(CMangaEngine* engine, const std::string& xml, const std::vector<uint8_t>& records = {},
          bool import = false, std::u16string* message = nullptr) {
  CPackerDecode decode;
  // An empty vector's data() may be null, so a static byte gives the decoder a valid pointer for a
  // length of 0.
  static const uint8_t kNone = 0;
  decode.OpenMem(records.empty() ? &kNone : records.data(), static_cast<int>(records.size()));
  CYRVOpenInfo info;
  info.import = import;
  const bool ok = OpenYRVProjectMem(engine, xml, decode, nullptr, &info, nullptr);
  // The reader's message, copied whether or not the open succeeded.
  if (message) *message = info.message;
  return ok;
}

// A document of 256 x 256 with the given Layers content.
std::string Doc(const std::string& layers, const std::string& rootExtra = " dpi=\"300\"",
                const std::string& children = "") {
  // dpi 300 unless the caller passes other root attributes; children go before Layers, as the
  // writer orders them.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Tavrik width=\"256\" height=\"256\"" + rootExtra + ">" +
         children + "<Layers>" + layers + "</Layers></Tavrik>";
}

std::string Layer(const std::string& attributes) {
  return "<Layer width=\"256\" height=\"256\" " + attributes + "/>";
}

std::vector<std::string> AttributeNames(const tinyxml2::XMLElement* e) {
  std::vector<std::string> names;
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) names.push_back(a->Name());
  return names;
}

std::vector<std::string> ChildNames(const tinyxml2::XMLElement* e) {
  std::vector<std::string> names;
  for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    names.push_back(c->Name());
  }
  return names;
}

using NameList = std::vector<std::string>;

// NewEngine, RichDocument and ExpectSameDocument's engines come from CDocFixture.
class YRVProjectTest : public ::testing::Test, public CDocFixture {};

// ---- the format as written

TEST_F(YRVProjectTest, RootAttributesAndChildrenComeInTheFormatsOrder) {
  auto engine = RichDocument();
  const TBuilt b = Build(engine.get());
  // The declaration must open the text, not merely parse.
  EXPECT_EQ(b.xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(b.xml.c_str()), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* root = doc.RootElement();
  ASSERT_STREQ(root->Name(), "Tavrik");
  EXPECT_EQ(AttributeNames(root),
            (NameList{"width", "height", "dpi", "checkerBG", "bgColorR", "bgColorG", "bgColorB"}));
  EXPECT_STREQ(root->Attribute("bgColorR"), "10");
  EXPECT_STREQ(root->Attribute("bgColorB"), "30");
  // RichDocument turns the checker background off, which is written as `false`.
  EXPECT_STREQ(root->Attribute("checkerBG"), "false");
  EXPECT_EQ(ChildNames(root), (NameList{"CreateTime", "UpdateTime", "Thumb", "Snaps", "ComicGuide", "Layers"}));
  EXPECT_EQ(AttributeNames(root->FirstChildElement("CreateTime")), (NameList{"time", "timeString"}));
  EXPECT_EQ(AttributeNames(root->FirstChildElement("UpdateTime")), (NameList{"time", "timeString", "rev"}));
  EXPECT_EQ(AttributeNames(root->FirstChildElement("ComicGuide")),
            (NameList{"visible", "spread", "outerWidth", "outerHeight", "innerWidth", "innerHeight", "nuritashi",
                   "spineWidth"}));
  // Guide sizes are written as decimals, such as 18.2.
  EXPECT_STREQ(root->FirstChildElement("ComicGuide")->Attribute("outerWidth"), "18.2");
  // The index of the active layer.
  EXPECT_STREQ(root->FirstChildElement("Layers")->Attribute("active"), "1");

  // Without a guide the element is left out.
  engine->comicGuide.enabled = false;
  tinyxml2::XMLDocument plain;
  ASSERT_EQ(plain.Parse(Build(engine.get()).xml.c_str()), tinyxml2::XML_SUCCESS);
  EXPECT_EQ(ChildNames(plain.RootElement()), (NameList{"CreateTime", "UpdateTime", "Thumb", "Snaps", "Layers"}));
}

TEST_F(YRVProjectTest, LayerAttributesComeInTheFormatsOrderPerKind) {
  auto engine = RichDocument();
  const TBuilt b = Build(engine.get());
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(b.xml.c_str()), tinyxml2::XML_SUCCESS);
  tinyxml2::XMLElement* layers = doc.RootElement()->FirstChildElement("Layers");
  // Every layer begins with these 17 in this order; the attributes of its kind follow.
  const NameList common = {"ofsx",    "ofsy",         "width",  "height",   "mode",    "alpha",
                        "visible", "protectAlpha", "locked", "clipping", "masking", "maskingType",
                        "group",   "id",           "draft",  "parentId", "name"};
  auto with = [&](NameList tail) {
    NameList all = common;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  tinyxml2::XMLElement* l32 = TiChildElement(layers, "Layer", 0);
  // For these kinds `type` comes last.
  EXPECT_EQ(AttributeNames(l32), with({"effect", "wcEdgePx", "wcEdgeAlpha", "binType", "bin", "type"}));
  EXPECT_STREQ(l32->Attribute("type"), "32bpp");
  EXPECT_STREQ(l32->Attribute("mode"), "mul");
  EXPECT_STREQ(l32->Attribute("effect"), "wcEdge2");
  EXPECT_STREQ(l32->Attribute("bin"), "layer0img");
  // binType 2 marks a tile blob; a layer with binType 1 reads a row blob instead.
  EXPECT_STREQ(l32->Attribute("binType"), "2");
  // Materials are child elements, not attributes.
  EXPECT_EQ(TiChildNum(l32, "Material"), 2);

  tinyxml2::XMLElement* l8 = TiChildElement(layers, "Layer", 1);
  EXPECT_EQ(AttributeNames(l8), with({"binType", "bin", "color", "halftoneType", "halftoneLine", "type"}));
  // A colour is written as its 32-bit word in hex, alpha first.
  EXPECT_STREQ(l8->Attribute("color"), "80402010");
  EXPECT_STREQ(l8->Attribute("halftoneType"), "circle");
  EXPECT_STREQ(l8->Attribute("halftoneLine"), "85");

  tinyxml2::XMLElement* l1 = TiChildElement(layers, "Layer", 2);
  EXPECT_EQ(AttributeNames(l1), with({"binType", "bin", "color", "type"}));
  EXPECT_STREQ(l1->Attribute("color"), "FF00FF00");
  EXPECT_STREQ(l1->Attribute("bin"), "layer2img");

  tinyxml2::XMLElement* folder = TiChildElement(layers, "Layer", 3);
  // A folder still writes binType and bin.
  EXPECT_EQ(AttributeNames(folder), with({"folderOpen", "binType", "bin", "type"}));
  EXPECT_STREQ(folder->Attribute("type"), "folder");
  EXPECT_STREQ(folder->Attribute("mode"), "through");

  // The records: the thumbnail first, then each raster layer's tiles in order.
  CPackerDecode decode;
  ASSERT_TRUE(decode.OpenMem(b.records.data(), static_cast<int>(b.records.size())));
  TPackerHeader header;
  ASSERT_TRUE(decode.Get("thumb", &header, nullptr, kPackerAnySize));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.records.data()) + 68), "thumb");
  for (const char* name : {"layer0img", "layer1img", "layer2img", "layer0overlay1"}) {
    EXPECT_TRUE(decode.Get(name, &header, nullptr, kPackerAnySize)) << name;
  }
  // Layer 3 is the folder, which has no pixel record, and layer 0 has no overlay record 0.
  EXPECT_FALSE(decode.Get("layer3img", &header, nullptr, kPackerAnySize));
  EXPECT_FALSE(decode.Get("layer0overlay0", &header, nullptr, kPackerAnySize));
}

TEST_F(YRVProjectTest, VectorAndTextLayersCarryTheirOwnAttributes) {
  auto engine = NewEngine();
  // Initialize makes one vector layer.
  engine->Initialize(64, 64, kLayerVector);
  engine->LayerAt(0)->vectorCount = 9;
  engine->LayerAt(0)->aa = 2;
  int at = 0;
  CMangaLayer* text = engine->AddLayerText(&at, false);
  text->tofsx = 3;
  text->tofsy = -4;
  text->text.aa = false;
  text->text.color = TBpp32(0xFF112233u);
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(Build(engine.get()).xml.c_str()), tinyxml2::XML_SUCCESS);
  tinyxml2::XMLElement* layers = doc.RootElement()->FirstChildElement("Layers");
  const NameList vector = AttributeNames(TiChildElement(layers, "Layer", 0));
  // Only the tail is checked; the common attributes come before it.
  EXPECT_EQ(NameList(vector.end() - 5, vector.end()), (NameList{"vectorCount", "aa", "binType", "bin", "type"}));
  // aa 2 is written as `off`.
  EXPECT_STREQ(TiChildElement(layers, "Layer", 0)->Attribute("aa"), "off");
  const NameList textNames = AttributeNames(TiChildElement(layers, "Layer", 1));
  // The text block's attributes stand between `type` (set first) and the offset.
  EXPECT_EQ(NameList(textNames.end() - 19, textNames.end()),
            (NameList{"binType", "bin",    "type",   "font",   "unit",  "cs",     "lm",    "cm",
                   "column",  "bold",   "italic", "strike", "under", "align",  "rotRad", "tofsx",
                   "tofsy",   "taa",    "color"}));

  // A round trip checks the values, not only the names.
  auto back = NewEngine();
  const TBuilt b = Build(engine.get());
  ASSERT_TRUE(Open(back.get(), b.xml, b.records));
  EXPECT_EQ(back->LayerAt(0)->vectorCount, 9);
  EXPECT_EQ(back->LayerAt(0)->aa, 2);
  const CMangaLayer* t = back->LayerAt(1);
  EXPECT_EQ(t->type, kLayerText);
  EXPECT_EQ(t->tofsx, 3);
  EXPECT_EQ(t->tofsy, -4);
  EXPECT_FALSE(t->text.aa);
  EXPECT_EQ(t->text.color.Word(), 0xFF112233u);
}

TEST_F(YRVProjectTest, SnapsAreWrittenWithTheAttributesOfTheirKind) {
  auto engine = RichDocument();
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(Build(engine.get()).xml.c_str()), tinyxml2::XML_SUCCESS);
  tinyxml2::XMLElement* snaps = doc.RootElement()->FirstChildElement("Snaps");
  // RichDocument has five snaps of different kinds.
  ASSERT_EQ(TiChildNum(snaps, "Snap"), 5);
  EXPECT_EQ(AttributeNames(TiChildElement(snaps, "Snap", 0)), (NameList{"name", "type", "rad"}));
  EXPECT_STREQ(TiChildElement(snaps, "Snap", 0)->Attribute("rad"), "0.5");
  EXPECT_EQ(AttributeNames(TiChildElement(snaps, "Snap", 1)), (NameList{"name", "type", "x", "y"}));
  EXPECT_STREQ(TiChildElement(snaps, "Snap", 1)->Attribute("y"), "-7");
  EXPECT_EQ(AttributeNames(TiChildElement(snaps, "Snap", 3)), (NameList{"name", "type", "ellipse"}));
  EXPECT_EQ(TiChildNum(TiChildElement(snaps, "Snap", 3), "point"), 3);
  EXPECT_EQ(TiChildNum(TiChildElement(snaps, "Snap", 4), "point"), 4);

  // A vanishing-point ruler always writes four points, and reads back with four.
  engine->snaps = {engine->snaps[4]};
  engine->snaps[0].vanishCount = 2;
  auto back = NewEngine();
  const TBuilt b = Build(engine.get());
  ASSERT_TRUE(Open(back.get(), b.xml, b.records));
  ASSERT_EQ(back->snaps.size(), 1u);
  EXPECT_EQ(back->snaps[0].vanishCount, 4);
}

TEST_F(YRVProjectTest, SavingTwiceCountsRevisionsAndKeepsTheCreationTime) {
  CScratchFolder folder;
  auto engine = NewEngine();
  engine->Initialize(40, 30, kLayer32bpp);
  // A fresh engine has no creation time; the first save sets it.
  ASSERT_EQ(engine->createTime, 0);
  const std::u16string path = folder.Wide("doc.yrv");
  std::string created[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(SaveYRVProject(engine.get(), path, true, nullptr));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(folder.ReadFile("doc.yrv").c_str()), tinyxml2::XML_SUCCESS);
    // Each save raises the revision by one, starting from 1.
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("UpdateTime")->Attribute("rev"), i == 0 ? "1" : "2");
    created[i] = doc.RootElement()->FirstChildElement("CreateTime")->Attribute("time");
  }
  EXPECT_NE(engine->createTime, 0);
  // The creation time is set once and kept on later saves.
  EXPECT_EQ(created[0], created[1]);
  // The file holds the engine's value in decimal.
  EXPECT_EQ(created[0], std::to_string(engine->createTime));
}

TEST_F(YRVProjectTest, TimesAreWrittenAsTheirLow32BitsAndReadInto64Bits) {
  auto engine = NewEngine();
  engine->Initialize(8, 8, kLayer32bpp);
  engine->createTime = int64_t(1) << 32 | 5;  // beyond 2106: the file keeps the low word
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(Build(engine.get()).xml.c_str()), tinyxml2::XML_SUCCESS);
  EXPECT_STREQ(doc.RootElement()->FirstChildElement("CreateTime")->Attribute("time"), "5");

  auto back = NewEngine();
  // The reader keeps values beyond 32 bits: 4294967301 is 2^32 + 5, and rev 3000000000 is past the
  // signed 32-bit range.
  ASSERT_TRUE(Open(back.get(), Doc("", " dpi=\"300\"",
                                   "<CreateTime time=\"4294967301\"/><UpdateTime rev=\"3000000000\"/>")));
  EXPECT_EQ(back->createTime, 4294967301);
  EXPECT_EQ(back->rev, 3000000000);
}

// ---- round trips

TEST_F(YRVProjectTest, RichDocumentComesBackWhole) {
  // Both tile compressions must round-trip.
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib tiles" : "snappy tiles");
    auto engine = RichDocument();
    const TBuilt b = Build(engine.get(), zlib);
    auto back = NewEngine();
    ASSERT_TRUE(Open(back.get(), b.xml, b.records));
    ExpectSameDocument(*engine, *back);
  }
}

TEST_F(YRVProjectTest, FilesOfBothFormsComeBackWholeAndASplitContainerOpensTheSame) {
  CScratchFolder folder;
  auto engine = RichDocument();
  // The pair is saved first, so the container's save counts one revision more.
  ASSERT_TRUE(SaveYRVProject(engine.get(), folder.Wide("a.yrv"), true, nullptr));
  ASSERT_TRUE(SaveVYPProject(engine.get(), folder.Wide("a.vyp"), true, nullptr));

  auto pair = NewEngine();
  const std::string bin = folder.ReadFile("a.yrvbin");
  // The record range is the whole companion file, from offset 0 to its size.
  ASSERT_TRUE(OpenYRVProject(pair.get(), folder.Wide("a.yrv"), folder.Wide("a.yrvbin"), 0,
                             static_cast<int>(bin.size()), nullptr, nullptr, nullptr));
  engine->rev -= 1;  // the pair was written one save before the container
  ExpectSameDocument(*engine, *pair);
  engine->rev += 1;

  auto single = NewEngine();
  ASSERT_TRUE(OpenVYPProject(single.get(), folder.Wide("a.vyp"), nullptr, nullptr, nullptr));
  ExpectSameDocument(*engine, *single);

  // The container's two parts, cut out by hand, are a two-file document.
  const std::string vyp = folder.ReadFile("a.vyp");
  ASSERT_GE(vyp.size(), 20u);
  EXPECT_EQ(vyp.substr(0, 8), std::string("yrvpack\0", 8));
  EXPECT_EQ(vyp.substr(8, 4), std::string(4, '\0'));
  // The XML length from bytes 12 to 15, little-endian.
  const uint32_t xmlLength =
      uint8_t(vyp[12]) | uint8_t(vyp[13]) << 8 | uint8_t(vyp[14]) << 16 | uint32_t(uint8_t(vyp[15])) << 24;
  folder.WriteFile("b.yrv", vyp.substr(20, xmlLength));
  // Everything after the XML is the record part.
  folder.WriteFile("b.yrvbin", vyp.substr(20 + xmlLength));
  auto split = NewEngine();
  ASSERT_TRUE(OpenYRVProject(split.get(), folder.Wide("b.yrv"), folder.Wide("b.yrvbin"), 0,
                             static_cast<int>(vyp.size() - 20 - xmlLength), nullptr, nullptr, nullptr));
  // Compared with the container's read rather than the engine, so the revisions agree.
  ExpectSameDocument(*single, *split);
}

TEST_F(YRVProjectTest, ContainerHeaderLengthsAndVersionAreChecked) {
  CScratchFolder folder;
  auto engine = NewEngine();
  // 2000 x 1000 gives a 256 x 128 thumbnail, keeping the 2:1 ratio.
  engine->Initialize(2000, 1000, kLayer32bpp);
  ASSERT_TRUE(SaveVYPProject(engine.get(), folder.Wide("a.vyp"), true, nullptr));
  const std::string vyp = folder.ReadFile("a.vyp");
  ASSERT_GT(vyp.size(), 20u);
  auto le32 = [&](size_t at) {
    return uint32_t(uint8_t(vyp[at])) | uint32_t(uint8_t(vyp[at + 1])) << 8 |
           uint32_t(uint8_t(vyp[at + 2])) << 16 | uint32_t(uint8_t(vyp[at + 3])) << 24;
  };
  EXPECT_EQ(vyp.substr(0, 8), std::string("yrvpack\0", 8));
  EXPECT_EQ(le32(8), 0u);
  // The header plus both lengths is exactly the file's size.
  EXPECT_EQ(20u + le32(12) + le32(16), vyp.size());
  const std::string xml = vyp.substr(20, le32(12));
  EXPECT_NE(xml.find("<Thumb width=\"256\" height=\"128\" bin=\"thumb\"/>"), std::string::npos);
  CImage32 thumb;
  int w = 0, h = 0;
  // OpenVYPThumb also reports the document's size, not only the thumbnail's.
  ASSERT_TRUE(OpenVYPThumb(&thumb, folder.Wide("a.vyp"), &w, &h));
  EXPECT_EQ(w, 2000);
  EXPECT_EQ(h, 1000);
  EXPECT_EQ(thumb.width, 256);
  EXPECT_EQ(thumb.height, 128);

  auto back = NewEngine();
  EXPECT_TRUE(OpenVYPProject(back.get(), folder.Wide("a.vyp"), nullptr, nullptr, nullptr));
  folder.WriteFile("longer.vyp", vyp + "x");
  CYRVOpenInfo info;
  // One trailing byte fails the open with the general read message.
  EXPECT_FALSE(OpenVYPProject(back.get(), folder.Wide("longer.vyp"), nullptr, &info, nullptr));
  EXPECT_TRUE(info.message == u"Failed to read the file");
  std::string version1 = vyp;
  version1[8] = 1;
  folder.WriteFile("v1.vyp", version1);
  // Version 1 is refused; the width of 2000 from the successful open above is left as it was.
  EXPECT_FALSE(OpenVYPProject(back.get(), folder.Wide("v1.vyp"), nullptr, nullptr, nullptr));
  EXPECT_EQ(back->width, 2000);
}

TEST_F(YRVProjectTest, ACompanionOfAnotherSizeFailsWithTheEngineUntouched) {
  CScratchFolder folder;
  auto engine = RichDocument();
  ASSERT_TRUE(SaveYRVProject(engine.get(), folder.Wide("a.yrv"), true, nullptr));
  const std::string bin = folder.ReadFile("a.yrvbin");
  // The companion grows by one byte, while the size passed below is still the old one.
  folder.WriteFile("a.yrvbin", bin + "x");
  auto back = NewEngine();
  // A different document is loaded first, to show the failed open leaves it untouched.
  back->Initialize(77, 55, kLayer8bpp);
  CYRVOpenInfo info;
  EXPECT_FALSE(OpenYRVProject(back.get(), folder.Wide("a.yrv"), folder.Wide("a.yrvbin"), 0,
                              static_cast<int>(bin.size()), nullptr, &info, nullptr));
  EXPECT_TRUE(info.message == u"Failed to read the file");
  EXPECT_EQ(back->width, 77);
  EXPECT_EQ(back->LayerAt(0)->type, kLayer8bpp);
  // A missing XML file fails as well.
  EXPECT_FALSE(OpenYRVProject(back.get(), folder.Wide("missing.yrv"), folder.Wide("a.yrvbin"), 0,
                              static_cast<int>(bin.size()) + 1, nullptr, nullptr, nullptr));
}

TEST_F(YRVProjectTest, EmptyTilesAreFreedAndWrittenAsAnEmptyBlob) {
  auto engine = NewEngine();
  engine->Initialize(300, 300, kLayer32bpp);
  CMangaLayer* layer = engine->LayerAt(0);
  layer->img32.PixelSet(10, 10, TBpp32(50, 60, 70, 0));  // colour without alpha: nothing to keep
  // Setting the pixel allocated the tile.
  ASSERT_NE(layer->img32.TileBits(0, 0), nullptr);
  const TBuilt b = Build(engine.get());
  // Building the records freed the tile again, since it holds no alpha.
  EXPECT_EQ(layer->img32.TileBits(0, 0), nullptr);
  CPackerDecode decode;
  ASSERT_TRUE(decode.OpenMem(b.records.data(), static_cast<int>(b.records.size())));
  TPackerHeader header;
  std::vector<uint8_t> blob;
  ASSERT_TRUE(decode.Get("layer0img", &header, &blob, kPackerAnySize));
  // Method 0 and four zero bytes: the empty blob the test name refers to.
  EXPECT_EQ(header.method, 0u);
  EXPECT_EQ(blob, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(YRVProjectTest, ALayerWithoutTileBlobTypeReadsARowBlob) {
  CImageTile32 rows;
  rows.Resize(70, 10);
  rows.PixelSet(69, 9, TBpp32(1, 2, 3, 255));
  CBitStream stream(1024);
  // GetPackedTile writes the row blob layout that binType 1 names.
  ASSERT_TRUE(GetPackedTile(rows, &stream));
  CPackerEncode encode;
  ASSERT_TRUE(encode.OpenMem());
  ASSERT_TRUE(encode.AddData(stream.Data(), stream.BytePos(), "rows", 1));
  ASSERT_TRUE(encode.Save());
  auto engine = NewEngine();
  ASSERT_TRUE(Open(engine.get(),
                   "<Tavrik width=\"70\" height=\"10\"><Layers><Layer width=\"70\" height=\"10\" "
                   "type=\"32bpp\" bin=\"rows\" binType=\"1\"/></Layers></Tavrik>",
                   encode.TakeBytes()));
  EXPECT_EQ(engine->LayerAt(0)->img32.PixelGet(69, 9).Word(), TBpp32(1, 2, 3, 255).Word());
  // Pixels the blob did not set stay 0.
  EXPECT_EQ(engine->LayerAt(0)->img32.PixelGet(0, 0).Word(), 0u);
}

// A layer's record is inflated only as far as the layer's size can use, for tile
// blobs and row blobs alike: one that claims 64 MiB for a 256 x 256 layer loses
// that layer's pixels, reported, and the rest of the document opens.
TEST_F(YRVProjectTest, ALayerRecordPastWhatTheLayerHoldsIsLostWithoutInflating) {
  constexpr uint32_t kInflated = 64u << 20;
  std::vector<uint8_t> records;
  for (const char* name : {"tiles", "rows"}) {
    const std::vector<uint8_t> r = InflatingRecord(name, kInflated, kInflated);
    records.insert(records.end(), r.begin(), r.end());
  }
  // The first layer has no record and stays whole; the other two name the oversized records.
  const std::string xml = Doc(Layer("type=\"32bpp\" id=\"1\" name=\"kept\"") +
                              Layer("type=\"32bpp\" id=\"2\" name=\"tiles\" bin=\"tiles\" binType=\"2\"") +
                              Layer("type=\"8bpp\" id=\"3\" name=\"rows\" bin=\"rows\" binType=\"1\""));
  CPackerDecode decode;
  ASSERT_TRUE(decode.OpenMem(records.data(), static_cast<int>(records.size())));
  auto engine = NewEngine();
  CYRVOpenInfo info;
  bool ok = false;
  // AsksForALargeBlock reports whether the call made a large allocation; it must not.
  EXPECT_FALSE(AsksForALargeBlock(
      [&] { ok = OpenYRVProjectMem(engine.get(), xml, decode, nullptr, &info, nullptr); }));
  ASSERT_TRUE(ok);
  ASSERT_EQ(engine->layers.Count(), 3);
  // damagedLayers names the layers that lost their pixels, in document order.
  EXPECT_TRUE(info.damagedLayers == (std::vector<std::u16string>{u"tiles", u"rows"}));
}

TEST_F(YRVProjectTest, DocumentWithoutLayersWritesActiveMinusOneAndReadsBackWithOneLayer) {
  auto engine = NewEngine();
  // With no layer kind, Initialize leaves the document without layers.
  engine->Initialize(50, 40);
  const TBuilt b = Build(engine.get());
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(b.xml.c_str()), tinyxml2::XML_SUCCESS);
  EXPECT_STREQ(doc.RootElement()->FirstChildElement("Layers")->Attribute("active"), "-1");
  EXPECT_EQ(TiChildNum(doc.RootElement()->FirstChildElement("Layers"), "Layer"), 0);
  auto back = NewEngine();
  // A document without layers reads back with one 32bpp layer as wide as the document.
  ASSERT_TRUE(Open(back.get(), b.xml, b.records));
  ASSERT_EQ(back->layers.Count(), 1);
  EXPECT_EQ(back->LayerAt(0)->type, kLayer32bpp);
  EXPECT_EQ(back->LayerAt(0)->Width(), 50);
}

// ---- reading values

TEST_F(YRVProjectTest, ReaderDefaultsAndLimits) {
  struct TCase {
    const char* what;
    std::string xml;
    int layers;
  };
  const TCase cases[] = {
      {"another root name", "<Other width=\"5\"/>", 1},
      {"no Layers element", "<Tavrik width=\"20\" height=\"10\"/>", 1},
      {"zero width layer skipped",
       Doc("<Layer width=\"0\" height=\"5\" type=\"vector\"/>" + Layer("type=\"32bpp\"")), 1},
      {"letters in a layer size skip it",
       Doc("<Layer width=\"5x\" height=\"5\" type=\"8bpp\"/>" + Layer("type=\"8bpp\"")), 1},
      {"unknown type skipped",
       Doc(Layer("type=\"64bpp\"") + Layer("type=\"1bpp\"") + Layer("type=\"folder\"")), 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = NewEngine();
    ASSERT_TRUE(Open(engine.get(), c.xml));
    EXPECT_EQ(engine->layers.Count(), c.layers);
  }
}

TEST_F(YRVProjectTest, AbsentAttributesReadAsTheFormatSays) {
  auto engine = NewEngine();
  ASSERT_TRUE(Open(
      engine.get(),
      Doc(Layer("type=\"8bpp\" halftoneType=\"xline\" halftoneLine=\"ab\" visible=\"yes\" locked=\"yes\"") +
              Layer("type=\"32bpp\" effect=\"wcEdge\" wcEdgePx=\"40\""),
          " dpi=\"0\"", "<ComicGuide/>")));
  // dpi 0 reads as 600.
  EXPECT_EQ(engine->dpi, 600);
  EXPECT_TRUE(engine->checkerBG);
  EXPECT_TRUE(engine->comicGuide.enabled);
  // An empty ComicGuide element enables the guide with the default sizes.
  EXPECT_FALSE(engine->comicGuide.visible);
  EXPECT_FALSE(engine->comicGuide.spread);
  EXPECT_EQ(engine->comicGuide.outerWidth, 2.0);
  EXPECT_EQ(engine->comicGuide.outerHeight, 2.0);
  EXPECT_EQ(engine->comicGuide.innerWidth, 1.0);
  EXPECT_EQ(engine->comicGuide.nuritashi, 0.3);
  EXPECT_EQ(engine->comicGuide.spineWidth, 0.0);
  const CMangaLayer* tone = engine->LayerAt(0);
  EXPECT_EQ(tone->halftoneType, kHalftoneXLine);
  // The unreadable halftoneLine falls back to 60.
  EXPECT_EQ(tone->halftoneLine, 60);
  EXPECT_EQ(tone->color.Word(), 0u);
  EXPECT_EQ(tone->alpha, 255);
  EXPECT_TRUE(tone->visible);
  EXPECT_FALSE(tone->locked);
  EXPECT_EQ(tone->group, -1);
  EXPECT_EQ(tone->parentId, -1);
  EXPECT_EQ(tone->mode, kModeNormal);
  const CMangaLayer* edged = engine->LayerAt(1);
  EXPECT_EQ(edged->effect, kEffectWcEdge);
  // wcEdgePx 40 reads as 10.
  EXPECT_EQ(edged->wcEdgePx, 10);
  EXPECT_EQ(edged->wcEdgeAlpha, 255);
  // Colours read in either case.
  auto lower = NewEngine();
  ASSERT_TRUE(Open(lower.get(), Doc(Layer("type=\"1bpp\" color=\"ff00aa01\""))));
  EXPECT_EQ(lower->LayerAt(0)->color.Word(), 0xFF00AA01u);
}

TEST_F(YRVProjectTest, FifteenSnapsGiveTenAndAVanishingRulerKeepsFourPoints) {
  std::string snaps = "<Snaps>";
  for (int i = 0; i < 15; ++i)
    snaps += "<Snap name=\"s" + std::to_string(i) + "\" type=\"radial\" x=\"-2.9\" y=\"7.9\"/>";
  snaps += "</Snaps>";
  auto engine = NewEngine();
  ASSERT_TRUE(Open(engine.get(), Doc("", " dpi=\"300\"", snaps)));
  // Of 15 snaps only the first ten are kept.
  ASSERT_EQ(engine->snaps.size(), 10u);
  EXPECT_TRUE(engine->snaps[9].name == u"s9");
  EXPECT_EQ(engine->snaps[0].x, -2);
  EXPECT_EQ(engine->snaps[0].y, 7);

  std::string vanish = "<Snaps><Snap type=\"vanish\">";
  for (int i = 0; i < 6; ++i) vanish += "<point x=\"" + std::to_string(i) + "\" y=\"1\"/>";
  vanish += "</Snap><Snap name=\"bare\"/></Snaps>";
  // Opening again replaces the snaps.
  ASSERT_TRUE(Open(engine.get(), Doc("", " dpi=\"300\"", vanish)));
  ASSERT_EQ(engine->snaps.size(), 2u);
  // `vanish` reads as type 4, and of six points only the first four are kept.
  EXPECT_EQ(engine->snaps[0].type, 4);
  EXPECT_EQ(engine->snaps[0].vanishCount, 4);
  EXPECT_EQ(engine->snaps[0].vanish[3].x, 3.0);
  // A snap without a type reads as type 0 with angle 0.
  EXPECT_EQ(engine->snaps[1].type, 0);
  EXPECT_EQ(engine->snaps[1].angle, 0.0);
}

TEST_F(YRVProjectTest, ActiveIndexIsClampedAndDefaultsToTheBottom) {
  const std::string three = Layer("type=\"32bpp\"") + Layer("type=\"32bpp\"") + Layer("type=\"32bpp\"");
  struct TCase {
    const char* active;
    int expected;
  } cases[] = {
      {" active=\"99\"", 2}, {"", 0}, {" active=\"1\"", 1}, {" active=\"x\"", 0}, {" active=\"-5\"", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.active);
    auto engine = NewEngine();
    const std::string xml = "<Tavrik width=\"256\" height=\"256\"><Layers" + std::string(c.active) + ">" +
                            three + "</Layers></Tavrik>";
    ASSERT_TRUE(Open(engine.get(), xml));
    EXPECT_EQ(engine->ActiveIndex(), c.expected);
  }
}

TEST_F(YRVProjectTest, AnOffsetOffTheTileGridIsRetiledWithoutMovingThePicture) {
  // A layer saved at offset (0, 0) whose XML is changed to put it at x 100.
  auto engine = NewEngine();
  engine->Initialize(400, 300, kLayer32bpp);
  CMangaLayer* layer = engine->LayerAt(0);
  layer->img32.PixelSet(5, 6, TBpp32(9, 8, 7, 255));
  layer->img32.PixelSet(200, 150, TBpp32(1, 2, 3, 128));
  TBuilt b = Build(engine.get());
  // 8 is the length of `ofsx="0"`.
  const size_t at = b.xml.find("ofsx=\"0\"");
  ASSERT_NE(at, std::string::npos);
  b.xml.replace(at, 8, "ofsx=\"100\"");
  auto back = NewEngine();
  ASSERT_TRUE(Open(back.get(), b.xml, b.records));
  const CMangaLayer* moved = back->LayerAt(0);
  // The offset is moved back onto the 128 grid.
  EXPECT_EQ(moved->ofsx % 128, 0);
  EXPECT_EQ(moved->ofsy % 128, 0);
  // The pixel at file x 5 now sits at document x 105, found by subtracting the new offset.
  EXPECT_EQ(moved->img32.PixelGet(105 - moved->ofsx, 6 - moved->ofsy).Word(), TBpp32(9, 8, 7, 255).Word());
  EXPECT_EQ(moved->img32.PixelGet(300 - moved->ofsx, 150 - moved->ofsy).Word(), TBpp32(1, 2, 3, 128).Word());
}

TEST_F(YRVProjectTest, ImportMovesIdsPastTheDocumentsAndKeepsItsSettings) {
  auto engine = NewEngine();
  engine->Initialize(300, 200, kLayer32bpp);
  // The document's one layer has id 4.
  engine->LayerAt(0)->id = 4;
  engine->SetDpi(144);
  const std::string file =
      "<Tavrik width=\"100\" height=\"80\" dpi=\"72\"><Snaps><Snap type=\"para\"/></Snaps><Layers>"
      "<Layer width=\"100\" height=\"80\" type=\"32bpp\" id=\"2\" parentId=\"1\"/>"
      "<Layer width=\"100\" height=\"80\" type=\"folder\" id=\"1\" parentId=\"-1\"/></Layers></Tavrik>";
  // On import the file's ids 2 and 1 each move up by 5, one past the document's id 4, becoming 7
  // and 6, and parentId 1 follows its folder to 6.
  ASSERT_TRUE(Open(engine.get(), file, {}, true));
  ASSERT_EQ(engine->layers.Count(), 3);
  EXPECT_EQ(engine->LayerAt(0)->id, 4);
  EXPECT_EQ(engine->LayerAt(1)->id, 7);
  EXPECT_EQ(engine->LayerAt(1)->parentId, 6);
  EXPECT_EQ(engine->LayerAt(2)->id, 6);
  EXPECT_EQ(engine->LayerAt(2)->parentId, -1);
  // The last imported layer becomes active.
  EXPECT_EQ(engine->ActiveIndex(), 2);
  // An import keeps the document's dpi, size and snaps.
  EXPECT_EQ(engine->dpi, 144);
  EXPECT_EQ(engine->width, 300);
  EXPECT_TRUE(engine->snaps.empty());
  // Grown to cover the open document.
  EXPECT_GE(engine->LayerAt(1)->Width(), 300);
  EXPECT_GE(engine->LayerAt(1)->Height(), 200);
}

// ---- malformed files

TEST_F(YRVProjectTest, MalformedValuesFailTheOpenAndLeaveNoHalfReadDocument) {
  const std::string good = Layer("type=\"32bpp\" id=\"1\"");
  struct TCase {
    const char* what;
    std::string xml;
    bool importFails = false;  // an import reads the layers only
  };
  const TCase cases[] = {
      {"not XML", "<Tavrik width=\"5\"", true},
      {"root width letters", "<Tavrik width=\"1O\" height=\"5\"/>"},
      {"root width zero", "<Tavrik width=\"0\" height=\"5\"/>"},
      {"root height too large", "<Tavrik width=\"5\" height=\"32761\"/>"},
      {"root dpi fraction", "<Tavrik width=\"5\" height=\"5\" dpi=\"3.5\"/>"},
      {"bgColor letters", Doc(good, " bgColorR=\"red\"")},
      {"create time letters", Doc(good, " dpi=\"300\"", "<CreateTime time=\"now\"/>")},
      {"revision fraction", Doc(good, " dpi=\"300\"", "<UpdateTime rev=\"1.5\"/>")},
      {"snap angle letters", Doc(good, " dpi=\"300\"", "<Snaps><Snap type=\"para\" rad=\"right\"/></Snaps>")},
      {"snap centre too far", Doc(good, " dpi=\"300\"", "<Snaps><Snap type=\"circle\" x=\"1e30\"/></Snaps>")},
      {"curve point letters",
       Doc(good, " dpi=\"300\"", "<Snaps><Snap type=\"curve\"><point x=\"a\"/></Snap></Snaps>")},
      {"guide size not finite", Doc(good, " dpi=\"300\"", "<ComicGuide outerWidth=\"inf\"/>")},
      {"layer too wide", Doc(good + "<Layer width=\"40000\" height=\"5\" type=\"32bpp\"/>"), true},
      {"layer height negative", Doc(good + "<Layer width=\"5\" height=\"-5\" type=\"32bpp\"/>"), true},
      {"ink colour not hex", Doc(good + Layer("type=\"1bpp\" color=\"FFGG0000\"")), true},
      {"ink colour too long", Doc(good + Layer("type=\"8bpp\" color=\"1FF000000\"")), true},
      {"vector counter letters", Doc(good + Layer("type=\"vector\" vectorCount=\"many\"")), true},
      // The only layer, and nothing of it reads.
      {"damaged tile record", Doc(good.substr(0, good.size() - 2) + " bin=\"bad\" binType=\"2\"/>"), true},
  };
  // The record named "bad" holds a tile blob that claims a tile it does not have.
  CPackerEncode encode;
  ASSERT_TRUE(encode.OpenMem());
  const uint8_t blob[] = {1, 0, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(encode.AddData(blob, sizeof blob, "bad", 0));
  ASSERT_TRUE(encode.Save());
  const std::vector<uint8_t> records = encode.TakeBytes();

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = NewEngine();
    // A distinct document, so any change made by the failed open would show.
    engine->Initialize(33, 22, kLayer8bpp);
    engine->SetDpi(123);
    std::u16string message;
    EXPECT_FALSE(Open(engine.get(), c.xml, records, false, &message));
    EXPECT_TRUE(message == u"Failed to read the file");
    EXPECT_EQ(engine->width, 33);
    EXPECT_EQ(engine->dpi, 123);
    EXPECT_EQ(engine->layers.Count(), 1);
    EXPECT_TRUE(engine->snaps.empty());

    // Cases that fail on root, time, snap or guide data are not tried as an import, since an
    // import does not read them.
    if (!c.importFails) continue;
    // An import of the same file takes back every layer it added.
    auto target = NewEngine();
    target->Initialize(64, 64, kLayer1bpp);
    int at = 0;
    // The added layer gets id 9 so the check below can tell it apart.
    target->AddLayer8(&at, false)->id = 9;
    target->SetActive(0);
    EXPECT_FALSE(Open(target.get(), c.xml, records, true));
    // Back to the two layers it had, with the same active index and ids.
    EXPECT_EQ(target->layers.Count(), 2);
    EXPECT_EQ(target->ActiveIndex(), 0);
    EXPECT_EQ(target->LayerAt(1)->id, 9);
  }
}

// A file of more layers than a document holds is refused with its own message, the
// document left as it was; an import counts the document's layers too. Elements the
// reader passes over (no size, an unknown kind) do not count.
TEST_F(YRVProjectTest, MoreLayersThanADocumentHoldsAreRefusedNotDropped) {
  auto folders = [](int n, const std::string& extra = "") {
    std::string layers;
    // Folder layers with ids 1 to n, followed by `extra`.
    for (int i = 0; i < n; ++i) layers += Layer("type=\"folder\" id=\"" + std::to_string(i + 1) + "\"");
    return Doc(layers + extra);
  };
  // Two elements the reader passes over: an unknown type and a zero width.
  const std::string passedOver = Layer("type=\"hologram\"") + "<Layer width=\"0\" height=\"5\" type=\"8bpp\"/>";
  struct TCase {
    const char* what;
    std::string xml;
    int before;  // layers of the document an import adds to; 0: an open
    bool opens;
  };
  // The limit is 1024 layers; an import counts the layers the document already has.
  const TCase cases[] = {
      {"as many as a document holds", folders(1024, passedOver), 0, true},
      {"one more", folders(1025), 0, false},
      {"an import filling the document", folders(1022), 2, true},
      {"an import one past it", folders(1023), 2, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = NewEngine();
    engine->Initialize(33, 22, kLayer8bpp);
    engine->SetDpi(123);
    // Starts at 1 because Initialize already made one layer.
    for (int i = 1; i < c.before; ++i) {
      int at = 0;
      ASSERT_NE(engine->AddLayer8(&at, false), nullptr);
    }
    const int layersBefore = engine->layers.Count();
    std::u16string message;
    EXPECT_EQ(Open(engine.get(), c.xml, {}, c.before > 0, &message), c.opens);
    if (c.opens) {
      EXPECT_EQ(engine->layers.Count(), CMangaEngine::kMaxLayers);
      continue;
    }
    EXPECT_EQ(message, u"This file has more layers than a document can hold (1024).");
    EXPECT_EQ(engine->layers.Count(), layersBefore);
    EXPECT_EQ(engine->width, 33);
    EXPECT_EQ(engine->dpi, 123);
  }
}

TEST_F(YRVProjectTest, LayersSharingAnIdGetFreshOnes) {
  auto engine = NewEngine();
  // The first two layers have no id and would both read as 0.
  ASSERT_TRUE(Open(engine.get(), Doc(Layer("type=\"32bpp\"") + Layer("type=\"8bpp\"") +
                                     Layer("type=\"folder\" id=\"1\""))));
  ASSERT_EQ(engine->layers.Count(), 3);
  // The first keeps its id, the folder its own; the second gets the next free one.
  EXPECT_EQ(engine->LayerAt(0)->id, 0);
  // The second gets 2, the first id free after 0 and the folder's 1.
  EXPECT_EQ(engine->LayerAt(1)->id, 2);
  EXPECT_EQ(engine->LayerAt(2)->id, 1);
}

TEST_F(YRVProjectTest, MalformedCommonAttributesKeepWhatWasRead) {
  // Passed over as the format always has: the layer stays, with the values before.
  auto engine = NewEngine();
  ASSERT_TRUE(Open(engine.get(),
                   Doc(Layer("type=\"32bpp\" name=\"kept\" alpha=\"half\" visible=\"false\" id=\"3\""))));
  ASSERT_EQ(engine->layers.Count(), 1);
  const CMangaLayer* layer = engine->LayerAt(0);
  EXPECT_TRUE(layer->name == u"kept");
  EXPECT_TRUE(layer->visible);  // after the bad alpha: not applied
  // Neither visible nor id from the file is applied, while name is.
  EXPECT_NE(layer->id, 3);
}

}  // namespace
}  // namespace sarn
