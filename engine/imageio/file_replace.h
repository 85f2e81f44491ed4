#pragma once
// Putting an encoded image file in place: the bytes go to a temporary file beside
// the target, which is renamed over it only after every write and the flush
// succeeded, so a failed save leaves the previous file as it was.

#include <cstdint>
#include <string>
#include <vector>

namespace sarn {

// Replaces the file at path with the bytes (written in pieces through the file
// layer, so a failing disk shows at any of them).
bool WriteFileAtomic(const std::u16string& path, const std::vector<uint8_t>& bytes);
bool WriteFileAtomic(const std::u16string& path, const uint8_t* bytes, size_t size);

}  // namespace sarn
