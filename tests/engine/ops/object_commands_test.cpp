/*
 * Tests the vector-object commands on a layer of named rectangles built by CObjectDoc: delete,
 * duplicate, frame/rectangle/polygon conversions, stretch, selection, image add and layer import.
 * Each command returns false, or null, when it does not apply, and then leaves no undo step. Each
 * command that acts records one labelled step that Undo reverses, and the tests check that through
 * Names, Selected and LastLabel. ImportTest gives each import test its own temporary directory.
 * Its last test injects allocation failures step by step to show that a failed import leaves the
 * layer and history unchanged.
 */
#include "engine/ops/object_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "engine/files/rvl_file.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {
namespace {

// A document whose active layer is a vector layer holding n named rectangles.
class CObjectDoc : public COpsDoc {
 public:
  int layer = -1;
  // Rectangle i sits at x = 10*i, y = 20, size 40x30, and is named o followed by the single digit
  // i, so names stay distinct only for n up to 10.
  explicit CObjectDoc(int n) : COpsDoc(1000, 800) {
    doc.AddLayerVector(&layer, false);
    doc.SetActive(layer);
    for (int i = 0; i < n; ++i) {
      CMangaVector* o = List().add(nullptr);
      o->SetParent(&doc);
      o->SetRect(10 * i, 20, 40, 30);
      o->prop.type = kVectorRect;
      o->prop.name = std::u16string(u"o") + static_cast<char16_t>(u'0' + i);
    }
  }
  class_array_sel<CMangaVector, CMangaLayer::kMaxVectors>& List() { return doc.LayerAt(layer)->vectors; }
  // Sets both the list's current index and the selection's current so that commands see one
  // consistent current object.
  void Select(std::vector<int> picked, int current) {
    List().ClearSelection();
    for (int i : picked) List().SetSelected(i, true);
    List().current = current;
    List().selected.current = current;
  }
  std::u16string Names() {
    std::u16string out;
    for (int i = 0; i < List().Count(); ++i) out += List().At(i)->prop.name + u" ";
    return out;
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int i = 0; i < List().Count(); ++i)
      if (List().IsSelected(i)) out.push_back(i);
    return out;
  }
};

TEST(ObjectCommands, DeleteNamesOneOrManyAndUndoRestores) {
  struct Case {
    std::vector<int> picked;
    const char* label;
    const char16_t* left;
  };
  // Deleting one object and deleting several record different labels.
  for (const Case& c : {Case{{1}, "Vector (Delete)", u"o0 o2 "}, Case{{0, 2}, "Vector (Deletes)", u"o1 "}}) {
    CObjectDoc d(3);
    d.Select(c.picked, c.picked.back());
    ASSERT_TRUE(ObjectDelete(&d.doc, &d.undo));
    EXPECT_EQ(d.LastLabel(), c.label);
    EXPECT_EQ(d.Names(), c.left);
    EXPECT_EQ(d.Selected().size(), 1u);  // the list keeps one selection
    d.Undo();
    EXPECT_EQ(d.Names(), u"o0 o1 o2 ");
  }
}

TEST(ObjectCommands, DuplicatePutsTheCopyAfterTheCurrentAndSelectsIt) {
  CObjectDoc d(3);
  d.Select({0}, 0);
  ASSERT_TRUE(ObjectDuplicate(&d.doc, &d.undo));
  EXPECT_EQ(d.LastLabel(), "Vector (Copy)");
  EXPECT_EQ(d.Names(), u"o0 o0 o1 o2 ");
  EXPECT_EQ(d.List().current, 1);
  EXPECT_EQ(d.Selected(), std::vector<int>{1});
  EXPECT_EQ(d.List().At(1)->rect, d.List().At(0)->rect);
  d.Undo();
  EXPECT_EQ(d.Names(), u"o0 o1 o2 ");
}

TEST(ObjectCommands, FrameToFrameRectAndBackGivesCornersClockwiseFromTopLeft) {
  // Starts empty so the single frame added below is object 0 and the active object.
  CObjectDoc d(0);
  CMangaVector* o = d.List().add(nullptr);
  o->SetParent(&d.doc);
  // A rectangle entered counter-clockwise from the bottom-right.
  o->SetFrame({{110, 80}, {110, 20}, {10, 20}, {10, 80}}, 7);
  ASSERT_TRUE(ObjectIsRectFrame(o));
  ASSERT_TRUE(ObjectConvertFrameRect(&d.doc, &d.undo));
  EXPECT_EQ(d.LastLabel(), "Vector Convert");
  EXPECT_EQ(o->prop.type, kVectorFrameRect);
  // The corners span x 10 to 110 and y 20 to 80, giving a 100x60 rectangle at (10,20), whatever
  // order the points came in.
  EXPECT_EQ(o->rect, NRECT(10, 20, 100, 60));
  EXPECT_EQ(o->prop.lineWidth, 7);
  // The 3 passed here is the tool's width, which a converted frame rectangle does not take.
  ASSERT_TRUE(ObjectConvertFrame(&d.doc, &d.undo, 3));
  EXPECT_EQ(o->prop.type, kVectorFrame);
  const std::vector<CVector2<double>> want{{10, 20}, {110, 20}, {110, 80}, {10, 80}};
  ASSERT_EQ(o->points.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(o->points[i].x, want[i].x) << i;
    EXPECT_EQ(o->points[i].y, want[i].y) << i;
  }
  EXPECT_EQ(o->prop.lineWidth, 7);  // its own width, not the tool's
  d.Undo();
  d.Undo();
  EXPECT_EQ(d.List().At(0)->prop.type, kVectorFrame);
  // Two undos reach the frame as first entered, whose first point is the bottom-right corner at x
  // = 110.
  EXPECT_EQ(d.List().At(0)->points[0].x, 110);
}

TEST(ObjectCommands, ConversionsRefuseWhatTheyDoNotFit) {
  CObjectDoc d(2);
  d.Select({0}, 0);
  EXPECT_FALSE(ObjectConvertFrameRect(&d.doc, &d.undo));  // a rectangle
  EXPECT_FALSE(ObjectConvertFrame(&d.doc, &d.undo, 5));
  CMangaVector* o = d.List().At(1);
  o->SetFrame({{0, 0}, {50, 0}, {60, 40}, {0, 40}}, 4);
  d.Select({1}, 1);
  // The quad's right edge runs from (50,0) to (60,40), so it is not axis-aligned and cannot become
  // a frame rectangle.
  EXPECT_FALSE(ObjectConvertFrameRect(&d.doc, &d.undo));  // not a rectangle
  d.Select({0, 1}, 1);
  EXPECT_FALSE(ObjectConvertPolygon(&d.doc, &d.undo));  // two selected
  // None of the refused conversions recorded a step.
  EXPECT_FALSE(d.undo.CanUndo());
  d.Select({1}, 1);
  ASSERT_TRUE(ObjectConvertPolygon(&d.doc, &d.undo));
  EXPECT_EQ(o->prop.type, kVectorPolygon);
  ASSERT_TRUE(ObjectConvertFrame(&d.doc, &d.undo, 5));
  EXPECT_EQ(o->prop.type, kVectorFrame);
  // Unlike the frame-rectangle route, a polygon brought to a frame takes the width passed in.
  EXPECT_EQ(o->prop.lineWidth, 5);  // a polygon takes the tool's width
}

TEST(ObjectCommands, StretchFixedScalesTheSelectedInPlaceAsOneRecord) {
  CObjectDoc d(2);
  d.Select({1}, 1);
  // 200 percent across and 50 percent down on the 40x30 rectangle give 80x15. The fixed form keeps
  // x at 10, and object 0, not selected, is untouched.
  ASSERT_TRUE(ObjectStretch(&d.doc, &d.undo, 200, 50, true));
  EXPECT_EQ(d.LastLabel(), "Transform Vector");
  EXPECT_EQ(d.List().At(1)->rect, NRECT(10, 20, 80, 15));
  EXPECT_EQ(d.List().At(0)->rect, NRECT(0, 20, 40, 30));
  ASSERT_TRUE(ObjectStretch(&d.doc, &d.undo, 200, 50, false));
  // The second call is not fixed, and x doubles from 10 to 20, so its position is scaled as well
  // as its size.
  EXPECT_EQ(d.List().At(1)->rect.x, 20);
  d.Undo();
  d.Undo();
  EXPECT_EQ(d.List().At(1)->rect, NRECT(10, 20, 40, 30));
}

TEST(ObjectCommands, StretchPercentMustBeAFiniteNumberAboveZero) {
  struct Case {
    const char16_t* text;
    bool ok;
    double value;
  };
  // Surrounding spaces and a leading plus are accepted. Zero, negatives, text, empty input,
  // infinity, NaN, a value overflowing a double, and a trailing percent sign are refused.
  for (const Case& c : {Case{u"150", true, 150}, Case{u" 12.5 ", true, 12.5}, Case{u"+3", true, 3},
                        Case{u"0", false, 0}, Case{u"-20", false, 0}, Case{u"abc", false, 0},
                        Case{u"", false, 0}, Case{u"inf", false, 0}, Case{u"nan", false, 0},
                        Case{u"1e999", false, 0}, Case{u"10%", false, 0}}) {
    // v is only compared when parsing succeeds, so its -1 start value never reaches a check.
    double v = -1;
    EXPECT_EQ(ParseStretchPercent(c.text, &v), c.ok);
    if (c.ok) EXPECT_EQ(v, c.value);
  }
  CObjectDoc d(1);
  // The command itself refuses a zero or infinite percentage without recording anything.
  EXPECT_FALSE(ObjectStretch(&d.doc, &d.undo, 0, 50, true));
  EXPECT_FALSE(ObjectStretch(&d.doc, &d.undo, std::numeric_limits<double>::infinity(), 50, true));
  EXPECT_FALSE(d.undo.CanUndo());
}

TEST(ObjectCommands, SelectInverseAndAll) {
  CObjectDoc d(3);
  d.Select({1}, 1);
  ASSERT_TRUE(ObjectSelectInverse(&d.doc));
  EXPECT_EQ(d.Selected(), (std::vector<int>{0, 2}));
  // After inverting, the current index points at a selected object, here one of 0 and 2.
  EXPECT_TRUE(d.List().IsSelected(d.List().current));
  ASSERT_TRUE(ObjectSelectAll(&d.doc));
  EXPECT_EQ(d.Selected(), (std::vector<int>{0, 1, 2}));
  // Inverting everything leaves the current object selected.
  ASSERT_TRUE(ObjectSelectInverse(&d.doc));
  EXPECT_EQ(d.Selected().size(), 1u);
  // Selection changes record no undo steps.
  EXPECT_FALSE(d.undo.CanUndo());
}

TEST(ObjectCommands, CommandsRefuseARasterLayer) {
  // The plain COpsDoc's active layer is raster, so every object command must refuse it.
  COpsDoc d(100, 100);
  EXPECT_FALSE(ObjectDelete(&d.doc, &d.undo));
  EXPECT_FALSE(ObjectDuplicate(&d.doc, &d.undo));
  EXPECT_FALSE(ObjectSelectAll(&d.doc));
  CImage32 img;
  img.Resize(4, 4);
  EXPECT_EQ(ObjectAddImage(&d.doc, &d.undo, img, u"a.png"), nullptr);
  EXPECT_FALSE(d.undo.CanUndo());
}

TEST(ObjectCommands, AddImageTakesTheDocumentResolution) {
  CObjectDoc d(2);
  d.doc.dpi = 350;
  d.Select({0}, 0);
  CImage32 img;
  img.Resize(6, 4);
  CMangaVector* o = ObjectAddImage(&d.doc, &d.undo, img, u"pic.png");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(d.LastLabel(), "Vector (Add)");
  EXPECT_EQ(d.List().IndexOf(o), 1);
  EXPECT_EQ(o->prop.type, kVectorImage);
  EXPECT_EQ(o->prop.dpi, 350);
  EXPECT_EQ(o->prop.name, u"pic.png");
}

class ImportTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/objcmdXXXXXX";
    // mkdtemp replaces the XXXXXX in place and returns the new directory's path.
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::u16string Path(const char* name) {
    // Widens byte by byte, which is only right for ASCII paths like these.
    const std::string p = dir + "/" + name;
    return std::u16string(p.begin(), p.end());
  }
};

TEST_F(ImportTest, ThreeObjectFileReplacesFiveAndUndoBringsThemBack) {
  CObjectDoc source(3);
  const std::u16string path = Path("three.rvl");
  // Writes the three-object source layer to a file at the 1000x800 document size.
  ASSERT_TRUE(SaveVectorLayer(1000, 800, source.doc.LayerAt(source.layer), path));
  CObjectDoc d(5);
  for (int i = 0; i < 5; ++i) d.List().At(i)->prop.name = std::u16string(u"p") + static_cast<char16_t>(u'0' + i);
  // The import replaces all five p-named objects with the file's three, and gives each of them the
  // target document as parent.
  ASSERT_TRUE(ObjectImportLayer(&d.doc, &d.undo, path, nullptr));
  EXPECT_EQ(d.LastLabel(), "Vector (Import)");
  EXPECT_EQ(d.Names(), u"o0 o1 o2 ");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.List().At(i)->parent, &d.doc);
  EXPECT_EQ(d.Selected().size(), 1u);
  d.Undo();
  EXPECT_EQ(d.Names(), u"p0 p1 p2 p3 p4 ");
}

TEST_F(ImportTest, UnreadableFileLeavesLayerAndHistoryAlone) {
  const std::u16string bad = Path("bad.rvl");
  {
    // A truncated tag with a non-numeric coordinate, so reading it must fail.
    std::ofstream(dir + "/bad.rvl") << "<VL w=\"10\" h=\"10\"><S type=\"rect\" x=\"oops\"";
  }
  // A malformed file and a file that does not exist must both fail without touching the layer or
  // the history.
  for (const std::u16string& path : {bad, Path("missing.rvl")}) {
    CObjectDoc d(5);
    EXPECT_FALSE(ObjectImportLayer(&d.doc, &d.undo, path, nullptr));
    EXPECT_EQ(d.Names(), u"o0 o1 o2 o3 o4 ");
    EXPECT_FALSE(d.undo.CanUndo());
  }
}

// Memory that runs out anywhere on the import's way (reading the file, making the
// objects and their thumbnails, recording the step) fails it as a whole: the layer
// keeps its objects and the history has no step; an import that reports success
// met no shortage and brought every object.
TEST_F(ImportTest, MemoryRunningOutMidwayLeavesTheLayerAsItWas) {
  CObjectDoc source(3);
  const std::u16string path = Path("three.rvl");
  ASSERT_TRUE(SaveVectorLayer(1000, 800, source.doc.LayerAt(source.layer), path));
  int failed = 0;
  bool succeeded = false;
  // Each round the skip value moves the injected shortage later in the import, until one import
  // gets through or 200 rounds pass.
  for (int skip = 0; skip < 200 && !succeeded; ++skip) {
    SCOPED_TRACE(skip);
    CObjectDoc d(5);
    for (int i = 0; i < 5; ++i) d.List().At(i)->prop.name = std::u16string(u"p") + static_cast<char16_t>(u'0' + i);
    const CMemoryWatch watch;
    // The injection is turned off right after the import, so the checks below run with normal
    // allocation.
    NImageMallocFailNext(1, skip);
    const bool ok = ObjectImportLayer(&d.doc, &d.undo, path, nullptr);
    NImageMallocFailNext(0);
    // CMemoryWatch reports whether any shortage happened while it was alive, and success must
    // match having none.
    EXPECT_EQ(ok, !watch.Short());
    if (ok) {
      succeeded = true;
      EXPECT_EQ(d.Names(), u"o0 o1 o2 ");
      EXPECT_TRUE(d.undo.CanUndo());
    } else {
      ++failed;
      EXPECT_EQ(d.Names(), u"p0 p1 p2 p3 p4 ");
      EXPECT_FALSE(d.undo.CanUndo());
      // Even after a failure, the kept objects must still point at this document as their parent.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(d.List().At(i)->parent, &d.doc);
    }
  }
  EXPECT_TRUE(succeeded);
  // The failures reached past the file's reading into the objects' making.
  EXPECT_GT(failed, 3);
}

}  // namespace
}  // namespace sarn::testing
