#include "engine/files/tile_blob.h"

#include <snappy.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/files/le_word.h"
#include "engine/files/zlib_codec.h"
#include "engine/raster/image_malloc.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

constexpr uint32_t kBlobTileSize = 128;
// Tiles compressed per round on the worker pool: enough to keep every thread busy,
// few enough that the round's buffers stay a few megabytes.
constexpr int kTilesPerRound = 64;

struct TTilePos {
  int col;
  int row;
};

// One tile as read from a blob, before and after unpacking.
struct TBlobEntry {
  int col;
  int row;
  uint32_t codec;
  const uint8_t* data;
  int length;
  unsigned char* bits = nullptr;
  bool ok = false;
};

template <class TTile>
int CompressCapacity() {
  const int zlibBound = ZlibBound(TTile::kTileBytes);
  const int snappyBound = static_cast<int>(snappy::MaxCompressedLength(TTile::kTileBytes));
  return std::max(zlibBound, snappyBound);
}

bool UnpackTile(TBlobEntry& e, int rawBytes) {
  if (e.codec == kTileCodecZlib) {
    int produced = 0;
    return ZlibDecode(e.data, e.length, e.bits, &produced, rawBytes) && produced == rawBytes;
  }
  if (e.codec == kTileCodecSnappy) {
    const char* src = reinterpret_cast<const char*>(e.data);
    size_t declared = 0;
    // The declared length must be checked first: snappy writes as much as it says.
    if (!snappy::GetUncompressedLength(src, static_cast<size_t>(e.length), &declared)) return false;
    if (declared != static_cast<size_t>(rawBytes)) return false;
    return snappy::RawUncompress(src, static_cast<size_t>(e.length), reinterpret_cast<char*>(e.bits));
  }
  return false;
}

}  // namespace

template <class TTile>
bool GetPackedTile2(const TTile& image, CBitStream* stream, bool zlib) {
  if (!stream) return false;
  std::vector<TTilePos> tiles;
  for (int row = 0; row < image.Rows(); ++row) {
    for (int col = 0; col < image.Cols(); ++col) {
      if (image.TileBits(col, row)) tiles.push_back({col, row});
    }
  }
  if (!stream->WriteDWORD(static_cast<uint32_t>(tiles.size()))) return false;
  if (tiles.empty()) return true;
  if (!stream->WriteDWORD(kBlobTileSize)) return false;

  const int capacity = CompressCapacity<TTile>();
  const int round = std::min<int>(kTilesPerRound, static_cast<int>(tiles.size()));
  // From the pixel allocator, which notes a refusal: the save then says memory ran
  // out rather than that it failed.
  std::unique_ptr<uint8_t, CImageFreeDeleter> work(
      static_cast<uint8_t*>(NImageMalloc(static_cast<size_t>(capacity) * static_cast<size_t>(round))));
  if (!work) return false;
  std::vector<int> lengths(static_cast<size_t>(round));
  std::vector<char> compressed(static_cast<size_t>(round));
  const uint32_t codec = zlib ? kTileCodecZlib : kTileCodecSnappy;
  bool ok = true;
  static const uint8_t kZeros[4] = {};

  for (size_t first = 0; first < tiles.size(); first += static_cast<size_t>(round)) {
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(round), tiles.size() - first));
    auto compress = [&](int i) {
      const TTilePos& t = tiles[first + static_cast<size_t>(i)];
      const unsigned char* raw = image.TileBits(t.col, t.row);
      uint8_t* out = work.get() + static_cast<size_t>(capacity) * static_cast<size_t>(i);
      if (zlib) {
        int packed = 0;
        compressed[i] = ZlibEncode(raw, TTile::kTileBytes, out, &packed, capacity);
        lengths[i] = packed;
      } else {
        size_t packed = 0;
        snappy::RawCompress(reinterpret_cast<const char*>(raw), TTile::kTileBytes, reinterpret_cast<char*>(out),
                            &packed);
        compressed[i] = 1;
        lengths[i] = static_cast<int>(packed);
      }
    };
    if (n > 1) {
      CWorkerPool::Global().Run(n, compress);
    } else {
      compress(0);
    }
    for (int i = 0; i < n; ++i) {
      const TTilePos& t = tiles[first + static_cast<size_t>(i)];
      if (!compressed[i]) ok = false;
      const int length = lengths[i];
      const int pad = (4 - (length & 3)) & 3;
      if (!stream->WriteDWORD(static_cast<uint32_t>(t.col)) || !stream->WriteDWORD(static_cast<uint32_t>(t.row)) ||
          !stream->WriteDWORD(codec) || !stream->WriteDWORD(static_cast<uint32_t>(length))) {
        return false;
      }
      if (length > 0 && !stream->WriteBufferByte(work.get() + static_cast<size_t>(capacity) * i, length)) return false;
      if (pad > 0 && !stream->WriteBufferByte(kZeros, pad)) return false;
    }
  }
  return ok;
}

template <class TTile>
int64_t PackedTile2Limit(const TTile& image) {
  // Other writers' zlib streams may be longer than ours: zlib's own bound too.
  const int64_t raw = TTile::kTileBytes;
  const int64_t zlibBound = raw + (raw >> 12) + (raw >> 14) + (raw >> 25) + 13;
  const int64_t stream = std::max<int64_t>(CompressCapacity<TTile>(), zlibBound);
  const int64_t tiles = int64_t(image.Cols()) * image.Rows();
  return 8 + tiles * (16 + ((stream + 3) & ~int64_t(3)));
}

template <class TTile>
bool ExtractPackedTile2(TTile* image, const void* blob, int length) {
  if (!image || length < 0 || (length > 0 && !blob)) return false;
  if (length == 0) return true;
  const uint8_t* bytes = static_cast<const uint8_t*>(blob);
  const int64_t end = length;
  if (end < 4) return false;
  const uint32_t count = LoadLE32(bytes);
  if (count == 0) return true;
  if (end < 8 || LoadLE32(bytes + 4) != kBlobTileSize) return false;

  // Walk the headers first; every tile needs 16 bytes, so the count cannot make this
  // loop outrun the blob.
  std::vector<TBlobEntry> entries;
  bool sound = true;
  bool ascending = true;
  int64_t previous = -1;
  int64_t pos = 8;
  for (uint32_t i = 0; i < count; ++i) {
    if (end - pos < 16) {
      sound = false;
      break;
    }
    const uint32_t col = LoadLE32(bytes + pos);
    const uint32_t row = LoadLE32(bytes + pos + 4);
    const uint32_t codec = LoadLE32(bytes + pos + 8);
    const uint32_t size = LoadLE32(bytes + pos + 12);
    if (int64_t(size) > end - pos - 16 || col >= static_cast<uint32_t>(image->Cols()) ||
        row >= static_cast<uint32_t>(image->Rows())) {
      sound = false;
      break;
    }
    TBlobEntry e{static_cast<int>(col), static_cast<int>(row), codec, bytes + pos + 16, static_cast<int>(size)};
    const int64_t index = int64_t(e.row) * image->Cols() + e.col;
    if (index <= previous) ascending = false;
    previous = index;
    entries.push_back(e);
    pos += 16 + ((int64_t(size) + 3) & ~int64_t(3));
  }

  auto unpack = [&](TBlobEntry& e) {
    e.ok = UnpackTile(e, TTile::kTileBytes);
    if (!e.ok) std::memset(e.bits, 0, TTile::kTileBytes);
  };
  if (ascending && entries.size() > 1) {
    // Tiles in strict grid order are distinct, and creating a tile touches only its
    // own slot of the table, so each worker creates the tiles it fills: the
    // allocations and the first writes to their fresh memory are spread over the
    // threads. The tiles are not cleared: one that unpacks is written whole, one
    // that fails is cleared then.
    CWorkerPool::Global().Run(static_cast<int>(entries.size()), [&](int i) {
      TBlobEntry& e = entries[static_cast<size_t>(i)];
      e.bits = image->TileAllocUncleared(e.col, e.row);
      if (e.bits) unpack(e);
    });
  } else {
    // A blob that names a tile twice is filled in file order on this thread, so
    // that the last copy that reads wins: a damaged copy (as the garbage left in a
    // cut-short blob can name) does not wipe out a sound one read before.
    std::vector<unsigned char> spare;
    for (size_t i = 0; i < entries.size(); ++i) {
      TBlobEntry& e = entries[i];
      unsigned char* existing = image->TileBits(e.col, e.row);
      if (existing) {
        if (spare.empty()) spare.resize(TTile::kTileBytes);
        e.bits = spare.data();
        e.ok = UnpackTile(e, TTile::kTileBytes);
        if (e.ok) std::memcpy(existing, spare.data(), TTile::kTileBytes);
        e.bits = existing;
        continue;
      }
      e.bits = image->TileAllocUncleared(e.col, e.row);
      if (!e.bits) {
        entries.resize(i);
        sound = false;
        break;
      }
      unpack(e);
    }
  }
  for (const TBlobEntry& e : entries) {
    if (!e.ok) sound = false;
  }
  return sound;
}

template bool GetPackedTile2(const CImageTile32&, CBitStream*, bool);
template bool GetPackedTile2(const CImageTile8&, CBitStream*, bool);
template bool GetPackedTile2(const CImageTile1&, CBitStream*, bool);
template int64_t PackedTile2Limit(const CImageTile32&);
template int64_t PackedTile2Limit(const CImageTile8&);
template int64_t PackedTile2Limit(const CImageTile1&);
template bool ExtractPackedTile2(CImageTile32*, const void*, int);
template bool ExtractPackedTile2(CImageTile8*, const void*, int);
template bool ExtractPackedTile2(CImageTile1*, const void*, int);

}  // namespace sarn
