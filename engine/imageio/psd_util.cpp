/*
 * Checks the PSD header, packs and unpacks PackBits, maps blend keys to layer modes and back, and
 * reads big-endian fields through CPSDCursor. ReadHeader holds every header check; CheckPSDHeader
 * and CheckPSDGray open a file and run it. The packers append to the caller's vector, while both
 * unpackers bound every packet against the input and the output. Cursor reads that fail leave
 * zeros.
 */
#include "engine/imageio/psd_util.h"

#include <cstring>

namespace sarn {

// A greyscale file with more than one channel falls to 32.
int TPSDHeader::DepthClass() const {
  if (channels == 1 && mode == 0) return 1;
  if (channels == 1 && mode == 1) return 8;
  return 32;
}

bool CPSDUtil::Check8BIM(const uint8_t* p) { return std::memcmp(p, "8BIM", 4) == 0; }

bool CPSDUtil::ReadHeader(const CByteSource& src, TPSDHeader* header) {
  uint8_t h[26];
  if (!src.ReadAt(0, h, sizeof h)) return false;
  // Only version 1 is taken; the six reserved bytes are not checked.
  if (std::memcmp(h, "8BPS", 4) != 0 || GetBE16(h + 4) != 1) return false;
  TPSDHeader r;
  r.channels = GetBE16(h + 12);
  // Height comes before width in the header.
  const uint32_t height = GetBE32(h + 14);
  const uint32_t width = GetBE32(h + 18);
  r.depth = GetBE16(h + 22);
  r.mode = GetBE16(h + 24);
  if (r.channels < 1 || r.channels > kPSDMaxChannels) return false;
  if (height < 1 || height > kPSDMaxSide || width < 1 || width > kPSDMaxSide) return false;
  // Bitmap files are 1 bit deep and only they: the row sizes follow from it.
  if (r.depth != 1 && r.depth != 8) return false;
  // Mode 0 requires depth 1 and depth 1 requires mode 0.
  if ((r.depth == 1) != (r.mode == 0)) return false;
  r.height = static_cast<int>(height);
  r.width = static_cast<int>(width);
  // A null header only checks the file.
  if (header) *header = r;
  return true;
}

bool CPSDUtil::CheckPSDHeader(const std::u16string& path, int* bpp) {
  CByteSource src;
  TPSDHeader h;
  if (!src.OpenFile(path) || !ReadHeader(src, &h)) return false;
  if (bpp) *bpp = h.DepthClass();
  return true;
}

bool CPSDUtil::CheckPSDGray(const std::u16string& path) {
  CByteSource src;
  TPSDHeader h;
  return src.OpenFile(path) && ReadHeader(src, &h) && h.mode == 1;
}

// Each packet covers byte p and the k bytes after it, k at most 124. A run goes on while bytes
// equal in[p]; a literal stops before the first byte that equals the one before it. "AAAB" packs
// as run -2 'A', then literal 0 'B'.
bool CPSDUtil::PackRLE(const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
  size_t p = 0;
  while (p < n) {
    const bool run = p + 1 < n && in[p + 1] == in[p];
    size_t k = 0;
    while (p + 1 + k < n && k + 1 <= 124) {
      const uint8_t b = in[p + 1 + k];
      if (run ? b != in[p] : b == in[p + k]) break;
      ++k;
    }
    if (run && k > 0) {
      // Header -k stands for k + 1 copies.
      out.push_back(static_cast<uint8_t>(-static_cast<int>(k)));
      out.push_back(in[p]);
    } else {
      out.push_back(static_cast<uint8_t>(k));
      // Header k stands for k + 1 literal bytes.
      out.insert(out.end(), in + p, in + p + k + 1);
    }
    p += k + 1;
  }
  return true;
}

bool CPSDUtil::PackRLERun(size_t n, uint8_t value, std::vector<uint8_t>& out) {
  // 0x89 is -119 signed, that is 120 copies. For n = 250: two such packets, then header -9 for the
  // last 10.
  for (size_t i = 0; i < n / 120; ++i) {
    out.push_back(0x89);
    out.push_back(value);
  }
  const size_t rest = n % 120;
  if (rest != 0) {
    out.push_back(static_cast<uint8_t>(1 - static_cast<int>(rest)));
    out.push_back(value);
  }
  return true;
}

bool CPSDUtil::UnPackRLERow(const uint8_t* in, size_t count, uint8_t* row, size_t width) {
  size_t used = 0;
  size_t written = 0;
  while (used < count) {
    // The header byte is read as signed.
    const int h = static_cast<int8_t>(in[used++]);
    if (h >= 0) {
      const size_t len = static_cast<size_t>(h) + 1;
      if (used + len > count || written + len > width) return false;
      std::memcpy(row + written, in + used, len);
      used += len;
      written += len;
    } else if (h != -128) {
      const size_t len = static_cast<size_t>(1 - h);
      if (used + 1 > count || written + len > width) return false;
      std::memset(row + written, in[used++], len);
      written += len;
    }
  }
  // The row must be filled exactly, not just the input used up.
  return written == width;
}

// Stops once n bytes are written, leaving any further input unread; *used is set on failure too.
bool CPSDUtil::UnPackRLE_Old(const uint8_t* in, size_t size, uint8_t* out, size_t n, size_t* used) {
  size_t u = 0;
  size_t written = 0;
  bool ok = true;
  while (written < n) {
    if (u >= size) {
      ok = false;
      break;
    }
    const int h = static_cast<int8_t>(in[u++]);
    if (h >= 0) {
      const size_t len = static_cast<size_t>(h) + 1;
      if (u + len > size || written + len > n) {
        ok = false;
        break;
      }
      std::memcpy(out + written, in + u, len);
      u += len;
      written += len;
    } else if (h != -128) {
      const size_t len = static_cast<size_t>(1 - h);
      if (u + 1 > size || written + len > n) {
        ok = false;
        break;
      }
      std::memset(out + written, in[u++], len);
      written += len;
    }
  }
  if (used) *used = u;
  return ok;
}

namespace {

struct TKeyRow {
  char key[5];
  TLayerMode mode;
};

constexpr TKeyRow kReadKeys[] = {
    {"pass", kModeThrough}, {"mul ", kModeMultiply}, {"lddg", kModeAdd},    {"over", kModeOverlay},
    {"scrn", kModeScreen},  {"lite", kModeLighten},  {"dark", kModeDarken}, {"diff", kModeDifference},
    {"div ", kModeDodge},   {"idiv", kModeBurn},
    // Exclusion is our invert drawn from the inverse colours; the layer reader turns
    // the colours back.
    {"smud", kModeInverse},
};

}  // namespace

// The first four bytes of key are compared; an unknown key keeps the layer's mode.
void KeyToLayerMode(const uint8_t* key, CMangaLayer* layer) {
  for (const TKeyRow& row : kReadKeys) {
    if (std::memcmp(key, row.key, 4) == 0) {
      layer->mode = row.mode;
      return;
    }
  }
}

// kModeInverse has no case here and gives "norm"; the writer writes "smud" for it itself.
const char* LayerModeToKey(TLayerMode mode) {
  switch (mode) {
    case kModeThrough:
      return "pass";
    case kModeMultiply:
      return "mul ";
    case kModeAdd:
      return "lddg";
    case kModeOverlay:
      return "over";
    case kModeScreen:
      return "scrn";
    case kModeLighten:
      return "lite";
    case kModeDarken:
      return "dark";
    case kModeDifference:
      return "diff";
    case kModeDodge:
      return "div ";
    case kModeBurn:
      return "idiv";
    default:
      return "norm";
  }
}

// Once failed, every later read fails too. The position does not move and the buffer is zeroed, so
// U8, U16 and U32 then give 0.
bool CPSDCursor::Read(void* buffer, size_t n) {
  if (!ok_ || n > Left() || !src_.ReadAt(pos_, buffer, n)) {
    ok_ = false;
    std::memset(buffer, 0, n);
    return false;
  }
  pos_ += n;
  return true;
}

uint8_t CPSDCursor::U8() {
  uint8_t b = 0;
  Read(&b, 1);
  return b;
}

uint16_t CPSDCursor::U16() {
  uint8_t b[2];
  Read(b, 2);
  return GetBE16(b);
}

uint32_t CPSDCursor::U32() {
  uint8_t b[4];
  Read(b, 4);
  return GetBE32(b);
}

}  // namespace sarn
