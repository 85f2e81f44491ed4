/*
 * Implements CStringMerge as a std::vector whose size is the capacity, plus a separate content
 * length. Every append goes through Add, which copies bytes after the content and calls Extend to
 * double the vector until one spare byte is left. Nothing is ever written past the content, and
 * every new or cleared byte is zero, so the byte at length_ is zero and Buffer reads as a C
 * string. Clear restarts at 16 zero bytes.
 */
#include "engine/util/string_merge.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace sarn {
namespace {

constexpr uint64_t kInitialCapacity = 16;

}  // namespace

CStringMerge::CStringMerge() { Clear(); }

void CStringMerge::Clear() {
  length_ = 0;
  try {
    std::vector<char>(kInitialCapacity, 0).swap(buffer_);
  } catch (const std::bad_alloc&) {
    // Buffer() still answers an empty string; the next Add tries again.
    std::vector<char>().swap(buffer_);
  }
}

bool CStringMerge::Extend() {
  const uint64_t capacity = buffer_.size();
  const uint64_t grown = capacity == 0 ? kInitialCapacity : capacity * 2;
  // The first test catches a doubling that wraps past 2^64.
  if (grown < capacity || grown > buffer_.max_size()) return false;
  try {
    buffer_.resize(grown, 0);  // value-initialised: the new part is zero
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

bool CStringMerge::Add(const void* p, uint64_t n) {
  if (n == 0) return true;
  if (p == nullptr) return false;
  // Keep at least one zero byte after the content; refuse sizes that would wrap.
  if (n > UINT64_MAX - 1 - length_) return false;
  // Example: length 10, capacity 16 and n 8 need 18 > 15, so one doubling to 32 leaves 18 <= 31.
  while (buffer_.empty() || length_ + n > buffer_.size() - 1) {
    if (!Extend()) return false;
  }
  std::memcpy(buffer_.data() + length_, p, n);
  length_ += n;
  return true;
}

bool CStringMerge::Add(const char* s) {
  if (s == nullptr) return true;
  return Add(s, std::strlen(s));
}

bool CStringMerge::AddBYTE(uint8_t value) { return Add(&value, 1); }

bool CStringMerge::AddWORD(uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return Add(bytes, 2);
}

bool CStringMerge::AddDWORD(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return Add(bytes, 4);
}

bool CStringMerge::AddCRLF() {
  const uint8_t bytes[2] = {13, 10};
  return Add(bytes, 2);
}

bool CStringMerge::Align(uint64_t n) {
  if (n != 2 && n != 4) return true;
  if (length_ % n == 0) return true;
  const uint8_t zeros[4] = {0, 0, 0, 0};
  // Length 5 with n 4 adds 3 zeros to reach 8.
  return Add(zeros, n - length_ % n);
}

const char* CStringMerge::Buffer() const { return buffer_.empty() ? "" : buffer_.data(); }

}  // namespace sarn
