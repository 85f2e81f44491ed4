#pragma once
// The instruction sets the raster's vector rows are built for. Each fast row picks
// the widest one the processor has, once; the tests run every available one against
// the row's portable twin, so a fault in a narrower form cannot hide behind the
// widest one on the machine that runs them.

namespace sarn {

// Base is what every x86-64 processor has (SSE2); Avx2 adds AVX2 and FMA; Avx512
// adds AVX-512 F, BW and VL.
enum class TSimdLevel { Base, Avx2, Avx512 };

// Every level, narrowest first.
inline constexpr TSimdLevel kSimdLevels[] = {TSimdLevel::Base, TSimdLevel::Avx2, TSimdLevel::Avx512};

// Whether the processor has everything the level's rows are compiled for.
bool SimdLevelAvailable(TSimdLevel level);

// The widest available level.
TSimdLevel SimdLevelBest();

// For messages: "base", "avx2", "avx512".
const char* SimdLevelName(TSimdLevel level);

}  // namespace sarn
