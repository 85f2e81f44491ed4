/*
 * Converts the 132-byte record header between its struct and its little-endian byte form, and
 * checks record names. StorePackerHeader and LoadPackerHeader use the same offsets, so a header
 * the encoder stores loads back field for field. The loader also refuses any header a reader could
 * not step past.
 */
#include "engine/files/packer_header.h"

#include <cstring>

#include "engine/files/le_word.h"

namespace sarn {

std::string_view TPackerHeader::Name() const {
  // The search is bounded by the field's size, so a name filling all 64 bytes with no NUL still
  // ends inside the field.
  const void* nul = std::memchr(name, 0, sizeof name);
  const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - name) : sizeof name;
  return std::string_view(name, length);
}

void StorePackerHeader(const TPackerHeader& header, uint8_t* bytes) {
  std::memcpy(bytes, header.magic, 4);
  StoreLE32(bytes + 4, header.recordSize);
  StoreLE32(bytes + 8, header.method);
  StoreLE32(bytes + 12, header.storedSize);
  StoreLE32(bytes + 16, header.unpackedSize);
  // Copied as the struct holds them: zero for a fresh header, and a loaded header's own bytes
  // otherwise.
  std::memcpy(bytes + 20, header.reserved, sizeof header.reserved);
  std::memcpy(bytes + 68, header.name, sizeof header.name);
}

bool LoadPackerHeader(const uint8_t* bytes, TPackerHeader* header) {
  if (std::memcmp(bytes, "PAC ", 4) != 0) return false;
  std::memcpy(header->magic, bytes, 4);
  header->recordSize = LoadLE32(bytes + 4);
  header->method = LoadLE32(bytes + 8);
  header->storedSize = LoadLE32(bytes + 12);
  header->unpackedSize = LoadLE32(bytes + 16);
  std::memcpy(header->reserved, bytes + 20, sizeof header->reserved);
  std::memcpy(header->name, bytes + 68, sizeof header->name);
  if (header->storedSize >= kPackerSizeLimit || header->unpackedSize >= kPackerSizeLimit) return false;
  // With storedSize below 2^31 the sum cannot overflow in int64. For example, a stored size of 100
  // needs a record size of exactly 232.
  return int64_t(header->recordSize) == kPackerHeaderSize + int64_t(header->storedSize);
}

bool IsPackerName(std::string_view name, int maxLength) {
  // A NUL inside would cut the name short when Name() reads it back.
  return name.size() <= static_cast<size_t>(maxLength) && name.find('\0') == std::string_view::npos;
}

}  // namespace sarn
