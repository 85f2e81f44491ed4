#pragma once
// Base64 of RFC 4648: standard alphabet with '+' and '/', padded with '='.

#include <cstdint>
#include <string>
#include <vector>

namespace sarn {

std::string EncodeBase64(const uint8_t* data, int length);

// Decodes length characters of text (a multiple of 4; trailing characters beyond the
// last full group of four are ignored). False when length < 4, or when the text holds a
// character outside the alphabet or '=' anywhere but at the end of the last group; out
// is then left empty.
bool DecodeBase64(const char* text, int length, std::vector<uint8_t>& out);

// count rounds of random data (from the engine generator) through encode and decode;
// false at the first round that does not come back unchanged.
bool Base64Test(int count);

}  // namespace sarn
