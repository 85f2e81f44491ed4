#pragma once
// Small helpers of the image file tests: temporary paths, whole files as bytes,
// little-endian fields, and builders of hand-made BMP and TIFF files.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace sarn::test {

using Bytes = std::vector<uint8_t>;

// A path in a folder of this process's own, so that test runs side by side do not
// meet.
inline std::filesystem::path TempFile(const std::string& name) {
  static const auto dir = std::filesystem::temp_directory_path() /
                          ("tavrik_image_file_test_" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Whether a save of `p` left a temporary file of its own beside it.
inline bool TempFileLeftBeside(const std::filesystem::path& p) {
  const std::string prefix = "." + p.filename().string() + ".";
  const std::string suffix = ".tavrik-tmp";
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path())) {
    const std::string name = e.path().filename().string();
    if (name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

inline Bytes ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline uint32_t Le16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
inline uint32_t Le32(const Bytes& b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }
inline void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// A bitmap file: file header, an information header of infoSize bytes (40, 108,
// 124), the table, an optional gap, then the rows exactly as given (file order,
// padding included).
struct BmpSpec {
  int32_t width = 1;
  int32_t height = 1;
  int bits = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;
  uint32_t clrUsed = 0;
  int32_t ppm = 0;
  std::vector<uint32_t> table;  // 0x00RRGGBB
  size_t gap = 0;               // bytes between table and rows, stated by bfOffBits
  Bytes rows;
};

inline Bytes MakeBmp(const BmpSpec& s) {
  Bytes b(14 + s.infoSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 14, s.infoSize);
  Put32(b, 18, static_cast<uint32_t>(s.width));
  Put32(b, 22, static_cast<uint32_t>(s.height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(s.bits));
  Put32(b, 30, s.compression);
  Put32(b, 34, static_cast<uint32_t>(s.rows.size()));
  Put32(b, 38, static_cast<uint32_t>(s.ppm));
  Put32(b, 42, static_cast<uint32_t>(s.ppm));
  Put32(b, 46, s.clrUsed);
  for (uint32_t c : s.table) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
    b.push_back(static_cast<uint8_t>(c >> 16));
    b.push_back(0);
  }
  b.resize(b.size() + s.gap, 0xEE);
  Put32(b, 10, static_cast<uint32_t>(b.size()));
  b.insert(b.end(), s.rows.begin(), s.rows.end());
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

// A TIFF file: header, then the data blocks, then the directory (as libtiff lays
// out files it writes), unless dirFirst puts it at offset 8.
struct TiffEntry {
  uint16_t tag;
  uint16_t type;  // 3 SHORT, 4 LONG, 5 RATIONAL
  std::vector<uint32_t> values;  // rationals as numerator, denominator pairs
  int block = -1;  // >= 0: the values are ignored and the entry holds the offset
                   // of that data block (count = values.size() or 1)
};

struct TiffSpec {
  std::vector<Bytes> blocks;  // pixel strips and such, placed after the header
  std::vector<TiffEntry> entries;
  bool dirFirst = false;
  const char* order = "II";
};

inline Bytes MakeTiff(const TiffSpec& s) {
  Bytes b = {static_cast<uint8_t>(s.order[0]), static_cast<uint8_t>(s.order[1]), 42, 0, 0, 0, 0, 0};
  auto typeSize = [](uint16_t t) { return t == 3 ? 2u : t == 5 ? 8u : 4u; };
  auto countOf = [](const TiffEntry& e) {
    return static_cast<uint32_t>(e.type == 5 ? e.values.size() / 2 : e.values.size());
  };
  // Directory size: entries and next offset; values that do not fit follow it.
  const size_t dirBytes = 2 + s.entries.size() * 12 + 4;
  size_t extraBytes = 0;
  for (const TiffEntry& e : s.entries)
    if (e.block < 0 && countOf(e) * typeSize(e.type) > 4) extraBytes += countOf(e) * typeSize(e.type);
  std::vector<size_t> blockAt;
  size_t dirAt;
  if (s.dirFirst) {
    dirAt = 8;
    b.resize(8 + dirBytes + extraBytes, 0);
    for (const Bytes& blk : s.blocks) {
      blockAt.push_back(b.size());
      b.insert(b.end(), blk.begin(), blk.end());
    }
  } else {
    for (const Bytes& blk : s.blocks) {
      blockAt.push_back(b.size());
      b.insert(b.end(), blk.begin(), blk.end());
    }
    if (b.size() & 1) b.push_back(0);
    dirAt = b.size();
    b.resize(b.size() + dirBytes + extraBytes, 0);
  }
  Put32(b, 4, static_cast<uint32_t>(dirAt));
  Put16(b, dirAt, static_cast<uint32_t>(s.entries.size()));
  size_t extra = dirAt + dirBytes;
  for (size_t i = 0; i < s.entries.size(); ++i) {
    const TiffEntry& e = s.entries[i];
    const size_t at = dirAt + 2 + i * 12;
    Put16(b, at, e.tag);
    Put16(b, at + 2, e.type);
    if (e.block >= 0) {
      Put32(b, at + 4, std::max<uint32_t>(1, countOf(e)));
      Put32(b, at + 8, static_cast<uint32_t>(blockAt[static_cast<size_t>(e.block)]));
      continue;
    }
    const uint32_t n = countOf(e);
    Put32(b, at + 4, n);
    size_t dst = at + 8;
    if (n * typeSize(e.type) > 4) {
      Put32(b, at + 8, static_cast<uint32_t>(extra));
      dst = extra;
      extra += n * typeSize(e.type);
    }
    for (size_t k = 0; k < e.values.size(); ++k) {
      if (e.type == 3)
        Put16(b, dst + 2 * k, e.values[k]);
      else
        Put32(b, dst + 4 * k, e.values[k]);
    }
  }
  return b;
}

}  // namespace sarn::test
