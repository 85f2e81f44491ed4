// Documents that are damaged in part: folder links that name no folder, and layer
// records spoilt after some tiles or in their headers. What is whole opens; what is
// lost is named; what cannot be a document is still refused.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/tile_blob.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/util/bit_stream.h"
#include "tests/engine/files/damaged_fixture.h"
#include "tests/engine/files/doc_fixture.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CDocFixture;
using testing_util::CScratchFolder;
using testing_util::TBytes;
using testing_util::TDamage;

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderContent(const CScratchFolder& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Native())) {
    const std::string name = entry.path().filename().string();
    out[name] = folder.ReadFile(name);
  }
  return out;
}

std::vector<int> ParentIds(const CMangaEngine& engine) {
  std::vector<int> out;
  for (int i = 0; i < engine.layers.Count(); ++i) out.push_back(engine.LayerAt(i)->parentId);
  return out;
}

// The folder links as the XML gives them: every parentId is -1 or the id of a folder
// written after (above) the layer.
void ExpectSoundTreeInXml(const std::string& xml) {
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
  std::vector<const tinyxml2::XMLElement*> layers;
  for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement("Layers")->FirstChildElement("Layer");
       e; e = e->NextSiblingElement("Layer")) {
    layers.push_back(e);
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    const int parent = layers[i]->IntAttribute("parentId", -1);
    if (parent == -1) continue;
    bool found = false;
    for (size_t j = i + 1; j < layers.size() && !found; ++j) {
      found = layers[j]->IntAttribute("id") == parent && std::string(layers[j]->Attribute("type")) == "folder";
    }
    EXPECT_TRUE(found) << "layer " << i << " names " << parent;
  }
}

class DamagedDocument : public ::testing::Test, public CDocFixture {
 protected:
  std::unique_ptr<CMangaEngine> OpenMem(const std::string& xml, const TBytes& records, CYRVOpenInfo* info) {
    auto engine = NewEngine();
    CPackerDecode decode;
    static const uint8_t kNone = 0;
    decode.OpenMem(records.empty() ? &kNone : records.data(), static_cast<int>(records.size()));
    EXPECT_TRUE(OpenYRVProjectMem(engine.get(), xml, decode, nullptr, info, nullptr));
    return engine;
  }
};

// ---- folder links that name no folder

TEST_F(DamagedDocument, ParentsTheTableCannotHoldGoToTheTopLevel) {
  auto layer = [](const char* type, int id, int parent) {
    return "<Layer width=\"256\" height=\"256\" type=\"" + std::string(type) + "\" id=\"" + std::to_string(id) +
           "\" parentId=\"" + std::to_string(parent) + "\" name=\"l" + std::to_string(id) + "\"/>";
  };
  struct TCase {
    const char* what;
    std::string layers;  // bottom first
    std::vector<int> parents;
  };
  const TCase cases[] = {
      {"names no layer", layer("32bpp", 1, 9) + layer("folder", 2, -1), {-1, -1}},
      {"names a raster layer", layer("32bpp", 2, 1) + layer("8bpp", 1, -1), {-1, -1}},
      {"names a folder below", layer("folder", 1, -1) + layer("32bpp", 2, 1), {-1, -1}},
      {"two folders naming each other", layer("folder", 1, 2) + layer("folder", 2, 1), {2, -1}},
      {"names itself", layer("folder", 1, 1), {-1}},
      {"a sound tree stays",
       layer("1bpp", 5, 4) + layer("folder", 4, 3) + layer("32bpp", 2, 3) + layer("folder", 3, -1),
       {4, 3, 3, -1}},
      // A top-level layer ends the folder's block: the one below it cannot belong
      // to the folder any more.
      {"an orphan inside a folder's block",
       layer("32bpp", 3, 2) + layer("32bpp", 5, 9) + layer("32bpp", 4, 2) + layer("folder", 2, -1),
       {-1, -1, 2, -1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xml = "<Tavrik width=\"256\" height=\"256\"><Layers>" + c.layers + "</Layers></Tavrik>";
    CYRVOpenInfo info;
    auto engine = OpenMem(xml, {}, &info);
    EXPECT_EQ(ParentIds(*engine), c.parents);
    EXPECT_TRUE(info.damagedLayers.empty());

    // What is saved next is a tree the reader takes as it is.
    std::string saved;
    TBytes records;
    CYRVSaveInfo save;
    ASSERT_TRUE(BuildYRVProject(engine.get(), true, nullptr, &saved, &records, &save));
    ExpectSoundTreeInXml(saved);
    CYRVOpenInfo again;
    auto back = OpenMem(saved, records, &again);
    EXPECT_EQ(ParentIds(*back), c.parents);
  }

  // An import moves the ids and drops the same links.
  auto engine = NewEngine();
  engine->Initialize(256, 256, kLayer32bpp);
  engine->LayerAt(0)->id = 4;
  CPackerDecode none;
  static const uint8_t kNone = 0;
  none.OpenMem(&kNone, 0);
  CYRVOpenInfo import;
  import.import = true;
  ASSERT_TRUE(OpenYRVProjectMem(engine.get(),
                                "<Tavrik width=\"256\" height=\"256\"><Layers>" + layer("32bpp", 1, 7) +
                                    layer("32bpp", 2, 3) + layer("folder", 3, -1) + "</Layers></Tavrik>",
                                none, nullptr, &import, nullptr));
  EXPECT_EQ(ParentIds(*engine), (std::vector<int>{-1, -1, 8, -1}));
}

// A pair written by hand: the orphan keeps its pixels at the top level, and a save
// and a second open agree with the first.
TEST_F(DamagedDocument, HandWrittenPairWithDanglingParentsOpensAndSavesSound) {
  CScratchFolder folder;
  CImageTile32 pixels;
  ASSERT_TRUE(pixels.Resize(200, 100));
  pixels.PixelSet(150, 50, TBpp32(1, 2, 3, 255));
  CBitStream blob(1 << 16);
  ASSERT_TRUE(GetPackedTile2(pixels, &blob, true));
  CPackerEncode records;
  ASSERT_TRUE(records.Open(folder.Wide("hand.yrvbin")));
  ASSERT_TRUE(records.AddData(blob.Data(), blob.BytePos(), "ink", 0));
  ASSERT_TRUE(records.Save());
  folder.WriteFile("hand.yrv",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<Tavrik width=\"200\" height=\"100\" dpi=\"300\"><Layers active=\"0\">"
                   "<Layer type=\"32bpp\" width=\"200\" height=\"100\" id=\"1\" parentId=\"42\" name=\"orphan\" "
                   "bin=\"ink\" binType=\"2\"/>"
                   "<Layer type=\"8bpp\" width=\"200\" height=\"100\" id=\"2\" parentId=\"3\" name=\"under a tone\"/>"
                   "<Layer type=\"1bpp\" width=\"200\" height=\"100\" id=\"3\" name=\"tone\"/>"
                   "<Layer type=\"folder\" width=\"200\" height=\"100\" id=\"4\" name=\"box\"/>"
                   "</Layers></Tavrik>");
  const int length = static_cast<int>(folder.ReadFile("hand.yrvbin").size());
  auto engine = NewEngine();
  CYRVOpenInfo info;
  ASSERT_TRUE(OpenYRVProject(engine.get(), folder.Wide("hand.yrv"), folder.Wide("hand.yrvbin"), 0, length,
                             nullptr, &info, nullptr));
  ASSERT_EQ(engine->layers.Count(), 4);
  EXPECT_TRUE(engine->LayerAt(0)->name == u"orphan");
  EXPECT_EQ(ParentIds(*engine), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(engine->LayerAt(0)->img32.PixelGet(150, 50).Word(), TBpp32(1, 2, 3, 255).Word());
  EXPECT_EQ(engine->LayerIndent(0, nullptr), 0);
  EXPECT_TRUE(info.damagedLayers.empty());

  ASSERT_TRUE(SaveYRVProject(engine.get(), folder.Wide("saved.yrv"), true, nullptr));
  ExpectSoundTreeInXml(folder.ReadFile("saved.yrv"));
  auto back = NewEngine();
  ASSERT_TRUE(OpenYRVProject(back.get(), folder.Wide("saved.yrv"), folder.Wide("saved.yrvbin"), 0,
                             static_cast<int>(folder.ReadFile("saved.yrvbin").size()), nullptr, nullptr, nullptr));
  testing_util::ExpectSameDocument(*engine, *back);
}

// ---- damaged layer records

struct TBuilt {
  std::string xml;
  TBytes records;
};

class DamagedRecords : public DamagedDocument {
 protected:
  TBuilt Build(CMangaEngine* engine, bool zlib) {
    TBuilt b;
    CYRVSaveInfo info;
    EXPECT_TRUE(BuildYRVProject(engine, zlib, nullptr, &b.xml, &b.records, &info));
    return b;
  }
};

TEST_F(DamagedRecords, TheOtherLayersOpenWholeAndTheDamagedOneIsNamed) {
  struct TCase {
    const char* what;
    bool zlib;
    const char* record;  // the spoilt one
    TDamage damage;
    int layer;                            // the damaged layer's index
    std::vector<std::pair<int, int>> lost;  // its tiles that do not come back (col, row)
    bool all = false;                     // or all of them
  };
  const TCase cases[] = {
      {"blob cut short after two tiles", true, "layer1img", TDamage::kCutAfterTwoTiles, 1, {{2, 0}, {0, 1}}},
      {"zeros after two tiles", true, "layer1img", TDamage::kZerosAfterTwoTiles, 1, {{2, 0}, {0, 1}}},
      {"snappy tiles, cut short", false, "layer1img", TDamage::kCutAfterTwoTiles, 1, {{2, 0}, {0, 1}}},
      {"a snappy block of the right length with damaged data", false, "layer1img", TDamage::kSnappyDataOfTile2,
       1, {{2, 0}}},
      {"the record header's magic", true, "layer1img", TDamage::kRecordHeaderMagic, 1, {}, true},
      {"the record header's sizes", true, "layer1img", TDamage::kRecordHeaderSizes, 1, {}, true},
      // The first layer's record lies before the others: they are found behind it.
      {"the first record header", true, "layer0img", TDamage::kRecordHeaderMagic, 0, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto original = NewEngine();
    testing_util::PaintThreeLayers(original.get());
    const TBuilt sound = Build(original.get(), c.zlib);
    CScratchFolder folder;
    folder.WriteFile("page.vyp",
                     testing_util::ContainerBytes(sound.xml, testing_util::Spoil(sound.records, c.record, c.damage)));
    const auto before = FolderContent(folder);

    auto engine = NewEngine();
    CYRVOpenInfo info;
    ASSERT_TRUE(OpenVYPProject(engine.get(), folder.Wide("page.vyp"), nullptr, &info, nullptr));
    EXPECT_TRUE(info.message.empty());
    ASSERT_EQ(info.damagedLayers.size(), 1u);
    EXPECT_TRUE(info.damagedLayers[0] == original->LayerAt(c.layer)->name);
    // The open wrote nothing: the damaged file is as it was, with nothing beside it.
    EXPECT_EQ(FolderContent(folder), before);

    ASSERT_EQ(engine->layers.Count(), 3);
    EXPECT_EQ(engine->width, 300);
    EXPECT_EQ(engine->dpi, 350);
    for (int i = 0; i < 3; ++i) {
      if (i != c.layer) testing_util::ExpectSameLayer(*original->LayerAt(i), *engine->LayerAt(i), 300, 300);
    }
    // The damaged layer keeps its place and attributes, and the tiles that read.
    CMangaLayer* expected = original->LayerAt(c.layer);
    for (const auto& [col, row] : c.lost) expected->img32.TileDelete(col, row);
    if (c.all) {
      expected->img8.Clear();
      expected->img32.Clear();
    }
    testing_util::ExpectSameLayer(*expected, *engine->LayerAt(c.layer), 300, 300);

    // Saved again, the document is whole: what opened is what it holds now.
    const TBuilt resaved = Build(engine.get(), true);
    CYRVOpenInfo again;
    auto back = OpenMem(resaved.xml, resaved.records, &again);
    EXPECT_TRUE(again.damagedLayers.empty());
    testing_util::ExpectSameLayer(*engine->LayerAt(c.layer), *back->LayerAt(c.layer), 300, 300);
  }
}

// An import keeps what reads as well, with the layer named.
TEST_F(DamagedRecords, AnImportNamesTheDamagedLayer) {
  auto original = NewEngine();
  testing_util::PaintThreeLayers(original.get());
  const TBuilt sound = Build(original.get(), true);
  const TBytes spoilt = testing_util::Spoil(sound.records, "layer1img", TDamage::kCutAfterTwoTiles);
  auto engine = NewEngine();
  engine->Initialize(300, 300, kLayer32bpp);
  CPackerDecode decode;
  ASSERT_TRUE(decode.OpenMem(spoilt.data(), static_cast<int>(spoilt.size())));
  CYRVOpenInfo info;
  info.import = true;
  ASSERT_TRUE(OpenYRVProjectMem(engine.get(), sound.xml, decode, nullptr, &info, nullptr));
  EXPECT_EQ(engine->layers.Count(), 4);
  ASSERT_EQ(info.damagedLayers.size(), 1u);
  EXPECT_TRUE(info.damagedLayers[0] == u"inks");
  EXPECT_NE(engine->LayerAt(2)->img32.TileBits(1, 0), nullptr);
  EXPECT_EQ(engine->LayerAt(2)->img32.TileBits(2, 0), nullptr);
}

// Damage that leaves no layer, or hits the XML, the container or its header, is no
// document: the open fails as before, with no half-read document left in the engine.
TEST_F(DamagedRecords, FilesWithNothingLeftOrDamagedPartsAreRefused) {
  auto three = NewEngine();
  testing_util::PaintThreeLayers(three.get());
  const TBuilt sound = Build(three.get(), true);
  TBytes allLost = sound.records;
  for (const testing_util::TRawRecord& r : testing_util::SplitRecords(sound.records)) {
    if (r.name != "thumb") allLost[r.at + 2] = 'X';
  }
  // One layer, whose tile blob gives no tile: its tile size is spoilt.
  auto single = NewEngine();
  testing_util::PaintThreeLayers(single.get());
  single->layers.erase(2);
  single->layers.erase(0);
  const TBuilt one = Build(single.get(), true);
  TBytes tileSizeBad = one.records;
  {
    const auto records = testing_util::SplitRecords(tileSizeBad);
    const testing_util::TRawRecord* r = testing_util::FindRecord(records, "layer0img");
    ASSERT_NE(r, nullptr);
    tileSizeBad[r->at + kPackerHeaderSize + 4] = 64;
  }
  std::string badXml = sound.xml;
  badXml.replace(badXml.find("</Layers>"), 9, "</Layerz>");
  const std::string container = testing_util::ContainerBytes(sound.xml, sound.records);
  std::string badMagic = container;
  badMagic[3] = 'X';
  std::string badVersion = container;
  badVersion[8] = 1;
  std::string badLength = container;
  badLength[16] ^= 1;

  struct TCase {
    const char* what;
    std::string file;
  };
  const TCase cases[] = {
      {"every layer's record header", testing_util::ContainerBytes(sound.xml, allLost)},
      {"the only layer's tile size", testing_util::ContainerBytes(one.xml, tileSizeBad)},
      {"the XML part", testing_util::ContainerBytes(badXml, sound.records)},
      {"the container's magic", badMagic},
      {"the container's version", badVersion},
      {"the record part's length", badLength},
      {"the file cut short", container.substr(0, container.size() - 100)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchFolder folder;
    folder.WriteFile("page.vyp", c.file);
    auto engine = NewEngine();
    engine->Initialize(64, 32, kLayer1bpp);
    CYRVOpenInfo info;
    EXPECT_FALSE(OpenVYPProject(engine.get(), folder.Wide("page.vyp"), nullptr, &info, nullptr));
    EXPECT_TRUE(info.message == u"Failed to read the file");
    EXPECT_TRUE(info.damagedLayers.empty());
    EXPECT_EQ(engine->width, 64);
    EXPECT_EQ(engine->layers.Count(), 1);
  }
}

}  // namespace
}  // namespace sarn
