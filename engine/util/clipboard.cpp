/*
 * Each function opens the clipboard through a scoped guard, so the clipboard is closed on every
 * return path. SetClipboardOwn packs a 12-byte little-endian header and its payload into one byte
 * vector before opening the clipboard. GetClipboardOwn copies the block out inside a nested scope,
 * then parses it after the clipboard is closed. IsLocalClippedBitmap calls GetClipboardOwn without
 * asking for the payload and only checks the kind.
 */
#include "engine/util/clipboard.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/clipboard.h"

namespace sarn {
namespace {

// Closes the clipboard on every way out of a function.
class CClipboardOpen {
 public:
  // ok_ records whether Open succeeded, and the destructor closes only in that case, so a failed
  // Open is never followed by a Close.
  CClipboardOpen() : ok_(ClipboardService().Open()) {}
  ~CClipboardOpen() {
    if (ok_) ClipboardService().Close();
  }
  // A copy would close the clipboard a second time when it was destroyed.
  CClipboardOpen(const CClipboardOpen&) = delete;
  CClipboardOpen& operator=(const CClipboardOpen&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

// Writes the low byte first whatever the host byte order, e.g. 0x01020304 becomes 04 03 02 01.
void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

bool SetClipboardOwn(const TClipboardHeader* header, const void* data, bool empty) {
  if (!header) return false;
  // Built before the clipboard is touched, so a failed allocation leaves it as it was.
  std::vector<uint8_t> block;
  try {
    // The vector holds 12 header bytes plus the payload, all zero-filled, so a null data leaves
    // zeros. An oversized request is reported as false instead of throwing.
    block.assign(size_t(12) + header->size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  std::memcpy(block.data(), header->tag, 4);
  PutLE32(block.data() + 4, static_cast<uint32_t>(header->kind));
  PutLE32(block.data() + 8, header->size);
  if (data && header->size) std::memcpy(block.data() + 12, data, header->size);

  // The guard is created only after the block exists, so allocation cannot fail while the
  // clipboard is held.
  CClipboardOpen open;
  if (!open.Ok()) return false;
  if (empty) ClipboardService().Empty();
  return ClipboardService().SetData(TClipFormat::Dif, block);
}

bool GetClipboardOwn(TClipboardHeader* header, void** data) {
  std::vector<uint8_t> block;
  {
    CClipboardOpen open;
    // The inner scope closes the clipboard before parsing and before the malloc below.
    if (!open.Ok() || !ClipboardService().GetData(TClipFormat::Dif, &block)) return false;
  }
  if (block.size() < 12) return false;
  TClipboardHeader h;
  std::memcpy(h.tag, block.data(), 4);
  h.kind = static_cast<int32_t>(GetLE32(block.data() + 4));
  h.size = GetLE32(block.data() + 8);
  // The header is handed out before the tag and size checks, so a caller also sees the fields of a
  // foreign or short block.
  if (header) *header = h;
  if (std::memcmp(h.tag, "SARN", 4) != 0) return false;
  // Because size is at least 12 here, the subtraction cannot wrap. For example, a 20-byte block
  // accepts a size of 8 and rejects 9.
  if (h.size > block.size() - 12) return false;
  // *data is left untouched on failure and when the payload is empty.
  if (h.size != 0 && data) {
    void* copy = std::malloc(h.size);
    if (!copy) return false;
    std::memcpy(copy, block.data() + 12, h.size);
    *data = copy;
  }
  return true;
}

void SetClipboardEmpty() {
  CClipboardOpen open;
  if (open.Ok()) ClipboardService().Empty();
}

bool SetClipboard(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // The trailing zero terminates the text for readers of the format.
  bytes.push_back(0);
  CClipboardOpen open;
  if (!open.Ok()) return false;
  ClipboardService().Empty();
  return ClipboardService().SetData(TClipFormat::Text, bytes);
}

bool ClipboardIsImage() {
  CClipboardOpen open;
  return open.Ok() && ClipboardService().HasFormat(TClipFormat::Dib);
}

bool ClipboardIsText() {
  CClipboardOpen open;
  return open.Ok() && ClipboardService().HasFormat(TClipFormat::Text);
}

bool IsLocalClippedBitmap() {
  TClipboardHeader header;
  // Passing a null data skips the payload copy. A missing or foreign block gives false.
  return GetClipboardOwn(&header, nullptr) && header.kind == kClipKindBitmap;
}

}  // namespace sarn
