// The canvas compositor, the preview compositor of thumbnails and the navigator, and
// the document's compositor (export, print, the merged-image cache) walk the same
// layer tree: at full size they must give the same picture, byte for byte, or what
// the user sees is not what is saved and printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/vector/manga_vector.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/manga_view_preview.h"
#include "view_fixture.h"

namespace sarn {
namespace {

// Where two pictures differ, as text for a failure; empty when they are the same.
std::string Differences(const CImage32& mine, const CImage32& theirs) {
  if (mine.width != theirs.width || mine.height != theirs.height) return "sizes differ";
  int count = 0;
  std::string first;
  for (int y = 0; y < mine.height; ++y) {
    for (int x = 0; x < mine.width; ++x) {
      const TBpp32 a = mine.PixelGet(x, y);
      const TBpp32 b = theirs.PixelGet(x, y);
      if (a == b) continue;
      if (count++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): %08X against %08X; ", x, y, a.Word(), b.Word());
        first = text;
      }
    }
  }
  return count == 0 ? std::string() : first + std::to_string(count) + " pixels differ";
}

TEST(ViewCompositor, AgreesWithTheDocumentCompositor) {
  ViewFixture f;
  f.doc->checkerBG = false;
  f.doc->bgColor = TBpp32(0xFFFFFFFFu);
  CRasterizeOption opt;
  opt.background = TBpp32(0xFFFFFFFFu);
  for (int level : {0, 1, 2}) {
    const double s = 1.0 / (1 << level);
    const int w = static_cast<int>(ViewFixture::kW * s);
    const int h = static_cast<int>(ViewFixture::kH * s);
    CImage32 mine(w, h);
    CImage32 theirs(w, h);
    f.view.draw->DrawCanvas(&mine, true, NRECT(0, 0, 0, 0), level, s, false, -1, 0);
    f.doc->raster->RasterizeLevel(&theirs, &opt, 0, 0, level);
    EXPECT_EQ(Differences(mine, theirs), "") << "level " << level;
  }
}

// ---- layer trees through every compositor

// A small document built layer by layer, bottom first (a folder after its
// children), and a view on it.
class TreeDoc {
 public:
  static constexpr int kW = 96;
  static constexpr int kH = 64;

  CMangaSystem system;
  std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, &system);
  CMangaView view;

  TreeDoc() {
    system.rulerShow = false;
    system.grid.gridShow = false;
    doc->Initialize(kW, kH);
    doc->layers.clear();
    view.Initialize(doc.get());
    view.ResizeView(200, 150);
  }

  // A layer with content of its kind that differs from layer to layer (colours,
  // partial alphas, ramps, dots), so that every overlap shows its blend. Layers are
  // numbered from 1; folders take the ids they are given.
  CMangaLayer* Add(TLayerType type, int parentId = -1, TLayerMode mode = kModeNormal, int alpha = 255) {
    const int k = ++count_;
    CMangaLayer* l = NewLayer(type, k, parentId, mode, alpha);
    l->color = TBpp32(static_cast<uint8_t>(40 * k), static_cast<uint8_t>(200 - 30 * k),
                      static_cast<uint8_t>(90 + 50 * k), 255);
    const int x0 = (k * 13) % 40;
    const int y0 = (k * 7) % 24;
    for (int y = y0; y < y0 + 40; ++y) {
      for (int x = x0; x < x0 + 56; ++x) {
        const uint8_t v = static_cast<uint8_t>((x * 5 + y * 3 + k * 31) & 255);
        if (type == kLayer32bpp || type == kLayerText) {
          const uint8_t a = (x + y) % 9 == 0 ? 255 : static_cast<uint8_t>(255 - (y - y0) * 4);
          l->img32.PixelSet(x, y, TBpp32(v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(k * 60), a));
        } else if (type == kLayer8bpp) {
          l->img8.PixelSet(x, y, TBpp8(x - x0 < 8 ? 255 : v));
        } else if (type == kLayer1bpp) {
          l->img1.PixelSet(x, y, TBpp1(((x / 3) + (y / 2) + k) % 3 != 0 ? 1 : 0));
        }
      }
    }
    if (type == kLayerVector) {
      for (int j = 0; j < 2; ++j) {
        CMangaVector* shape = l->vectors.add(nullptr);
        shape->parent = doc.get();
        shape->prop.type = kVectorRect;
        shape->prop.color =
            TBpp32(static_cast<uint8_t>(60 * k + 90 * j), 80, static_cast<uint8_t>(200 - 40 * j), 255);
        shape->rect = NRECT(x0 + 20 * j, y0 + 9 * j, 30, 18);
      }
    }
    l->OnUpdate();
    return l;
  }
  CMangaLayer* Folder(int id, TLayerMode mode, int alpha = 255, int parentId = -1) {
    return NewLayer(kLayerFolder, id, parentId, mode, alpha);
  }

 private:
  CMangaLayer* NewLayer(TLayerType type, int id, int parentId, TLayerMode mode, int alpha) {
    CMangaLayer* l = doc->layers.add(nullptr);
    l->core = doc.get();
    l->type = type;
    l->id = id;
    l->parentId = parentId;
    l->mode = mode;
    l->alpha = static_cast<uint8_t>(alpha);
    l->Initialize(kW, kH);
    return l;
  }

  int count_ = 0;
};

// A tree, built with the blend mode its layers and folders take.
struct TTreeCase {
  const char* name;
  std::function<void(TreeDoc&, TLayerMode)> build;
};

const std::vector<TTreeCase>& TreeCases() {
  static const std::vector<TTreeCase> cases = {
      {"masks in a pass-through folder",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         t.Add(kLayer32bpp, 100, m, 230);
         t.Add(kLayer8bpp, 100, kModeNormal, 200)->masking = true;
         t.Add(kLayer1bpp, 100, m);
         CMangaLayer* inverse = t.Add(kLayer32bpp, 100);
         inverse->masking = true;
         inverse->maskingType = 1;
         t.Add(kLayer8bpp, 100, m, 150)->clipping = true;
         t.Folder(100, kModeThrough, 128);
       }},
      {"nested pass-through folders",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         t.Add(kLayer32bpp, 101, m);
         CMangaLayer* mask = t.Add(kLayer8bpp, 101, kModeNormal, 180);
         mask->masking = true;
         mask->maskingType = 1;
         t.Add(kLayer32bpp, 101, m, 210)->clipping = true;
         t.Folder(101, kModeThrough, 90, 100);
         t.Add(kLayer8bpp, 100, m, 160);
         t.Folder(100, kModeThrough, 200);
       }},
      {"pass-through folder in a folder with a mode",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         t.Add(kLayer32bpp, 101);
         t.Add(kLayer8bpp, 101, kModeNormal, 128)->masking = true;
         t.Folder(101, kModeThrough, 128, 100);
         t.Add(kLayer1bpp, 100, m, 200);
         t.Add(kLayer32bpp, 100, m)->clipping = true;
         t.Folder(100, m, 210);
       }},
      {"folders as group bases",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         t.Add(kLayer32bpp, 100);
         t.Add(kLayer8bpp, 100, m, 220);
         t.Folder(100, m, 180);
         t.Add(kLayer32bpp, -1, m, 190)->clipping = true;
         t.Add(kLayer8bpp, -1, kModeNormal, 128)->masking = true;
         t.Add(kLayer32bpp, 101, m, 170);
         t.Folder(101, kModeThrough, 140);
         t.Add(kLayer32bpp, -1, m)->clipping = true;
       }},
      {"hidden folders and bases",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         t.Add(kLayer32bpp, 100, m);
         t.Add(kLayer8bpp, 100)->masking = true;
         t.Folder(100, kModeThrough, 128)->visible = false;
         t.Add(kLayer32bpp, 101, m);
         t.Folder(101, m, 200)->visible = false;
         t.Add(kLayer8bpp, 102, m)->clipping = true;  // no base under it
         t.Add(kLayer32bpp, 102, m)->visible = false;
         t.Add(kLayer1bpp, 102, m, 200)->clipping = true;
         t.Add(kLayer32bpp, 102, m, 180);
         t.Folder(102, kModeThrough, 160);
       }},
      {"pass-through folders that are clipped or masks",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         t.Add(kLayer32bpp, -1, m, 200);
         t.Add(kLayer32bpp, 100, m);
         t.Folder(100, kModeThrough, 150)->clipping = true;
         t.Add(kLayer8bpp, -1, m)->clipping = true;
         t.Add(kLayer8bpp, 101, m);
         t.Folder(101, kModeThrough, 120)->masking = true;
         t.Add(kLayer1bpp, -1, m, 230)->clipping = true;
       }},
      {"every kind of layer",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         CMangaLayer* tone = t.Add(kLayer8bpp, -1, m, 220);
         tone->SetHalftone(kHalftoneCircle, 30, true);
         tone->UpdateHalftone();
         tone->OnUpdate();
         CMangaLayer* text = t.Add(kLayerText, -1, m, 200);
         text->tofsx = 5;
         text->tofsy = -3;
         CMangaLayer* moved = t.Add(kLayer1bpp, -1, m);
         moved->ofsx = 7;
         moved->ofsy = -4;
         CMangaLayer* framed = t.Add(kLayer32bpp, -1, m, 240);
         framed->clipping = true;
         CMangaLayerOverlayProp frame;
         frame.x0 = 10;
         frame.y0 = 8;
         frame.x1 = 80;
         frame.y1 = 50;
         frame.fw = 3;
         frame.color = TBpp32(0xFF20C040u);
         framed->overlay.AddFrame(frame, true, true);
         // The canvas shows drafts; the composites here are made with them.
         t.Add(kLayer8bpp, -1, m)->draft = true;
       }},
      {"vector layers",
       [](TreeDoc& t, TLayerMode m) {
         t.Add(kLayer32bpp);
         t.Add(kLayerVector, -1, m, 210);
         t.Add(kLayer32bpp, 100, m);
         t.Add(kLayerVector, 100, m, 180)->clipping = true;
         CMangaLayer* mask = t.Add(kLayerVector, 100, kModeNormal, 200);
         mask->masking = true;
         mask->maskingType = 1;
         t.Folder(100, kModeThrough, 150);
       }},
  };
  return cases;
}

// Every blend mode a layer or folder can have.
constexpr TLayerMode kModes[] = {kModeNormal,     kModeMultiply, kModeAdd,     kModeInverse,
                                 kModeOverlay,    kModeScreen,   kModeLighten, kModeDarken,
                                 kModeDifference, kModeDodge,    kModeBurn};

// The canvas at full size (level 0, scale 1, no rotation: the canvas compositor's
// own output before the view transform) and the navigator's preview at zoom 1 draw
// exactly what export draws, on paper and on the transparent checker background.
TEST(CompositorsAgree, EveryTreeInEveryModePixelForPixel) {
  for (const TTreeCase& c : TreeCases()) {
    for (const TLayerMode m : kModes) {
      for (const bool checker : {false, true}) {
        TreeDoc t;
        c.build(t, m);
        t.doc->SetActive(0);
        t.doc->checkerBG = checker;
        t.doc->bgColor = TBpp32(0xFFF4ECD8u);
        const std::string what =
            std::string(c.name) + ", mode " + std::to_string(m) + (checker ? ", checker" : ", paper");

        CRasterizeOption option;
        option.background = checker ? TBpp32() : t.doc->bgColor;
        option.withDraft = true;
        CImage32 exported(TreeDoc::kW, TreeDoc::kH);
        ASSERT_TRUE(t.doc->raster->Rasterize(&exported, &option, nullptr));
        // The preview shows 8-bit layers in continuous tone, not through their screen.
        option.ignoreHalftone = true;
        CImage32 continuous(TreeDoc::kW, TreeDoc::kH);
        ASSERT_TRUE(t.doc->raster->Rasterize(&continuous, &option, nullptr));

        // A full update of the view at 100% renders the vector layers for the canvas
        // as it does on screen (the whole document is in the window); the navigator
        // has them at full size.
        t.view.info->zoom = 1.0;
        t.view.UpdateView(nullptr);
        t.doc->ResizePreview(TreeDoc::kW, TreeDoc::kH);
        ASSERT_EQ(t.doc->naviScale, 1.0);
        // (A complete merged-image cache would stand in for the canvas's layer walk.)
        ASSERT_FALSE(t.doc->merged && t.doc->merged->MergedReady());
        CImage32 canvas(TreeDoc::kW, TreeDoc::kH);
        t.view.draw->DrawCanvas(&canvas, true, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
        CImage32 threaded(TreeDoc::kW, TreeDoc::kH);
        t.view.draw->DrawCanvasMT(&threaded, NRECT(0, 0, 0, 0), 0, 1.0, false);
        const TBpp32 paper = checker ? TBpp32(0xFFFFFFFFu) : t.doc->bgColor;
        CImage32 preview(TreeDoc::kW, TreeDoc::kH);
        DrawPreview(&t.view, &preview, 1.0, paper);

        if (checker) {
          exported.MergeChecker(TBpp32(CMangaViewDraw::kCheckerLight), TBpp32(CMangaViewDraw::kCheckerDark),
                                16, 0, 0);
          continuous.MergeColor(paper);
        }
        EXPECT_EQ(Differences(canvas, exported), "") << "canvas: " << what;
        EXPECT_EQ(Differences(threaded, exported), "") << "canvas on threads: " << what;
        EXPECT_EQ(Differences(preview, continuous), "") << "preview: " << what;
      }
    }
  }
}

// A layer's clip buffer outlives the pass: a group whose base starts none (a
// pass-through folder that is itself clipped) must not show what an earlier pass
// left in it, when the folder was the base of a group of its own.
TEST(CompositorsAgree, GroupWithoutAStartedBufferShowsNothingOfAnEarlierTree) {
  TreeDoc t;
  t.Add(kLayer32bpp);
  t.Add(kLayer32bpp, -1, kModeNormal, 200);
  t.Add(kLayer32bpp, 100);
  CMangaLayer* folder = t.Folder(100, kModeMultiply);
  t.Add(kLayer8bpp)->clipping = true;
  t.doc->SetActive(0);
  t.doc->checkerBG = false;
  t.doc->bgColor = TBpp32(0xFFFFFFFFu);
  CRasterizeOption option;
  option.background = t.doc->bgColor;
  const auto asBase = [&](bool base) {
    folder->mode = base ? kModeMultiply : kModeThrough;
    folder->clipping = !base;
  };

  CImage32 canvas(TreeDoc::kW, TreeDoc::kH);
  CImage32 preview(TreeDoc::kW, TreeDoc::kH);
  CImage32 exported(TreeDoc::kW, TreeDoc::kH);
  asBase(false);
  ASSERT_TRUE(t.doc->raster->Rasterize(&exported, &option, nullptr));

  // The folder as a group's base first: the pass fills its clip buffer.
  asBase(true);
  t.view.draw->DrawCanvas(&canvas, true, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
  asBase(false);
  t.view.draw->DrawCanvas(&canvas, true, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
  EXPECT_EQ(Differences(canvas, exported), "");

  asBase(true);
  DrawPreview(&t.view, &preview, 1.0, t.doc->bgColor);
  asBase(false);
  DrawPreview(&t.view, &preview, 1.0, t.doc->bgColor);
  EXPECT_EQ(Differences(preview, exported), "");
}

}  // namespace
}  // namespace sarn
