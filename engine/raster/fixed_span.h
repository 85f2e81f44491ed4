#pragma once
// Exact 16.16 stepping along a row without overflow, for the rotate-and-scale blits
// and the texture mapping.
//
// A position along a row is a + k * c for k = 0, 1, ...; at extreme zoom-out the
// step c alone can exceed 32 bits, and start plus steps can exceed 64. Instead of
// stepping blindly, a row first finds the range of k whose position lies in the
// wanted window; only those k are visited, with positions that then fit easily.
// Wherever 32-bit positions would not have overflowed, the visited positions are
// exactly those of 32-bit stepping.

#include <cstdint>

namespace sarn {

// The largest magnitude (2^61) a blit's 16.16 origin or step may have for its row
// positions to stay exact in 64 bits; geometry beyond it is not drawn.
constexpr double kPositionLimit = 2305843009213693952.0;

// A 16.16 value from a double, truncated towards zero; values beyond +-2^62 are
// held there (they lie far outside any image anyway). NaN gives 0; callers test
// their inputs for NaN before.
int64_t Fixed16(double v);

// The k in [k0, k1) (both within [0, n)) for which lo <= a + k * c < hi. False when
// there is none. a may be any value a row start can take; |c| <= 2^62.
bool FixedSpan(__int128 a, int64_t c, int64_t lo, int64_t hi, int n, int* k0, int* k1);

}  // namespace sarn
