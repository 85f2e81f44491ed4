#pragma once
// Whether a page number is odd, the one rule behind pairs, rows, sides and labels.
// The remainder is taken toward minus infinity, so that a book whose first page
// number is negative lays out as any other: -1 is odd, -2 even.

#include <cstdint>

namespace sarn {

inline bool IsOddPageNumber(int64_t number) { return (number & 1) != 0; }

}  // namespace sarn
