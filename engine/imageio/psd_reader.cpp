#include "engine/imageio/psd_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/imageio/psd_merged_rows.h"
#include "engine/imageio/psd_resource.h"
#include "engine/imageio/psd_util.h"
#include "engine/raster/bit_row.h"
#include "engine/raster/pixel.h"
#include "engine/util/code_page.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// Layer positions farther than this outside the document are refused: the layer's
// tiles cover the document and the record together.
constexpr int64_t kMaxReach = kPSDMaxSide;

struct TChannel {
  int id = 0;
  uint32_t length = 0;
};

// A layer's user mask: its rectangle in document coordinates and the value it has
// outside it.
struct TLayerMask {
  bool present = false;  // stated in the record and of a sound size
  bool disabled = false;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  uint8_t colour = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct TRecord {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  std::vector<TChannel> channels;
  int section = 0;  // "lsct": 0 layer, 1 open folder, 2 closed folder, 3 divider
  TLayerMask mask;      // channel -2
  TLayerMask realMask;  // channel -3, when a vector mask shares the record
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Channel compression codes this reader cannot unpack: ZIP without and with
// prediction.
bool IsZipCompression(uint16_t code) { return code == 2 || code == 3; }

// The channel's place among the bytes of a 32-bit pixel, -1 when it is not read.
// CMYK keeps C, M, Y, K in r, g, b, a of a scratch image until they are converted.
int ChannelByte(int id, int mode, bool grey) {
  if (id == -1) return mode == 4 ? -2 : 3;  // -2: CMYK transparency, kept apart
  if (grey) return id == 0 ? 4 : -1;        // 4: into red, green and blue
  if (id == 0) return 2;
  if (id == 1) return 1;
  if (id == 2) return 0;
  if (id == 3 && mode == 4) return 3;
  return -1;
}

// A rectangle of the sizes and reach the layer records may have.
bool PSDRectFits(int64_t top, int64_t left, int64_t bottom, int64_t right, const TPSDHeader& header) {
  const int64_t w = right - left;
  const int64_t h = bottom - top;
  if (w < 0 || h < 0 || w > kPSDMaxSide || h > kPSDMaxSide) return false;
  return left >= -kMaxReach && top >= -kMaxReach && right <= header.width + kMaxReach &&
         bottom <= header.height + kMaxReach;
}

// The pixel bytes the layer records ask for at the least: every record's rectangle
// at 32 bits. Only the fixed part of each record is looked at; a record that does
// not parse ends the count, and the reading proper refuses the file there.
uint64_t RecordPixelBytes(CPSDCursor c, int count, uint64_t infoEnd, const TPSDHeader& header) {
  uint64_t bytes = 0;
  for (int i = 0; i < count && c.Ok(); ++i) {
    const int64_t top = c.I32();
    const int64_t left = c.I32();
    const int64_t bottom = c.I32();
    const int64_t right = c.I32();
    if (!c.Ok() || !PSDRectFits(top, left, bottom, right, header)) break;
    bytes += uint64_t(right - left) * uint64_t(bottom - top) * 4;
    const int channels = c.U16();
    c.Skip(uint64_t(channels) * 6 + 12);  // channel table, signature, key, four bytes
    const uint32_t extra = c.U32();
    if (!c.Ok() || c.Pos() > infoEnd || extra > infoEnd - c.Pos()) break;
    c.Skip(extra);
  }
  return bytes;
}

// Unpacks channel data (its bytes start with the compression code) into rows of w
// bytes, handing each to row(y, bytes). False when the data is not exactly what the
// code and its counts say.
template <class TRowFn>
bool DecodeChannel(const std::vector<uint8_t>& data, int w, int h, std::vector<uint8_t>& line, TRowFn row) {
  const uint16_t code = GetBE16(data.data());
  const size_t body = data.size() - 2;
  line.resize(static_cast<size_t>(w));
  if (code == 0) {
    if (uint64_t(w) * h > body) return false;
    for (int y = 0; y < h; ++y) row(y, data.data() + 2 + size_t(y) * w);
    return true;
  }
  if (code != 1 || uint64_t(h) * 2 > body) return false;
  const uint8_t* counts = data.data() + 2;
  const uint8_t* p = counts + size_t(h) * 2;
  size_t left = body - size_t(h) * 2;
  for (int y = 0; y < h; ++y) {
    const size_t n = GetBE16(counts + size_t(y) * 2);
    if (n > left || !CPSDUtil::UnPackRLERow(p, n, line.data(), line.size())) return false;
    row(y, line.data());
    p += n;
    left -= n;
  }
  return true;
}

class CLayeredReader {
 public:
  CLayeredReader(const CByteSource& src, CMangaEngine* engine, bool optimize, bool ink,
                 ProgressCallback progress)
      : src_(src), engine_(engine), optimize_(optimize), ink_(ink), progress_(progress) {}
  bool Read();
  // The file's layers used a compression that is not read; the document holds its
  // merged image as one layer instead.
  bool LayersUnread() const { return layersUnread_; }
  // The file holds more layer records than a document can.
  bool TooManyLayers() const { return tooManyLayers_; }

 private:
  bool ReadRecords(CPSDCursor& c, uint64_t infoEnd);
  bool ReadRecord(CPSDCursor& c, uint64_t infoEnd, TRecord& r, CMangaLayer* layer);
  bool ReadChannels(CPSDCursor& c, uint64_t sectionEnd);
  bool ReadLayerPixels(CPSDCursor& c, uint64_t sectionEnd, const TRecord& r, CMangaLayer* layer, int* done,
                       int total);
  bool ReadMask(CPSDCursor& c, uint64_t maskEnd, TRecord& r);
  bool ReadMerged(uint64_t offset);
  void BuildTree();

  const CByteSource& src_;
  CMangaEngine* engine_;
  bool optimize_;
  bool ink_;
  ProgressCallback progress_;
  TPSDHeader header_;
  TPSDResources res_;
  std::vector<TRecord> records_;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> line_;
  bool zipLayers_ = false;     // a layer channel is ZIP-compressed
  bool layersUnread_ = false;  // so the merged image became the one layer
  bool tooManyLayers_ = false;
};

bool CLayeredReader::Read() {
  if (!CPSDUtil::ReadHeader(src_, &header_) || header_.mode >= 5) return false;
  if (!ReadPSDResources(src_, header_, &res_)) return false;

  // The layers are counted and their pixels measured before the document takes
  // any memory: a file that cannot fit is refused here, not halfway through.
  CPSDCursor c(src_, res_.layerSection);
  const uint32_t sectionLength = c.U32();
  if (!c.Ok() || sectionLength > c.Left()) return false;
  const uint64_t sectionEnd = c.Pos() + sectionLength;
  int32_t count = 0;
  uint64_t infoEnd = 0;
  if (sectionLength >= 4) {
    const uint32_t infoLength = c.U32();
    if (!c.Ok() || infoLength > sectionEnd - c.Pos()) return false;
    infoEnd = c.Pos() + infoLength;
    // A negative count only says that the first alpha channel is the merged
    // transparency; the magnitude is taken in 32 bits so that -32768 stays whole.
    if (infoLength >= 2) count = std::abs(static_cast<int32_t>(c.I16()));
  }
  if (count > CMangaEngine::kMaxLayers) {
    tooManyLayers_ = true;
    return false;
  }
  const uint64_t mergedBytes = uint64_t(header_.width) * header_.height * (header_.DepthClass() == 32 ? 4 : 1);
  if (!MemoryFits(count > 0 ? RecordPixelBytes(c, count, infoEnd, header_) : mergedBytes)) return false;

  engine_->Initialize(header_.width, header_.height);
  if (res_.dpi != 0) engine_->SetDpi(res_.dpi);
  if (count > 0) {
    records_.resize(static_cast<size_t>(count));
    if (!ReadRecords(c, infoEnd) || !ReadChannels(c, infoEnd)) {
      if (!zipLayers_) return false;
      // The layers cannot be unpacked but the merged image may be sound: the
      // document becomes that image as one layer, and the caller says so.
      engine_->Initialize(header_.width, header_.height);
      if (res_.dpi != 0) engine_->SetDpi(res_.dpi);
      records_.clear();
      layersUnread_ = true;
    }
  }
  if (engine_->layers.Count() == 0) {
    int index = 0;
    const int depth = header_.DepthClass();
    CMangaLayer* layer = depth == 1   ? engine_->AddLayer1(&index, false)
                         : depth == 8 ? engine_->AddLayer8(&index, false)
                                      : engine_->AddLayer32(&index, false, false);
    if (!layer || !ReadMerged(sectionEnd)) return false;
    layer->OnUpdateWithHistogram();
    engine_->SetActive(0);
    return true;
  }
  BuildTree();
  return true;
}

bool CLayeredReader::ReadRecords(CPSDCursor& c, uint64_t infoEnd) {
  for (size_t i = 0; i < records_.size(); ++i) {
    CallbackStep(progress_, static_cast<int>(i), static_cast<int>(records_.size()));
    int index = 0;
    CMangaLayer* layer = engine_->AddLayer32(&index, false, false);
    if (!layer || !ReadRecord(c, infoEnd, records_[i], layer)) return false;
  }
  return true;
}

bool CLayeredReader::ReadRecord(CPSDCursor& c, uint64_t infoEnd, TRecord& r, CMangaLayer* layer) {
  r.top = c.I32();
  r.left = c.I32();
  r.bottom = c.I32();
  r.right = c.I32();
  if (!PSDRectFits(r.top, r.left, r.bottom, r.right, header_)) return false;
  const int n = c.U16();
  if (n > kPSDMaxChannels) return false;
  r.channels.resize(static_cast<size_t>(n));
  for (TChannel& ch : r.channels) {
    ch.id = c.I16();
    ch.length = c.U32();
  }
  uint8_t sig[4], key[4];
  c.Read(sig, 4);
  c.Read(key, 4);
  if (!c.Ok() || !CPSDUtil::Check8BIM(sig)) return false;
  KeyToLayerMode(key, layer);
  layer->alpha = c.U8();
  layer->clipping = c.U8() == 1;
  const uint8_t flags = c.U8();
  layer->protectAlpha = (flags & 1) != 0;
  layer->visible = (flags & 2) == 0;
  c.Skip(1);
  const uint32_t extraLength = c.U32();
  if (!c.Ok() || c.Pos() > infoEnd || extraLength > infoEnd - c.Pos()) return false;
  const uint64_t extraEnd = c.Pos() + extraLength;
  if (extraLength > 0) {
    for (int part = 0; part < 2; ++part) {  // mask data, blending ranges
      const uint32_t n = c.U32();
      if (!c.Ok() || n > extraEnd - c.Pos()) return false;
      const uint64_t partEnd = c.Pos() + n;
      if (part == 0 && !ReadMask(c, partEnd, r)) return false;
      c.SeekTo(partEnd);
    }
    const uint8_t count = c.U8();
    std::string ansi(count, '\0');
    if (count > 0) c.Read(ansi.data(), count);
    if (!c.Ok() || c.Pos() > extraEnd) return false;
    layer->name = sjis_to_unicode(ansi);
    c.Skip((4 - (count + 1) % 4) % 4);
    while (c.Ok() && c.Pos() + 12 <= extraEnd) {
      uint8_t tag[8];
      c.Read(tag, 8);
      const uint32_t length = c.U32();
      if (!c.Ok() || length > extraEnd - c.Pos()) return false;
      const uint64_t data = c.Pos();
      if (std::memcmp(tag + 4, "luni", 4) == 0 && length >= 4) {
        const uint32_t units = c.U32();
        if (units > (length - 4) / 2) return false;
        std::u16string name(units, u'\0');
        for (char16_t& u : name) u = c.U16();
        layer->name = name;
      } else if (std::memcmp(tag + 4, "lsct", 4) == 0 && length >= 4) {
        const uint32_t type = c.U32();
        r.section = type <= 3 ? static_cast<int>(type) : 0;
        if (length >= 12) {
          c.Skip(4);
          c.Read(key, 4);
          KeyToLayerMode(key, layer);
        }
      }
      c.SeekTo(data + length);
    }
    // Some programs count the terminating NUL of the Unicode name as a character.
    while (!layer->name.empty() && layer->name.back() == u'\0') layer->name.pop_back();
  }
  c.SeekTo(extraEnd);
  return c.Ok();
}

// The mask data of a record: the user mask's rectangle, default colour and flags,
// the mask parameters when flagged, then, in the longer form, the real user mask
// that goes with channel -3. A rectangle outside the limits leaves its mask out.
bool CLayeredReader::ReadMask(CPSDCursor& c, uint64_t maskEnd, TRecord& r) {
  const auto left = [&] { return c.Pos() < maskEnd ? maskEnd - c.Pos() : 0; };
  // Rectangle, colour and flags; the real user mask has flags and colour first.
  const auto readOne = [&](TLayerMask* m, bool flagsFirst) {
    uint8_t flags = 0;
    if (flagsFirst) {
      flags = c.U8();
      m->colour = c.U8();
    }
    m->top = c.I32();
    m->left = c.I32();
    m->bottom = c.I32();
    m->right = c.I32();
    if (!flagsFirst) {
      m->colour = c.U8();
      flags = c.U8();
    }
    m->disabled = (flags & 2) != 0;
    m->present = c.Ok() && PSDRectFits(m->top, m->left, m->bottom, m->right, header_);
    return flags;
  };
  if (left() < 18) return c.Ok();
  const uint8_t flags = readOne(&r.mask, false);
  if (flags & 0x10) {
    if (left() < 1) return c.Ok();
    // Densities take one byte, feathers eight.
    const uint8_t params = c.U8();
    const uint64_t skip = ((params & 1) ? 1 : 0) + ((params & 2) ? 8 : 0) + ((params & 4) ? 1 : 0) + ((params & 8) ? 8 : 0);
    if (left() < skip) return c.Ok();
    c.Skip(skip);
  }
  if (left() >= 18) readOne(&r.realMask, true);
  return c.Ok();
}

bool CLayeredReader::ReadChannels(CPSDCursor& c, uint64_t sectionEnd) {
  int total = 0;
  for (const TRecord& r : records_) total += static_cast<int>(r.channels.size());
  int done = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    CMangaLayer* layer = engine_->LayerAt(static_cast<int>(i));
    if (!layer || !ReadLayerPixels(c, sectionEnd, records_[i], layer, &done, total)) return false;
  }
  return true;
}

bool CLayeredReader::ReadLayerPixels(CPSDCursor& c, uint64_t sectionEnd, const TRecord& r, CMangaLayer* layer,
                                     int* done, int total) {
  const int w = r.Width();
  const int h = r.Height();
  const int docW = header_.width;
  const int docH = header_.height;
  // A record that starts left of or above the document keeps that as its offset;
  // the layer's tiles always cover the document as well.
  layer->ofsx = std::min(r.left, 0);
  layer->ofsy = std::min(r.top, 0);
  const int px = r.left - layer->ofsx;
  const int py = r.top - layer->ofsy;
  const int lw = std::max(px + w, docW - layer->ofsx);
  const int lh = std::max(py + h, docH - layer->ofsy);
  layer->InitializeOnMove(lw, lh);
  CImageTile32& img = layer->img32;
  if (img.Width() != lw || img.Height() != lh) return false;

  bool hasAlpha = false;
  int colour = 0;
  for (const TChannel& ch : r.channels) {
    if (ch.id == -1) hasAlpha = true;
    if (ch.id >= 0 && ch.id <= 3) ++colour;
  }
  const int mode = header_.mode;
  const bool grey = mode == 0 || mode == 1 || colour < 3;
  const bool cmyk = mode == 4 && !grey;
  CImageTile8 cmykAlpha;
  if (cmyk && !cmykAlpha.Resize(lw, lh)) return false;
  if (w > 0 && h > 0 && !hasAlpha) {
    for (int y = 0; y < h; ++y) {
      TBpp32* row = img.CachePush(img.SharedBuffer(), px, py + y, w);
      if (!row) continue;
      for (int x = 0; x < w; ++x) row[px + x].a = 255;
      img.CachePop(row, px, py + y, w);
    }
    if (cmyk) cmykAlpha.Fill(TBpp8(255));
  }

  // The user mask: the real one (-3) when the record has it, else -2. It is
  // gathered over the record's rectangle in the layer's coordinates, its default
  // colour where the mask's own rectangle does not reach.
  const TLayerMask* mask = nullptr;
  int maskId = 0;
  for (const TChannel& ch : r.channels) {
    if (ch.id == -3 && r.realMask.present && !r.realMask.disabled) mask = &r.realMask, maskId = -3;
  }
  if (!mask) {
    for (const TChannel& ch : r.channels) {
      if (ch.id == -2 && r.mask.present && !r.mask.disabled) mask = &r.mask, maskId = -2;
    }
  }
  CImageTile8 maskImg;
  if (w > 0 && h > 0 && mask) {
    if (!maskImg.Resize(lw, lh)) return false;
    if (mask->colour != 0) {
      for (int y = 0; y < h; ++y) {
        TBpp8* row = maskImg.CachePush(maskImg.SharedBuffer(), px, py + y, w);
        if (!row) continue;
        std::memset(row + px, mask->colour, size_t(w));
        maskImg.CachePop(row, px, py + y, w);
      }
    }
  }
  bool applyMask = mask != nullptr && w > 0 && h > 0;

  for (const TChannel& ch : r.channels) {
    CallbackStep(progress_, (*done)++, total);
    if (ch.length < 2 || ch.length > sectionEnd - std::min(sectionEnd, c.Pos())) return false;
    const uint64_t next = c.Pos() + ch.length;
    const int at = ChannelByte(ch.id, mode, grey);
    if (w > 0 && h > 0 && mask && ch.id == maskId) {
      // A mask that does not unpack is left out, as masks were before they were read.
      data_.resize(ch.length);
      if (!c.Read(data_.data(), data_.size())) return false;
      const int mw = mask->Width();
      const int mh = mask->Height();
      // The part of the mask's rows that falls on the record, in layer columns.
      const int mx = mask->left - layer->ofsx;
      const int my = mask->top - layer->ofsy;
      const int x0 = std::max(mx, px);
      const int x1 = std::min(mx + mw, px + w);
      if (mw > 0 && mh > 0) {
        const bool ok = DecodeChannel(data_, mw, mh, line_, [&](int y, const uint8_t* bytes) {
          const int ly = my + y;
          if (ly < py || ly >= py + h || x0 >= x1) return;
          TBpp8* row = maskImg.CachePush(maskImg.SharedBuffer(), x0, ly, x1 - x0);
          if (!row) return;
          std::memcpy(row + x0, bytes + (x0 - mx), size_t(x1 - x0));
          maskImg.CachePop(row, x0, ly, x1 - x0);
        });
        if (!ok) applyMask = false;
      }
    } else if (w > 0 && h > 0 && at != -1) {
      data_.resize(ch.length);
      if (!c.Read(data_.data(), data_.size())) return false;
      if (IsZipCompression(GetBE16(data_.data()))) {
        zipLayers_ = true;
        return false;
      }
      bool ok;
      // Zeros into a row that has no tile yet change nothing: an empty or all-zero
      // channel costs its decoding, not a pass over a page-wide row per line.
      auto nothingToWrite = [w](const auto& image, int x, int y, const uint8_t* bytes) {
        return !image.IsLineAllocated(x, y, w) && !AnyByteNonZero(bytes, size_t(w));
      };
      if (at == -2) {
        ok = DecodeChannel(data_, w, h, line_, [&](int y, const uint8_t* bytes) {
          if (nothingToWrite(cmykAlpha, px, py + y, bytes)) return;
          TBpp8* row = cmykAlpha.CachePush(cmykAlpha.SharedBuffer(), px, py + y, w);
          if (!row) return;
          std::memcpy(row + px, bytes, size_t(w));
          cmykAlpha.CachePop(row, px, py + y, w);
        });
      } else {
        ok = DecodeChannel(data_, w, h, line_, [&](int y, const uint8_t* bytes) {
          if (nothingToWrite(img, px, py + y, bytes)) return;
          TBpp32* row = img.CachePush(img.SharedBuffer(), px, py + y, w);
          if (!row) return;
          uint8_t* out = reinterpret_cast<uint8_t*>(row + px);
          if (at == 4) {
            for (int x = 0; x < w; ++x) out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = bytes[x];
          } else {
            for (int x = 0; x < w; ++x) out[x * 4 + at] = bytes[x];
          }
          img.CachePop(row, px, py + y, w);
        });
      }
      if (!ok) return false;
    }
    c.SeekTo(next);
    if (!c.Ok()) return false;
  }

  // Exclusion is read as invert, which steps toward the inverse by what the colour lacks.
  const bool exclusion = layer->mode == kModeInverse && r.section == 0;
  if (w > 0 && h > 0 && (cmyk || ink_ || exclusion)) {
    for (int y = 0; y < h; ++y) {
      TBpp32* row = img.CachePush(img.SharedBuffer(), px, py + y, w);
      if (!row) continue;
      const TBpp8* alpha = cmyk ? cmykAlpha.CachePush(cmykAlpha.SharedBuffer(), px, py + y, w) : nullptr;
      for (int x = px; x < px + w; ++x) {
        TBpp32& p = row[x];
        if (cmyk) {
          // Stored values are 255 - ink; C, M, Y, K sit in red, green, blue, alpha.
          const int k = p.a;
          p = TBpp32(static_cast<uint8_t>(p.b * k / 255), static_cast<uint8_t>(p.g * k / 255),
                     static_cast<uint8_t>(p.r * k / 255), alpha ? alpha[x].v : 0);
        }
        if (exclusion) p = TBpp32(static_cast<uint8_t>(~p.b), static_cast<uint8_t>(~p.g), static_cast<uint8_t>(~p.r), p.a);
        if (ink_ && p.a != 0) {
          const int luma = ARGB2Y(p);
          p = TBpp32(0, 0, 0, static_cast<uint8_t>(p.a * (255 - luma) / 255));
        }
      }
      img.CachePop(row, px, py + y, w);
    }
  }
  if (applyMask) {
    // What the artist hid stays hidden: the alpha times the mask.
    for (int y = 0; y < h; ++y) {
      TBpp32* row = img.CachePush(img.SharedBuffer(), px, py + y, w);
      const TBpp8* m = maskImg.CachePush(maskImg.SharedBuffer(), px, py + y, w);
      if (!row) continue;
      for (int x = px; x < px + w; ++x) row[x].a = m ? static_cast<uint8_t>((row[x].a * m[x].v + 127) / 255) : 0;
      img.CachePop(row, px, py + y, w);
    }
  }
  img.Optimize();
  layer->width = lw;
  layer->height = lh;
  if (!(optimize_ && layer->TypeOptimize())) {
    layer->OnUpdateWithHistogram();
  }
  return true;
}

bool CLayeredReader::ReadMerged(uint64_t offset) {
  CPSDMergedRows rows;
  if (!rows.Open(src_, header_, offset)) return false;
  CMangaLayer* layer = engine_->LayerAt(0);
  const int w = header_.width;
  const int h = header_.height;
  const int depth = header_.DepthClass();
  const int mode = header_.mode;
  std::vector<uint8_t> row(rows.RowBytes());
  if (depth == 1 || depth == 8) {
    for (int y = 0; y < h; ++y) {
      CallbackPercent(progress_, y, h);
      if (!rows.Row(0, y, row.data())) return false;
      if (depth == 1) {
        TBpp1* out = layer->img1.CachePush(layer->img1.SharedBuffer(), 0, y, w);
        if (!out) continue;
        auto* bytes = reinterpret_cast<uint8_t*>(out);
        for (size_t i = 0; i < row.size(); ++i) {
          unsigned char b = row[i];
          BitUpsideDown8(&b);
          bytes[i] = b;
        }
        // Bits past the width belong to no pixel.
        if (w % 8) bytes[row.size() - 1] &= static_cast<uint8_t>((1u << (w % 8)) - 1);
        layer->img1.CachePop(out, 0, y, w);
      } else {
        TBpp8* out = layer->img8.CachePush(layer->img8.SharedBuffer(), 0, y, w);
        if (!out) continue;
        for (int x = 0; x < w; ++x) out[x].v = static_cast<uint8_t>(255 - row[size_t(x)]);
        layer->img8.CachePop(out, 0, y, w);
      }
    }
    return true;
  }
  const int channels = std::min(header_.channels, mode == 4 ? 4 : mode == 3 ? 3 : 1);
  if ((mode == 3 && channels < 3) || (mode == 4 && channels < 4)) return false;
  std::vector<uint8_t> planes(size_t(w) * channels);
  CImageTile32& img = layer->img32;
  for (int y = 0; y < h; ++y) {
    CallbackPercent(progress_, y, h);
    for (int ch = 0; ch < channels; ++ch) {
      if (!rows.Row(ch, y, planes.data() + size_t(ch) * w)) return false;
    }
    TBpp32* out = img.CachePush(img.SharedBuffer(), 0, y, w);
    if (!out) continue;
    for (int x = 0; x < w; ++x) {
      const uint8_t v0 = planes[size_t(x)];
      TBpp32 p(v0, v0, v0, 255);
      if (mode == 3) {
        p = TBpp32(planes[size_t(2) * w + x], planes[size_t(w) + x], v0, 255);
      } else if (mode == 2) {
        const auto pal = [&](size_t i) { return i < res_.palette.size() ? res_.palette[i] : uint8_t(0); };
        p = TBpp32(pal(512 + v0), pal(256 + v0), pal(v0), 255);
      } else if (mode == 4) {
        const int k = planes[size_t(3) * w + x];
        p = TBpp32(static_cast<uint8_t>(planes[size_t(2) * w + x] * k / 255),
                   static_cast<uint8_t>(planes[size_t(w) + x] * k / 255), static_cast<uint8_t>(v0 * k / 255),
                   255);
      }
      out[x] = p;
    }
    img.CachePop(out, 0, y, w);
  }
  return true;
}

// Folders from the section markers, parents from the nesting, dividers removed,
// the target layer made active.
void CLayeredReader::BuildTree() {
  const int n = static_cast<int>(records_.size());
  for (int i = 0; i < n; ++i) {
    CMangaLayer* layer = engine_->LayerAt(i);
    if (records_[i].section == 1 || records_[i].section == 2) {
      layer->type = kLayerFolder;
      layer->SetOpenFolder(records_[i].section == 1);
    }
  }
  // Bottom first: a divider opens a folder's content, the folder's record closes it.
  // The folder of each record is found by scanning upward for the record that
  // closes the bracket it sits in.
  int d = 0;
  for (int i = 0; i < n; ++i) {
    const int s = records_[i].section;
    if (s == 3) {
      ++d;
      continue;
    }
    if (s == 1 || s == 2) d = std::max(d - 1, 0);
    if (d == 0) continue;
    int run = d;
    for (int j = i + 1; j < n; ++j) {
      const int t = records_[j].section;
      if (t == 3) ++run;
      if (t == 1 || t == 2) {
        if (run == d) {
          engine_->LayerAt(i)->parentId = engine_->LayerAt(j)->id;
          break;
        }
        --run;
      }
    }
  }
  int target = res_.target;
  for (int i = n - 1; i >= 0; --i) {
    if (records_[i].section != 3) continue;
    engine_->RemoveLayer(i);
    if (target > i)
      --target;
    else if (target == i)
      target = -1;
  }
  const int count = engine_->layers.Count();
  int active = target >= 0 && target < count ? target : count - 1;
  engine_->SetActive(std::max(active, 0));
}

}  // namespace

std::u16string PSDLayersUnreadMessage() {
  return u"The layers of this file use a compression that cannot be read. It was opened as one layer "
         u"from its merged image.";
}

std::u16string PSDTooManyLayersMessage() { return TooManyLayersMessage(); }

bool OpenPSD(const CByteSource& src, CMangaEngine* engine, bool optimizeTypes, bool inkFromGrey,
             ProgressCallback progress, TPSDOpenInfo* info) {
  if (info) *info = TPSDOpenInfo();
  if (!engine) return false;
  CLayeredReader reader(src, engine, optimizeTypes, inkFromGrey, progress);
  // A layer whose memory could not be had would open without its pixels: the read
  // fails instead, and the caller tells the user memory ran out.
  const CMemoryWatch watch;
  bool ok = false;
  try {
    ok = reader.Read();
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
  }
  if (ok && !watch.Short()) {
    if (info) info->layersUnread = reader.LayersUnread();
    return true;
  }
  if (info) info->tooManyLayers = reader.TooManyLayers();
  // Nothing half-read stays behind; what it held is given back before the empty
  // page is made again.
  const int w = std::max(engine->width, 1);
  const int h = std::max(engine->height, 1);
  engine->Initialize(1, 1);
  engine->Initialize(w, h);
  return false;
}

bool OpenPSD(const std::u16string& path, CMangaEngine* engine, bool optimizeTypes, bool inkFromGrey,
             ProgressCallback progress, TPSDOpenInfo* info) {
  if (info) *info = TPSDOpenInfo();
  CByteSource src;
  if (!ShortageSafe([&] { return src.OpenFile(path); })) return false;
  return OpenPSD(src, engine, optimizeTypes, inkFromGrey, progress, info);
}

}  // namespace sarn
