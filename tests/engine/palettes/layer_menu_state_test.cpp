/*
 * Tests which layer menu entries are enabled. LayerEditMenuState and LayerConvertMenuState read
 * the active layer's kind, its lock flag, its halftone and whether the document has a selection,
 * together with a second flag that turns everything off when set. Tables per layer kind give the
 * expected flags. MaskCycle is checked separately as a toggle of the masking state.
 */
#include "engine/palettes/layer_menu_state.h"

#include <gtest/gtest.h>

#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {
namespace {

// A document whose active layer is of the kind asked, above a 32-bit layer.
class CKindDoc : public COpsDoc {
 public:
  // Adds one layer of the requested kind and makes it active; any kind not listed becomes a
  // folder.
  explicit CKindDoc(TLayerType kind) : COpsDoc(64, 64) {
    int index = -1;
    switch (kind) {
      case kLayer1bpp: doc.AddLayer1(&index, false); break;
      case kLayer8bpp: doc.AddLayer8(&index, false); break;
      case kLayer32bpp: doc.AddLayer32(&index, false, false); break;
      case kLayerVector: doc.AddLayerVector(&index, false); break;
      case kLayerText: doc.AddLayerText(&index, false); break;
      default: doc.AddLayerFolder(&index, false); break;
    }
    doc.SetActive(index);
  }
};

struct TEditRow {
  TLayerType kind;
  bool stretch, flip, rotate, expand, homogen, layerColor;
};

// Only 8-bit layers allow homogenising, 32-bit layers lose expand and layer colour, vector and
// text layers keep only stretch, and folders allow nothing.
const TEditRow kEditRows[] = {
    {kLayer1bpp, true, true, true, true, false, true},
    {kLayer8bpp, true, true, true, true, true, true},
    {kLayer32bpp, true, true, true, false, false, false},
    {kLayerVector, true, false, false, false, false, false},
    {kLayerText, true, false, false, false, false, false},
    {kLayerFolder, false, false, false, false, false, false},
};

TEST(LayerEditMenuState, EachKindWithAndWithoutASelection) {
  for (const TEditRow& r : kEditRows) {
    SCOPED_TRACE(r.kind);
    CKindDoc d(r.kind);
    TLayerEditMenuState s = LayerEditMenuState(&d.doc, false);
    EXPECT_TRUE(s.rotateMenu);
    EXPECT_EQ(s.stretch, r.stretch);
    EXPECT_EQ(s.flip, r.flip);
    EXPECT_EQ(s.rotate, r.rotate);
    EXPECT_EQ(s.expand, r.expand);
    EXPECT_EQ(s.homogen, r.homogen);
    EXPECT_EQ(s.layerColor, r.layerColor);
    // Merging is expected to follow the document's own CanCombineLayer and CanCombineFolder
    // answers.
    EXPECT_EQ(s.mergeDown, d.doc.CanCombineLayer());
    EXPECT_EQ(s.mergeFolder, d.doc.CanCombineFolder());
    // A selection takes away what changes the layer's size or turns it, not the
    // flips, homogenisation or colours.
    EXPECT_FALSE(DocumentHasSelection(&d.doc));
    d.SelectRect(2, 2, 4, 4);
    EXPECT_TRUE(DocumentHasSelection(&d.doc));
    s = LayerEditMenuState(&d.doc, false);
    EXPECT_TRUE(s.rotateMenu);
    EXPECT_FALSE(s.stretch);
    EXPECT_FALSE(s.rotate);
    EXPECT_FALSE(s.expand);
    EXPECT_EQ(s.flip, r.flip);
    EXPECT_EQ(s.homogen, r.homogen);
    EXPECT_EQ(s.layerColor, r.layerColor);
  }
}

// True if any entry is on; the tests below use it to check that everything is off.
bool AnyOn(const TLayerEditMenuState& s) {
  return s.mergeDown || s.mergeFolder || s.stretch || s.rotateMenu || s.flip || s.rotate || s.expand ||
         s.homogen || s.layerColor;
}
bool AnyOn(const TLayerConvertMenuState& s) {
  return s.to1 || s.to8 || s.to32 || s.fixHalftone || s.opaque || s.lineart;
}

TEST(LayerMenuState, NoDocumentLockedLayerOrTransformLeaveEverythingOff) {
  // A null document, the second flag set, or a locked active layer each turn every entry off.
  EXPECT_FALSE(AnyOn(LayerEditMenuState(nullptr, false)));
  EXPECT_FALSE(AnyOn(LayerConvertMenuState(nullptr, false)));
  for (const TEditRow& r : kEditRows) {
    SCOPED_TRACE(r.kind);
    CKindDoc d(r.kind);
    EXPECT_FALSE(AnyOn(LayerEditMenuState(&d.doc, true)));
    EXPECT_FALSE(AnyOn(LayerConvertMenuState(&d.doc, true)));
    d.Layer()->locked = true;
    EXPECT_FALSE(AnyOn(LayerEditMenuState(&d.doc, false)));
    EXPECT_FALSE(AnyOn(LayerConvertMenuState(&d.doc, false)));
  }
}

struct TConvertRow {
  TLayerType kind;
  bool to1, to8, to32, opaque, lineart;
};

TEST(LayerConvertMenuState, EachKind) {
  // Each pixel kind offers the other two pixel kinds, only 32-bit adds opaque and lineart, text
  // converts only to 32-bit, and vector and folder offer nothing.
  const TConvertRow rows[] = {
      {kLayer1bpp, false, true, true, false, false},   {kLayer8bpp, true, false, true, false, false},
      {kLayer32bpp, true, true, false, true, true},    {kLayerVector, false, false, false, false, false},
      {kLayerText, false, false, true, false, false},  {kLayerFolder, false, false, false, false, false},
  };
  for (const TConvertRow& r : rows) {
    SCOPED_TRACE(r.kind);
    CKindDoc d(r.kind);
    const TLayerConvertMenuState s = LayerConvertMenuState(&d.doc, false);
    EXPECT_EQ(s.to1, r.to1);
    EXPECT_EQ(s.to8, r.to8);
    EXPECT_EQ(s.to32, r.to32);
    EXPECT_EQ(s.opaque, r.opaque);
    EXPECT_EQ(s.lineart, r.lineart);
    EXPECT_FALSE(s.fixHalftone);
    // A halftone screen offers to fix it, on an 8-bit layer only.
    d.Layer()->halftoneType = kHalftoneCircle;
    // fixHalftone needs a halftone screen set, and only 8-bit layers offer it.
    EXPECT_EQ(LayerConvertMenuState(&d.doc, false).fixHalftone, r.kind == kLayer8bpp);
  }
}

TEST(MaskCycle, MaskAndInverseMaskFromEachState) {
  // Choosing the mask type already active while masking turns masking off; otherwise masking turns
  // on with type 1 for inverse and 0 for plain.
  struct {
    bool masking;
    int32_t type;
    bool invert;
    bool wantMasking;
    int32_t wantType;
  } const rows[] = {
      {false, 0, false, true, 0}, {false, 0, true, true, 1}, {true, 0, false, false, 0},
      {true, 0, true, true, 1},   {true, 1, false, true, 0}, {true, 1, true, false, 1},
      {false, 1, false, true, 0},
  };
  for (const auto& r : rows) {
    bool masking = r.masking;
    int32_t type = r.type;
    MaskCycle(r.invert, &masking, &type);
    EXPECT_EQ(masking, r.wantMasking) << r.masking << r.type << r.invert;
    EXPECT_EQ(type, r.wantType) << r.masking << r.type << r.invert;
  }
}

}  // namespace
}  // namespace sarn::testing
