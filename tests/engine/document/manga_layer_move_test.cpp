// A layer move checked against the plainest shift there is: every pixel of the
// picture, taken in document pixels, lands (dx, dy) further on, whatever the layer's
// new layout. Small layers of each depth carry ink across tile edges, on the image's
// last row and column, and (32 bits) transparent pixels that still carry a colour;
// they are moved by odd distances in every direction, off the canvas and back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/document/manga_layer.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

constexpr int kDocW = 300;
constexpr int kDocH = 200;

// The picture of a layer: its pixels that are not zero, by document position.
using TPicture = std::map<std::pair<int, int>, uint32_t>;

template <class T>
uint32_t Value(const T& img, int x, int y) {
  const auto p = img.PixelGet(x, y);
  if constexpr (T::kIs32) return p.Word();
  else if constexpr (T::kIs8) return p.v;
  else return p.Bit();
}

template <class T>
TPicture Picture(const T& img, int ofsx, int ofsy) {
  TPicture out;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (const uint32_t v = Value(img, x, y)) out[{x + ofsx, y + ofsy}] = v;
  return out;
}

// The picture moved by (dx, dy) into a layout at (ofsx, ofsy). A 32-bit tile left
// with no pixel that shows (alpha 0 everywhere) is dropped, as the image drops it.
TPicture Moved(const TPicture& before, int dx, int dy, int ofsx, int ofsy, bool alphaTiles) {
  TPicture moved;
  for (const auto& [at, v] : before) moved[{at.first + dx, at.second + dy}] = v;
  if (!alphaTiles) return moved;
  std::map<std::pair<int, int>, bool> shows;
  const auto tileOf = [&](const std::pair<int, int>& at) {
    return std::make_pair((at.first - ofsx) >> 7, (at.second - ofsy) >> 7);
  };
  for (const auto& [at, v] : moved) shows[tileOf(at)] = shows[tileOf(at)] || (v >> 24) != 0;
  TPicture kept;
  for (const auto& [at, v] : moved)
    if (shows[tileOf(at)]) kept[at] = v;
  return kept;
}

template <class T>
T& ImageOf(CMangaLayer& l) {
  if constexpr (T::kIs32) return l.img32;
  else if constexpr (T::kIs8) return l.img8;
  else return l.img1;
}

template <class T>
void Ink(T& img) {
  const auto put = [&img](int x, int y, uint32_t v) {
    if constexpr (T::kIs32) img.PixelSet(x, y, TBpp32(v));
    else if constexpr (T::kIs8) img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v)));
    else img.PixelSet(x, y, TBpp1(static_cast<uint8_t>(v & 1)));
  };
  // A block across the corner of four tiles, a diagonal, the picture's corners.
  for (int y = 120; y < 140; ++y)
    for (int x = 118; x < 139; ++x) put(x, y, 0xFF000000u | static_cast<uint32_t>(x * 7 + y * 13 + 1));
  for (int i = 0; i < 190; ++i) put(i + 5, i + 3, 0x80000000u | static_cast<uint32_t>(i + 1));
  put(0, 0, 0xFF0000FFu);
  put(kDocW - 1, kDocH - 1, 0xFF00FF01u);
  put(kDocW - 1, 0, 0x01FFFFFFu);
  // Colour without alpha: next to ink it stays, alone in a tile it goes.
  put(130, 130, 0x00123456u);
  put(260, 20, 0x00ABCDEFu);
}

// Layout rules of a moved layer: the origin on the grid at or before the picture
// and the canvas, the image over the canvas and the picture, every tile holding ink.
template <class T>
void CheckLayout(const CMangaLayer& l, const T& img, const TPicture& picture) {
  EXPECT_EQ(l.ofsx % 128, 0);
  EXPECT_EQ(l.ofsy % 128, 0);
  EXPECT_LE(l.ofsx, 0);
  EXPECT_LE(l.ofsy, 0);
  EXPECT_GE(l.ofsx + img.Width(), kDocW);
  EXPECT_GE(l.ofsy + img.Height(), kDocH);
  int minX = 0, minY = 0;
  for (const auto& [at, v] : picture) {
    minX = std::min(minX, at.first);
    minY = std::min(minY, at.second);
  }
  EXPECT_GT(l.ofsx, minX - 128);
  EXPECT_GT(l.ofsy, minY - 128);
  for (int r = 0; r < img.Rows(); ++r)
    for (int c = 0; c < img.Cols(); ++c)
      if (const unsigned char* bits = img.TileBits(c, r)) EXPECT_FALSE(T::IsTileEmpty(bits)) << c << ", " << r;
}

template <class T>
void CheckMovesAgainstTheShift(TLayerType type) {
  LayerFixture doc(kDocW, kDocH);
  auto layer = doc.NewLayer(type);
  Ink(ImageOf<T>(*layer));
  // Odd distances every way, off the top left, off the bottom right, back in; whole
  // tiles, one axis on the grid; far off and back.
  const std::pair<int, int> moves[] = {{37, -23}, {-37, 23},  {-301, -157}, {-5, 3},    {290, 170},
                                       {0, 0},    {128, -256}, {131, 128},  {256, 5},   {-3000, 1},
                                       {3001, -1}, {1, 1},     {-129, -127}, {500, 400}, {-497, -403}};
  for (const auto& [dx, dy] : moves) {
    SCOPED_TRACE(::testing::Message() << "move " << dx << ", " << dy << " from " << layer->ofsx << ", "
                                      << layer->ofsy);
    const TPicture before = Picture(ImageOf<T>(*layer), layer->ofsx, layer->ofsy);
    ASSERT_TRUE(layer->Move(dx, dy));
    const T& img = ImageOf<T>(*layer);
    const TPicture after = Picture(img, layer->ofsx, layer->ofsy);
    EXPECT_EQ(after, Moved(before, dx, dy, layer->ofsx, layer->ofsy, T::kIs32));
    CheckLayout(*layer, img, after);
    EXPECT_EQ(layer->width, img.Width());
  }
  // Emptied off the canvas, the layer goes back to the canvas at (0, 0).
  layer->Move(-700, -900);
  ASSERT_LT(layer->ofsx, 0);
  ImageOf<T>(*layer).Clear();
  layer->Move(3, -7);
  EXPECT_EQ(layer->ofsx, 0);
  EXPECT_EQ(layer->ofsy, 0);
  EXPECT_EQ(ImageOf<T>(*layer).Width(), kDocW);
  EXPECT_EQ(ImageOf<T>(*layer).Height(), kDocH);
  EXPECT_EQ(ImageOf<T>(*layer).AllocatedRect(), NRECT());
}

TEST(LayerMoveShiftTest, MovesAgreeWithThePixelShift32) { CheckMovesAgainstTheShift<CImageTile32>(kLayer32bpp); }
TEST(LayerMoveShiftTest, MovesAgreeWithThePixelShift8) { CheckMovesAgainstTheShift<CImageTile8>(kLayer8bpp); }
TEST(LayerMoveShiftTest, MovesAgreeWithThePixelShift1) { CheckMovesAgainstTheShift<CImageTile1>(kLayer1bpp); }

// A move taken back into the layout it came from (as undo asks) keeps that layout
// and its tiles as they were.
TEST(LayerMoveShiftTest, MoveBackIntoTheFormerLayoutRestoresTheTiles) {
  LayerFixture doc(kDocW, kDocH);
  auto layer = doc.NewLayer(kLayer32bpp);
  Ink(layer->img32);
  layer->Move(-301, -157);
  const NRECT layout(layer->ofsx, layer->ofsy, layer->img32.Width(), layer->img32.Height());
  const TPicture before = Picture(layer->img32, layer->ofsx, layer->ofsy);
  CMangaLayer::TMovedPixels there, back;
  ASSERT_TRUE(layer->MovedAside(300, 200, there));
  layer->MoveWith(there);
  ASSERT_NE(layer->ofsx, layout.x);
  ASSERT_TRUE(layer->MovedAside(-300, -200, back, &layout));
  layer->MoveWith(back);
  EXPECT_EQ(NRECT(layer->ofsx, layer->ofsy, layer->img32.Width(), layer->img32.Height()), layout);
  EXPECT_EQ(Picture(layer->img32, layer->ofsx, layer->ofsy), before);
}

}  // namespace
}  // namespace sarn
