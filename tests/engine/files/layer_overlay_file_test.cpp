/*
 * Tests how a layer's overlay materials are written to XML and packed records and read back.
 * SaveLayerOverlay writes one Material element per item under a Layer element, and for bitmaps a
 * record named by the prefix plus the item's list position. OpenLayerOverlay reads those elements,
 * appends the items to the target layer, and takes bitmap pixels from a CPackerDecode. The
 * OverlayFile fixture holds a two-layer engine, an XML document with one Layer element, and the
 * record bytes; RoundTrip chains the save, the packing in memory, the reopening and the read.
 * Other tests feed in hand-written XML or damaged records, and every failing read shown leaves no
 * item added.
 */
#include "engine/files/layer_overlay_file.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

// The attribute names of an element in order, joined by spaces.
std::string Names(const tinyxml2::XMLElement* e) {
  // Lists the attribute names in document order, so tests can pin down the order the writer uses.
  std::string out;
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    if (!out.empty()) out += ' ';
    out += a->Name();
  }
  return out;
}

CImage32 Picture(int w, int h) {
  CImage32 image(w, h);
  for (int y = 0; y < h; ++y) {
    // Alpha alternates by checkerboard: 255 where x + y is odd and 128 where it is even, so a
    // round trip must keep partial alpha.
    for (int x = 0; x < w; ++x) image.PixelSet(x, y, TBpp32(x * 3, y * 5, 77, (x + y) % 2 ? 255 : 128));
  }
  return image;
}

// Sets only the corners, colour and frame width; every other property keeps its default.
CMangaLayerOverlayProp Frame(double x0, double y0, double x1, double y1, TBpp32 colour, int fw) {
  CMangaLayerOverlayProp p;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  p.color = colour;
  p.fw = fw;
  return p;
}

// A document with one 32-bit layer to carry materials, and a second to read them into.
class OverlayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.Initialize(300, 200, kLayer32bpp));
    int index = 0;
    // After this call the original layer is at index 0 and the new one at index 1, as the two
    // LayerAt calls below rely on.
    ASSERT_NE(engine_.AddLayer32(&index, false, false), nullptr);
    source_ = engine_.LayerAt(0);
    target_ = engine_.LayerAt(1);
    source_->Initialize(300, 200);
    target_->Initialize(300, 200);
    // layer_ is the single Layer element under which SaveLayerOverlay writes and from which
    // OpenLayerOverlay reads.
    layer_ = doc_.NewElement("Layer");
    doc_.InsertEndChild(layer_);
  }

  // Saves the source layer's materials and reads them into the target layer.
  bool RoundTrip(const char* prefix) {
    // Save must finish the record file before TakeBytes moves its bytes out. bytes_ is a member,
    // so the buffer given to OpenMem stays alive for the later Get calls in a test. The
    // intermediate steps only EXPECT, so the read still runs after one of them fails.
    CPackerEncode packer;
    EXPECT_TRUE(packer.OpenMem());
    EXPECT_TRUE(SaveLayerOverlay(source_, layer_, &packer, prefix));
    EXPECT_TRUE(packer.Save());
    bytes_ = packer.TakeBytes();
    EXPECT_TRUE(records_.OpenMem(bytes_.data(), static_cast<int>(bytes_.size())));
    return OpenLayerOverlay(target_, layer_, &records_, prefix);
  }

  const tinyxml2::XMLElement* Material(int i) { return TiChildElement(layer_, "Material", i); }

  CMangaEngine engine_{nullptr, nullptr};
  CMangaLayer* source_ = nullptr;
  CMangaLayer* target_ = nullptr;
  tinyxml2::XMLDocument doc_;
  tinyxml2::XMLElement* layer_ = nullptr;
  std::vector<uint8_t> bytes_;
  CPackerDecode records_;
};

// The position is written truncated toward zero: 10.7 becomes 10 and -3.2 becomes -3, not -4. The
// scale and rotation are written exactly, and the bin name is the prefix followed by list position
// 0.
TEST_F(OverlayFile, BitmapPositionIsWrittenTruncated) {
  const CImage32 picture = Picture(150, 40);
  CMangaLayerOverlayProp p;
  p.x = 10.7;
  p.y = -3.2;
  p.mulx = 1.5;
  p.muly = 0.25;
  p.rot = 0.3;
  source_->overlay.AddImg(picture, p, false);
  ASSERT_TRUE(RoundTrip("layer0overlay"));

  const tinyxml2::XMLElement* m = Material(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Names(m), "type width height bpp x y mulx muly rot bin");
  EXPECT_EQ(Attribute(m, "type"), "bitmap");
  EXPECT_EQ(Attribute(m, "width"), "150");
  EXPECT_EQ(Attribute(m, "height"), "40");
  EXPECT_EQ(Attribute(m, "bpp"), "32");
  EXPECT_EQ(Attribute(m, "x"), "10");
  EXPECT_EQ(Attribute(m, "y"), "-3");
  EXPECT_EQ(Attribute(m, "mulx"), "1.5");
  EXPECT_EQ(Attribute(m, "muly"), "0.25");
  EXPECT_EQ(Attribute(m, "rot"), "0.3");
  EXPECT_EQ(Attribute(m, "bin"), "layer0overlay0");
  TPackerHeader header;
  // The record exists under that name, and its method field is checked as 1.
  ASSERT_TRUE(records_.Get("layer0overlay0", &header, nullptr, kPackerAnySize));
  EXPECT_EQ(header.method, 1u);

  ASSERT_EQ(target_->overlay.items.Count(), 1);
  const CMangaLayerOverlayData* back = target_->overlay.items[0];
  EXPECT_EQ(back->kind, kMaterialImage);
  EXPECT_EQ(back->prop.x, 10.0);
  EXPECT_EQ(back->prop.y, -3.0);
  EXPECT_EQ(back->prop.mulx, 1.5);
  EXPECT_EQ(back->prop.muly, 0.25);
  EXPECT_EQ(back->prop.rot, 0.3);
  ASSERT_EQ(back->image.Width(), 150);
  ASSERT_EQ(back->image.Height(), 40);
  // Checks all 6000 pixels, stopping at the first mismatch.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 150; ++x)
      ASSERT_EQ(back->image.PixelGet(x, y), picture.PixelGet(x, y)) << x << "," << y;
  }
}

// The written colour has no alpha attribute: the rectangle written with alpha 128 comes back as
// 255 with the same three channels, and red is written as 30, the third argument given to TBpp32.
TEST_F(OverlayFile, FramesKeepTheirShapeAndComeBackOpaque) {
  source_->overlay.AddFrame(Frame(1.5, 2, 120.25, 90, TBpp32(10, 20, 30, 128), 6), true, false);
  CMangaLayerOverlayProp poly = Frame(0, 0, 0, 0, TBpp32(200, 100, 50, 255), 3);
  poly.points = {{5, 6}, {70.5, 8}, {40, 99.125}};
  source_->overlay.AddFrame(poly, false, false);
  ASSERT_TRUE(RoundTrip("layer1overlay"));

  EXPECT_EQ(Names(Material(0)), "type x0 y0 x1 y1 fw red green blue");
  EXPECT_EQ(Attribute(Material(0), "red"), "30");
  EXPECT_EQ(Attribute(Material(0), "x1"), "120.25");
  // Polygon points are written as numbered x and y attribute pairs after num.
  EXPECT_EQ(Names(Material(1)), "type num x0 y0 x1 y1 x2 y2 fw red green blue");
  EXPECT_EQ(Attribute(Material(1), "num"), "3");
  EXPECT_EQ(Attribute(Material(1), "y2"), "99.125");
  // Frames have no record.
  EXPECT_FALSE(records_.Get("layer1overlay0", nullptr, nullptr, kPackerAnySize));
  EXPECT_FALSE(records_.Get("layer1overlay1", nullptr, nullptr, kPackerAnySize));

  ASSERT_EQ(target_->overlay.items.Count(), 2);
  const CMangaLayerOverlayProp& rect = target_->overlay.items[0]->prop;
  EXPECT_EQ(target_->overlay.items[0]->kind, kMaterialFrameRect);
  EXPECT_EQ(rect.x0, 1.5);
  EXPECT_EQ(rect.y0, 2.0);
  EXPECT_EQ(rect.x1, 120.25);
  EXPECT_EQ(rect.y1, 90.0);
  EXPECT_EQ(rect.fw, 6);
  EXPECT_EQ(rect.color, TBpp32(10, 20, 30, 255));
  const CMangaLayerOverlayProp& back = target_->overlay.items[1]->prop;
  EXPECT_EQ(target_->overlay.items[1]->kind, kMaterialFramePoly);
  EXPECT_EQ(back.points, poly.points);
  EXPECT_EQ(back.fw, 3);
  EXPECT_EQ(back.color, poly.color);
}

// Record numbers count all items, frames included: the frame at position 0 gets no record, and the
// two bitmaps get 1 and 2.
TEST_F(OverlayFile, RecordNamesFollowListPositions) {
  source_->overlay.AddFrame(Frame(0, 0, 10, 10, TBpp32(0, 0, 0, 255), 2), true, false);
  source_->overlay.AddImg(Picture(3, 3), CMangaLayerOverlayProp(), false);
  source_->overlay.AddImg(Picture(5, 2), CMangaLayerOverlayProp(), false);
  ASSERT_TRUE(RoundTrip("layer2overlay"));
  EXPECT_FALSE(records_.Get("layer2overlay0", nullptr, nullptr, kPackerAnySize));
  EXPECT_TRUE(records_.Get("layer2overlay1", nullptr, nullptr, kPackerAnySize));
  EXPECT_TRUE(records_.Get("layer2overlay2", nullptr, nullptr, kPackerAnySize));
  ASSERT_EQ(target_->overlay.items.Count(), 3);
  EXPECT_EQ(target_->overlay.items[1]->image.Width(), 3);
  EXPECT_EQ(target_->overlay.items[2]->image.Width(), 5);
  EXPECT_EQ(target_->overlay.items[2]->image.PixelGet(4, 1), Picture(5, 2).PixelGet(4, 1));
}

// Reading elements written by hand.
struct TReadCase {
  const char* what;
  const char* xml;  // the Material children of a Layer
  bool ok;
  int count;  // materials added
};

TEST_F(OverlayFile, ReadingHandWrittenElements) {
  // Missing attributes take their defaults. An empty polygon or an unknown type is skipped without
  // failing, and a bitmap is added even with no record file. A malformed or out-of-range number
  // fails the read, and so does a width of 32761.
  const TReadCase cases[] = {
      {"rectangle without a second corner", "<Material type=\"frameRect\" x0=\"5\" y0=\"6\"/>", true, 1},
      {"polygon without points", "<Material type=\"framePoly\" num=\"0\"/>", true, 0},
      {"polygon without num", "<Material type=\"framePoly\"/>", true, 0},
      {"unknown type", "<Material type=\"sticker\" x=\"1\"/>", true, 0},
      {"bitmap without a record", "<Material type=\"bitmap\" width=\"4\" height=\"4\"/>", true, 1},
      {"letters in fw", "<Material type=\"frameRect\" fw=\"wide\"/>", false, 0},
      {"fraction in an int", "<Material type=\"frameRect\" red=\"2.5\"/>", false, 0},
      {"letters in a coordinate", "<Material type=\"frameRect\" x0=\"1cm\"/>", false, 0},
      {"infinite coordinate", "<Material type=\"bitmap\" x=\"inf\"/>", false, 0},
      {"bitmap too wide", "<Material type=\"bitmap\" width=\"32761\" height=\"1\"/>", false, 0},
      {"negative bitmap size", "<Material type=\"bitmap\" width=\"-1\" height=\"1\"/>", false, 0},
      {"more points than the element holds", "<Material type=\"framePoly\" num=\"2000000000\"/>", false, 0},
      {"a bad element fails the others too",
       "<Material type=\"frameRect\"/><Material type=\"frameRect\" y1=\"?\"/>", false, 0},
  };
  for (const TReadCase& k : cases) {
    SCOPED_TRACE(k.what);
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse((std::string("<Layer>") + k.xml + "</Layer>").c_str()), tinyxml2::XML_SUCCESS);
    // The overlay is cleared before each case, so count measures that case alone.
    target_->overlay.Clear();
    // No record file is given, so only the XML is read.
    EXPECT_EQ(OpenLayerOverlay(target_, doc.RootElement(), nullptr, "layer0overlay"), k.ok);
    EXPECT_EQ(target_->overlay.items.Count(), k.count);
  }
  // The defaults of a rectangle: second corner (100, 100), width 4, opaque black.
  tinyxml2::XMLDocument doc;
  doc.Parse("<Layer><Material type=\"frameRect\" x0=\"5\" y0=\"6\"/></Layer>");
  target_->overlay.Clear();
  ASSERT_TRUE(OpenLayerOverlay(target_, doc.RootElement(), nullptr, "p"));
  const CMangaLayerOverlayProp& p = target_->overlay.items[0]->prop;
  EXPECT_EQ(p.x0, 5.0);
  EXPECT_EQ(p.y0, 6.0);
  EXPECT_EQ(p.x1, 100.0);
  EXPECT_EQ(p.y1, 100.0);
  EXPECT_EQ(p.fw, 4);
  EXPECT_EQ(p.color, TBpp32(0, 0, 0, 255));
}

// A polygon's points are found by their attribute names wherever they stand, in
// any order; names the writer never makes ("x01", "x-1", "x3" of a three-point
// polygon) do not count, and a point without its attributes is at (0, 0).
TEST_F(OverlayFile, PolygonPointsAreFoundByName) {
  // Each case sets out the attributes of one framePoly element, whether the read succeeds, and the
  // points expected.
  const struct {
    const char* what;
    const char* attributes;
    bool ok;
    std::vector<CVector2<double>> points;
  } cases[] = {
      {"in order", "num=\"2\" x0=\"1\" y0=\"2\" x1=\"3\" y1=\"4\"", true, {{1, 2}, {3, 4}}},
      {"shuffled", "y1=\"4\" x1=\"3\" num=\"2\" y0=\"2\" fw=\"1\" x0=\"1\"", true, {{1, 2}, {3, 4}}},
      {"names the writer never makes",
       "num=\"3\" x01=\"9\" x-1=\"9\" x3=\"9\" y-0=\"9\" xx=\"9\" x=\"9\" x1=\"1\"", true, {{0, 0}, {1, 0}, {0, 0}}},
      {"a point without attributes", "num=\"2\" x1=\"8\" y1=\"9\"", true, {{0, 0}, {8, 9}}},
      {"a damaged point", "num=\"2\" x0=\"1\" y0=\"2\" x1=\"3\" y1=\"4px\"", false, {}},
      {"a damaged point beyond num is not read", "num=\"1\" x0=\"1\" y0=\"2\" x1=\"bad\"", true, {{1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tinyxml2::XMLDocument doc;
    const std::string xml = std::string("<Layer><Material type=\"framePoly\" ") + c.attributes + "/></Layer>";
    ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    target_->overlay.Clear();
    ASSERT_EQ(OpenLayerOverlay(target_, doc.RootElement(), nullptr, "p"), c.ok);
    if (!c.ok) continue;
    ASSERT_EQ(target_->overlay.items.Count(), 1);
    EXPECT_EQ(target_->overlay.items[0]->prop.points, c.points);
  }

  // A polygon of as many points as a polygon may have comes back exactly, through
  // the text of a file; one more point is more than any writer makes.
  CMangaLayerOverlayProp poly = Frame(0, 0, 0, 0, TBpp32(1, 2, 3, 255), 2);
  // The values are quarter steps, which are exact binary fractions, so == holds after passing
  // through text; for example, i = 3 gives (1.5, 189.25) from 23757 % 1000 = 757.
  for (int i = 0; i < CMangaLayerOverlay::kMaxFramePoints; ++i)
    poly.points.push_back({i * 0.5, (i * 7919 % 1000) * 0.25});
  source_->overlay.AddFrame(poly, false, false);
  target_->overlay.Clear();
  ASSERT_TRUE(RoundTrip("layer0overlay"));
  ASSERT_EQ(target_->overlay.items.Count(), 1);
  EXPECT_EQ(target_->overlay.items[0]->prop.points, poly.points);
  // Serialising and parsing the document again checks that the number text written restores every
  // point exactly.
  const std::string text = XmlText(doc_);
  tinyxml2::XMLDocument read;
  ASSERT_TRUE(LoadXmlText(text.data(), text.size(), &read));
  target_->overlay.Clear();
  ASSERT_TRUE(OpenLayerOverlay(target_, read.RootElement(), &records_, "layer0overlay"));
  ASSERT_EQ(target_->overlay.items.Count(), 1);
  EXPECT_EQ(target_->overlay.items[0]->prop.points, poly.points);

  // Builds a polygon of kMaxFramePoints + 1 points, with every attribute present, to show the read
  // fails on the count alone.
  std::string past = "<Layer><Material type=\"framePoly\" num=\"" +
                     std::to_string(CMangaLayerOverlay::kMaxFramePoints + 1) + "\"";
  for (int i = 0; i <= CMangaLayerOverlay::kMaxFramePoints; ++i)
    past += " x" + std::to_string(i) + "=\"1\" y" + std::to_string(i) + "=\"2\"";
  past += "/></Layer>";
  target_->overlay.Clear();
  // Parsing again replaces the earlier contents of read.
  ASSERT_EQ(read.Parse(past.c_str()), tinyxml2::XML_SUCCESS);
  EXPECT_FALSE(OpenLayerOverlay(target_, read.RootElement(), nullptr, "p"));
  EXPECT_EQ(target_->overlay.items.Count(), 0);
}

TEST_F(OverlayFile, DamagedBitmapRecordFailsTheRead) {
  source_->overlay.AddImg(Picture(20, 20), CMangaLayerOverlayProp(), false);
  CPackerEncode packer;
  ASSERT_TRUE(packer.OpenMem());
  // The first packer is never saved; it only fills layer_ with a Material element whose bin is
  // "o0".
  ASSERT_TRUE(SaveLayerOverlay(source_, layer_, &packer, "o"));
  // A row blob cut short: a whole row number but only part of its pixels.
  const uint8_t cut[10] = {0};
  CPackerEncode damaged;
  ASSERT_TRUE(damaged.OpenMem());
  // A separate record file holds ten zero bytes under "o0", and the read takes its bitmap from
  // that file.
  ASSERT_TRUE(damaged.AddData(cut, 10, "o0", 1));
  ASSERT_TRUE(damaged.Save());
  CPackerDecode reader;
  ASSERT_TRUE(reader.OpenMem(damaged.Bytes().data(), static_cast<int>(damaged.Bytes().size())));
  EXPECT_FALSE(OpenLayerOverlay(target_, layer_, &reader, "o"));
  EXPECT_EQ(target_->overlay.items.Count(), 0);
}

TEST_F(OverlayFile, BitmapRecordThatDoesNotUnpackFailsTheRead) {
  source_->overlay.AddImg(Picture(20, 20), CMangaLayerOverlayProp(), false);
  CPackerEncode packer;
  ASSERT_TRUE(packer.OpenMem());
  ASSERT_TRUE(SaveLayerOverlay(source_, layer_, &packer, "o"));
  ASSERT_TRUE(packer.Save());
  std::vector<uint8_t> bytes = packer.TakeBytes();
  // The header stays sound; the deflate stream behind it is garbled.
  ASSERT_GT(bytes.size(), size_t(kPackerHeaderSize + 4));
  // Bytes from the third one after the header onward are flipped, so the header and the record
  // name stay readable.
  for (size_t i = kPackerHeaderSize + 2; i < bytes.size(); ++i) bytes[i] ^= 0x5A;
  CPackerDecode reader;
  ASSERT_TRUE(reader.OpenMem(bytes.data(), static_cast<int>(bytes.size())));
  ASSERT_FALSE(reader.Get("o0", nullptr, nullptr, kPackerAnySize));
  // Contains finds the record by name even though Get cannot unpack it.
  EXPECT_TRUE(reader.Contains("o0"));
  EXPECT_FALSE(reader.Contains("o1"));
  EXPECT_FALSE(OpenLayerOverlay(target_, layer_, &reader, "o"));
  EXPECT_EQ(target_->overlay.items.Count(), 0);
}

TEST_F(OverlayFile, ReadingAppendsAfterExistingMaterials) {
  target_->overlay.AddFrame(Frame(0, 0, 1, 1, TBpp32(0, 0, 0, 255), 1), true, false);
  source_->overlay.AddFrame(Frame(2, 2, 3, 3, TBpp32(0, 0, 0, 255), 1), true, false);
  ASSERT_TRUE(RoundTrip("q"));
  // The frame that was already present stays at position 0, and the frame that was read follows
  // it.
  ASSERT_EQ(target_->overlay.items.Count(), 2);
  EXPECT_EQ(target_->overlay.items[1]->prop.x0, 2.0);
}

}  // namespace
}  // namespace sarn
