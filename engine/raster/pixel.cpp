#include "engine/raster/pixel.h"

#include <cmath>

#include "platform/random.h"

namespace sarn {

CBltTable::CBltTable()
    : gamma_(std::make_unique<uint8_t[]>(kGammaSize)), noise_(std::make_unique<uint8_t[]>(kNoiseSize)) {
  for (int i = 0; i < kGammaSize; ++i) {
    gamma_[i] = static_cast<uint8_t>(255.0 * std::pow(i / 255.0, 2.2));
  }
  Randomize(0);
}

void CBltTable::Randomize(int seed) {
  SRand(static_cast<uint32_t>(seed));
  for (int i = 0; i < kNoiseSize; ++i) noise_[i] = static_cast<uint8_t>(Rand() % 255);
}

namespace {
// Built before main, like the other static tables of the raster core: building it
// reseeds the shared generator, so the order of the first draws matches.
CBltTable g_bltTable;
}  // namespace

CBltTable& BltTable() { return g_bltTable; }

}  // namespace sarn
