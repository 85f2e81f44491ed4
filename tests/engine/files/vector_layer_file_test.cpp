/*
 * Tests how a vector layer's objects are written as `S` elements by SaveVectorLayer and read back
 * by OpenVectorLayer. The fixture takes layer 1 of testing_util::VectorDocument as the layer under
 * test. Read wraps element text in an `<L>` root and parses it into that layer, One clears the
 * layer and expects exactly one object back, and Write saves the layer under a fresh `Layer`
 * element of a second XML document. The tests pin the attribute names and their order for each
 * kind, how odd or out-of-range values are read, that a refused list leaves the layer as it was,
 * the object limit, text objects, and pixel records passed through a packer.
 */
#include "engine/files/vector_layer_file.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/util/xml_util.h"
#include "tests/engine/files/vector_fixture.h"

namespace sarn {
namespace {

using testing_util::AddEveryKind;
using testing_util::AddObject;
using testing_util::ExpectSameObjects;

// The attribute names of an element in order, joined by spaces.
std::string Names(const tinyxml2::XMLElement* e) {
  std::string out;
  // Walks the attributes in document order, so the string pins the order the writer emitted them,
  // not just which are present.
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    // A space goes before each name but the first, so an element without attributes gives an empty
    // string.
    if (!out.empty()) out += ' ';
    out += a->Name();
  }
  return out;
}

// A document with an empty vector layer to read elements into.
class VectorLayerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read, One and Write all work on this layer, so every test starts from the document's empty
    // vector layer.
    engine_ = testing_util::VectorDocument(&system_);
    layer_ = engine_->LayerAt(1);
  }

  // Reads the `S` children of <L>body</L> into the layer.
  bool Read(const std::string& body, int* count = nullptr) {
    // Cleared first so one fixture can parse many bodies in a test; `<L>` is only a wrapper, so
    // the body's elements are its children.
    doc_.Clear();
    const std::string text = "<L>" + body + "</L>";
    // A parse failure is recorded, but the read still runs on whatever the document holds.
    EXPECT_EQ(doc_.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    // No packer, an empty record prefix and null for the remaining pointers, so only attributes
    // are read; `count` receives how many objects were added (0 when the list is refused).
    return OpenVectorLayer(layer_, doc_.RootElement(), nullptr, "", nullptr, nullptr, count);
  }
  // The one object read from a single `S` element.
  const CMangaVector& One(const std::string& s) {
    // Emptying the layer makes At(0) the object just read, whatever earlier calls left behind.
    layer_->vectors.clear();
    EXPECT_TRUE(Read(s)) << s;
    EXPECT_EQ(layer_->vectors.Count(), 1) << s;
    // The reference points into the layer and is valid only until the next One clears it, which is
    // why tests re-point `v` after each read.
    return *layer_->vectors.At(0);
  }
  // The `S` elements written for the layer, under a fresh element.
  tinyxml2::XMLElement* Write(CPackerEncode* packer = nullptr) {
    // Clearing the output document leaves this `Layer` as its only root, which lets tests reach it
    // again through out_.RootElement().
    out_.Clear();
    tinyxml2::XMLElement* parent = out_.NewElement("Layer");
    out_.InsertEndChild(parent);
    // The prefix names the pixel records of image and text objects; object 5 gets `layer1vector5`,
    // as PixelRecords checks.
    EXPECT_TRUE(SaveVectorLayer(layer_, parent, packer, "layer1vector"));
    return parent;
  }

  // Declared before engine_ so it is destroyed after it, since the engine was built with its
  // address.
  CMangaSystem system_;
  std::unique_ptr<CMangaEngine> engine_;
  // Borrowed from engine_, which owns it.
  CMangaLayer* layer_ = nullptr;
  // Input of Read; out_ below holds what Write produced, so a test can write and read without one
  // overwriting the other.
  tinyxml2::XMLDocument doc_;
  tinyxml2::XMLDocument out_;
};

// The first object keeps its default colour and writes no `c`; the second is transparent black,
// which writes `c` first, as six hex digits with no alpha.
TEST_F(VectorLayerFile, CommonAttributesAndTheirOrder) {
  CMangaVector* black = AddObject(layer_, engine_.get());
  black->SetRect(1, 2, 3, 4);
  CMangaVector* clear = AddObject(layer_, engine_.get());
  clear->SetRect(1, 2, 3, 4);
  clear->prop.color = TBpp32(0u);
  // Stored as UTF-16 and expected below as its UTF-8 bytes in the `name` attribute.
  clear->prop.name = u"\u7DDA";
  tinyxml2::XMLElement* parent = Write();
  tinyxml2::XMLElement* s0 = parent->FirstChildElement("S");
  tinyxml2::XMLElement* s1 = s0->NextSiblingElement("S");
  EXPECT_EQ(Names(s0), "aa name visible alpha type x y w h");
  EXPECT_EQ(Names(s1), "c aa name visible alpha type x y w h");
  EXPECT_EQ(Attribute(s1, "c"), "000000");
  EXPECT_EQ(Attribute(s1, "name"), "\xE7\xB7\x9A");
  // Transparent black comes back opaque.
  EXPECT_EQ(One("<S c='000000' type='rect'/>").prop.color.Word(), 0xFF000000u);
}

// One object of each kind in a known order; a stroke writes no `type` at all, and an object of no
// kind writes only the four common attributes.
TEST_F(VectorLayerFile, KindAttributesAsWritten) {
  CMangaVector* stroke = AddObject(layer_, engine_.get());
  // Width 5.9 is written as `r` 5, cut rather than rounded; the single point writes as
  // x,y,pressure.
  stroke->SetStroke({{12, 30.5, 0.75}}, 5.9, 0.0, true);
  CMangaVector* faint = AddObject(layer_, engine_.get());
  // Unlike the first stroke, this one writes `m` and `a`: its third argument is 0.5 rather than
  // 0.0, and its alpha of 128 appears both as `a` and as `alpha`.
  faint->SetStroke({}, 2, 0.5, true);
  faint->prop.alpha = 128;
  CMangaVector* rect = AddObject(layer_, engine_.get());
  rect->SetRect(1, 2, 3, 4);
  CMangaVector* round = AddObject(layer_, engine_.get());
  round->SetRect(1, 2, 3, 4);
  // Rounding adds `round` and `roundRate` after the four sizes.
  round->prop.round = true;
  round->prop.roundRate = 0.5;
  CMangaVector* frect = AddObject(layer_, engine_.get());
  // A frame rectangle writes its line width `r` between `type` and the position.
  frect->SetFrameRect(1, 2, 3, 4, 2);
  CMangaVector* poly = AddObject(layer_, engine_.get());
  // The second y, 1/3, is written to three decimals as 0.333.
  poly->SetPolygon({{1, 2}, {2.5, 1.0 / 3}}, false, 1.0);
  CMangaVector* comic = AddObject(layer_, engine_.get());
  // A comic object writes the page template attributes; their default values are checked at the
  // end.
  comic->SetComic(u"Guide");
  CMangaVector* none = AddObject(layer_, engine_.get());
  // No kind is set, so only the common attributes are written.
  none->prop.name = u"nothing";

  const char* kCommon = "aa name visible alpha";
  const std::vector<std::string> expected = {
      " r p", " r m a p", " type x y w h", " type x y w h round roundRate", " type r x y w h",
      " type oddEven p", " type innerWidth innerHeight outerWidth outerHeight cutSize open openOffset", ""};
  // Elements come out in the order the objects were added.
  tinyxml2::XMLElement* s = Write()->FirstChildElement("S");
  for (const std::string& tail : expected) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Names(s), kCommon + tail);
    s = s->NextSiblingElement("S");
  }
  // Back to the first element to check values rather than names.
  s = out_.RootElement()->FirstChildElement("S");
  EXPECT_EQ(Attribute(s, "r"), "5");
  EXPECT_EQ(Attribute(s, "p"), "12,30.5,0.75");
  s = s->NextSiblingElement("S");
  EXPECT_EQ(Attribute(s, "a"), "128");
  EXPECT_EQ(Attribute(s, "alpha"), "128");
  EXPECT_EQ(Attribute(s, "p"), "");
  // Steps past the plain rectangle to the rounded one.
  s = s->NextSiblingElement("S")->NextSiblingElement("S");
  EXPECT_EQ(Attribute(s, "roundRate"), "0.5");
  // Steps past the frame rectangle to the polygon.
  s = s->NextSiblingElement("S")->NextSiblingElement("S");
  EXPECT_EQ(Attribute(s, "p"), "1,2,2.5,0.333");
  s = s->NextSiblingElement("S");
  // The default page template.
  for (auto [name, value] : {std::pair{"innerWidth", "18"}, {"innerHeight", "27"}, {"outerWidth", "22"},
                             {"outerHeight", "31"}, {"cutSize", "0.3"}, {"open", "false"}, {"openOffset", "0"}}) {
    // Compared as text, so `0.3` and `false` also pin how numbers and booleans are formatted.
    EXPECT_EQ(Attribute(s, name), value) << name;
  }
}

// What single elements read as.
TEST_F(VectorLayerFile, ReadingElements) {
  // A negative width moves x back by it: x 50 with w -20 gives x 30 and width 20; r 3.9 is cut to
  // a line width of 3.
  const CMangaVector* v = &One("<S type='frect' x='50' w='-20' y='5' h='8' r='3.9'/>");
  EXPECT_EQ(v->prop.type, kVectorFrameRect);
  EXPECT_EQ(v->rect.x, 30);
  EXPECT_EQ(v->rect.width, 20);
  EXPECT_EQ(v->prop.lineWidth, 3);

  // Kind names must match exactly: a different case or a trailing space gives no kind, yet the
  // element still adds an object.
  EXPECT_EQ(One("<S type='Rect' x='5'/>").prop.type, kVectorNone);
  EXPECT_EQ(One("<S type='rect '/>").prop.type, kVectorNone);
  // An unknown kind still reads the common attributes.
  EXPECT_EQ(One("<S type='unknown' name='n'/>").prop.name, u"n");

  // An odd count of numbers: the last x gets y 0, so 1,2,3 gives the points (1,2) and (3,0).
  v = &One("<S type='poly' p='1,2,3'/>");
  ASSERT_EQ(v->points.size(), 2u);
  EXPECT_EQ(v->points[1].x, 3);
  EXPECT_EQ(v->points[1].y, 0);
  // Empty fields between commas are passed over, leaving 1 and 2 as one point.
  v = &One("<S type='poly' p=',,1,,2,,'/>");
  ASSERT_EQ(v->points.size(), 1u);
  EXPECT_EQ(v->points[0].x, 1);
  EXPECT_EQ(v->points[0].y, 2);

  // A line takes neither `round` nor `roundRate`; it keeps 0.5, against the 1.0 a rectangle keeps
  // below.
  v = &One("<S type='line' p='0,0,5,5' r='2' round='true' roundRate='0.9'/>");
  EXPECT_EQ(v->prop.type, kVectorLine);
  EXPECT_DOUBLE_EQ(v->prop.roundRate, 0.5);
  EXPECT_FALSE(v->prop.round);

  // Positions are cut toward zero: 10.9 gives 10 and -10.9 gives -10.
  v = &One("<S type='rect' x='10.9' y='-10.9'/>");
  EXPECT_EQ(v->rect.x, 10);
  EXPECT_EQ(v->rect.y, -10);
  EXPECT_FALSE(v->prop.round);
  EXPECT_DOUBLE_EQ(v->prop.roundRate, 1.0);

  // alpha keeps the low byte, so 300 - 256 = 44; a fraction such as 12.5 leaves the default 255.
  EXPECT_EQ(One("<S alpha='300'/>").prop.alpha, 44);
  EXPECT_EQ(One("<S alpha='12.5'/>").prop.alpha, 255);
  // Booleans: `True` and `1` read as false, while an empty value leaves visible at true.
  EXPECT_FALSE(One("<S aa='True'/>").prop.aa);
  EXPECT_TRUE(One("<S visible=''/>").prop.visible);
  EXPECT_FALSE(One("<S visible='1'/>").prop.visible);
  // With eight hex digits the leading alpha byte is dropped and the colour reads as opaque.
  EXPECT_EQ(One("<S c='80ff0000'/>").prop.color.Word(), 0xFFFF0000u);
  EXPECT_DOUBLE_EQ(One("<S type='ellipse' rot='0.5'/>").rotation, 0.5);

  // No type: a stroke (so is an object of no kind once written).
  v = &One("<S r='4.5' m='0.25' a='7' p='1,2,0.5,3'/>");
  EXPECT_EQ(v->prop.type, kVectorStroke);
  // r 4.5 is cut to 4; `a` does not set alpha on read, which stays 255.
  EXPECT_EQ(v->prop.lineWidth, 4);
  EXPECT_DOUBLE_EQ(v->prop.minWidthRate, 0.25);
  EXPECT_EQ(v->prop.alpha, 255);
  // Points come in triples x,y,pressure: 1,2,0.5 and then 3 with y and pressure 0.
  ASSERT_EQ(v->strokePoints.size(), 2u);
  EXPECT_EQ(v->strokePoints[1].x, 3);
  EXPECT_EQ(v->strokePoints[1].pressure, 0);

  // A comic object keeps its name, and its template is all zero when no template attribute is
  // given.
  v = &One("<S type='comic' name='Guide'/>");
  EXPECT_EQ(v->prop.type, kVectorComic);
  EXPECT_EQ(v->prop.name, u"Guide");
  EXPECT_TRUE(v->prop.comic == (TComicTemplate{0, 0, 0, 0, 0, false, 0}));
  // `TRUE` is not `true`, so open stays false.
  EXPECT_FALSE(One("<S type='comic' open='TRUE'/>").prop.comic.open);

  // An image element with no pixel record reads as no kind, with zoom 0, repeat 1 and dpi 600.
  v = &One("<S type='img' bpp='32' width='10' height='10'/>");
  EXPECT_EQ(v->prop.type, kVectorNone);
  EXPECT_EQ(v->prop.zoomx, 0.0);
  EXPECT_EQ(v->prop.repeatx, 1);
  EXPECT_EQ(v->prop.dpi, 600);
  // A negative dpi leaves the 600 default.
  EXPECT_EQ(One("<S type='img' dpi='-3'/>").prop.dpi, 600);
  EXPECT_EQ(One("<S type='img' dpi='72' repeatx='4'/>").prop.repeatx, 4);
}

// A damaged number refuses the list, and the layer keeps exactly what it held.
TEST_F(VectorLayerFile, DamagedElementsLeaveTheLayerAsItWas) {
  // The one object held before each read; it must still be there, and selected, after every
  // refused list.
  CMangaVector* kept = AddObject(layer_, engine_.get());
  kept->SetRect(1, 2, 3, 4);
  // Each value is malformed, not finite, or beyond a range the reader allows, including sizes
  // whose sums with positions would overflow.
  for (const char* s : {"<S type='rect' x='abc'/>", "<S type='rect' x='1e20'/>", "<S type='rect' w='inf'/>",
                        "<S type='rect' h='nan'/>", "<S type='poly' p='1,a'/>", "<S type='line' r='1 '/>",
                        "<S p='1,2,3,4,5,x'/>", "<S type='frect' x='-2147483000' w='-2000'/>",
                        "<S type='comic' cutSize='3cm'/>", "<S type='ellipse' rot='1e999'/>",
                        "<S type='img' width='0'/>", "<S type='img' height='32761'/>",
                        "<S type='img' dpi='2.5'/>", "<S type='img' zoomx='x'/>",
                        "<S type='text' width='-1'/>",
                        // Beyond any page: sums of positions and sizes would overflow.
                        "<S type='rect' x='-2147483648' w='2147483647'/>", "<S type='line' r='2147483647'/>",
                        "<S type='poly' p='1,1,1e300,-1e300'/>", "<S type='img' x='300000000'/>"}) {
    // Started at -1 so a reader that leaves count untouched would be caught.
    int count = -1;
    // A valid rect is read before `s`, so this shows the whole list is dropped, not only the bad
    // element.
    EXPECT_FALSE(Read(std::string("<S type='rect'/>") + s, &count)) << s;
    EXPECT_EQ(count, 0) << s;
    ASSERT_EQ(layer_->vectors.Count(), 1) << s;
    EXPECT_EQ(layer_->vectors.At(0), kept);
    EXPECT_TRUE(layer_->vectors.IsSelected(0));
  }
}

TEST_F(VectorLayerFile, ObjectsAreAppendedUntilTheLayerIsFull) {
  std::string body;
  // The `<Other/>` siblings are passed over and add nothing.
  for (int i = 0; i < 30; ++i) body += "<S type='rect' x='" + std::to_string(i) + "'/><Other/>";
  int count = 0;
  ASSERT_TRUE(Read(body, &count));
  EXPECT_EQ(count, 30);
  // Adds 970 more, so the layer holds 1000 before the second read.
  for (int i = 30; i < 1000; ++i) AddObject(layer_, engine_.get())->SetRect(0, 0, 1, 1);
  ASSERT_TRUE(Read(body, &count));
  // The layer stops at 1024 objects: 1000 + 24, so the rest of the list is not added, yet the read
  // still succeeds.
  EXPECT_EQ(count, 24);
  EXPECT_EQ(layer_->vectors.Count(), 1024);
  // Appended objects keep file order: the first new one has x 0 and the last x 23.
  EXPECT_EQ(layer_->vectors.At(1000)->rect.x, 0);
  EXPECT_EQ(layer_->vectors.At(1023)->rect.x, 23);
}

TEST_F(VectorLayerFile, TextObjectProperties) {
  // The name comes from the first line and the `name` attribute is ignored; `pixel` reads as unit
  // 1 and `right` as align 2.
  const CMangaVector* v = &One(
      "<S type='text' name='ignored' font='Nowhere Sans' unit='pixel' align='right' ofsx='12.7' ofsy='-3'>"
      "<Line text='Hello'/><Line text='World'/></S>");
  EXPECT_EQ(v->prop.type, kVectorText);
  EXPECT_EQ(v->prop.name, u"Hello");
  EXPECT_EQ(v->balloon.lines, (std::vector<std::u16string>{u"Hello", u"World"}));
  EXPECT_EQ(v->balloon.font, u"Nowhere Sans");
  // No charset or character spacing attributes are given, so both stay 0.
  EXPECT_EQ(v->balloon.charset, 0u);
  EXPECT_EQ(v->balloon.unit, 1);
  EXPECT_EQ(v->balloon.align, 2);
  EXPECT_EQ(v->balloon.cs, 0.0);
  // ofsx 12.7 is cut to 12 and becomes the object's x; ofsy -3 its y.
  EXPECT_EQ(v->rect.x, 12);
  EXPECT_EQ(v->rect.y, -3);
  // Without edge attributes the edge is 0 pixels wide and white.
  EXPECT_EQ(v->balloon.edgePixel, 0);
  EXPECT_EQ(v->balloon.edgeColor.Word(), 0xFFFFFFFFu);

  // Here `px` and `left` read as 0, and with no Line children the name is empty.
  v = &One("<S type='text' unit='px' align='left' cs='12' cm='x' lm='3' edgePixel='2' ofsx='q' ofsy='4'/>");
  EXPECT_EQ(v->prop.name, u"");
  EXPECT_EQ(v->balloon.unit, 0);
  EXPECT_EQ(v->balloon.align, 0);
  // cs read; cm is no number, so it and the numbers after it keep their values.
  EXPECT_EQ(v->balloon.cs, 12.0);
  EXPECT_EQ(v->balloon.cm, 0.0);
  EXPECT_EQ(v->balloon.lm, 0.0);
  EXPECT_EQ(v->balloon.edgePixel, 0);
  EXPECT_EQ(v->rect.x, 0);
  EXPECT_EQ(v->rect.y, 0);

  // Written back: right reads as end and is written "bottom"; no edge, no edge words.
  CMangaVector* text = layer_->vectors.At(0);
  text->balloon.align = 2;
  tinyxml2::XMLElement* s = Write()->FirstChildElement("S");
  // After the text block come the offset, the pixel size and bpp; with edgePixel 0 no edge
  // attributes are written.
  EXPECT_EQ(Names(s),
            "aa name visible alpha type font unit cs lm cm column bold italic strike under align rotRad ofsx "
            "ofsy width height bpp");
  EXPECT_EQ(Attribute(s, "align"), "bottom");
  // Unit 0, read from `px`, is written as `pt`.
  EXPECT_EQ(Attribute(s, "unit"), "pt");
}

// Image and text pixels travel in records named after the object's index.
TEST_F(VectorLayerFile, PixelRecords) {
  // AddEveryKind fills indices 0 onward; among them index 5 carries a pixel record and index 0
  // none.
  AddEveryKind(layer_, engine_.get());
  CMangaVector* empty = AddObject(layer_, engine_.get());
  // Resized but never drawn on, 33 x 12, then placed at (7, 8).
  CImageTile32 clear;
  clear.Resize(33, 12);
  empty->SetImg32(clear, kVectorImage);
  empty->SetOffset(7, 8);

  CPackerEncode packer;
  // A memory packer, so the finished records can go straight to a decoder.
  ASSERT_TRUE(packer.OpenMem());
  tinyxml2::XMLElement* parent = Write(&packer);
  // The bytes are taken once Save has completed the stream.
  ASSERT_TRUE(packer.Save());
  const std::vector<uint8_t> bytes = packer.Bytes();
  // The record name is the prefix given to Write followed by the object's index.
  EXPECT_EQ(Attribute(TiChildElement(parent, "S", 5), "bin"), "layer1vector5");
  // An object without pixels gets no `bin`, which reads as an empty string.
  EXPECT_EQ(Attribute(TiChildElement(parent, "S", 0), "bin"), "");

  CPackerDecode records;
  ASSERT_TRUE(records.OpenMem(bytes.data(), static_cast<int>(bytes.size())));
  CMangaLayer* other = engine_->LayerAt(0);
  int at = 0;
  // A second vector layer in the same engine, so the source layer stays for comparison.
  CMangaLayer* target = engine_->AddLayerVector(&at, false);
  ASSERT_NE(target, nullptr);
  // Reads the elements written above with the same prefix, looking each `bin` name up in the
  // decoded records.
  ASSERT_TRUE(OpenVectorLayer(target, parent, &records, "layer1vector", nullptr, nullptr, nullptr));
  (void)other;
  ExpectSameObjects(*layer_, *target);
  // An image without ink stays an image of its size.
  const CMangaVector* back = target->vectors.At(target->vectors.Count() - 1);
  EXPECT_EQ(back->prop.type, kVectorImage);
  EXPECT_EQ(back->rect.x, 7);
  EXPECT_EQ(back->rect.width, 33);
  EXPECT_EQ(back->rect.height, 12);
}

}  // namespace
}  // namespace sarn
