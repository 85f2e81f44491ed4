#pragma once
// In-place byte reversal for the big-endian file formats, and the little-endian tag
// builders for file signatures.

#include <cstdint>

namespace sarn {

// Reverses 4 bytes when bytes is 4 and 2 bytes when bytes is 2; any other size is left
// alone.
void BSWAP(void* p, int bytes);
void BSWAP(uint16_t* p);
void BSWAP(uint32_t* p);
void BSWAP(int32_t* p);

// BSWAP only when swap is true; big-endian readers and writers pass true for each field.
void ESWAP(uint16_t* p, bool swap);
void ESWAP(uint32_t* p, bool swap);
void ESWAP(int32_t* p, bool swap);

// a | b << 8: written little-endian it reads as the characters a, b ("BM").
constexpr uint16_t Char2WORD(char a, char b) {
  return static_cast<uint16_t>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b) << 8);
}

// a | b << 8 | c << 16 | d << 24, each taken as an unsigned byte.
constexpr uint32_t Char2DWORD(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

}  // namespace sarn
