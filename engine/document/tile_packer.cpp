#include "engine/document/tile_packer.h"

#include <snappy.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/util/memory_shortage.h"
#include "engine/util/refused_allocations.h"
#include "platform/worker_pool.h"

namespace sarn {

namespace {

// Tiles whose flat test and compression go to the worker pool together: enough to
// keep two to eight threads busy, few enough that their blocks stay small (about
// 5 MB of 32-bit tiles).
constexpr int64_t kPackBatch = 64;

// A growable byte buffer that never initialises what it grows into; packing writes
// every byte it keeps.
class CScratch {
 public:
  CScratch() = default;
  CScratch(const CScratch&) = delete;
  CScratch& operator=(const CScratch&) = delete;
  ~CScratch() { std::free(data_); }
  // Gives the buffer (from std::malloc or std::realloc) away, made exactly
  // capacity bytes (at least Size()); null when it cannot be resized, the scratch
  // then keeping it.
  uint8_t* Release(size_t capacity) {
    if (capacity < size_ || capacity == 0) return nullptr;
    void* p = RefusableRealloc(data_, capacity);
    if (!p) return nullptr;
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    return static_cast<uint8_t*>(p);
  }

  // Room for n more bytes; false when it cannot be had, the shortage noted unless
  // the caller has a smaller way to go on (note false).
  bool Reserve(size_t n, bool note = true) {
    if (size_ + n <= capacity_) return true;
    // Whole mebibytes, at least doubling, so that packing a large image copies the
    // scratch a logarithmic number of times.
    constexpr size_t kStep = size_t{1} << 20;
    size_t want = std::max(((size_ + n) / kStep + 1) * kStep, capacity_ * 2);
    if (want > static_cast<size_t>(INT_MAX)) want = ((size_ + n) / kStep + 1) * kStep;
    if (want > static_cast<size_t>(INT_MAX)) return false;
    void* p = RefusableRealloc(data_, want);
    if (!p) {
      if (note) NoteMemoryShortage(want);
      return false;
    }
    data_ = static_cast<uint8_t*>(p);
    capacity_ = want;
    return true;
  }
  void Word(uint32_t v) {
    uint8_t* p = data_ + size_;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
    size_ += 4;
  }
  void Bytes(const void* src, size_t n) {
    std::memcpy(data_ + size_, src, n);
    size_ += n;
  }
  void PadTo4() {
    while (size_ & 3) data_[size_++] = 0;
  }
  uint8_t* End() { return data_ + size_; }
  void Advance(size_t n) { size_ += n; }
  size_t Size() const { return size_; }
  const uint8_t* Data() const { return data_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

uint32_t LoadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

size_t Pad4(size_t n) { return (n + 3) & ~size_t{3}; }

// Whether every pixel of the tile equals its first; the first pixel's bytes go to
// out (1 byte for 1- and 8-bit tiles, 4 for 32-bit ones).
template <class T>
bool TileIsFlat(const unsigned char* bits, uint8_t out[4]) {
  constexpr size_t n = T::kTileBytes;
  if constexpr (T::kIs32) {
    uint32_t first;
    std::memcpy(&first, bits, 4);
    std::memcpy(out, bits, 4);
    const uint32_t* w = reinterpret_cast<const uint32_t*>(bits);
    // Blocks of 1024 words: vectorised inside, and most tiles that are not flat
    // stop after the first block.
    for (size_t b = 0; b < n / 4; b += 1024) {
      uint32_t diff = 0;
      for (size_t i = b; i < b + 1024; ++i) diff |= w[i] ^ first;
      if (diff) return false;
    }
    return true;
  } else {
    // A 1-bit tile is flat when all its bytes are 0x00 or all are 0xFF; the value is
    // the first pixel's bit.
    const uint8_t fill = T::kIs1 ? ((bits[0] & 1) ? 0xFF : 0x00) : bits[0];
    out[0] = T::kIs1 ? static_cast<uint8_t>(bits[0] & 1) : bits[0];
    for (size_t b = 0; b < n; b += 1024) {
      uint8_t diff = 0;
      for (size_t i = b; i < b + 1024; ++i) diff |= static_cast<uint8_t>(bits[i] ^ fill);
      if (diff) return false;
    }
    return true;
  }
}

template <class T>
void FillTile(unsigned char* bits, const uint8_t px[4]) {
  constexpr size_t n = T::kTileBytes;
  if constexpr (T::kIs32) {
    uint32_t v;
    std::memcpy(&v, px, 4);
    uint32_t* w = reinterpret_cast<uint32_t*>(bits);
    for (size_t i = 0; i < n / 4; ++i) w[i] = v;
  } else if constexpr (T::kIs1) {
    std::memset(bits, (px[0] & 1) ? 0xFF : 0x00, n);
  } else {
    std::memset(bits, px[0], n);
  }
}

// One slot of a stream that passed the check.
struct TSlot {
  int32_t col;
  int32_t row;
  uint32_t kind;
  size_t offset;  // of the payload after the length word (or of the flat pixel)
  size_t length;  // payload bytes of raw and snappy slots
};

}  // namespace

template <class T>
bool CTilePacker<T>::Inflate(const T& image, const NRECT* rect) {
  stream.Free();
  packed = false;
  length_ = 0;
  if (mode != kPackModeRaw && mode != kPackModeSnappy) return false;

  NRECT r = rect ? *rect : NRECT(0, 0, image.Width(), image.Height());
  r.Align(T::kTileSize, T::kTileSize);
  r.Div(T::kTileSize);
  const int64_t cols = r.width > 0 ? r.width : 0;
  const int64_t rows = r.height > 0 ? r.height : 0;
  const int64_t count = cols * rows;
  // Every slot costs at least 12 bytes; a count whose stream could never fit the
  // 32-bit stream is refused before anything is written.
  if (count > (INT_MAX - 4) / 12) return false;

  const size_t maxBlock = snappy::MaxCompressedLength(T::kTileBytes);
  // Room for the largest stream these tiles can give (and the block the stream
  // rounds its capacity up to), so that the stream is written in place once and
  // handed over without a copy.
  size_t upper = 4 + static_cast<size_t>(count) * 12 + kBlockSize;
  for (int64_t j = 0; j < rows; ++j) {
    for (int64_t i = 0; i < cols; ++i) {
      if (image.TileBits(static_cast<int>(r.x + i), static_cast<int>(r.y + j))) {
        upper += 4 + (mode == kPackModeRaw ? T::kTileBytes : maxBlock) + 3;
      }
    }
  }
  CScratch out;
  // Without that much memory the scratch grows as the slots need.
  if (!out.Reserve(upper, false) && !out.Reserve(4 + static_cast<size_t>(count) * 12)) return false;
  out.Word(static_cast<uint32_t>(count));

  // Slots are taken a batch at a time: the flat test and the compression of a
  // batch's tiles run on the worker pool, each tile into its own block of the
  // batch's buffer, and the slots are then written in order. The stream is the same
  // as tile by tile; an undo record of a long stroke or a fill no longer waits on
  // one core for its compression.
  const bool compress = mode == kPackModeSnappy;
  int64_t batch = std::min<int64_t>(count, compress ? kPackBatch : 16 * kPackBatch);
  std::unique_ptr<char, decltype(&std::free)> blocks(nullptr, &std::free);
  if (compress && batch > 0) {
    while (!blocks && batch > 0) {
      blocks.reset(static_cast<char*>(RefusableMalloc(static_cast<size_t>(batch) * maxBlock)));
      if (!blocks) batch /= 2;
    }
    if (!blocks) {
      NoteMemoryShortage(maxBlock);
      return false;
    }
  }
  struct TPlanned {
    const unsigned char* bits;
    bool flat;
    uint8_t px[4];
    size_t packed;  // compressed bytes in the tile's block
  };
  std::vector<TPlanned> plan(static_cast<size_t>(std::max<int64_t>(batch, 1)));
  for (int64_t first = 0; first < count; first += batch) {
    const int n = static_cast<int>(std::min(batch, count - first));
    const auto at = [&](int k, int* col, int* row) {
      *col = static_cast<int>(r.x + (first + k) % cols);
      *row = static_cast<int>(r.y + (first + k) / cols);
    };
    int present = 0;
    for (int k = 0; k < n; ++k) {
      int col = 0;
      int row = 0;
      at(k, &col, &row);
      plan[size_t(k)].bits = image.TileBits(col, row);
      if (plan[size_t(k)].bits) ++present;
    }
    const auto prepare = [&](int k, int /*thread*/) {
      TPlanned& t = plan[size_t(k)];
      t.flat = false;
      t.packed = 0;
      std::memset(t.px, 0, sizeof t.px);
      if (!t.bits) return;
      t.flat = TileIsFlat<T>(t.bits, t.px);
      if (t.flat || !compress) return;
      snappy::RawCompress(reinterpret_cast<const char*>(t.bits), T::kTileBytes,
                          blocks.get() + static_cast<size_t>(k) * maxBlock, &t.packed);
    };
    if (present > 1) {
      CWorkerPool::Global().RunChunks(n, prepare);
    } else {
      for (int k = 0; k < n; ++k) prepare(k, 0);
    }
    for (int k = 0; k < n; ++k) {
      const TPlanned& t = plan[size_t(k)];
      int col = 0;
      int row = 0;
      at(k, &col, &row);
      size_t need = 12;
      if (t.bits) need += t.flat ? 4 : 4 + (compress ? t.packed : T::kTileBytes) + 3;
      if (!out.Reserve(need)) return false;
      out.Word(static_cast<uint32_t>(col));
      out.Word(static_cast<uint32_t>(row));
      if (!t.bits) {
        out.Word(kPackAbsent);
      } else if (t.flat) {
        out.Word(kPackFlat);
        out.Bytes(t.px, T::kIs32 ? 4 : 1);
        out.PadTo4();
      } else if (!compress) {
        out.Word(kPackRaw);
        out.Word(static_cast<uint32_t>(T::kTileBytes));
        out.Bytes(t.bits, T::kTileBytes);
        out.PadTo4();
      } else {
        out.Word(kPackSnappy);
        out.Word(static_cast<uint32_t>(t.packed));
        out.Bytes(blocks.get() + static_cast<size_t>(k) * maxBlock, t.packed);
        out.PadTo4();
      }
    }
  }
  const size_t length = out.Size();
  if (length > static_cast<size_t>(INT_MAX - kBlockSize)) return Assign(out.Data(), length);
  // The capacity the stream would grow to if the bytes were written into it:
  // whole blocks, at least one.
  const size_t capacity = ((length - 1) / kBlockSize + 1) * kBlockSize;
  uint8_t* data = out.Release(capacity);
  if (!data) return Assign(out.Data(), length);
  if (!stream.Adopt(data, static_cast<int>(capacity), static_cast<int>(length))) {
    std::free(data);
    return false;
  }
  length_ = length;
  packed = true;
  return true;
}

template <class T>
bool CTilePacker<T>::Assign(const uint8_t* data, size_t length) {
  stream.Free();
  packed = false;
  length_ = 0;
  if (length > static_cast<size_t>(INT_MAX)) return false;
  // Written in two pieces so that the stream's capacity is the length rounded up to
  // whole 1024-byte blocks (one piece of an exact multiple would add a spare block).
  const int n = static_cast<int>(length);
  if (n > 1 && !stream.WriteBufferByte(data, n - 1)) {
    stream.Free();
    return false;
  }
  if (n > 0 && !stream.WriteBYTE(data[n - 1])) {
    stream.Free();
    return false;
  }
  length_ = length;
  packed = true;
  return true;
}

template <class T>
bool CTilePacker<T>::Deflate(T& image) const {
  if (!packed) return true;
  const uint8_t* data = stream.Data();
  const size_t size = length_;
  if (size < 4 || !data) return false;

  // Check the whole stream before touching the image.
  const uint32_t count = LoadWord(data);
  if (count > (size - 4) / 12) return false;
  std::vector<TSlot> slots;
  slots.reserve(count);
  size_t pos = 4;
  for (uint32_t k = 0; k < count; ++k) {
    if (size - pos < 12) return false;
    TSlot s;
    s.col = static_cast<int32_t>(LoadWord(data + pos));
    s.row = static_cast<int32_t>(LoadWord(data + pos + 4));
    s.kind = LoadWord(data + pos + 8);
    s.offset = pos + 12;
    s.length = 0;
    pos += 12;
    switch (s.kind) {
      case kPackAbsent:
        break;
      case kPackFlat:
        if (size - pos < 4) return false;
        pos += 4;
        break;
      case kPackRaw:
      case kPackSnappy: {
        if (size - pos < 4) return false;
        const size_t n = LoadWord(data + pos);
        pos += 4;
        s.offset = pos;
        s.length = n;
        if (n > size - pos || Pad4(n) > size - pos) return false;
        const char* block = reinterpret_cast<const char*>(data + pos);
        if (s.kind == kPackRaw) {
          if (n != static_cast<size_t>(T::kTileBytes)) return false;
        } else {
          size_t raw = 0;
          if (!snappy::GetUncompressedLength(block, n, &raw) || raw != static_cast<size_t>(T::kTileBytes))
            return false;
        }
        pos += Pad4(n);
        break;
      }
      default:
        return false;
    }
    if (s.kind != kPackAbsent && (s.col < 0 || s.row < 0 || s.col >= image.Cols() || s.row >= image.Rows()))
      return false;
    slots.push_back(s);
  }

  std::unique_ptr<char[]> scratch(new (std::nothrow) char[T::kTileBytes]);
  if (!scratch) {
    NoteMemoryShortage(T::kTileBytes);
    return false;
  }

  // Allocate every tile the stream fills; on failure take back the new ones. The
  // list of them is had first, so that only the tiles themselves can run short.
  std::vector<std::pair<int, int>> created;
  created.reserve(slots.size());
  for (const TSlot& s : slots) {
    if (s.kind == kPackAbsent || image.TileBits(s.col, s.row)) continue;
    if (!image.TileAlloc(s.col, s.row)) {
      for (const auto& c : created) image.TileDelete(c.first, c.second);
      return false;
    }
    created.emplace_back(s.col, s.row);
  }

  for (const TSlot& s : slots) {
    if (s.kind == kPackAbsent) {
      image.TileDelete(s.col, s.row);
      continue;
    }
    // Allocated above; only a stream naming one tile twice, absent in between, can
    // make this allocate again.
    unsigned char* bits = image.TileBits(s.col, s.row);
    if (!bits) {
      if (!image.TileAlloc(s.col, s.row)) return false;
      bits = image.TileBits(s.col, s.row);
    }
    if (s.kind == kPackFlat) {
      FillTile<T>(bits, data + s.offset);
    } else if (s.kind == kPackRaw) {
      std::memcpy(bits, data + s.offset, T::kTileBytes);
    } else {
      // Into a scratch tile first: a block that does not decompress then leaves the
      // tile as it was. The scratch stays in cache, so the copy costs little.
      if (!snappy::RawUncompress(reinterpret_cast<const char*>(data + s.offset), s.length, scratch.get()))
        return false;
      std::memcpy(bits, scratch.get(), T::kTileBytes);
    }
  }
  return true;
}

template class CTilePacker<CImageTile32>;
template class CTilePacker<CImageTile8>;
template class CTilePacker<CImageTile1>;

}  // namespace sarn
