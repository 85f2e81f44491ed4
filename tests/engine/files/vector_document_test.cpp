// Vector and text layers through the whole document: the two-file form, the
// single-file container, and the standalone vector-layer file.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/files/packer_decode.h"
#include "engine/files/rvl_file.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_project.h"
#include "engine/util/xml_util.h"
#include "tests/engine/files/vector_fixture.h"
#include "engine/util/atomic_file.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::AddEveryKind;
using testing_util::AddObject;
using testing_util::CScratchFolder;
using testing_util::ExpectSameObjects;

class VectorDocument : public ::testing::Test {
 protected:
  // Layer 1 is the vector layer VectorDocument adds above the 32-bit base layer; AddEveryKind
  // fills it and sets the stored count 40, which ExpectSameVectorLayer later expects back.
  void SetUp() override {
    engine_ = testing_util::VectorDocument(&system_);
    layer_ = engine_->LayerAt(1);
    AddEveryKind(layer_, engine_.get());
  }

  // Checks a document read back: still two layers, the vector layer's name and counter, every
  // object equal to the saved one, and each object's parent set to the engine that read it, not
  // the one that wrote it.
  void ExpectSameVectorLayer(CMangaEngine& back) {
    ASSERT_EQ(back.layers.Count(), 2);
    const CMangaLayer* read = back.LayerAt(1);
    ASSERT_EQ(read->type, kLayerVector);
    EXPECT_EQ(read->name, u"Objects");
    EXPECT_EQ(read->VectorCount(), 40);
    ExpectSameObjects(*layer_, *read);
    for (int i = 0; i < read->vectors.Count(); ++i) EXPECT_EQ(read->vectors.At(i)->parent, &back);
  }

  CMangaSystem system_;
  std::unique_ptr<CMangaEngine> engine_;
  CMangaLayer* layer_ = nullptr;
};

TEST_F(VectorDocument, EveryKindComesBackFromTheTwoFileForm) {
  std::string xml;
  std::vector<uint8_t> records;
  // The XML text and the binary records come out as separate buffers; the records are then opened
  // from memory, so no file is needed.
  ASSERT_TRUE(BuildYRVProject(engine_.get(), true, nullptr, &xml, &records, nullptr));
  CPackerDecode reader;
  ASSERT_TRUE(reader.OpenMem(records.data(), static_cast<int>(records.size())));
  auto back = std::make_unique<CMangaEngine>(nullptr, &system_);
  CYRVOpenInfo info;
  ASSERT_TRUE(OpenYRVProjectMem(back.get(), xml, reader, nullptr, &info, nullptr)) << xml;
  ExpectSameVectorLayer(*back);

  // Saved again, the document reads the same.
  std::string again;
  std::vector<uint8_t> records2;
  ASSERT_TRUE(BuildYRVProject(back.get(), true, nullptr, &again, &records2, nullptr));
  // Only the Layers subtree is compared, each printed from its own deep clone, so other parts of
  // the root element are not checked between the two saves.
  tinyxml2::XMLDocument a;
  tinyxml2::XMLDocument b;
  ASSERT_EQ(a.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
  ASSERT_EQ(b.Parse(again.c_str()), tinyxml2::XML_SUCCESS);
  auto layerText = [](tinyxml2::XMLDocument& d) {
    tinyxml2::XMLDocument copy;
    d.RootElement()->FirstChildElement("Layers")->DeepClone(&copy);
    tinyxml2::XMLPrinter p;
    copy.Print(&p);
    return std::string(p.CStr());
  };
  EXPECT_EQ(layerText(a), layerText(b));
}

TEST_F(VectorDocument, EveryKindComesBackFromTheContainer) {
  CScratchFolder dir;
  // The single-file container round trip goes through a real file in a scratch folder and uses the
  // same check as the two-file form.
  ASSERT_TRUE(SaveVYPProject(engine_.get(), dir.Wide("v.vyp"), true, nullptr));
  auto back = std::make_unique<CMangaEngine>(nullptr, &system_);
  CYRVOpenInfo info;
  ASSERT_TRUE(OpenVYPProject(back.get(), dir.Wide("v.vyp"), nullptr, &info, nullptr));
  ExpectSameVectorLayer(*back);
}

// A damaged object fails the open cleanly, with the message the user sees.
TEST_F(VectorDocument, DamagedObjectFailsTheOpen) {
  std::string xml;
  std::vector<uint8_t> records;
  ASSERT_TRUE(BuildYRVProject(engine_.get(), true, nullptr, &xml, &records, nullptr));
  // The pattern is 18 characters and the replacement keeps that length with a non-numeric x, so
  // only the rect's attribute becomes unreadable while the records stay valid.
  const size_t at = xml.find("type=\"rect\" x=\"10\"");
  ASSERT_NE(at, std::string::npos);
  xml.replace(at, 18, "type=\"rect\" x=\"1q\"");
  CPackerDecode reader;
  ASSERT_TRUE(reader.OpenMem(records.data(), static_cast<int>(records.size())));
  auto back = std::make_unique<CMangaEngine>(nullptr, &system_);
  CYRVOpenInfo info;
  EXPECT_FALSE(OpenYRVProjectMem(back.get(), xml, reader, nullptr, &info, nullptr));
  EXPECT_EQ(info.message, u"Failed to read the file");
  // The test expects a single layer on the engine afterwards, not the two of the saved document.
  EXPECT_EQ(back->layers.Count(), 1);
}

// The balloon of a text layer rides in its Layer element.
TEST_F(VectorDocument, TextLayerKeepsItsText) {
  int at = 0;
  // The new text layer is read back at index 2, after the base and vector layers.
  CMangaLayer* text = engine_->AddLayerText(&at, false);
  text->text.font = u"Serif";
  text->text.lines = {u"Line one", u"Line two"};
  text->text.align = 2;
  text->text.cs = 14.5;
  text->text.unit = 1;
  std::string xml;
  std::vector<uint8_t> records;
  ASSERT_TRUE(BuildYRVProject(engine_.get(), true, nullptr, &xml, &records, nullptr));
  CPackerDecode reader;
  ASSERT_TRUE(reader.OpenMem(records.data(), static_cast<int>(records.size())));
  auto back = std::make_unique<CMangaEngine>(nullptr, &system_);
  // A null open-info pointer is accepted here.
  ASSERT_TRUE(OpenYRVProjectMem(back.get(), xml, reader, nullptr, nullptr, nullptr));
  const CMangaLayer* read = back->LayerAt(2);
  ASSERT_EQ(read->type, kLayerText);
  EXPECT_EQ(read->text.lines, text->text.lines);
  EXPECT_EQ(read->text.font, u"Serif");
  EXPECT_EQ(read->text.align, 2);
  EXPECT_EQ(read->text.cs, 14.5);
  EXPECT_EQ(read->text.unit, 1);
}

TEST_F(VectorDocument, StandaloneFileKeepsEverythingButImagePixels) {
  CScratchFolder dir;
  ASSERT_TRUE(SaveVectorLayer(400, 300, layer_, dir.Wide("a.rvl")));
  const std::string text = dir.ReadFile("a.rvl");
  // rfind at position 0 tests that the file starts with the XML declaration and a VL root carrying
  // the canvas size; no bin= attribute may appear, as image pixels are not written.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VL w=\"400\" h=\"300\">", 0), 0u) << text;
  EXPECT_EQ(text.find("bin="), std::string::npos);

  auto back = testing_util::VectorDocument(&system_);
  CMangaLayer* target = back->LayerAt(1);
  // A rect placed beforehand shows that opening appends: the read objects are compared from index
  // 1 on.
  AddObject(target, back.get())->SetRect(0, 0, 5, 5);
  TVectorLayerCanvas canvas;
  ASSERT_TRUE(OpenVectorLayer(target, dir.Wide("a.rvl"), nullptr, nullptr, &canvas));
  EXPECT_EQ(canvas.width, 400);
  EXPECT_EQ(canvas.height, 300);
  // Objects already in the layer stay before the new ones.
  ASSERT_EQ(target->vectors.Count(), layer_->vectors.Count() + 1);
  for (int i = 0; i < layer_->vectors.Count(); ++i) {
    const CMangaVector& a = *layer_->vectors.At(i);
    const CMangaVector& b = *target->vectors.At(i + 1);
    if (a.prop.type == kVectorImage) {
      // No pixels: an image is left an object of no kind with its common values.
      EXPECT_EQ(b.prop.type, kVectorNone);
      EXPECT_EQ(b.prop.dpi, a.prop.dpi);
      continue;
    }
    // A text object is laid out again from its text.
    testing_util::ExpectSameObject(a, b, false);
  }
}

// An empty layer saves to a self-closing VL element holding only the size, and opens back to no
// objects with the canvas taken from w and h.
TEST(VectorLayerStandalone, EmptyLayerAndForeignFiles) {
  CMangaSystem system;
  auto engine = testing_util::VectorDocument(&system);
  CMangaLayer* layer = engine->LayerAt(1);
  CScratchFolder dir;
  ASSERT_TRUE(SaveVectorLayer(12, 34, layer, dir.Wide("e.rvl")));
  EXPECT_EQ(dir.ReadFile("e.rvl"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VL w=\"12\" h=\"34\"/>\n");
  TVectorLayerCanvas canvas;
  EXPECT_TRUE(OpenVectorLayer(layer, dir.Wide("e.rvl"), nullptr, nullptr, &canvas));
  EXPECT_EQ(layer->vectors.Count(), 0);
  EXPECT_EQ(canvas.width, 12);

  // A document's XML is no vector-layer file, nor is a missing or broken file.
  dir.WriteFile("d.rvl", "<Tavrik width='8' height='8'><Layers><Layer><S type='rect'/></Layer></Layers></Tavrik>");
  dir.WriteFile("b.rvl", "<VL><S type='rect'");
  dir.WriteFile("n.rvl", "<VL w='0' h='40000'><S type='rect' x='a'/></VL>");
  // Each failure leaves the layer empty and the canvas width at 0; n.rvl fails on its bad x even
  // though its size alone would open, as s.rvl shows below.
  for (const char* name : {"d.rvl", "b.rvl", "missing.rvl", "n.rvl"}) {
    EXPECT_FALSE(OpenVectorLayer(layer, dir.Wide(name), nullptr, nullptr, &canvas)) << name;
    EXPECT_EQ(layer->vectors.Count(), 0) << name;
    EXPECT_EQ(canvas.width, 0) << name;
  }
  // A size outside the canvas range names no canvas.
  dir.WriteFile("s.rvl", "<VL w='0' h='40000'/>");
  // Width 0 and height 40000 still open, but the canvas is reported as 0 by 0.
  EXPECT_TRUE(OpenVectorLayer(layer, dir.Wide("s.rvl"), nullptr, nullptr, &canvas));
  EXPECT_EQ(canvas.width, 0);
  EXPECT_EQ(canvas.height, 0);
}

TEST(VectorLayerStandalone, FailedWriteKeepsTheOldFile) {
  CMangaSystem system;
  auto engine = testing_util::VectorDocument(&system);
  CScratchFolder dir;
  dir.WriteFile("old.rvl", "previous");
  // The hook makes the atomic file refuse to open; it is cleared right after the call and before
  // any check, so it cannot leak into other tests.
  CAtomicFile::openHook = [](const std::u16string&) { return false; };
  EXPECT_FALSE(SaveVectorLayer(1, 1, engine->LayerAt(1), dir.Wide("old.rvl")));
  CAtomicFile::openHook = nullptr;
  EXPECT_EQ(dir.ReadFile("old.rvl"), "previous");
  // A path whose folder does not exist fails on its own, with no hook set.
  EXPECT_FALSE(SaveVectorLayer(1, 1, engine->LayerAt(1), dir.Wide("no/such/folder.rvl")));
}

}  // namespace
}  // namespace sarn
