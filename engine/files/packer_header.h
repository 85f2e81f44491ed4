#pragma once
// The 132-byte header that starts every record of a packed record file:
//   0 "PAC ", 4 record size (132 + stored size), 8 method (0 stored, 1 zlib),
//   12 stored size, 16 unpacked size, 20 48 reserved zero bytes,
//   68 name (NUL-terminated, zero-filled, at most 63 characters), 132 payload.
// All numbers are little-endian u32. Nothing pads a record and nothing ends the file.

#include <cstdint>
#include <string_view>

namespace sarn {

struct TPackerHeader {
  char magic[4] = {};
  uint32_t recordSize = 0;
  uint32_t method = 0;
  uint32_t storedSize = 0;
  uint32_t unpackedSize = 0;
  uint8_t reserved[48] = {};
  char name[64] = {};

  // The name up to its NUL (all 64 bytes when there is none).
  std::string_view Name() const;
};

constexpr int kPackerHeaderSize = 132;
constexpr uint32_t kPackerMethodStored = 0;
constexpr uint32_t kPackerMethodZlib = 1;
// The longest record name; the 64th byte of the field holds its NUL.
constexpr int kPackerMaxName = 63;
// Every size and offset of the format is held in a signed 32-bit int, so nothing in
// a packed record file may reach 2 GiB.
constexpr int64_t kPackerSizeLimit = int64_t(1) << 31;

// The header as it lies in the file.
void StorePackerHeader(const TPackerHeader& header, uint8_t* bytes);

// Reads the header at bytes and checks what makes it walkable: the magic, stored and
// unpacked sizes below 2 GiB and a record size of exactly 132 + the stored size.
// False for anything else; a reader that meets such a header cannot know where the
// next record begins.
bool LoadPackerHeader(const uint8_t* bytes, TPackerHeader* header);

// Whether name can be stored: at most maxLength bytes and no NUL inside.
bool IsPackerName(std::string_view name, int maxLength);

}  // namespace sarn
