#pragma once
// Blend codes of blits and the names the engine uses for them. A code is a plain
// 32-bit integer because callers store and pass it as a number (layer files, tool
// settings); a kernel given a code it does not implement leaves its row unchanged.

#include <cstdint>

namespace sarn {

using TBltType = int32_t;

constexpr TBltType kBltCopy = 0;
constexpr TBltType kBltAnd = 1;
constexpr TBltType kBltOr = 2;      // OR, or "set" for coverage sources
constexpr TBltType kBltXor = 3;     // XOR, or "invert"
constexpr TBltType kBltSub = 4;     // subtract, or "clear"
constexpr TBltType kBltSubInv = 5;  // subtract the inverse
constexpr TBltType kBltNormal = 6;
constexpr TBltType kBltAdd = 7;
constexpr TBltType kBltMul = 8;
constexpr TBltType kBltOverlay = 9;
constexpr TBltType kBltScreen = 10;
constexpr TBltType kBltInverse = 11;
constexpr TBltType kBltLight = 12;
constexpr TBltType kBltDark = 13;
constexpr TBltType kBltDiff = 14;
constexpr TBltType kBltDodge = 15;
constexpr TBltType kBltBurn = 16;
constexpr TBltType kBltColorByCoverage = 17;
constexpr TBltType kBltNone = 18;
constexpr TBltType kBltColorByInvCoverage = 19;
constexpr TBltType kBltInk = 20;
constexpr TBltType kBltAlpha = 21;
constexpr TBltType kBltErase = 22;
constexpr TBltType kBltInvErase = 23;
constexpr TBltType kBltTowardGrey = 24;
constexpr TBltType kBltColorKey = 25;
constexpr TBltType kBltPalette = 26;
constexpr TBltType kBltKeepLarger = 27;
// Onto a destination with its own alpha. Note the order: multiply comes before
// add here, while the keep-alpha codes above put add first.
constexpr TBltType kBltNormalDA = 28;
constexpr TBltType kBltMulDA = 29;
constexpr TBltType kBltAddDA = 30;
constexpr TBltType kBltOverlayDA = 31;
constexpr TBltType kBltScreenDA = 32;
constexpr TBltType kBltInvDA = 33;
constexpr TBltType kBltLightDA = 34;
constexpr TBltType kBltDarkDA = 35;
constexpr TBltType kBltDiffDA = 36;
constexpr TBltType kBltDodgeDA = 37;
constexpr TBltType kBltBurnDA = 38;

constexpr TBltType kBltLastCode = 38;

// Whether a source that reads as all zero can be skipped: false only for the codes
// where a zero source still changes the destination (copy, subtract the inverse,
// colour by inverse coverage, inverse erase).
constexpr bool SkipableOp(TBltType t) {
  return !(t == kBltCopy || t == kBltSubInv || t == kBltColorByInvCoverage || t == kBltInvErase);
}

}  // namespace sarn
