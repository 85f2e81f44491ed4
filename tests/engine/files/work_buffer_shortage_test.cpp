// The work buffers of the native writers and readers come from the pixel allocator:
// one that cannot be had fails the write or read with the shortage noted, so that
// the command says "Not enough memory" instead of blaming the disk or the file.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/tile_blob.h"
#include "engine/files/yrv_thumb.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/bit_stream.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// Bytes that pack, but not to nothing.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> out(n);
  // The multiply and the shift vary the bytes, so packing has to work through all 100000 of them.
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  return out;
}

TEST(WorkBufferShortage, ABufferThatCannotBeHadFailsTheStepAsAShortage) {
  CImageTile32 layer;
  ASSERT_TRUE(layer.Resize(300, 200));
  for (int i = 0; i < 300; ++i)
    layer.PixelSet(i, i % 200, TBpp32(0xFF000000u | static_cast<uint32_t>(i * 977)));
  const std::vector<uint8_t> data = Pattern(100000);
  CImage32 thumb(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      *thumb.PixelAddress(x, y) = TBpp32(0xFF000000u | static_cast<uint32_t>(x * y));
  CScratchFolder folder;
  // Written before any failure is injected; the last case reads this record back.
  const std::u16string recordFile = folder.Wide("records.yrvbin");
  {
    CPackerEncode file;
    ASSERT_TRUE(file.Open(recordFile));
    ASSERT_TRUE(file.AddData(data.data(), static_cast<int>(data.size()), "layer0img", kPackerMethodZlib));
    ASSERT_TRUE(file.Save());
  }

  struct Case {
    const char* name;
    std::function<bool()> run;
  };
  // Each case runs one native write or read that needs a work buffer.
  const Case cases[] = {
      {"tile blob, zlib",
       [&] {
         CBitStream stream(1 << 16);
         // true packs with zlib and false with snappy, as the case names say.
         return GetPackedTile2(layer, &stream, true);
       }},
      {"tile blob, snappy",
       [&] {
         CBitStream stream(1 << 16);
         return GetPackedTile2(layer, &stream, false);
       }},
      {"packed record",
       [&] {
         CPackerEncode packer;
         packer.OpenMem();
         const bool added =
             packer.AddData(data.data(), static_cast<int>(data.size()), "layer0img", kPackerMethodZlib);
         // Save runs even when AddData failed, and both must succeed.
         return packer.Save() && added;
       }},
      {"thumbnail",
       [&] {
         tinyxml2::XMLDocument doc;
         tinyxml2::XMLElement* root = doc.NewElement("Tavrik");
         doc.InsertEndChild(root);
         CPackerEncode packer;
         packer.OpenMem();
         return SaveThumb(root, &packer, thumb) && packer.Save();
       }},
      {"packed record read from its file",
       [&] {
         std::vector<uint8_t> payload;
         // Reads the record straight from the file at offset 0 and compares it with the original
         // bytes.
         return CPackerDecode::GetDirect(recordFile, 0, "layer0img", nullptr, &payload, kPackerAnySize) &&
                payload == data;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The watch notes a shortage reported while it exists.
    const CMemoryWatch watch;
    // Fails the next allocation from the pixel allocator; 0 switches this off again before the
    // checks and the rerun.
    NImageMallocFailNext(1);
    const bool ok = c.run();
    NImageMallocFailNext(0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(watch.Short());
    // rfind at 0 checks that the message begins with the shortage text.
    EXPECT_EQ(watch.Text().rfind(u"Not enough memory", 0), 0u);
    // Memory alone failed it.
    EXPECT_TRUE(c.run());
  }
}

}  // namespace
}  // namespace sarn
