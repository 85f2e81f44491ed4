/*
 * Reports which vector instruction levels the processor supports, picks the widest one, and names
 * levels for messages. On x86 the features are queried at run time; elsewhere only Base counts as
 * available.
 */
#include "engine/raster/simd_level.h"

namespace sarn {

bool SimdLevelAvailable(TSimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
  // Initialises the feature data that the __builtin_cpu_supports queries below read.
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  switch (level) {
    case TSimdLevel::Avx512:
      // The AVX-512 rows are compiled with AVX2 and FMA too.
      return avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl");
    case TSimdLevel::Avx2:
      return avx2;
    default:
      return true;
  }
#else
  return level == TSimdLevel::Base;
#endif
}

TSimdLevel SimdLevelBest() {
  TSimdLevel best = TSimdLevel::Base;
  for (TSimdLevel level : kSimdLevels) {
    // kSimdLevels runs narrowest first, so the last available level found is the widest.
    if (SimdLevelAvailable(level)) best = level;
  }
  return best;
}

const char* SimdLevelName(TSimdLevel level) {
  switch (level) {
    case TSimdLevel::Avx512:
      return "avx512";
    case TSimdLevel::Avx2:
      return "avx2";
    default:
      return "base";
  }
}

}  // namespace sarn
