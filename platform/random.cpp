#include "platform/random.h"

namespace sarn {
namespace {

// One shared generator, like the C runtime's; it is not locked, as the callers
// only draw from the user-interface thread or between worker runs.
uint32_t g_state = 22695478u;  // as after SRand(1)

inline uint32_t Advance(uint32_t s) { return s * 22695477u + 1u; }

}  // namespace

int Rand() {
  g_state = Advance(g_state);
  return static_cast<int>((g_state >> 16) & 32767u);
}

void SRand(uint32_t seed) { g_state = Advance(seed); }

}  // namespace sarn
