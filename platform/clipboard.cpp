/*
 * Keeps clipboard data in memory as a map from format number to bytes, readable and writable only
 * between Open and Close. A busy switch makes Open fail, and a refusal switch makes SetData of one
 * format fail. ClipboardService returns whichever clipboard is installed, falling back to the
 * process-wide in-memory one.
 */
#include "platform/clipboard.h"

namespace sarn {

bool CMemoryClipboard::Open() {
  if (busy_ || open_) return false;
  open_ = true;
  return true;
}

void CMemoryClipboard::Close() { open_ = false; }

bool CMemoryClipboard::Empty() {
  if (!open_) return false;
  formats_.clear();
  return true;
}

bool CMemoryClipboard::SetData(TClipFormat format, const std::vector<uint8_t>& bytes) {
  // A refused_ of 0 matches no TClipFormat value, so after ClearRefusal every format is accepted.
  if (!open_ || static_cast<int>(format) == refused_) return false;
  formats_[static_cast<int>(format)] = bytes;
  return true;
}

bool CMemoryClipboard::GetData(TClipFormat format, std::vector<uint8_t>* bytes) {
  if (!open_) return false;
  auto it = formats_.find(static_cast<int>(format));
  if (it == formats_.end()) return false;
  if (bytes) *bytes = it->second;
  return true;
}

bool CMemoryClipboard::HasFormat(TClipFormat format) {
  return open_ && formats_.count(static_cast<int>(format)) != 0;
}

namespace {
CMemoryClipboard g_memory;
IClipboard* g_clipboard = &g_memory;
}  // namespace

IClipboard& ClipboardService() { return *g_clipboard; }

void SetClipboardService(IClipboard* clipboard) { g_clipboard = clipboard ? clipboard : &g_memory; }

}  // namespace sarn
