#pragma once
// Pieces the tables of commands run short share: a row's name as a test name, the
// moves the move tool's release makes, and the noise their pages are made of.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ops/event_layer_move.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {

// "merge layer" as MergeLayer.
inline std::string CamelName(const char* text) {
  std::string name;
  bool upper = true;
  for (const char* p = text; *p; ++p) {
    if (*p == ' ') {
      upper = true;
      continue;
    }
    name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return name;
}

// A folder above layer 1 holding layers 0 and 1, active.
inline void FolderOfTheLowerTwo(COpsDoc& d) {
  d.doc.SetActive(1);
  int index = 0;
  const int id = d.doc.AddLayerFolder(&index, false)->id;
  d.doc.LayerAt(0)->parentId = id;
  d.doc.LayerAt(1)->parentId = id;
  d.doc.SetActive(index);
}

// The move tool's release after every one of the first n layers was dragged by
// (dx, dy): the active layer or folder moves, with what it holds.
inline void DragReleased(COpsDoc& d, int n, double dx, double dy) {
  for (int i = 0; i < n && i < d.doc.layers.Count(); ++i) d.doc.LayerAt(i)->SetMoving(dx, dy);
  EventLayerMove(&d.hub, false);
}

// How the memory tables make allocations fail: how many (-1: every one from the
// n-th on) and of what size at least.
struct TSchedule {
  const char* name;
  int64_t count;
  size_t minBytes;
};

// At least `bytes` bytes of noise, made once and grown as larger pages ask, so that
// every page of a size gets the same noise.
inline const std::vector<unsigned char>& NoiseBytes(size_t bytes) {
  static std::vector<unsigned char> noise;
  static uint32_t state = 20261215;
  for (size_t i = noise.size(); i < bytes; ++i) {
    state = state * 22695477u + 1u;
    noise.push_back(static_cast<unsigned char>(state >> 24));
  }
  return noise;
}

// Noise into every tile of the image whose column is below `cols`, from byte *at of
// the noise on; *at moves past what was used.
template <class T>
void NoiseTiles(T& img, int cols, size_t* at) {
  const std::vector<unsigned char>& noise = NoiseBytes(*at + size_t(img.TileCount()) * T::kTileBytes);
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < std::min(cols, img.Cols()); ++c, *at += T::kTileBytes) {
      unsigned char* bits = img.TileAllocUncleared(c, r);
      ASSERT_NE(bits, nullptr);
      std::memcpy(bits, noise.data() + *at, T::kTileBytes);
    }
  }
}

}  // namespace sarn::testing
