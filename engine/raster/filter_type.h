#pragma once
// The per-pixel operations of the flat images' Filter. A plain integer, because
// callers pass it through as a number; unknown values change nothing.

#include <cstdint>

namespace sarn {

using TFilterType = int32_t;

constexpr TFilterType kFilterAnd = 0;        // pixel AND value
constexpr TFilterType kFilterOr = 1;         // pixel OR value
constexpr TFilterType kFilterXor = 2;        // pixel XOR value
constexpr TFilterType kFilterInvert = 3;     // every bit inverted
constexpr TFilterType kFilterOverColor = 4;  // 32-bit: the pixel laid over the value
constexpr TFilterType kFilterInk = 5;        // 32-bit: ink of the value's colour
constexpr TFilterType kFilterGrey = 6;       // 32-bit: luma in every colour channel

}  // namespace sarn
