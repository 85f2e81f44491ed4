#pragma once
// A packed record that inflates to far more than it stores, as a hostile file holds
// it: a zlib stream of zeros (about a kilobyte a megabyte) under a header that
// claims whatever size is asked. For tests and benchmarks alike.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/le_word.h"
#include "engine/files/packer_header.h"

namespace sarn::testing_util {

// The zlib stream of n zero bytes; empty when zlib fails.
inline std::vector<uint8_t> ZerosZlibStream(uint64_t n) {
  std::vector<uint8_t> stream;
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return stream;
  const std::vector<uint8_t> zeros(1 << 20);
  std::vector<uint8_t> chunk(1 << 16);
  int result = Z_OK;
  for (uint64_t left = n; result == Z_OK;) {
    const size_t take = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
    left -= take;
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(take);
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      result = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      stream.insert(stream.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    } while (z.avail_out == 0 && result == Z_OK);
  }
  deflateEnd(&z);
  if (result != Z_STREAM_END) stream.clear();
  return stream;
}

// A zlib record named name holding stream, whose header claims `claimed` bytes.
inline std::vector<uint8_t> ZlibRecord(const std::string& name, const std::vector<uint8_t>& stream,
                                       uint32_t claimed) {
  std::vector<uint8_t> record(kPackerHeaderSize, 0);
  std::memcpy(record.data(), "PAC ", 4);
  StoreLE32(&record[4], static_cast<uint32_t>(kPackerHeaderSize + stream.size()));
  StoreLE32(&record[8], kPackerMethodZlib);
  StoreLE32(&record[12], static_cast<uint32_t>(stream.size()));
  StoreLE32(&record[16], claimed);
  std::memcpy(&record[68], name.data(), std::min<size_t>(name.size(), 63));
  record.insert(record.end(), stream.begin(), stream.end());
  return record;
}

}  // namespace sarn::testing_util
