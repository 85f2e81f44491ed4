#pragma once
// Hand-made PSD files for the reader tests: a header, resources and layer records
// built field by field, big-endian.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/imageio/image_file_fixture.h"

namespace sarn::test {

inline void Be16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void Be32(Bytes& b, uint32_t v) {
  Be16(b, v >> 16);
  Be16(b, v);
}
inline void Str(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
inline uint32_t GetBe16(const Bytes& b, size_t at) { return (b[at] << 8) | b[at + 1]; }
inline uint32_t GetBe32(const Bytes& b, size_t at) { return (GetBe16(b, at) << 16) | GetBe16(b, at + 2); }

inline Bytes PsdHeader(int channels, int w, int h, int depth, int mode) {
  Bytes b;
  Str(b, "8BPS");
  Be16(b, 1);
  b.insert(b.end(), 6, 0);
  Be16(b, uint32_t(channels));
  Be32(b, uint32_t(h));
  Be32(b, uint32_t(w));
  Be16(b, uint32_t(depth));
  Be16(b, uint32_t(mode));
  return b;
}

// One channel: id and its w x h bytes, raw unless another compression code is
// given (the data is then written as it stands).
struct PsdChannel {
  int id = 0;
  Bytes data;
  uint16_t compression = 0;
};

struct PsdRecord {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  std::vector<PsdChannel> channels;
  std::string key = "norm";
  uint8_t opacity = 255;
  uint8_t flags = 8;
  std::string name = "L";
  Bytes tagged;  // whole tagged blocks after the name
  Bytes mask;    // the mask data after its length field
};

// Mask data of the short form: rectangle, default colour, flags, padding.
inline Bytes MaskData(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t colour,
                      uint8_t flags = 0) {
  Bytes b;
  Be32(b, uint32_t(top));
  Be32(b, uint32_t(left));
  Be32(b, uint32_t(bottom));
  Be32(b, uint32_t(right));
  b.push_back(colour);
  b.push_back(flags);
  b.push_back(0);
  b.push_back(0);
  return b;
}

inline Bytes Tagged(const std::string& key, const Bytes& data) {
  Bytes b;
  Str(b, "8BIM");
  Str(b, key);
  Be32(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline Bytes Lsct(uint32_t type, const std::string& blend = "") {
  Bytes d;
  Be32(d, type);
  if (!blend.empty()) {
    Str(d, "8BIM");
    Str(d, blend);
  }
  return Tagged("lsct", d);
}

// A file with the given records (raw channels) and an empty merged image of the
// header's channels, without resources unless given.
inline Bytes PsdFile(int w, int h, int mode, int channels, const std::vector<PsdRecord>& records,
                     const Bytes& resources = {}, const Bytes& merged = {}) {
  Bytes b = PsdHeader(channels, w, h, mode == 0 ? 1 : 8, mode);
  Be32(b, 0);
  Be32(b, uint32_t(resources.size()));
  b.insert(b.end(), resources.begin(), resources.end());
  Bytes info;
  if (!records.empty()) {
    Be16(info, uint32_t(records.size()));
    for (const PsdRecord& r : records) {
      Be32(info, uint32_t(r.top));
      Be32(info, uint32_t(r.left));
      Be32(info, uint32_t(r.bottom));
      Be32(info, uint32_t(r.right));
      Be16(info, uint32_t(r.channels.size()));
      for (const PsdChannel& c : r.channels) {
        Be16(info, uint32_t(uint16_t(c.id)));
        Be32(info, uint32_t(c.data.size() + 2));
      }
      Str(info, "8BIM");
      Str(info, r.key);
      info.push_back(r.opacity);
      info.push_back(0);
      info.push_back(r.flags);
      info.push_back(0);
      Bytes extra;
      Be32(extra, uint32_t(r.mask.size()));
      extra.insert(extra.end(), r.mask.begin(), r.mask.end());
      Be32(extra, 0);
      const size_t nameAt = extra.size();
      extra.push_back(uint8_t(r.name.size()));
      Str(extra, r.name);
      while ((extra.size() - nameAt) % 4) extra.push_back(0);  // count byte and name padded to 4
      extra.insert(extra.end(), r.tagged.begin(), r.tagged.end());
      Be32(info, uint32_t(extra.size()));
      info.insert(info.end(), extra.begin(), extra.end());
    }
    for (const PsdRecord& r : records) {
      for (const PsdChannel& c : r.channels) {
        Be16(info, c.compression);
        info.insert(info.end(), c.data.begin(), c.data.end());
      }
    }
    if (info.size() & 1) info.push_back(0);
  }
  Bytes section;
  if (!info.empty()) {
    Be32(section, uint32_t(info.size()));
    section.insert(section.end(), info.begin(), info.end());
    Be32(section, 0);
  }
  Be32(b, uint32_t(section.size()));
  b.insert(b.end(), section.begin(), section.end());
  if (merged.empty()) {
    Be16(b, 0);
    const size_t row = mode == 0 ? (size_t(w) + 7) / 8 : size_t(w);
    b.insert(b.end(), row * h * channels, 0);
  } else {
    b.insert(b.end(), merged.begin(), merged.end());
  }
  return b;
}

}  // namespace sarn::test

namespace sarn::test {

// A layer record as a file holds it, read back field by field.
struct ParsedRecord {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  std::vector<std::pair<int, uint32_t>> channels;  // id, length
  std::string key;
  uint8_t opacity = 0, clipping = 0, flags = 0;
  // The user mask: its rectangle, default colour and flags; length 0 for none.
  uint32_t maskLength = 0;
  int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
  uint8_t maskColour = 0, maskFlags = 0;
  Bytes counted;  // the counted name field: count byte, text, padding
  std::u16string luni;
  uint32_t luniLength = 0;
  int lsct = -1;
  std::vector<Bytes> data;  // each channel's bytes, compression code included
};

struct ParsedPsd {
  int channels = 0, height = 0, width = 0, depth = 0, mode = 0;
  Bytes resources;
  std::vector<ParsedRecord> records;
  size_t mergedAt = 0;
};

inline ParsedPsd ParsePsd(const Bytes& b) {
  ParsedPsd p;
  p.channels = int(GetBe16(b, 12));
  p.height = int(GetBe32(b, 14));
  p.width = int(GetBe32(b, 18));
  p.depth = int(GetBe16(b, 22));
  p.mode = int(GetBe16(b, 24));
  size_t at = 26;
  at += 4 + GetBe32(b, at);
  const uint32_t resLength = GetBe32(b, at);
  p.resources.assign(b.begin() + long(at + 4), b.begin() + long(at + 4 + resLength));
  at += 4 + resLength;
  const uint32_t section = GetBe32(b, at);
  p.mergedAt = at + 4 + section;
  if (section == 0) return p;
  at += 8;
  const int count = int(int16_t(GetBe16(b, at)));
  at += 2;
  for (int i = 0; i < count; ++i) {
    ParsedRecord r;
    r.top = int32_t(GetBe32(b, at));
    r.left = int32_t(GetBe32(b, at + 4));
    r.bottom = int32_t(GetBe32(b, at + 8));
    r.right = int32_t(GetBe32(b, at + 12));
    const int n = int(GetBe16(b, at + 16));
    at += 18;
    for (int c = 0; c < n; ++c, at += 6)
      r.channels.push_back({int(int16_t(GetBe16(b, at))), GetBe32(b, at + 2)});
    r.key.assign(b.begin() + long(at + 4), b.begin() + long(at + 8));
    r.opacity = b[at + 8];
    r.clipping = b[at + 9];
    r.flags = b[at + 10];
    const uint32_t extra = GetBe32(b, at + 12);
    at += 16;
    const size_t end = at + extra;
    r.maskLength = GetBe32(b, at);
    if (r.maskLength >= 18) {
      r.maskTop = int32_t(GetBe32(b, at + 4));
      r.maskLeft = int32_t(GetBe32(b, at + 8));
      r.maskBottom = int32_t(GetBe32(b, at + 12));
      r.maskRight = int32_t(GetBe32(b, at + 16));
      r.maskColour = b[at + 20];
      r.maskFlags = b[at + 21];
    }
    at += 4 + r.maskLength;
    at += 4 + GetBe32(b, at);
    const size_t nameBytes = (size_t(b[at]) + 1 + 3) / 4 * 4;
    r.counted.assign(b.begin() + long(at), b.begin() + long(at + nameBytes));
    at += nameBytes;
    while (at + 12 <= end) {
      const std::string key(b.begin() + long(at + 4), b.begin() + long(at + 8));
      const uint32_t len = GetBe32(b, at + 8);
      const size_t d = at + 12;
      if (key == "luni") {
        r.luniLength = len;
        const uint32_t units = GetBe32(b, d);
        for (uint32_t u = 0; u < units; ++u) r.luni.push_back(char16_t(GetBe16(b, d + 4 + 2 * u)));
      } else if (key == "lsct") {
        r.lsct = int(GetBe32(b, d));
      }
      at = d + len;
    }
    at = end;
    p.records.push_back(r);
  }
  for (ParsedRecord& r : p.records) {
    for (auto [id, len] : r.channels) {
      r.data.emplace_back(b.begin() + long(at), b.begin() + long(at + len));
      at += len;
    }
  }
  return p;
}

// One image resource block as a file holds it.
struct ParsedResource {
  uint32_t id = 0;
  std::string name;
  size_t nameField = 0;  // bytes of the counted name with its padding
  Bytes data;
};

// The blocks of a resource section, walked by the format's own rules (independently
// of the reader's walk).
inline std::vector<ParsedResource> ParseResources(const Bytes& section) {
  std::vector<ParsedResource> out;
  size_t at = 0;
  while (at + 12 <= section.size()) {
    ParsedResource r;
    r.id = GetBe16(section, at + 4);
    const size_t n = section[at + 6];
    r.name.assign(section.begin() + long(at + 7), section.begin() + long(at + 7 + n));
    r.nameField = (n + 2) / 2 * 2;
    at += 6 + r.nameField;
    const uint32_t size = GetBe32(section, at);
    at += 4;
    r.data.assign(section.begin() + long(at), section.begin() + long(at + size));
    at += size + (size & 1);
    out.push_back(r);
  }
  return out;
}

// A channel's pixels, rows of w bytes, raw or PackBits (PackBits decoded here on
// its own, independently of the reader's unpacker).
inline Bytes ChannelPixels(const Bytes& data, int w, int h) {
  if (GetBe16(data, 0) == 0) return Bytes(data.begin() + 2, data.end());
  Bytes out;
  size_t at = 2 + size_t(h) * 2;
  for (int y = 0; y < h; ++y) {
    const size_t end = at + GetBe16(data, 2 + size_t(y) * 2);
    while (at < end) {
      const int hd = int8_t(data[at++]);
      if (hd >= 0) {
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + hd + 1));
        at += size_t(hd) + 1;
      } else if (hd != -128) {
        out.insert(out.end(), size_t(1 - hd), data[at++]);
      }
    }
  }
  return out;
}

}  // namespace sarn::test
