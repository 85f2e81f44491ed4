#pragma once
// Reference pictures of the view tests under tests/data/view: compared byte for byte,
// or written anew when TAVRIK_UPDATE_GOLDEN is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/raster/image32.h"
#include "png_io.h"

namespace sarn {

inline bool SameImage32(const CImage32& a, const CImage32& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), static_cast<size_t>(a.width) * 4) != 0)
      return false;
  }
  return true;
}

inline std::string GoldenPath(const std::string& name) {
  return std::string(TAVRIK_TEST_DATA) + "/view/" + name + ".png";
}

inline void ExpectGoldenImage(const CImage32& image, const std::string& name) {
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(GoldenPath(name), image));
    return;
  }
  CImage32 ref;
  ASSERT_TRUE(ReadPng(GoldenPath(name), &ref)) << name;
  EXPECT_TRUE(SameImage32(image, ref)) << name;
}

}  // namespace sarn
