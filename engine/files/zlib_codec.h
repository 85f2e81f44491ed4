#pragma once
// One-shot zlib streams for the packed records and tiles: the whole input goes in
// one call, the whole output must fit the given capacity.

#include <cstddef>
#include <cstdint>

namespace sarn {

// Deflates srcLength bytes into at most capacity bytes at dst as one complete zlib
// stream (libdeflate at zlib's default level: any zlib reader inflates it, though
// its bytes need not be zlib's own). *outLength is 0 first and the stream's length on
// success. False when the stream cannot be set up, an argument is out of range, or
// the output does not fit (ZlibBound(srcLength) always fits).
bool ZlibEncode(const void* src, int srcLength, void* dst, int* outLength, int capacity);

// Inflates one complete zlib stream of srcLength bytes into at most capacity bytes.
// *outLength is 0 first and the number of bytes produced on success. False when the
// stream is corrupt or cut short, or its output is longer than the capacity. Bytes
// after the end of the stream are ignored.
bool ZlibDecode(const void* src, int srcLength, void* dst, int* outLength, int capacity);

// The Adler-32 sum of the stream trailer, continued from adler (1 to start), the
// value zlib's adler32 gives; SSE2 where the target has it, else plain.
uint32_t Adler32(uint32_t adler, const void* data, size_t length);

// The largest stream ZlibEncode can make from length bytes;
// -1 when that does not fit an int.
int ZlibBound(int length);

}  // namespace sarn
