#include "engine/imageio/tiff_dir.h"

#include <algorithm>
#include <utility>

namespace sarn {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

enum : uint16_t {
  kByte = 1,
  kShort = 3,
  kLong = 4,
  kRational = 5,
};

// Bytes of one value of a type; 0 for types the reader does not know.
uint32_t TypeSize(uint16_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
  }
}

struct TEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  uint8_t value[4];
};

// The values of an entry: in the entry when they fit in 4 bytes, else at the offset
// it holds. Only unsigned BYTE, SHORT and LONG give numbers.
bool ReadNumbers(const CByteSource& src, const TEntry& e, std::vector<uint64_t>* out) {
  const uint32_t size = TypeSize(e.type);
  if (e.type != kByte && e.type != kShort && e.type != kLong) return false;
  const uint64_t bytes = uint64_t(size) * e.count;
  // Counts are bounded by the file itself and by far more strips than any image of
  // 32760 rows needs, so a forged one cannot ask for much memory.
  if (e.count == 0 || e.count > (1u << 20) || bytes > src.Size()) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(bytes));
  if (bytes <= 4) {
    std::copy(e.value, e.value + bytes, raw.begin());
  } else if (!src.ReadAt(Le32(e.value), raw.data(), raw.size())) {
    return false;
  }
  out->resize(e.count);
  for (uint32_t i = 0; i < e.count; ++i) {
    const uint8_t* p = raw.data() + uint64_t(i) * size;
    (*out)[i] = size == 1 ? p[0] : size == 2 ? Le16(p) : Le32(p);
  }
  return true;
}

bool ReadNumber(const CByteSource& src, const TEntry& e, uint32_t* out) {
  std::vector<uint64_t> v;
  if (!ReadNumbers(src, e, &v)) return false;
  *out = static_cast<uint32_t>(v[0]);
  return true;
}

}  // namespace

TTiffDirResult ReadTiffDir(const CByteSource& src, TTiffDir* dir) {
  uint8_t head[8];
  if (!src.ReadAt(0, head, sizeof(head)) || head[0] != 'I' || head[1] != 'I' || Le16(head + 2) != 42)
    return TTiffDirResult::kNotTiff;
  const uint64_t ifd = Le32(head + 4);
  uint8_t countBytes[2];
  if (ifd < 8 || !src.ReadAt(ifd, countBytes, 2)) return TTiffDirResult::kDamaged;
  const uint32_t count = Le16(countBytes);
  // Checked before the buffer is made: a forged count must not cost memory.
  if (count == 0 || uint64_t(count) * 12 > src.Size() - ifd - 2) return TTiffDirResult::kDamaged;
  std::vector<uint8_t> entries(size_t(count) * 12);
  if (!src.ReadAt(ifd + 2, entries.data(), entries.size())) return TTiffDirResult::kDamaged;

  TTiffDir d;
  d.bitsPerSample = 1;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = entries.data() + size_t(i) * 12;
    TEntry e{Le16(p), Le16(p + 2), Le32(p + 4), {p[8], p[9], p[10], p[11]}};
    bool ok = true;
    switch (e.tag) {
      case 256: ok = ReadNumber(src, e, &d.width); break;
      case 257: ok = ReadNumber(src, e, &d.height); break;
      case 258: {
        std::vector<uint64_t> v;
        ok = ReadNumbers(src, e, &v);
        if (ok) {
          d.bitsPerSample = static_cast<uint32_t>(v[0]);
          for (uint64_t b : v)
            if (b != v[0]) d.bitsPerSample = 0;
        }
        break;
      }
      case 259: ok = ReadNumber(src, e, &d.compression); break;
      case 262: {
        uint32_t v = 0;
        ok = ReadNumber(src, e, &v);
        d.photometric = static_cast<int>(v & 0xFFFF);
        break;
      }
      case 266: ok = ReadNumber(src, e, &d.fillOrder); break;
      case 273:
        ok = ReadNumbers(src, e, &d.stripOffsets);
        d.hasStripOffsets = ok;
        break;
      case 277: ok = ReadNumber(src, e, &d.samplesPerPixel); break;
      case 278: ok = ReadNumber(src, e, &d.rowsPerStrip); break;
      case 279: ok = ReadNumbers(src, e, &d.stripByteCounts); break;
      case 282:
      case 283: {
        uint8_t r[8];
        ok = e.type == kRational && e.count >= 1 && src.ReadAt(Le32(e.value), r, 8);
        if (ok) d.resolutions.push_back(TTiffResolution{e.tag, Le32(r), Le32(r + 4)});
        break;
      }
      case 284: ok = ReadNumber(src, e, &d.planar); break;
      case 296: ok = ReadNumber(src, e, &d.resolutionUnit); break;
      case 338: {
        uint32_t v = 0;
        ok = ReadNumber(src, e, &v);
        d.extraSample = static_cast<int>(v & 0xFFFF);
        break;
      }
      default: break;
    }
    if (!ok) return TTiffDirResult::kDamaged;
  }
  *dir = std::move(d);
  return TTiffDirResult::kOk;
}

}  // namespace sarn
