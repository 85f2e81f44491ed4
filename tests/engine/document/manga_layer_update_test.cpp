#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <utility>

#include "engine/document/manga_layer.h"
#include "engine/document/tile_bytes.h"
#include "engine/raster/stretch.h"
#include "engine/util/ui_mag.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

constexpr TBpp32 kRed(0xFFFF0000u);
constexpr TBpp32 kBlue(0xFF0000FFu);

uint64_t Total(const std::array<THistCount, 256>& table) {
  return std::accumulate(table.begin(), table.end(), uint64_t{0});
}

class LayerUpdateTest : public ::testing::Test, public LayerFixture {};

TEST_F(LayerUpdateTest, HalftoneSettings) {
  auto l = NewLayer(kLayer8bpp);
  l->SetHalftone(kHalftoneCircle, 3, true);
  EXPECT_EQ(l->halftoneType, kHalftoneCircle);
  EXPECT_EQ(l->halftoneLine, 5);
  EXPECT_EQ(l->halftone.type, kHalftoneCircle);
  l->SetHalftone(kHalftoneNone, 60, true);
  EXPECT_EQ(l->halftoneType, kHalftoneNone);
  EXPECT_TRUE(l->halftone.cells.empty());

  auto other = NewLayer(kLayer32bpp);
  other->SetHalftone(kHalftoneCircle, 3, true);
  EXPECT_EQ(other->halftoneType, kHalftoneNone);
  EXPECT_EQ(other->halftoneLine, 60);
}

TEST_F(LayerUpdateTest, HalftoneFollowsTheInk) {
  auto l = NewLayer(kLayer8bpp);
  FillRect(l->img8, 0, 0, 300, 100, 255);
  FillRect(l->img8, 0, 100, 300, 100, 128);
  l->SetHalftone(kHalftoneCircle, 60, true);
  l->UpdateHalftone();
  EXPECT_EQ(l->img1.PixelGet(10, 10).Bit(), 1);  // full ink
  int set = 0;
  for (int y = 100; y < 164; ++y) {
    for (int x = 0; x < 64; ++x) set += l->img1.PixelGet(x, y).Bit();
  }
  EXPECT_GT(set, 64 * 64 / 4);
  EXPECT_LT(set, 64 * 64 * 3 / 4);
  EXPECT_EQ(AllocatedTiles(l->img1), 3 * 2);
  EXPECT_GT(l->mip1.Level(1)->PixelGet(5, 5).v, 0);

  // Where the ink is gone, the rectangle update deletes the halftone tile.
  l->img8.TileDelete(1, 0);
  l->UpdateHalftone(128, 0, 10, 10);
  EXPECT_EQ(l->img1.TileBits(1, 0), nullptr);
  EXPECT_NE(l->img1.TileBits(0, 0), nullptr);
}

// The whole layer's halftone, its tiles screened on the worker pool, is the screen of
// every pixel one by one: random ink over many tiles, a tile of zeros (no halftone
// tile), a tile gone from the ink (its old halftone tile goes), and the odd edge.
TEST_F(LayerUpdateTest, HalftoneOfEveryTileIsThePixelScreen) {
  LayerFixture doc(1000, 700);
  for (THalftoneType type : {kHalftoneCircle, kHalftoneXLine}) {
    auto l = doc.NewLayer(kLayer8bpp);
    l->SetHalftone(type, 85, true);
    std::mt19937 random(11);
    for (int y = 0; y < 700; ++y) {
      for (int x = 0; x < 1000; ++x) {
        const uint32_t pick = random() % 4;
        if (x / 128 == 2 && y / 128 == 1) continue;  // stays without ink
        l->img8.PixelSet(x, y, TBpp8(pick == 0 ? 0 : static_cast<uint8_t>(random() % 256)));
      }
    }
    FillRect(l->img8, 3 * 128, 2 * 128, 128, 128, 0);  // a tile of zeros
    l->img1.PixelSet(2 * 128 + 5, 128 + 5, TBpp1(1));  // a halftone tile the ink no longer feeds
    l->UpdateHalftone();
    for (int y = 0; y < 700; ++y) {
      for (int x = 0; x < 1000; ++x) {
        ASSERT_EQ(l->img1.PixelGet(x, y).Bit(), l->halftone.DitherPixel(x, y, l->img8.PixelGet(x, y).v).Bit())
            << type << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(l->img1.TileBits(2, 1), nullptr);
    EXPECT_EQ(l->img1.TileBits(3, 2), nullptr);
    EXPECT_NE(l->img1.TileBits(7, 5), nullptr);
  }
}

TEST_F(LayerUpdateTest, HistogramTakenFromASmallLevel) {
  // An 8-bit layer counts every pixel of its source, missing tiles as 0, so the
  // total tells which image was counted.
  struct TCase {
    int w, h;
    uint64_t pixels;
  };
  // 1537 x 10 is just too wide for its full image: level 1 is 768 x 6 (odd sides
  // rounded up to even).
  const TCase cases[] = {
      {4000, 3000, 1000 * 750}, {1500, 1000, 1500 * 1000}, {1537, 10, 768 * 6}, {1536, 1536, 1536 * 1536}};
  for (const TCase& c : cases) {
    LayerFixture doc(c.w, c.h);
    auto l = doc.NewLayer(kLayer8bpp);
    l->Edit();
    l->UpdateHistogram();
    EXPECT_FALSE(l->IsEdited());
    EXPECT_EQ(Total(l->histogram[0]), c.pixels) << c.w << " x " << c.h;
  }
}

TEST_F(LayerUpdateTest, HistogramOfA32BitLayerFromLevelTwo) {
  LayerFixture doc(4000, 3000);
  auto l = doc.NewLayer(kLayer32bpp);
  FillRect(l->img32, 0, 0, 128, 128, kRed);
  l->OnUpdate();
  l->UpdateHistogram();
  // Level 2 holds the tile as a 32 x 32 block: R, G and B of 1024 pixels.
  EXPECT_EQ(Total(l->histogram[0]), 3u * 1024);
  EXPECT_EQ(l->histogram[1][255], 1024u);
  EXPECT_EQ(l->histogram[3][0], 1024u);
  // A 1500 x 1000 layer counts its full image.
  LayerFixture small(1500, 1000);
  auto s = small.NewLayer(kLayer32bpp);
  FillRect(s->img32, 0, 0, 128, 128, kBlue);
  s->OnUpdate();
  s->UpdateHistogram();
  EXPECT_EQ(s->histogram[3][255], 128u * 128);
  // Other kinds leave the tables at zero.
  auto folder = small.NewLayer(kLayerFolder);
  folder->histogram[0][3] = 9;
  folder->UpdateHistogram();
  EXPECT_EQ(Total(folder->histogram[0]), 0u);
}

// One update of thumbnails and histogram reduces each tile of the layer once (the
// thumbnail's level and the histogram's from the same pass), with what the two
// separate updates give. Sizes: histogram level 1, 2 (the thumbnail's) and 3.
TEST_F(LayerUpdateTest, UpdateWithHistogramReducesEachTileOnce) {
  const std::pair<int, int> sizes[] = {{2000, 1600}, {4000, 3000}, {7000, 2000}};
  for (const TLayerType type : {kLayer32bpp, kLayer8bpp}) {
    for (const auto [w, h] : sizes) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + (type == kLayer8bpp ? " 8-bit" : " 32-bit"));
      LayerFixture doc(w, h);
      auto apart = doc.NewLayer(type);
      auto together = doc.NewLayer(type);
      for (CMangaLayer* l : {apart.get(), together.get()}) {
        if (type == kLayer32bpp) {
          FillRect(l->img32, 100, 90, 500, 300, kRed);
          FillRect(l->img32, w - 300, h - 200, 250, 150, TBpp32(0x80204060u));
        } else {
          FillRect(l->img8, 100, 90, 500, 300, 200);
          FillRect(l->img8, w - 300, h - 200, 250, 150, 77);
        }
      }
      const auto tilesOf = [type](const CMangaLayer& l) {
        return type == kLayer32bpp ? AllocatedTiles(l.img32) : AllocatedTiles(l.img8);
      };
      const auto reduced = [type](const CMangaLayer& l) {
        return type == kLayer32bpp ? l.mip32.ReducedTiles() : l.mip8.ReducedTiles();
      };
      apart->OnUpdate();
      apart->UpdateHistogram();
      together->Edit();
      together->OnUpdateWithHistogram();
      EXPECT_FALSE(together->IsEdited());
      EXPECT_EQ(reduced(*together), static_cast<uint64_t>(tilesOf(*together)));
      EXPECT_EQ(together->histogram, apart->histogram);
      const CImage32& a32 = apart->thumb32;
      const CImage32& t32 = together->thumb32;
      const CImage8& a8 = apart->thumb8;
      const CImage8& t8 = together->thumb8;
      ASSERT_EQ(t32.width, a32.width);
      ASSERT_EQ(t8.width, a8.width);
      int differing = 0;
      for (int y = 0; y < t32.height; ++y) {
        for (int x = 0; x < t32.width; ++x) differing += t32.PixelGet(x, y) != a32.PixelGet(x, y);
      }
      for (int y = 0; y < t8.height; ++y) {
        for (int x = 0; x < t8.width; ++x) differing += t8.PixelGet(x, y).v != a8.PixelGet(x, y).v;
      }
      EXPECT_EQ(differing, 0);
      // The levels stay waiting for a reader: none is kept for the update.
      EXPECT_FALSE(type == kLayer32bpp ? together->mip32.LevelCurrent(1) : together->mip8.LevelCurrent(1));
    }
  }
}

TEST_F(LayerUpdateTest, ThumbnailFitsTheSettingsBox) {
  auto l = NewLayer(kLayer32bpp);
  EXPECT_EQ(l->thumb32.width, 36);
  EXPECT_EQ(l->thumb32.height, 28);
  EXPECT_EQ(l->thumb8.width, 36);
  system.SetLayerThumb(54);
  l->ResizeThumb();
  EXPECT_EQ(l->thumb32.width, 54);
  EXPECT_EQ(l->thumb32.height, 43);
  CMangaLayer orphan;
  orphan.Initialize(100, 100);
  orphan.ResizeThumb();
  EXPECT_EQ(orphan.thumb32.width, 36);
}

TEST_F(LayerUpdateTest, BrushStepsLeaveThumbnailsUntilPenUp) {
  auto l = NewLayer(kLayer32bpp);
  FillRect(l->img32, 0, 0, 1000, 800, kRed);
  l->OnUpdateBrush(0, 0, 1000, 800);
  EXPECT_EQ(l->mip32.Level(1)->PixelGet(100, 100).Word(), kRed.Word());
  EXPECT_EQ(l->thumb32.PixelGet(10, 10).Word(), 0u);
  l->OnUpdateBrushClose(0, 0, 1000, 800);
  EXPECT_EQ(l->thumb32.PixelGet(10, 10).Word(), kRed.Word());
  EXPECT_EQ(l->thumb32.PixelGet(35, 27).Word(), kRed.Word());
}

// The levels after a series of stroke steps equal those rebuilt from scratch from
// the same pixels (for the watercolour edge, from the same edged image: a stroke
// step refreshes the edge inside its own rectangle only).
TEST_F(LayerUpdateTest, BrushStepsKeepTheLevelsExact) {
  for (int32_t effect : {kEffectNone, kEffectWcEdge}) {
    auto l = NewLayer(kLayer32bpp);
    l->SetEffectType(effect);
    FillRect(l->img32, 0, 0, 1000, 800, TBpp32(0x80406080u));
    l->OnUpdate();
    const int dabs[][4] = {{10, 10, 33, 33}, {300, 290, 64, 64}, {127, 127, 3, 3}, {900, 700, 100, 100}};
    for (const auto& d : dabs) {
      FillRect(l->img32, d[0], d[1], d[2], d[3], TBpp32(0xFF102030u + static_cast<uint32_t>(d[0])));
      l->OnUpdateBrush(d[0], d[1], d[2], d[3]);
    }
    CImageTile32 base;
    base.Copy(*l->Img32View(0));
    CMipmapTile32 ref;
    ref.SetBase(&base);
    ref.Resize();
    ref.Update();
    for (int k = 1; k <= 7; ++k) {
      const CImageTile32& a = *l->Img32View(k);
      const CImageTile32& b = *ref.Level(k);
      ASSERT_EQ(a.Width(), b.Width());
      for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
          ASSERT_EQ(a.PixelGet(x, y).Word(), b.PixelGet(x, y).Word())
              << effect << " level " << k << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(LayerUpdateTest, RectangleUpdateCoversTheAlignedTiles) {
  auto l = NewLayer(kLayer32bpp);
  FillRect(l->img32, 0, 0, 1000, 800, kRed);
  l->OnUpdate(130, 5, 10, 10);
  // Level 1 follows over (128, 0, 128, 128) of the image only.
  const CImageTile32* level1 = l->mip32.Level(1);
  EXPECT_EQ(level1->PixelGet(64, 0).Word(), kRed.Word());
  EXPECT_EQ(level1->PixelGet(127, 63).Word(), kRed.Word());
  EXPECT_EQ(level1->PixelGet(63, 0).Word(), 0u);
  EXPECT_EQ(level1->PixelGet(128, 0).Word(), 0u);
  EXPECT_EQ(level1->PixelGet(64, 64).Word(), 0u);
  // The thumbnail area of that rectangle, 36 / 1000 of it.
  EXPECT_EQ(l->thumb32.PixelGet(5, 2).Word(), kRed.Word());
  EXPECT_EQ(l->thumb32.PixelGet(2, 2).Word(), 0u);
  EXPECT_EQ(l->thumb32.PixelGet(5, 6).Word(), 0u);
}

TEST_F(LayerUpdateTest, RectangleUpdateOfEightAndOneBitLayers) {
  auto l = NewLayer(kLayer8bpp);
  l->SetHalftone(kHalftoneXLine, 60, true);
  FillRect(l->img8, 0, 0, 400, 10, 255);
  l->OnUpdate(130, 5, 10, 10);
  EXPECT_EQ(l->mip8.Level(1)->PixelGet(64, 0).v, 255);
  EXPECT_EQ(l->mip8.Level(1)->PixelGet(0, 0).v, 0);
  EXPECT_EQ(l->img1.PixelGet(200, 5).Bit(), 1);
  EXPECT_EQ(l->img1.PixelGet(10, 5).Bit(), 0);

  auto one = NewLayer(kLayer1bpp);
  FillRect(one->img1, 0, 0, 300, 4);
  one->OnUpdate(130, 0, 1, 1);
  EXPECT_EQ(one->mip1.Level(1)->PixelGet(64, 0).v, 255);
  EXPECT_EQ(one->mip1.Level(1)->PixelGet(0, 0).v, 0);
  EXPECT_GT(one->thumb8.PixelGet(6, 0).v, 0);
}

// Levels compared pixel by pixel, tiles present or not included.
template <class TTile>
bool SameLevel(const TTile& a, const TTile& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int r = 0; r < a.Rows(); ++r)
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* ta = a.TileBits(c, r);
      const unsigned char* tb = b.TileBits(c, r);
      if ((ta == nullptr) != (tb == nullptr)) return false;
      if (ta && std::memcmp(ta, tb, TTile::kTileBytes) != 0) return false;
    }
  return true;
}

// A large rectangle's levels are rebuilt on the worker threads; levels, thumbnails
// and the halftone come out as the plain update gives them, over levels that held
// the old pixels before.
TEST_F(LayerUpdateTest, BandedRectangleUpdateEqualsThePlainOne) {
  for (TLayerType type : {kLayer32bpp, kLayer8bpp, kLayer1bpp}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto a = NewLayer(type);
    auto b = NewLayer(type);
    if (type == kLayer8bpp) {
      a->SetHalftone(kHalftoneCircle, 60, true);
      b->SetHalftone(kHalftoneCircle, 60, true);
    }
    auto paint = [&](int seed) {
      for (int k = 0; k < 40; ++k) {
        const int x = (k * 211 + seed * 97) % 1000, y = (k * 137 + seed * 31) % 800;
        const int w = 20 + (k * 53) % 300, h = 10 + (k * 29) % 200;
        for (CMangaLayer* l : {a.get(), b.get()}) {
          if (type == kLayer32bpp) FillRect(l->img32, x, y, w, h, k % 5 == 0 ? TBpp32() : (k & 1 ? kRed : kBlue));
          if (type == kLayer8bpp) FillRect(l->img8, x, y, w, h, static_cast<uint8_t>(k % 5 == 0 ? 0 : 40 + k * 5));
          if (type == kLayer1bpp) {
            for (int j = y; j < y + h; ++j)
              for (int i = x; i < x + w; ++i) l->img1.PixelSet(i, j, TBpp1(k % 5 != 0 ? 1 : 0));
          }
        }
      }
    };
    paint(1);
    a->OnUpdate();
    b->OnUpdate();
    paint(2);
    a->OnUpdate(37, 50, 900, 700);
    b->OnUpdateBands(37, 50, 900, 700);
    for (int k = 1; k <= 7; ++k) {
      SCOPED_TRACE(k);
      if (type == kLayer32bpp) {
        EXPECT_TRUE(SameLevel(*a->mip32.Level(k), *b->mip32.Level(k)));
      } else {
        EXPECT_TRUE(SameLevel(*a->mip1.Level(k), *b->mip1.Level(k)));
      }
      if (type == kLayer8bpp) {
        EXPECT_TRUE(SameLevel(*a->mip8.Level(k), *b->mip8.Level(k)));
      }
    }
    EXPECT_TRUE(a->thumb32.IsSame(&b->thumb32));
    for (int y = 0; y < a->thumb8.height; ++y)
      for (int x = 0; x < a->thumb8.width; ++x) ASSERT_EQ(a->thumb8.PixelGet(x, y).v, b->thumb8.PixelGet(x, y).v);
    if (type == kLayer8bpp) {
      EXPECT_TRUE(SameLevel(a->img1, b->img1));
    }
  }
}

TEST_F(LayerUpdateTest, ClearEmptiesEverythingDerived) {
  auto l = NewLayer(kLayer32bpp);
  l->SetEffectType(kEffectWcEdge);
  FillRect(l->img32, 10, 10, 100, 100, kRed);
  l->OnUpdate();
  EXPECT_GT(AllocatedTiles(l->wcImage), 0);
  l->img32.Clear();
  l->OnUpdateClear();
  EXPECT_EQ(AllocatedTiles(*l->mip32.Level(1)), 0);
  EXPECT_EQ(AllocatedTiles(l->wcImage), 0);
  EXPECT_EQ(AllocatedTiles(l->wcMask), 0);
  EXPECT_EQ(l->thumb32.PixelGet(5, 5).Word(), 0u);
}

TEST_F(LayerUpdateTest, WatercolourEdgeDarkensTheRim) {
  auto l = NewLayer(kLayer32bpp);
  const TBpp32 paint(0xFF80C0E0u);
  FillRect(l->img32, 100, 100, 200, 200, paint);
  l->SetEffectType(kEffectWcEdge2);
  l->OnUpdate();
  // The display image keeps the inside and changes the rim.
  EXPECT_EQ(l->wcImage.PixelGet(200, 200).Word(), paint.Word());
  const TBpp32 rim = l->wcImage.PixelGet(100, 200);
  EXPECT_NE(rim.Word(), paint.Word());
  EXPECT_EQ(rim.a, 255);
  EXPECT_GT(l->wcMask.PixelGet(100, 200).v, 0);
  EXPECT_EQ(l->Img32View(0), &l->wcImage);
  EXPECT_EQ(l->wcMip.Level(1)->PixelGet(100, 100).Word(), paint.Word());

  // A brush step updates the rim of its rectangle only.
  FillRect(l->img32, 500, 100, 50, 50, paint);
  l->OnUpdateBrush(480, 80, 90, 90);
  EXPECT_NE(l->wcImage.PixelGet(500, 120).Word(), paint.Word());
  EXPECT_EQ(l->wcImage.PixelGet(525, 125).Word(), paint.Word());

  // Switching the effect off empties the buffers.
  l->SetEffectType(kEffectNone);
  l->UpdateWcEdge(nullptr);
  EXPECT_EQ(AllocatedTiles(l->wcImage), 0);
  EXPECT_EQ(AllocatedTiles(l->wcMask), 0);
}

TEST_F(LayerUpdateTest, NavigatorImageOfAVectorLayer) {
  auto l = NewLayer(kLayerVector);
  l->naviImage.Resize(100, 80);
  CMangaVector* v = l->vectors.add(static_cast<int*>(nullptr));
  v->SetParent(&core);
  v->prop.type = kVectorRect;
  v->rect.Set(0, 0, 1000, 800);
  l->OnUpdate();
  EXPECT_EQ(l->naviImage.PixelGet(50, 40).a, 255);
  EXPECT_EQ(l->thumb32.PixelGet(10, 10).a, 255);
  l->UpdateNaviClear();
  EXPECT_EQ(l->naviImage.PixelGet(50, 40).a, 0);
  EXPECT_EQ(l->thumb32.PixelGet(10, 10).a, 0);
  l->UpdateNavi();
  EXPECT_EQ(l->thumb32.PixelGet(10, 10).a, 255);
}

TEST_F(LayerUpdateTest, TextLayerTakesTheRenderedImage) {
  auto l = NewLayer(kLayerText);
  CImage32 rendered(300, 40);
  rendered.Fill(kBlue);
  UpdateText(l.get(), l->text, rendered);
  EXPECT_EQ(l->img32.Width(), 300);
  EXPECT_EQ(l->Width(), 300);
  EXPECT_EQ(l->img32.PixelGet(299, 39).Word(), kBlue.Word());
  EXPECT_EQ(l->mip32.Level(1)->PixelGet(10, 10).Word(), kBlue.Word());
  EXPECT_EQ(l->thumb32.width, 36);
  EXPECT_EQ(l->thumb32.height, 4);
  EXPECT_EQ(l->thumb32.PixelGet(20, 2).Word(), kBlue.Word());
  // Rendering from the balloon gives a valid image, and the thumbnail its size.
  UpdateText(l.get(), l->text);
  EXPECT_GE(l->img32.Width(), 1);
}

TEST_F(LayerUpdateTest, ThumbnailsOfEightAndOneBitLayers) {
  auto l = NewLayer(kLayer8bpp);
  FillRect(l->img8, 0, 0, 1000, 800, 200);
  l->OnUpdate();
  EXPECT_NEAR(l->thumb8.PixelGet(10, 10).v, 200, 1);
  auto one = NewLayer(kLayer1bpp);
  FillRect(one->img1, 0, 0, 500, 800);
  one->OnUpdate();
  EXPECT_EQ(one->thumb8.PixelGet(5, 5).v, 255);
  EXPECT_EQ(one->thumb8.PixelGet(30, 5).v, 0);
  one->ClearThumb();
  EXPECT_EQ(one->thumb8.PixelGet(5, 5).v, 0);
}


// A bucket fill's result on a 32-bit layer: one opaque colour over most of the
// page, clear holes along thin diagonal strokes and ring outlines with partly
// transparent rims, and paper left clear at the margins. After the fill's banded
// refresh, levels 1 and 2 and the thumbnail hold what the plain alpha-weighted mean
// of every 2 x 2 block gives, at sizes that cut tiles and level blocks at the edges.
TEST_F(LayerUpdateTest, RefreshAfterAFillMatchesThePlainReduction) {
  const std::pair<int, int> sizes[] = {{1500, 1100}, {1037, 1291}};
  for (const auto& size : sizes) {
    // Named copies: the lambdas below capture them.
    const int w = size.first, h = size.second;
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    LayerFixture doc(w, h);
    auto l = doc.NewLayer(kLayer32bpp);
    const TBpp32 paint(0xFF3060C0u);
    auto alphaAt = [&](int x, int y) -> int {
      if (x < 9 || y < 9 || x >= w - 9 || y >= h - 9) return 0;
      const int d = (x + y) % 97;
      if (x < w / 2 && y < h / 2 && d <= 1) return 0;
      if (x < w / 2 && y < h / 2 && (d == 2 || d == 96)) return 96;
      for (int k = 0; k < 6; ++k) {
        const int cx = 150 + k * 150, cy = 200 + (k * 173) % (h - 400), r = 40 + 13 * k;
        const int e = std::abs((x - cx) * (x - cx) + (y - cy) * (y - cy) - r * r);
        if (e < 2 * r) return 0;
        if (e < 4 * r) return 40 + 30 * k;
      }
      return 255;
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int a = alphaAt(x, y);
        if (a > 0) l->img32.PixelSet(x, y, TBpp32(paint.b, paint.g, paint.r, static_cast<uint8_t>(a)));
      }
    }
    // The levels held an older, emptier picture before.
    l->OnUpdate();
    FillRect(l->img32, w / 2, h / 2, 200, 150, TBpp32(0x80102030u));
    l->OnUpdateBands(0, 0, w, h);

    // The plain reduction, block by block, pixels outside a level reading as clear.
    auto reduce = [](const CImageTile32& src, CImageTile32& dst, int dw, int dh) {
      dst.Resize(dw, dh);
      for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
          const TBpp32 q[4] = {src.PixelGet(2 * x, 2 * y), src.PixelGet(2 * x + 1, 2 * y),
                               src.PixelGet(2 * x, 2 * y + 1), src.PixelGet(2 * x + 1, 2 * y + 1)};
          const TBpp32 v = PixelGetAverage2x2(q, 2);
          if (v.Word() != 0) dst.PixelSet(x, y, v);
        }
      }
    };
    CImageTile32 plain1, plain2;
    auto expectThumb = [&] {
      reduce(l->img32, plain1, CMipmapTile32::LevelSize(w, 1), CMipmapTile32::LevelSize(h, 1));
      reduce(plain1, plain2, CMipmapTile32::LevelSize(w, 2), CMipmapTile32::LevelSize(h, 2));
      ASSERT_LT(l->thumb32.width, plain2.Width());
      CImage32 thumb(l->thumb32.width, l->thumb32.height);
      Stretch32(&thumb, &plain2, 0, 0, thumb.width, thumb.height, kStretchAverage, nullptr);
      EXPECT_TRUE(thumb.IsSame(&l->thumb32));
    };
    // The thumbnail first: it is taken from level 2 before anything has built it.
    expectThumb();
    // A small edit afterwards redraws its part of the thumbnail alone.
    FillRect(l->img32, 300, 200, 40, 30, TBpp32());
    FillRect(l->img32, 320, 215, 60, 50, TBpp32(0xC0A0B0C0u));
    l->OnUpdateBands(300, 200, 80, 65);
    expectThumb();
    const CImageTile32* levels[2] = {&plain1, &plain2};
    for (int k = 1; k <= 2; ++k) {
      const CImageTile32& got = *l->mip32.Level(k);
      const CImageTile32& want = *levels[k - 1];
      ASSERT_EQ(got.Width(), want.Width());
      ASSERT_EQ(got.Height(), want.Height());
      int differing = 0;
      for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x) differing += got.PixelGet(x, y).Word() != want.PixelGet(x, y).Word();
      EXPECT_EQ(differing, 0) << "level " << k;
    }
  }
}

}  // namespace
}  // namespace sarn
