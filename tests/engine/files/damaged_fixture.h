#pragma once
// Damaged documents made from sound ones: a document is built in memory, its packed
// records are split apart, one layer's record is spoilt the way a failing disk or a
// cut-short copy spoils it, and the parts are joined into a container again. Shared
// by the reader tests and the shell's open test.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/files/le_word.h"
#include "engine/files/packer_header.h"
#include "engine/files/vyp_container.h"
#include "engine/files/yrv_project.h"

namespace sarn::testing_util {

using TBytes = std::vector<uint8_t>;

// One record of a packed record file, as it lies there.
struct TRawRecord {
  size_t at = 0;  // offset of its header in the record file
  std::string name;
  TBytes stored;  // the bytes behind the header
};

inline std::vector<TRawRecord> SplitRecords(const TBytes& file) {
  std::vector<TRawRecord> out;
  size_t pos = 0;
  while (file.size() - pos >= static_cast<size_t>(kPackerHeaderSize)) {
    TPackerHeader h;
    if (!LoadPackerHeader(file.data() + pos, &h)) break;
    TRawRecord r;
    r.at = pos;
    r.name = std::string(h.Name());
    r.stored.assign(file.begin() + static_cast<std::ptrdiff_t>(pos + kPackerHeaderSize),
                    file.begin() + static_cast<std::ptrdiff_t>(pos + h.recordSize));
    out.push_back(std::move(r));
    pos += h.recordSize;
  }
  return out;
}

inline const TRawRecord* FindRecord(const std::vector<TRawRecord>& records, const std::string& name) {
  for (const TRawRecord& r : records)
    if (r.name == name) return &r;
  return nullptr;
}

// Where each tile of a tile blob starts (its 16-byte header).
inline std::vector<size_t> TileStarts(const TBytes& blob) {
  std::vector<size_t> starts;
  if (blob.size() < 8) return starts;
  const uint32_t count = LoadLE32(blob.data());
  size_t pos = 8;
  for (uint32_t i = 0; i < count && blob.size() - pos >= 16; ++i) {
    starts.push_back(pos);
    pos += 16 + ((LoadLE32(&blob[pos + 12]) + 3) & ~3u);
  }
  return starts;
}

// The record file with the stored record `name` replaced by one holding blob (its
// sizes made to agree, as a copy cut short and packed again would have them).
inline TBytes ReplaceStoredRecord(const TBytes& file, const std::string& name, const TBytes& blob) {
  TBytes out;
  for (const TRawRecord& r : SplitRecords(file)) {
    TPackerHeader h;
    LoadPackerHeader(file.data() + r.at, &h);
    const TBytes& payload = r.name == name ? blob : r.stored;
    if (r.name == name) {
      h.storedSize = h.unpackedSize = static_cast<uint32_t>(payload.size());
      h.recordSize = static_cast<uint32_t>(kPackerHeaderSize + payload.size());
    }
    uint8_t header[kPackerHeaderSize];
    StorePackerHeader(h, header);
    out.insert(out.end(), header, header + kPackerHeaderSize);
    out.insert(out.end(), payload.begin(), payload.end());
  }
  return out;
}

// The ways one layer's record is spoilt.
enum class TDamage {
  kCutAfterTwoTiles,     // the blob ends inside its third tile (the count still says all)
  kZerosAfterTwoTiles,   // same length, but zeros from the third tile on
  kSnappyDataOfTile2,    // the third tile's snappy block keeps its length, its data is garbage
  kRecordHeaderMagic,    // the record's header no longer starts with "PAC "
  kRecordHeaderSizes,    // the record's sizes disagree
};

// The record file with the record `name` (a layer's tile blob) spoilt.
inline TBytes Spoil(const TBytes& file, const std::string& name, TDamage damage) {
  const std::vector<TRawRecord> records = SplitRecords(file);
  const TRawRecord* r = FindRecord(records, name);
  EXPECT_NE(r, nullptr) << name;
  if (!r) return file;
  TBytes out = file;
  if (damage == TDamage::kRecordHeaderMagic) {
    out[r->at + 2] = 'X';
    return out;
  }
  if (damage == TDamage::kRecordHeaderSizes) {
    StoreLE32(&out[r->at + 12], LoadLE32(&out[r->at + 12]) + 4096);
    return out;
  }
  TBytes blob = r->stored;
  const std::vector<size_t> tiles = TileStarts(blob);
  EXPECT_GE(tiles.size(), 3u) << "the spoilt layer needs three tiles or more";
  if (tiles.size() < 3) return file;
  switch (damage) {
    case TDamage::kCutAfterTwoTiles:
      blob.resize(tiles[2] + 16 + 10);
      return ReplaceStoredRecord(file, name, blob);
    case TDamage::kZerosAfterTwoTiles:
      std::memset(&blob[tiles[2]], 0, blob.size() - tiles[2]);
      return ReplaceStoredRecord(file, name, blob);
    case TDamage::kSnappyDataOfTile2: {
      EXPECT_EQ(LoadLE32(&blob[tiles[2] + 8]), 1u) << "a snappy tile";
      const size_t data = tiles[2] + 16;
      const size_t length = LoadLE32(&blob[tiles[2] + 12]);
      // Past the block's leading length (three bytes for a 32-bit tile's 64 KiB):
      // the length still agrees, the elements do not.
      std::memset(&blob[data + 3], 0xFF, length - 3);
      return ReplaceStoredRecord(file, name, blob);
    }
    default:
      break;
  }
  return out;
}

// The container of the XML and the record file.
inline std::string ContainerBytes(const std::string& xml, const TBytes& records) {
  TBytes out;
  EXPECT_TRUE(BuildVYP(xml, records.data(), static_cast<int64_t>(records.size()), &out));
  return std::string(out.begin(), out.end());
}

// 300 x 300 at 350 dpi, bottom first: "paper" (8-bit, two tiles), "inks" (32-bit, four
// tiles: (0,0), (1,0), (2,0) and (0,1)) and "tones" (1-bit, one tile).
inline void PaintThreeLayers(CMangaEngine* engine) {
  engine->Initialize(300, 300, kLayer8bpp);
  engine->SetDpi(350);
  CMangaLayer* paper = engine->LayerAt(0);
  paper->name = u"paper";
  paper->img8.PixelSet(10, 10, TBpp8(200));
  paper->img8.PixelSet(290, 290, TBpp8(90));
  int at = 0;
  CMangaLayer* inks = engine->AddLayer32(&at, false, false);
  inks->name = u"inks";
  const int spots[4][2] = {{5, 6}, {140, 7}, {270, 8}, {9, 200}};
  for (int i = 0; i < 4; ++i)
    inks->img32.PixelSet(spots[i][0], spots[i][1], TBpp32(uint8_t(10 * i), 20, 30, uint8_t(100 + i)));
  CMangaLayer* tones = engine->AddLayer1(&at, false);
  tones->name = u"tones";
  tones->img1.PixelSet(150, 150, TBpp1(1));
}

}  // namespace sarn::testing_util
