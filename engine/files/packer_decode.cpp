#include "engine/files/packer_decode.h"

#include <sys/stat.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include "engine/raster/image_malloc.h"
#include "engine/util/file_seek.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// deflate cannot expand a byte of its stream into more than 1032 bytes (a 258-byte
// match in two bits), so a record that claims more is damaged. Refusing it up front
// also keeps a small file from demanding gigabytes.
constexpr int64_t kMaxInflateRatio = 1032;

bool Allocate(std::vector<uint8_t>* payload, uint32_t size) {
  // The size is the record's own word: measured before it is asked for.
  if (!BlockFits(size)) return false;
  try {
    payload->resize(size);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage(size);
    return false;
  }
  return true;
}

// Hands out the stored bytes of a record piece by piece: the next piece from offset
// on (at most n bytes) in *piece, its length the return; 0 when it cannot be read.
using TStoredPieces = std::function<size_t(uint32_t offset, uint32_t n, const uint8_t** piece)>;

// Inflates one zlib stream of storedSize bytes that must give exactly expected
// bytes. The output grows with what the stream really yields and never past
// expected (plus one spare byte that tells "ends here" from "goes on"), so a damaged
// record that claims a large size costs only the little it inflates before it fails,
// and one that yields more than it claims is stopped there. Input is taken only as
// far as the stream goes.
bool Inflate(uint32_t storedSize, uint32_t expected, const TStoredPieces& pieces, std::vector<uint8_t>* out) {
  z_stream z{};
  if (const int init = inflateInit(&z); init != Z_OK) {
    if (init == Z_MEM_ERROR) NoteMemoryShortage();
    return false;
  }
  uint32_t taken = 0;  // stored bytes handed to inflate so far
  uint8_t spare = 0;
  size_t capacity = std::min<size_t>(expected, std::max<size_t>(size_t(1) << 16, size_t(storedSize) * 8));
  int result = Z_OK;
  bool grow = true;
  for (;;) {
    if (grow && !Allocate(out, static_cast<uint32_t>(capacity))) break;
    grow = false;
    if (z.avail_in == 0 && taken < storedSize) {
      const uint8_t* piece = nullptr;
      const size_t got = pieces(taken, storedSize - taken, &piece);
      if (got == 0 || got > storedSize - taken) break;
      z.next_in = const_cast<Bytef*>(piece);
      z.avail_in = static_cast<uInt>(got);
      taken += static_cast<uint32_t>(got);
    }
    const size_t done = z.total_out;
    z.next_out = capacity > done ? out->data() + done : &spare;
    z.avail_out = capacity > done ? static_cast<uInt>(capacity - done) : 1u;
    result = inflate(&z, Z_NO_FLUSH);
    if ((result != Z_OK && result != Z_BUF_ERROR) || z.total_out > expected) break;
    if (z.avail_out == 0) {
      // The buffer is full: room for more, up to what the record claims.
      capacity = std::min<size_t>(expected, capacity * 2);
      grow = true;
    } else if (z.avail_in == 0 && taken == storedSize) {
      result = Z_DATA_ERROR;  // out of input before the end of the stream
      break;
    }
  }
  const bool ok = result == Z_STREAM_END && z.total_out == expected;
  // inflate takes its window as it first needs it.
  if (result == Z_MEM_ERROR) NoteMemoryShortage();
  inflateEnd(&z);
  if (!ok) out->clear();
  return ok;
}

// Unpacks the stored bytes of a record whose header LoadPackerHeader accepted.
bool Unpack(const TPackerHeader& header, const TStoredPieces& pieces, std::vector<uint8_t>* payload) {
  if (header.method == kPackerMethodStored) {
    if (header.unpackedSize != header.storedSize) return false;
    if (!payload || header.storedSize == 0) return true;
    if (!Allocate(payload, header.storedSize)) return false;
    for (uint32_t at = 0; at < header.storedSize;) {
      const uint8_t* piece = nullptr;
      const size_t got = pieces(at, header.storedSize - at, &piece);
      if (got == 0 || got > header.storedSize - at) {
        payload->clear();
        return false;
      }
      // A piece may already lie in the payload (read straight into it).
      if (piece != payload->data() + at) std::memcpy(payload->data() + at, piece, got);
      at += static_cast<uint32_t>(got);
    }
    return true;
  }
  if (int64_t(header.unpackedSize) > int64_t(header.storedSize) * kMaxInflateRatio) return false;
  std::vector<uint8_t> scratch;
  return Inflate(header.storedSize, header.unpackedSize, pieces, payload ? payload : &scratch);
}

// The stored bytes as one piece, where they lie in memory.
TStoredPieces PiecesInMemory(const uint8_t* stored) {
  return [stored](uint32_t offset, uint32_t n, const uint8_t** piece) -> size_t {
    *piece = stored + offset;
    return n;
  };
}

// Whether the caller can take the record's payload at all.
bool FitsCap(const TPackerHeader& header, int64_t cap) { return int64_t(header.unpackedSize) <= cap; }

bool NameMatches(const TPackerHeader& header, std::string_view name) {
  return (header.method == kPackerMethodStored || header.method == kPackerMethodZlib) && header.Name() == name;
}

// n bytes at pos of an open file (nothing to read is a success).
bool ReadFileAt(FILE* f, int64_t pos, void* buffer, size_t n) {
  if (n == 0) return true;
  return fseeko(f, static_cast<off_t>(pos), SEEK_SET) == 0 && fread(buffer, 1, n, f) == n;
}

// The position of the first sound header at or after from in an open file of the
// given length, or -1. The file is read in blocks that overlap by a header's length,
// so that a header lying across the end of one block is found whole in the next.
int64_t NextSoundHeaderInFile(FILE* f, int64_t from, int64_t length) {
  constexpr int64_t kBlock = int64_t(1) << 16;
  // Read buffers come from the pixel allocator, which notes a refusal: the read then
  // says memory ran out rather than that the file is damaged.
  std::vector<uint8_t, CImageAllocator<uint8_t>> block;
  try {
    block.resize(kBlock + kPackerHeaderSize);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  TPackerHeader header;
  for (int64_t at = from; length - at >= kPackerHeaderSize;) {
    const int64_t size = std::min<int64_t>(static_cast<int64_t>(block.size()), length - at);
    if (!ReadFileAt(f, at, block.data(), static_cast<size_t>(size))) return -1;
    for (int64_t i = 0; size - i >= kPackerHeaderSize;) {
      const void* hit = memmem(block.data() + i, static_cast<size_t>(size - i), "PAC ", 4);
      if (!hit) break;
      const int64_t k = static_cast<const uint8_t*>(hit) - block.data();
      if (size - k < kPackerHeaderSize) break;
      if (LoadPackerHeader(block.data() + k, &header) && at + k + header.recordSize <= length) return at + k;
      i = k + 1;
    }
    // Every start whose header lies whole in this block has been tried.
    at += size - kPackerHeaderSize + 1;
  }
  return -1;
}

}  // namespace

bool CPackerDecode::Open(const std::u16string& path) {
  file_ = CFileRead();
  resync_.clear();
  index_.clear();
  indexed_ = false;
  CFileRead content;
  if (!content.Open(path) || content.size >= static_cast<uint64_t>(kPackerSizeLimit)) return false;
  file_ = std::move(content);
  return true;
}

bool CPackerDecode::OpenMem(const void* data, int size) {
  file_ = CFileRead();
  resync_.clear();
  index_.clear();
  indexed_ = false;
  if (size < 0 || (size > 0 && !data)) return false;
  return file_.OpenMem(data, static_cast<uint64_t>(size));
}

int64_t CPackerDecode::NextSoundHeader(int64_t from) const {
  if (const auto known = resync_.find(from); known != resync_.end()) return known->second;
  const int64_t size = static_cast<int64_t>(file_.size);
  const uint8_t* buffer = file_.buffer.data();
  TPackerHeader header;
  int64_t found = -1;
  for (int64_t at = from; size - at >= kPackerHeaderSize;) {
    const void* hit = memmem(buffer + at, static_cast<size_t>(size - at), "PAC ", 4);
    if (!hit) break;
    const int64_t pos = static_cast<const uint8_t*>(hit) - buffer;
    if (size - pos < kPackerHeaderSize) break;
    if (LoadPackerHeader(buffer + pos, &header) && pos + header.recordSize <= size) {
      found = pos;
      break;
    }
    at = pos + 1;
  }
  resync_[from] = found;
  return found;
}

void CPackerDecode::BuildIndex() const {
  index_.clear();
  indexed_ = true;
  const int64_t size = static_cast<int64_t>(file_.size);
  const uint8_t* buffer = file_.buffer.data();
  int64_t pos = offset_ < 0 ? 0 : offset_;
  int64_t last = -1;  // the last header taken as sound
  TPackerHeader header;
  while (size - pos >= kPackerHeaderSize) {
    if (!LoadPackerHeader(buffer + pos, &header) || pos + header.recordSize > size) {
      // A damaged header hides where its record ends, but the records behind it are
      // whole: the walk goes on at the next sound header. Either this header is
      // damaged or the sizes of the one before it are, so that one's payload is
      // searched too. Every header taken lies past the last one, so this ends.
      pos = NextSoundHeader(last >= 0 ? last + kPackerHeaderSize : pos + 1);
      if (pos < 0) return;
      continue;
    }
    last = pos;
    // The walk does not depend on the name looked for, so the first record of each
    // name it passes is the one Find stops at.
    if (header.method == kPackerMethodStored || header.method == kPackerMethodZlib)
      index_.emplace(std::string(header.Name()), pos);
    pos += header.recordSize;
  }
}

const uint8_t* CPackerDecode::Find(std::string_view name, TPackerHeader* found) const {
  if (!indexed_) BuildIndex();
  const auto at = index_.find(std::string(name));
  if (at == index_.end()) return nullptr;
  const uint8_t* record = file_.buffer.data() + at->second;
  if (!LoadPackerHeader(record, found)) return nullptr;
  return record + kPackerHeaderSize;
}

bool CPackerDecode::Get(std::string_view name, TPackerHeader* header, std::vector<uint8_t>* payload,
                        int64_t cap) const {
  if (payload) payload->clear();
  TPackerHeader found;
  const uint8_t* stored = Find(name, &found);
  if (!stored) return false;
  if (header) *header = found;
  return FitsCap(found, cap) && Unpack(found, PiecesInMemory(stored), payload);
}

bool CPackerDecode::Contains(std::string_view name) const {
  TPackerHeader found;
  return Find(name, &found) != nullptr;
}

bool CPackerDecode::GetView(std::string_view name, std::vector<uint8_t>* scratch, const uint8_t** data,
                            int64_t* length, int64_t cap) const {
  scratch->clear();
  *data = nullptr;
  *length = 0;
  TPackerHeader found;
  const uint8_t* stored = Find(name, &found);
  if (!stored || !FitsCap(found, cap)) return false;
  if (found.method == kPackerMethodStored) {
    // The checks of Unpack, without the copy.
    if (found.unpackedSize != found.storedSize) return false;
    *data = stored;
    *length = found.storedSize;
    return true;
  }
  if (!Unpack(found, PiecesInMemory(stored), scratch)) return false;
  *data = scratch->data();
  *length = static_cast<int64_t>(scratch->size());
  return true;
}

bool CPackerDecode::GetDirect(const std::u16string& path, int start, std::string_view name,
                              TPackerHeader* header, std::vector<uint8_t>* payload, int64_t cap) {
  if (payload) payload->clear();
  if (start < 0) return false;
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  struct stat st;
  if (fstat(fileno(file.file), &st) != 0) return false;
  const int64_t length = static_cast<int64_t>(st.st_size);
  int64_t pos = start;
  int64_t last = -1;  // the last header taken as sound
  while (length - pos >= kPackerHeaderSize) {
    uint8_t bytes[kPackerHeaderSize];
    TPackerHeader found;
    if (!ReadFileAt(file.file, pos, bytes, kPackerHeaderSize)) return false;
    if (!LoadPackerHeader(bytes, &found) || pos + found.recordSize > length) {
      // As in the loaded search: a damaged header costs its own record only, and the
      // walk resumes at the next sound header (within the record before it too).
      pos = NextSoundHeaderInFile(file.file, last >= 0 ? last + kPackerHeaderSize : pos + 1, length);
      if (pos < 0) return false;
      continue;
    }
    last = pos;
    if (NameMatches(found, name)) {
      if (header) *header = found;
      if (!FitsCap(found, cap)) return false;
      const int64_t at = pos + kPackerHeaderSize;
      // A stored record is read straight into the payload (no second copy of a large
      // record); a packed one in blocks, as far as its stream goes.
      constexpr uint32_t kPiece = uint32_t(1) << 16;
      std::vector<uint8_t, CImageAllocator<uint8_t>> block;
      const bool straight = found.method == kPackerMethodStored && payload;
      if (!straight && found.method == kPackerMethodZlib) {
        try {
          block.resize(std::min(kPiece, found.storedSize));
        } catch (const std::bad_alloc&) {
          return false;
        }
      }
      const TStoredPieces pieces = [&](uint32_t offset, uint32_t n, const uint8_t** piece) -> size_t {
        uint8_t* into = straight ? payload->data() + offset : block.data();
        const uint32_t want = straight ? n : std::min<uint32_t>(n, static_cast<uint32_t>(block.size()));
        if (!ReadFileAt(file.file, at + offset, into, want)) return 0;
        *piece = into;
        return want;
      };
      return Unpack(found, pieces, payload);
    }
    pos += found.recordSize;
  }
  return false;
}

}  // namespace sarn
