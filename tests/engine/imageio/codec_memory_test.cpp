// The JPEG and PNG codecs while memory runs out. In this executable malloc and its
// kin ask the allocation switch (refusable_malloc.cpp), so libjpeg's, libpng's and
// zlib's own allocations fail from the n-th on, once or for good. A call either
// gives exactly what it gives with memory there, or fails with the shortage noted
// (so the command says "Not enough memory", not that the file is bad) and hands
// out nothing; never a crash, a block freed twice or one left behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/refused_allocations.h"

namespace sarn {
namespace {

using Bytes = std::vector<uint8_t>;

// Noise, so that the JPEG stream outgrows the encoder's first output block and
// must grow under the failing allocations too.
CImage32 Noise(int w, int h) {
  CImage32 image;
  EXPECT_TRUE(image.Resize(w, h));
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      image.PixelAddress(0, y)[x] = TBpp32(state >> 24, state >> 16, state >> 8, 255);
    }
  }
  return image;
}

Bytes Pixels(const CImage32& image) {
  Bytes out;
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(image.PixelAddress(0, y));
    out.insert(out.end(), row, row + size_t(image.width) * 4);
  }
  return out;
}

const CImage32& Page() {
  static const CImage32 page = Noise(256, 256);
  return page;
}

bool EncodeJpeg(Bytes* out) {
  void* data = nullptr;
  int size = 0;
  if (!SaveJpegStream(&Page(), 100, &data, &size)) {
    // Nothing is handed out with a failure.
    EXPECT_EQ(data, nullptr);
    return false;
  }
  out->assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  std::free(data);
  return true;
}

const Bytes& JpegFile() {
  static const Bytes file = [] {
    Bytes b;
    EXPECT_TRUE(EncodeJpeg(&b));
    return b;
  }();
  return file;
}

bool DecodeJpeg(Bytes* out) {
  CImage32 image;
  if (!LoadJpegStream(&image, JpegFile().data(), JpegFile().size())) return false;
  *out = Pixels(image);
  return true;
}

bool EncodePng(Bytes* out) { return EncodePng32(Page(), true, 300, out); }

const Bytes& PngFile() {
  static const Bytes file = [] {
    Bytes b;
    EXPECT_TRUE(EncodePng(&b));
    return b;
  }();
  return file;
}

bool DecodePng(Bytes* out) {
  CPngDecoder decoder;
  CImage32 image;
  if (!decoder.OpenBuffer(PngFile().data(), PngFile().size()) || !DecodePng32(decoder, &image, nullptr)) {
    return false;
  }
  *out = Pixels(image);
  return true;
}

struct TCodecCase {
  const char* name;
  std::function<bool(Bytes*)> run;
};

const TCodecCase kCodecs[] = {
    {"jpeg encode", EncodeJpeg},
    {"jpeg decode", DecodeJpeg},
    {"png encode", EncodePng},
    {"png decode", DecodePng},
};

TEST(CodecMemory, AShortCallFailsAsAShortageOrGivesTheWholeResult) {
  for (const TCodecCase& codec : kCodecs) {
    Bytes whole;
    ASSERT_TRUE(codec.run(&whole)) << codec.name << " fails with memory there";
    for (const int64_t count : {int64_t{1}, int64_t{-1}}) {
      bool ended = false;
      for (int64_t n = 0; !ended && n < 100000; ++n) {
        SCOPED_TRACE(std::string(codec.name) + (count == 1 ? ", one allocation" : ", every allocation") +
                     " failing from " + std::to_string(n));
        const CMemoryWatch watch;
        Bytes got;
        RefuseAllocations(count, n);
        const bool ok = ShortageSafe([&] { return codec.run(&got); });
        const int64_t refused = AllocationsRefused();
        RefuseAllocations(0);
        ended = refused == 0;
        if (ok) {
          ASSERT_TRUE(got == whole) << "a call that ran short gave something else";
        } else {
          ASSERT_GT(refused, 0) << "failed with memory there";
          ASSERT_TRUE(watch.Short()) << "the failure was not told as a shortage";
        }
      }
      EXPECT_TRUE(ended);
    }
  }
}

}  // namespace
}  // namespace sarn
