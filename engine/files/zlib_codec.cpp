#include "engine/files/zlib_codec.h"

#include <zlib.h>

#include <climits>

namespace sarn {
namespace {

bool ValidArguments(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (!outLength || srcLength < 0 || capacity < 0) return false;
  // zlib accepts null pointers only together with a zero length.
  if ((!src && srcLength > 0) || (!dst && capacity > 0)) return false;
  return true;
}

}  // namespace

bool ZlibEncode(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (outLength) *outLength = 0;
  if (!ValidArguments(src, srcLength, dst, outLength, capacity)) return false;
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  unsigned char dummy = 0;
  z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(src ? src : &dummy));
  z.avail_in = static_cast<uInt>(srcLength);
  z.next_out = static_cast<Bytef*>(dst ? dst : &dummy);
  z.avail_out = static_cast<uInt>(capacity);
  const int result = deflate(&z, Z_FINISH);
  const uLong produced = z.total_out;
  deflateEnd(&z);
  if (result != Z_STREAM_END) return false;
  *outLength = static_cast<int>(produced);
  return true;
}

bool ZlibDecode(const void* src, int srcLength, void* dst, int* outLength, int capacity) {
  if (outLength) *outLength = 0;
  if (!ValidArguments(src, srcLength, dst, outLength, capacity)) return false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  // A stream that produces nothing still needs somewhere to point; one spare byte
  // also lets a zero-capacity call tell "empty" from "too long".
  unsigned char spare = 0;
  z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(src ? src : &spare));
  z.avail_in = static_cast<uInt>(srcLength);
  z.next_out = capacity > 0 ? static_cast<Bytef*>(dst) : &spare;
  z.avail_out = capacity > 0 ? static_cast<uInt>(capacity) : 0u;
  const int result = inflate(&z, Z_FINISH);
  const uLong produced = z.total_out;
  inflateEnd(&z);
  if (result != Z_STREAM_END) return false;
  *outLength = static_cast<int>(produced);
  return true;
}

int ZlibBound(int length) {
  if (length < 0) return -1;
  const uLong bound = compressBound(static_cast<uLong>(length));
  return bound > static_cast<uLong>(INT_MAX) ? -1 : static_cast<int>(bound);
}

}  // namespace sarn
