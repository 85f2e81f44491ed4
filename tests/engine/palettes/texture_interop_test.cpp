// The pattern caches and pattern files against other programs: pngcheck finds the
// caches sound and ImageMagick's identify reads their sizes with alpha; patterns
// ImageMagick writes (a PNG, a grey 8-bit BMP and a 1-bit BMP) list and load at
// their depths.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/palettes/current_texture.h"
#include "engine/palettes/texture_folders.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

bool HaveTextureInterop(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int ShellTextureInterop(const std::string& command) { return std::system(command.c_str()); }

std::string Output(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get())) out += buf.data();
  return out;
}

class TextureInterop : public ::testing::Test {
 protected:
  testing_util::CScratchFolder dir;
  void SetUp() override {
    if (!HaveTextureInterop("pngcheck") || !HaveTextureInterop("identify") || !HaveTextureInterop("convert"))
      GTEST_SKIP() << "pngcheck and ImageMagick are needed (scripts/install-deps)";
    ASSERT_TRUE(CreateTextureFolder(dir.Wide(), u"A", true));
  }
};

TEST_F(TextureInterop, CachesArePngsOfTheirSizesWithAlpha) {
  ASSERT_EQ(ShellTextureInterop("convert -size 70x30 pattern:checkerboard '" + dir.Native("A/checker.png") + "'"), 0);
  const auto list = ListUpTexture(dir.Wide("A/"));
  ASSERT_EQ(list.size(), 1u);
  const std::string thumb = dir.Native("A/thumb/checker_png.png");
  const std::string loop = dir.Native("A/loop/checker_png.png");
  EXPECT_EQ(ShellTextureInterop("pngcheck -q '" + thumb + "' '" + loop + "' >/dev/null"), 0);
  // ImageMagick names the alpha channel "Blend" or "True" by version.
  for (const auto& [file, size] : {std::pair{thumb, std::string("50 50 ")}, {loop, std::string("256 128 ")}}) {
    const std::string info = Output("identify -format '%w %h %A' '" + file + "'");
    EXPECT_EQ(info.substr(0, size.size()), size) << info;
    const std::string alpha = info.substr(std::min(info.size(), size.size()));
    EXPECT_TRUE(alpha == "Blend" || alpha == "True") << info;
  }
}

TEST_F(TextureInterop, PatternsImageMagickWritesLoadAtTheirDepths) {
  const std::string a = dir.Native("A/");
  ASSERT_EQ(ShellTextureInterop("convert -size 40x40 gradient:red-blue '" + a + "colour.png'"), 0);
  // A grey palette, uncompressed (ImageMagick's default for palettes is run-length).
  ASSERT_EQ(ShellTextureInterop("convert -size 40x40 gradient:black-white -colorspace Gray -type Palette -depth 8 "
                  "-compress None BMP3:'" + a + "grey.bmp'"),
            0);
  ASSERT_EQ(ShellTextureInterop("convert -size 40x40 pattern:gray50 -monochrome -type Bilevel BMP3:'" + a + "mono.bmp'"), 0);
  const auto list = ListUpTexture(dir.Wide("A/"));
  EXPECT_EQ(list.size(), 3u);
  for (const CTextureInfo& e : list) EXPECT_EQ(e.thumb.width, 50) << std::string(e.name.begin(), e.name.end());
  CImage1 img1;
  CImage8 img8;
  EXPECT_EQ(CheckTextureBpp(dir.Wide("A/colour.png"), &img1, &img8), 32);
  EXPECT_EQ(CheckTextureBpp(dir.Wide("A/grey.bmp"), &img1, &img8), 8);
  EXPECT_EQ(CheckTextureBpp(dir.Wide("A/mono.bmp"), &img1, &img8), 1);
  CCurrentTexture t;
  ASSERT_TRUE(t.Load(dir.Wide("A/grey.bmp")));
  EXPECT_EQ(t.bpp, 8);
  // Black at the gradient's start is full ink.
  EXPECT_EQ(t.texture8.PixelGet(0, 0).v, 255);
  ASSERT_TRUE(t.Load(dir.Wide("A/mono.bmp")));
  EXPECT_EQ(t.bpp, 1);
  EXPECT_EQ(t.texture1.width, 40);
}

}  // namespace
}  // namespace sarn
