// The row buffer and the output block of the BMP and TIFF writers come from the
// pixel allocator: a save that cannot have them fails with the shortage noted (the
// command says "Not enough memory") and leaves the previous file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/imageio/bmp_writer.h"
#include "engine/imageio/tiff_writer.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/imageio/image_file_fixture.h"

namespace sarn {
namespace {

// The whole file in one read: through a stream iterator, byte by byte, the wide
// file's reads took most of the test's time.
std::string Contents(const std::filesystem::path& p) {
  std::string out(static_cast<size_t>(std::filesystem::file_size(p)), '\0');
  std::ifstream(p, std::ios::binary).read(out.data(), static_cast<std::streamsize>(out.size()));
  return out;
}

// Ink along a diagonal, every `step` pixels, shifted by `shift` so that two saves
// differ.
template <class TTile>
void Ink(TTile& image, int w, int h, int shift, int step = 1) {
  ASSERT_TRUE(image.Resize(w, h));
  for (int x = 0; x < w; x += step) {
    if constexpr (std::is_same_v<TTile, CImageTile32>) {
      image.PixelSet(x, (x + shift) % h, TBpp32(10, 20, 200, 255));
    } else if constexpr (std::is_same_v<TTile, CImageTile8>) {
      image.PixelSet(x, (x + shift) % h, TBpp8(200));
    } else {
      image.PixelSet(x, (x + shift) % h, TBpp1(1));
    }
  }
}

TEST(WriterShortage, ABufferThatCannotBeHadFailsTheSaveAndKeepsThePreviousFile) {
  CImageTile32 a32, b32, wideA, wideB;
  CImageTile8 a8, b8;
  CImageTile1 a1, b1;
  Ink(a32, 300, 200, 0), Ink(b32, 300, 200, 7);
  Ink(a8, 300, 200, 0), Ink(b8, 300, 200, 7);
  Ink(a1, 300, 200, 0), Ink(b1, 300, 200, 7);
  // A row longer than the writer's block: the block grows for it.
  Ink(wideA, 360000, 1, 0, 40000), Ink(wideB, 360000, 2, 1, 40000);

  struct Case {
    const char* name;
    int refused;                                            // the writer's allocation that is refused
    std::function<bool(const std::u16string&, bool)> save;  // the second image when true
  };
  const Case cases[] = {
      {"BMP 24, rows", 0, [&](auto& p, bool b) { return SaveBitmap24(b ? b32 : a32, p, 600, nullptr); }},
      {"BMP 24, block", 1, [&](auto& p, bool b) { return SaveBitmap24(b ? b32 : a32, p, 600, nullptr); }},
      {"BMP 24, grown block", 2,
       [&](auto& p, bool b) { return SaveBitmap24(b ? wideB : wideA, p, 600, nullptr); }},
      {"BMP 8, rows", 0, [&](auto& p, bool b) { return SaveBitmap8(b ? b8 : a8, p, 600, nullptr); }},
      {"BMP 1, block", 1, [&](auto& p, bool b) { return SaveBitmap1(b ? b1 : a1, p, 600, nullptr); }},
      {"TIFF 24, rows", 0, [&](auto& p, bool b) { return SaveTiff24(b ? b32 : a32, 600, p, nullptr); }},
      {"TIFF 8, block", 1, [&](auto& p, bool b) { return SaveTiff8(b ? b8 : a8, 600, p, nullptr); }},
      {"TIFF 1, rows", 0, [&](auto& p, bool b) { return SaveTiff1(b ? b1 : a1, 600, p, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = test::TempFile("shortage.img");
    const std::u16string wide = path.u16string();
    ASSERT_TRUE(c.save(wide, false));
    const std::string before = Contents(path);

    const CMemoryWatch watch;
    NImageMallocFailNext(1, c.refused);
    const bool saved = c.save(wide, true);
    NImageMallocFailNext(0);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(watch.Short());
    EXPECT_EQ(watch.Text().rfind(u"Not enough memory", 0), 0u);
    EXPECT_TRUE(Contents(path) == before);
    EXPECT_FALSE(test::TempFileLeftBeside(path));

    // Memory alone failed it.
    ASSERT_TRUE(c.save(wide, true));
    EXPECT_FALSE(Contents(path) == before);
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace sarn
