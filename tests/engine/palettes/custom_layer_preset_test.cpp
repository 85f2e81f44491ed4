/*
 * Tests custom layer presets, a fixed array of kCustomLayerSlots entries. They are saved to and
 * loaded from one config section as keys carrying the slot number, and captioned for menus and
 * lists. A mode code table maps them to layer modes, CustomLayerFromLayer builds one from an
 * existing layer, and AddCustomLayer adds a matching layer through the document hub as one undo
 * step. The AddCustomLayer tests use a fresh ops document each time and inspect the layer that
 * became active.
 */
#include "engine/palettes/custom_layer_preset.h"

#include <gtest/gtest.h>

#include "engine/util/config_file.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {
namespace {

constexpr const char* kSection = "LayerWindow";

// Returns the key names stored in the section, in stored order; when the section is missing the
// result is empty.
std::vector<std::string> KeyNames(const CConfigFile& c) {
  std::vector<std::string> out;
  int folder = -1;
  if (!c.FolderExists(kSection, folder)) return out;
  for (const CConfigValue& v : c.values[static_cast<size_t>(folder)]) out.push_back(v.name);
  return out;
}

TEST(CustomLayerPreset, EmptySlotsReadUndefinedAndSlotZeroIsOffered) {
  TCustomLayers presets;
  CConfigFile none;
  LoadCustomLayers(none, kSection, &presets);
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    // An unnamed slot is captioned "Undefined" plus its zero-based digit, and its list name is the
    // same text.
    EXPECT_EQ(CustomLayerCaption(i, presets[size_t(i)]), u"Undefined" + std::u16string(1, char16_t(u'0' + i)));
    EXPECT_EQ(CustomLayerListName(i, presets[size_t(i)]), CustomLayerCaption(i, presets[size_t(i)]));
  }
  EXPECT_EQ(FirstFreeCustomLayer(presets), 0);
  presets[2].name = u"Sketch";
  // A named slot's caption is '&', its one-based number and its name, so slot 2 gives "&3 Sketch";
  // the list name is the bare name.
  EXPECT_EQ(CustomLayerCaption(2, presets[2]), u"&3 Sketch");
  EXPECT_EQ(CustomLayerListName(2, presets[2]), u"Sketch");
  presets[0].name = u"Ink";
  // The first free slot is the first one without a name; when every slot is named the answer falls
  // back to 0.
  EXPECT_EQ(FirstFreeCustomLayer(presets), 1);
  for (TCustomLayer& p : presets) p.name = u"x";
  EXPECT_EQ(FirstFreeCustomLayer(presets), 0);
}

TEST(CustomLayerPreset, ModeCodesPutThroughAtSix) {
  // Codes 0 to 5 map to modes 1 to 6, code 6 maps to mode 0 (through), and codes 7 to 11 map to
  // themselves; the mapping must work both ways.
  const TLayerMode modes[] = {1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11};
  for (int code = 0; code < 12; ++code) {
    EXPECT_EQ(CustomLayerMode(code), modes[code]);
    EXPECT_EQ(CustomLayerModeCode(modes[code]), code);
  }
  EXPECT_EQ(CustomLayerModeCode(kModeThrough), 6);
  // Any code outside 0 to 11 gives Normal.
  for (int bad : {-1, 12, 200, 255}) EXPECT_EQ(CustomLayerMode(bad), kModeNormal) << bad;
}

TEST(CustomLayerPreset, FromLayerKeepsKindModeColourAndOnly8BitHalftones) {
  COpsDoc d(64, 64);
  CMangaLayer* L = d.Layer();
  struct {
    TLayerType kind;
    uint8_t type;
  } const kinds[] = {{kLayer1bpp, 0}, {kLayer8bpp, 1}, {kLayer32bpp, 2}, {kLayerVector, 3},
                     {kLayerText, 0}, {kLayerFolder, 4}};
  for (const auto& k : kinds) {
    L->type = k.kind;
    L->mode = kModeThrough;
    L->alpha = 128;
    L->draft = true;
    L->color = TBpp32(0x80FF0000u);
    L->halftoneType = kHalftoneXLine;
    L->halftoneLine = 45;
    const TCustomLayer p = CustomLayerFromLayer(*L, u"Sketch");
    EXPECT_EQ(p.type, k.type) << k.kind;
    EXPECT_EQ(p.mode, 6);
    EXPECT_EQ(p.alpha, 128);
    EXPECT_TRUE(p.draft);
    EXPECT_EQ(p.color.Word(), 0x80FF0000u);
    // Only an 8-bit layer carries its halftone over; every other kind gets the default line of 60.
    EXPECT_EQ(p.halftoneEnabled, k.kind == kLayer8bpp);
    EXPECT_EQ(p.halftoneLine, k.kind == kLayer8bpp ? 45 : 60);
    EXPECT_EQ(p.name, u"Sketch");
  }
}

TEST(CustomLayerPreset, OnlyNamedSlotsAreWrittenInOrderAndComeBackOpaque) {
  TCustomLayers presets;
  // The fields in order are type, mode, alpha, colour, draft, halftone flag, halftone line and
  // name.
  presets[2] = {1, 6, 200, TBpp32(0x40112233u), true, true, 45, u"Sketch"};
  presets[5].type = 3;  // no name: not written
  CConfigFile c;
  SaveCustomLayers(c, kSection, presets);
  // Only slot 2 is written, as ten keys with the suffix 2; the colour is split into R, G and B
  // keys.
  const std::vector<std::string> want = {
      "CustomLayerType2",   "CustomLayerMode2",  "CustomLayerAlpha2",           "CustomLayerColorR2",
      "CustomLayerColorG2", "CustomLayerColorB2", "CustomLayerDraft2",          "CustomLayerHalftoneEnabled2",
      "CustomLayerHalftoneLine2", "CustomLayerName2"};
  EXPECT_EQ(KeyNames(c), want);
  int mode = -1;
  ASSERT_TRUE(ConfigGetNum(c, kSection, "CustomLayerMode2", mode));
  EXPECT_EQ(mode, 6);

  TCustomLayers back;
  LoadCustomLayers(c, kSection, &back);
  EXPECT_EQ(back[2].type, 1);
  EXPECT_EQ(back[2].mode, 6);
  EXPECT_EQ(back[2].alpha, 200);
  // The alpha of 0x40 is not saved, so the colour comes back opaque.
  EXPECT_EQ(back[2].color.Word(), 0xFF112233u);  // only red, green and blue are kept
  EXPECT_TRUE(back[2].draft);
  EXPECT_TRUE(back[2].halftoneEnabled);
  EXPECT_EQ(back[2].halftoneLine, 45);
  EXPECT_EQ(back[2].name, u"Sketch");
  EXPECT_TRUE(back[5].name.empty());
  // A slot that was never written reads back with an empty name and type 0.
  EXPECT_EQ(back[5].type, 0);
}

TEST(CustomLayerPreset, NumbersKeepTheirLowByte) {
  CConfigFile c;
  // 0x1FF and 258 keep only their low byte, giving 0xFF and 2.
  ConfigSetNum(c, kSection, "CustomLayerAlpha1", 0x1FF);
  ConfigSetNum(c, kSection, "CustomLayerType1", 258);
  TCustomLayers p;
  LoadCustomLayers(c, kSection, &p);
  EXPECT_EQ(p[1].alpha, 0xFF);
  EXPECT_EQ(p[1].type, 2);
}

TEST(AddCustomLayer, AddsTheKindWithItsSettingsAsOneStep) {
  COpsDoc d(64, 64);
  TCustomLayer p{0, 1, 100, TBpp32(0xFFFF0000u), true, false, 60, u"Ink"};
  const int before = d.doc.layers.Count();
  // The new layer is recorded as one step labelled "Layer Add", so a single Undo removes it again.
  ASSERT_TRUE(AddCustomLayer(&d.hub, p));
  CMangaLayer* L = d.Layer();
  EXPECT_EQ(d.doc.layers.Count(), before + 1);
  EXPECT_EQ(L->type, kLayer1bpp);
  // Mode code 1 maps to mode 2, which is Multiply.
  EXPECT_EQ(L->mode, kModeMultiply);
  EXPECT_EQ(L->alpha, 100);
  EXPECT_EQ(L->color.Word(), 0xFFFF0000u);
  EXPECT_TRUE(L->draft);
  EXPECT_EQ(L->name, u"Ink");
  EXPECT_EQ(d.LastLabel(), "Layer Add");
  d.Undo();
  EXPECT_EQ(d.doc.layers.Count(), before);
}

TEST(AddCustomLayer, ColourOnlyForInkLayersHalftoneAsDots) {
  COpsDoc d(64, 64);
  ASSERT_TRUE(AddCustomLayer(&d.hub, {2, 0, 255, TBpp32(0xFFFF0000u), false, false, 60, u"C"}));
  EXPECT_EQ(d.Layer()->type, kLayer32bpp);
  // A 32-bit layer gets black instead of the preset's red.
  EXPECT_EQ(d.Layer()->color.Word(), 0xFF000000u);
  ASSERT_TRUE(AddCustomLayer(&d.hub, {1, 0, 255, TBpp32(0xFF000000u), false, true, 45, u"Tone"}));
  // A preset with the halftone flag set gets a circle screen at its line; the line of 2 is raised
  // to 5.
  EXPECT_EQ(d.Layer()->halftoneType, kHalftoneCircle);
  EXPECT_EQ(d.Layer()->halftoneLine, 45);
  ASSERT_TRUE(AddCustomLayer(&d.hub, {1, 0, 255, TBpp32(0xFF000000u), false, true, 2, u"Few"}));
  EXPECT_EQ(d.Layer()->halftoneLine, 5);
  ASSERT_TRUE(AddCustomLayer(&d.hub, {4, 6, 255, TBpp32(0xFF000000u), false, false, 60, u"F"}));
  EXPECT_EQ(d.Layer()->type, kLayerFolder);
  EXPECT_EQ(d.Layer()->mode, kModeThrough);
}

TEST(AddCustomLayer, BadCodesFromTheSettings) {
  COpsDoc d(64, 64);
  const int before = d.doc.layers.Count();
  const int steps = d.undo.steps;
  // Kind codes 5, 9 and 255 are refused without adding a layer or an undo step.
  for (uint8_t kind : {5, 9, 255}) EXPECT_FALSE(AddCustomLayer(&d.hub, {kind, 0, 255, {}, false, false, 60, u"X"}));
  EXPECT_EQ(d.doc.layers.Count(), before);
  EXPECT_EQ(d.undo.steps, steps);
  // A mode code the table does not know leaves the layer Normal.
  ASSERT_TRUE(AddCustomLayer(&d.hub, {2, 77, 255, TBpp32(0xFF000000u), false, false, 60, u"M"}));
  EXPECT_EQ(d.Layer()->mode, kModeNormal);
}

}  // namespace
}  // namespace sarn::testing
