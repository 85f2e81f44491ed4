#pragma once
// Whether two tiled images are the same down to their storage: the same size, the
// same tiles present, and the same bytes in each.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sarn {

template <class TTile>
void ExpectSameTiles(const TTile& got, const TTile& want, const std::string& what) {
  ASSERT_EQ(got.Width(), want.Width()) << what;
  ASSERT_EQ(got.Height(), want.Height()) << what;
  for (int r = 0; r < want.Rows(); ++r) {
    for (int c = 0; c < want.Cols(); ++c) {
      const unsigned char* g = got.TileBits(c, r);
      const unsigned char* e = want.TileBits(c, r);
      ASSERT_EQ(g != nullptr, e != nullptr) << what << " tile " << c << "," << r;
      if (e) {
        ASSERT_EQ(std::memcmp(g, e, TTile::kTileBytes), 0) << what << " tile " << c << "," << r;
      }
    }
  }
}

}  // namespace sarn
