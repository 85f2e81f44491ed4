/*
 * Converts bytes to standard padded Base64 text and back, and round-trips random data as a
 * self-test. EncodeBase64 packs each three bytes into a 24-bit value and emits it as four 6-bit
 * alphabet characters. DecodeBase64 reverses this through SextetOf and drops the bytes that the
 * '=' padding stands for.
 */
#include "engine/util/base64.h"

#include "platform/random.h"

namespace sarn {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string EncodeBase64(const uint8_t* data, int length) {
  std::string text;
  if (data == nullptr || length <= 0) return text;
  text.reserve(static_cast<size_t>((length + 2) / 3) * 4);
  int i = 0;
  // Only whole three-byte groups are handled here; for length 5 the loop runs once (i = 0) and
  // leaves rest 2 at i = 3.
  for (; i + 3 <= length; i += 3) {
    const uint32_t v = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
    text += kAlphabet[v >> 18];
    text += kAlphabet[(v >> 12) & 63];
    text += kAlphabet[(v >> 6) & 63];
    text += kAlphabet[v & 63];
  }
  const int rest = length - i;
  // One leftover byte gives two characters, the second holding its low two bits followed by zeros,
  // then "=="; two leftover bytes give three characters and "=". A single 0xFF gives "/w==".
  if (rest == 1) {
    const uint32_t v = data[i] << 16;
    text += kAlphabet[v >> 18];
    text += kAlphabet[(v >> 12) & 63];
    text += "==";
  } else if (rest == 2) {
    const uint32_t v = data[i] << 16 | data[i + 1] << 8;
    text += kAlphabet[v >> 18];
    text += kAlphabet[(v >> 12) & 63];
    text += kAlphabet[(v >> 6) & 63];
    text += '=';
  }
  return text;
}

bool DecodeBase64(const char* text, int length, std::vector<uint8_t>& out) {
  out.clear();
  if (text == nullptr || length < 4) return false;
  // Only whole groups of four are read: for length 10 groups is 2, and the last two characters are
  // never looked at.
  const int groups = length / 4;
  const int used = groups * 4;
  int padding = 0;
  // Padding is judged only from the last two characters of the last whole group; a '=' anywhere
  // else fails SextetOf below.
  if (text[used - 1] == '=') padding = text[used - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(groups) * 3);
  for (int g = 0; g < groups; ++g) {
    const char* q = text + g * 4;
    const bool last = g == groups - 1;
    const int pad = last ? padding : 0;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      int sextet = 0;
      // Padded positions add zero sextets so that v still holds 24 bits; the bytes they would have
      // covered are then not pushed.
      if (k < 4 - pad) {
        sextet = SextetOf(q[k]);
        if (sextet < 0) return false;  // a stray character or a '=' inside the text
      }
      v = v << 6 | static_cast<uint32_t>(sextet);
    }
    bytes.push_back(static_cast<uint8_t>(v >> 16));
    if (pad < 2) bytes.push_back(static_cast<uint8_t>(v >> 8));
    if (pad < 1) bytes.push_back(static_cast<uint8_t>(v));
  }
  // The result is built in a local vector and swapped in only on success, so every failure leaves
  // out empty.
  out.swap(bytes);
  return true;
}

bool Base64Test(int count) {
  for (int round = 0; round < count; ++round) {
    // Lengths 0..255 cover every remainder mod 3, so both padding branches get used.
    const int length = Rand() % 256;
    std::vector<uint8_t> data(static_cast<size_t>(length));
    for (uint8_t& b : data) b = static_cast<uint8_t>(Rand());
    const std::string text = EncodeBase64(data.data(), length);
    std::vector<uint8_t> back;
    // An empty message encodes to nothing, which the decoder rightly refuses.
    if (length == 0) {
      if (!text.empty()) return false;
      continue;
    }
    if (!DecodeBase64(text.data(), static_cast<int>(text.size()), back)) return false;
    if (back != data) return false;
  }
  return true;
}

}  // namespace sarn
