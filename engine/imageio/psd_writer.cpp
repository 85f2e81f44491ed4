#include "engine/imageio/psd_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/document/manga_engine_raster.h"
#include "engine/document/rasterize_option.h"
#include "engine/imageio/psd_file_out.h"
#include "engine/imageio/psd_util.h"
#include "engine/raster/bit_row.h"
#include "engine/util/code_page.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

constexpr int kDivider = -1;
constexpr size_t kChunk = 4 << 20;

void MatteWhite(TBpp32& p) {
  if (p.a == 255) return;
  const int keep = 255 - p.a;
  p.r = static_cast<uint8_t>((p.r * p.a + 255 * keep + 127) / 255);
  p.g = static_cast<uint8_t>((p.g * p.a + 255 * keep + 127) / 255);
  p.b = static_cast<uint8_t>((p.b * p.a + 255 * keep + 127) / 255);
}

bool IsBlack(TBpp32 c) { return c.r == 0 && c.g == 0 && c.b == 0; }

TBpp32 InkColour(const CMangaLayer* layer, const CSavePSDInfo& info) {
  return info.forceColor ? CMangaEngine::IgnoredColor(layer->color) : layer->color;
}

// A row buffer that cannot be had reads as not opaque: the layer keeps its record.
bool FullyOpaque(const CImageTile32& img, int w, int h) {
  TBpp32* buf = img.SharedBuffer();
  if (!buf) return false;
  for (int y = 0; y < h; ++y) {
    const TBpp32* row = img.CachePush(buf, 0, y, w);
    if (!row) return false;
    for (int x = 0; x < w; ++x) {
      if (row[x].a != 255) return false;
    }
  }
  return true;
}

// Rows of one channel, raw or PackBits, appended to the file; the RLE row counts
// go in front and are filled in once the rows are packed. Returns the bytes
// written after the compression code.
class CChannelSink {
 public:
  CChannelSink(CPSDFileOut& out, bool compress, int w, int h) : out_(out), rle_(compress), w_(w), h_(h) {
    if (rle_) {
      countsAt_ = out_.Pos();
      counts_.assign(size_t(h) * 2, 0);
      out_.Put(counts_);
    }
  }
  void Row(int y, const uint8_t* bytes) {
    if (!rle_) {
      buf_.insert(buf_.end(), bytes, bytes + w_);
    } else {
      const size_t before = buf_.size();
      CPSDUtil::PackRLE(bytes, size_t(w_), buf_);
      SetCount(y, buf_.size() - before);
    }
    Spill();
  }
  void Constant(int y, uint8_t v) {
    if (!rle_) {
      buf_.insert(buf_.end(), size_t(w_), v);
    } else {
      const size_t before = buf_.size();
      CPSDUtil::PackRLERun(size_t(w_), v, buf_);
      SetCount(y, buf_.size() - before);
    }
    Spill();
  }
  uint64_t Finish() {
    out_.Put(buf_);
    written_ += buf_.size();
    buf_.clear();
    if (rle_) {
      out_.PutAt(countsAt_, counts_.data(), counts_.size());
      written_ += counts_.size();
    }
    return written_;
  }

 private:
  void SetCount(int y, size_t n) {
    counts_[size_t(y) * 2] = static_cast<uint8_t>(n >> 8);
    counts_[size_t(y) * 2 + 1] = static_cast<uint8_t>(n);
  }
  void Spill() {
    if (buf_.size() < kChunk) return;
    out_.Put(buf_);
    written_ += buf_.size();
    buf_.clear();
  }
  CPSDFileOut& out_;
  bool rle_;
  int w_, h_;
  uint64_t countsAt_ = 0;
  std::vector<uint8_t> counts_;
  std::vector<uint8_t> buf_;
  uint64_t written_ = 0;
};

// What one record is drawn from.
struct TRecordSource {
  int index = kDivider;
  const CImageTile32* tiles32 = nullptr;
  const CImageTile8* tiles8 = nullptr;
  const CImageTile1* tiles1 = nullptr;
  TBpp32 colour;
  NRECT rect{0, 0, 1, 1};  // in the tiles' coordinates
  int left = 0, top = 0;   // in the document
  int section = 0;
  // The masking layers that cut this record's group, each with its effective
  // opacity; written as the record's layer mask.
  std::vector<std::pair<int, int>> masks;
  NRECT maskRect;  // in the document: the record's, or the page for a folder
  bool hidden = false;    // written hidden though the layer shows: its effect is elsewhere
  bool clipped = false;   // the clipping flag as written
  // An invert layer steps each channel toward its inverse by 255 minus its colour,
  // which is exclusion with the inverse colour: written so.
  bool exclusion = false;
};

// The counted name in the ANSI code page: at most 255 bytes, never ending inside a
// two-byte character.
std::string CountedName(const std::u16string& name) {
  std::string s = unicode_to_sjis(name);
  size_t keep = 0;
  for (size_t i = 0; i < s.size();) {
    const uint8_t b = static_cast<uint8_t>(s[i]);
    const size_t n = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
    if (i + n > 255 || i + n > s.size()) break;
    i += n;
    keep = i;
  }
  s.resize(keep);
  return s;
}

class CPSDWriter {
 public:
  CPSDWriter(CMangaEngine* e, const CSavePSDInfo& info, ProgressCallback progress, const CMemoryWatch& watch)
      : e_(e), info_(info), progress_(progress), watch_(watch) {}
  bool Write(const std::u16string& path, const CImage32* thumb, TPSDJpegEncoder encode);

 private:
  void RecordList();
  void Emit(int parent, int depth);
  int ParentOf(int i) const;
  bool Flat() const;
  TRecordSource Source(int index);
  void PlanGroups(std::vector<TRecordSource>& sources) const;
  int GroupBase(int index) const;
  void AlphaRow(const TRecordSource& s, int y, uint8_t* out);
  uint64_t MaskChannel(const TRecordSource& s, const std::vector<TRecordSource>& sources);
  void LayerRecord(std::vector<uint8_t>& b, const TRecordSource& s, std::vector<size_t>* lengthAt);
  uint64_t Channel(const TRecordSource& s, int c);
  void Layered();
  void FlatImage();
  void Merged();
  // The image's row buffer; null, with the file failed, when it cannot be had: a
  // row read without it would be written as empty.
  template <class TTile>
  typename TTile::PixelType* RowBuffer(const TTile& tiles) {
    typename TTile::PixelType* buf = tiles.SharedBuffer();
    if (!buf) out_.Fail();
    return buf;
  }

  CMangaEngine* e_;
  CSavePSDInfo info_;
  ProgressCallback progress_;
  // Watches the whole save: a shortage that a step below only noted (a tile, a
  // band's buffer, a render) fails the file too.
  const CMemoryWatch& watch_;
  CPSDFileOut out_;
  std::vector<int> records_;  // bottom first; kDivider for a divider
  std::vector<std::unique_ptr<CImageTile32>> renders_;
  std::vector<uint8_t> row_;
  // The four channels of the current 32-bit record, split in one pass over its rows.
  std::vector<uint8_t> planes_[4];
  bool planesReady_ = false;
  void SplitPlanes(const TRecordSource& s);
};

// Records up to this many pixels are split into channel planes at once; larger ones
// are read once per channel instead, so the memory stays bounded.
constexpr int64_t kMaxPlanePixels = int64_t(1) << 26;

void CPSDWriter::SplitPlanes(const TRecordSource& s) {
  planesReady_ = false;
  const int w = s.rect.width;
  const int h = s.rect.height;
  if (!s.tiles32 || int64_t(w) * h > kMaxPlanePixels) return;
  TBpp32* buf = RowBuffer(*s.tiles32);
  if (!buf) return;
  for (auto& p : planes_) p.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const TBpp32* p = s.tiles32->CachePush(buf, s.rect.x, s.rect.y + y, w);
    uint8_t* r = planes_[0].data() + size_t(y) * w;
    uint8_t* g = planes_[1].data() + size_t(y) * w;
    uint8_t* b = planes_[2].data() + size_t(y) * w;
    uint8_t* a = planes_[3].data() + size_t(y) * w;
    if (!p) {
      std::memset(r, 0, size_t(w));
      std::memset(g, 0, size_t(w));
      std::memset(b, 0, size_t(w));
      std::memset(a, 0, size_t(w));
      continue;
    }
    const TBpp32* q = p + s.rect.x;
    const uint8_t flip = s.exclusion ? 255 : 0;
    for (int x = 0; x < w; ++x) {
      r[x] = q[x].r ^ flip;
      g[x] = q[x].g ^ flip;
      b[x] = q[x].b ^ flip;
      a[x] = q[x].a;
    }
  }
  planesReady_ = true;
}

int CPSDWriter::ParentOf(int i) const {
  const int p = e_->LayerAt(i)->parentId;
  if (p < 0) return -1;
  const CMangaLayer* f = e_->FindLayerByID(p);
  return f && f->type == kLayerFolder && f != e_->LayerAt(i) ? p : -1;
}

// Each folder becomes divider, content, folder, bottom first.
void CPSDWriter::Emit(int parent, int depth) {
  if (depth > CMangaEngine::kMaxLayers) return;
  for (int i = 0; i < e_->layers.Count(); ++i) {
    if (ParentOf(i) != parent) continue;
    const CMangaLayer* l = e_->LayerAt(i);
    if (l->type == kLayerFolder) {
      records_.push_back(kDivider);
      Emit(l->id, depth + 1);
    }
    records_.push_back(i);
  }
}

void CPSDWriter::RecordList() {
  records_.clear();
  Emit(-1, 0);
}

bool CPSDWriter::Flat() const {
  if (records_.size() != 1 || records_[0] == kDivider) return false;
  const CMangaLayer* l = e_->LayerAt(records_[0]);
  if (l->overlay.Exists() || l->ofsx != 0 || l->ofsy != 0 || l->Width() != e_->width ||
      l->Height() != e_->height)
    return false;
  // Anything a flat file cannot say keeps the layer record.
  if (!l->visible || l->draft || l->alpha != 255 || l->mode != kModeNormal || l->clipping || l->masking)
    return false;
  switch (l->type) {
    case kLayer32bpp:
      return FullyOpaque(l->img32, e_->width, e_->height);
    case kLayer8bpp:
      return IsBlack(InkColour(l, info_)) && (l->halftoneType == kHalftoneNone || info_.ignoreHalftone);
    case kLayer1bpp:
      return IsBlack(InkColour(l, info_));
    default:
      return false;
  }
}

TRecordSource CPSDWriter::Source(int index) {
  TRecordSource s;
  s.index = index;
  if (index == kDivider) {
    s.section = 3;
    return s;
  }
  CMangaLayer* l = e_->LayerAt(index);
  s.colour = InkColour(l, info_);
  s.exclusion = l->mode == kModeInverse && l->type != kLayerFolder;
  if (s.exclusion) {
    s.colour = TBpp32(static_cast<uint8_t>(255 - s.colour.b), static_cast<uint8_t>(255 - s.colour.g),
                      static_cast<uint8_t>(255 - s.colour.r), s.colour.a);
  }
  NRECT r;
  switch (l->type) {
    case kLayerFolder:
      s.section = l->OpenFolder() ? 1 : 2;
      return s;
    case kLayerVector: {
      auto tiles = std::make_unique<CImageTile32>();
      if (tiles->Resize(e_->width, e_->height)) {
        l->RenderObjects(tiles.get(), progress_);
      } else {
        out_.Fail();  // the layer would be written empty
      }
      s.tiles32 = tiles.get();
      renders_.push_back(std::move(tiles));
      r = s.tiles32->AllocatedRectDetail();
      break;
    }
    case kLayer8bpp:
      if (l->halftoneType != kHalftoneNone && !info_.ignoreHalftone) {
        s.tiles1 = &l->img1;
        r = l->img1.AllocatedRectDetail();
      } else {
        s.tiles8 = &l->img8;
        r = l->img8.AllocatedRectDetail();
      }
      break;
    case kLayer1bpp:
      s.tiles1 = &l->img1;
      r = l->img1.AllocatedRectDetail();
      break;
    default:
      s.tiles32 = &l->img32;
      r = l->img32.AllocatedRectDetail();
      break;
  }
  if (r.width > 0 && r.height > 0) s.rect = r;
  const int vectorShift = l->type == kLayerVector ? 0 : 1;  // renders are in document coordinates
  s.left = (vectorShift ? l->ofsx : 0) + s.rect.x + (l->type == kLayerText ? l->tofsx : 0);
  s.top = (vectorShift ? l->ofsy : 0) + s.rect.y + (l->type == kLayerText ? l->tofsy : 0);
  return s;
}

// The base of the group a clipping or masking layer belongs to: the nearest layer
// below it in the same folder that can be one, as the compositor finds it; -1 when
// there is none (the compositor then leaves the layer out).
int CPSDWriter::GroupBase(int index) const {
  const int parent = e_->LayerAt(index)->parentId;
  for (int i = index - 1; i >= 0; --i) {
    const CMangaLayer* l = e_->LayerAt(i);
    if (l->parentId == parent && l->Base()) return i;
  }
  return -1;
}

// Other programs have no masking layer: a mask cuts its group's base, so it is
// written as the base's layer mask and the masking layer itself hidden (clipped, so
// that the clipping layers above it still find the base). A clipping or masking
// layer without a base shows nothing here, so it is hidden too.
void CPSDWriter::PlanGroups(std::vector<TRecordSource>& sources) const {
  std::vector<int> at(size_t(e_->layers.Count()), -1);
  for (size_t k = 0; k < sources.size(); ++k)
    if (sources[k].index != kDivider) at[size_t(sources[k].index)] = static_cast<int>(k);
  for (TRecordSource& s : sources) {
    if (s.index == kDivider) continue;
    const CMangaLayer* l = e_->LayerAt(s.index);
    s.clipped = l->clipping;
    if (!l->clipping && !l->masking) continue;
    const int base = GroupBase(s.index);
    if (base < 0) {
      s.hidden = true;
      continue;
    }
    if (!l->masking) continue;
    s.hidden = true;
    s.clipped = true;
    bool visible = l->visible && !e_->LayerDraft(s.index);
    int opacity = l->alpha;
    e_->FolderIndexThrough(s.index, &visible, &opacity);
    // A pass-through folder draws nothing into its group, so a mask over it cuts nothing.
    const CMangaLayer* b = e_->LayerAt(base);
    if (!visible || opacity == 0 || at[size_t(base)] < 0 || (b->type == kLayerFolder && b->mode == kModeThrough))
      continue;
    TRecordSource& target = sources[size_t(at[size_t(base)])];
    target.masks.push_back({static_cast<int>(&s - sources.data()), opacity});
    target.maskRect = b->type == kLayerFolder ? NRECT(0, 0, e_->width, e_->height)
                                              : NRECT(target.left, target.top, target.rect.width, target.rect.height);
  }
}

void CPSDWriter::LayerRecord(std::vector<uint8_t>& b, const TRecordSource& s, std::vector<size_t>* lengthAt) {
  const CMangaLayer* l = s.index == kDivider ? nullptr : e_->LayerAt(s.index);
  PutBE32(b, static_cast<uint32_t>(s.top));
  PutBE32(b, static_cast<uint32_t>(s.left));
  PutBE32(b, static_cast<uint32_t>(s.top + s.rect.height));
  PutBE32(b, static_cast<uint32_t>(s.left + s.rect.width));
  const bool masked = !s.masks.empty();
  PutBE16(b, masked ? 5 : 4);
  for (int id : {0, 1, 2, -1, -2}) {
    if (id == -2 && !masked) break;
    PutBE16(b, static_cast<uint16_t>(id));
    lengthAt->push_back(b.size());
    PutBE32(b, 0);
  }
  PutBytes(b, "8BIM", 4);
  PutBytes(b, s.exclusion ? "smud" : LayerModeToKey(l ? l->mode : kModeNormal), 4);
  b.push_back(l ? l->alpha : 255);
  b.push_back(s.clipped ? 1 : 0);
  uint8_t flags = 8;
  if (l && l->protectAlpha) flags |= 1;
  if (l && (!l->visible || l->draft || s.hidden)) flags |= 2;
  b.push_back(flags);
  b.push_back(0);
  const size_t extraAt = b.size();
  PutBE32(b, 0);
  if (masked) {
    // White (nothing cut) beyond the mask's rectangle.
    const NRECT& m = s.maskRect;
    PutBE32(b, 20);
    PutBE32(b, static_cast<uint32_t>(m.y));
    PutBE32(b, static_cast<uint32_t>(m.x));
    PutBE32(b, static_cast<uint32_t>(m.y + m.height));
    PutBE32(b, static_cast<uint32_t>(m.x + m.width));
    b.push_back(255);
    b.push_back(0);
    PutBE16(b, 0);
  } else {
    PutBE32(b, 0);
  }
  PutBE32(b, 0);  // blending ranges
  const std::u16string name = l ? l->name : std::u16string();
  const std::string counted = CountedName(name);
  b.push_back(static_cast<uint8_t>(counted.size()));
  PutBytes(b, counted.data(), counted.size());
  b.insert(b.end(), (4 - (counted.size() + 1) % 4) % 4, 0);
  PutBytes(b, "8BIMluni", 8);
  PutBE32(b, static_cast<uint32_t>(4 + 2 * name.size()));
  PutBE32(b, static_cast<uint32_t>(name.size()));
  for (char16_t u : name) PutBE16(b, u);
  if (s.section == 3) {
    PutBytes(b, "8BIMlsct", 8);
    PutBE32(b, 4);
    PutBE32(b, 3);
  } else if (s.section != 0) {
    // Folders carry their blend key here too: other programs take a group's mode
    // from this block rather than from the record.
    PutBytes(b, "8BIMlsct", 8);
    PutBE32(b, 12);
    PutBE32(b, static_cast<uint32_t>(s.section));
    PutBytes(b, "8BIM", 4);
    PutBytes(b, LayerModeToKey(l->mode), 4);
  }
  SetBE32(b, extraAt, static_cast<uint32_t>(b.size() - extraAt - 4));
}

// Channel c (0 red, 1 green, 2 blue, 3 transparency) of a record; the bytes after
// the compression code.
uint64_t CPSDWriter::Channel(const TRecordSource& s, int c) {
  const int w = s.rect.width;
  const int h = s.rect.height;
  if (planesReady_ && s.tiles32 && !info_.compress) {
    out_.Put(planes_[c].data(), planes_[c].size());
    return planes_[c].size();
  }
  CChannelSink sink(out_, info_.compress, w, h);
  if (planesReady_ && s.tiles32) {
    for (int y = 0; y < h; ++y) sink.Row(y, planes_[c].data() + size_t(y) * w);
    return sink.Finish();
  }
  row_.resize(size_t(w));
  const uint8_t colour = c == 0 ? s.colour.r : c == 1 ? s.colour.g : s.colour.b;
  TBpp32* buf = s.tiles32 && c < 3 ? RowBuffer(*s.tiles32) : nullptr;
  if (s.tiles32 && c < 3 && !buf) return sink.Finish();
  for (int y = 0; y < h; ++y) {
    if (s.tiles32 && c < 3) {
      const TBpp32* p = s.tiles32->CachePush(buf, s.rect.x, s.rect.y + y, w);
      const int at = c == 0 ? 2 : c == 1 ? 1 : 0;
      const uint8_t flip = s.exclusion ? 255 : 0;
      for (int x = 0; x < w; ++x)
        row_[size_t(x)] = p ? reinterpret_cast<const uint8_t*>(p + s.rect.x + x)[at] ^ flip : flip;
      sink.Row(y, row_.data());
    } else if ((s.tiles8 || s.tiles1) && c < 3) {
      sink.Constant(y, colour);  // the layer's colour everywhere; the ink is the transparency
    } else if (!s.tiles32 && !s.tiles8 && !s.tiles1) {
      sink.Constant(y, 0);  // folders and dividers: one transparent pixel
    } else {
      AlphaRow(s, y, row_.data());
      sink.Row(y, row_.data());
    }
  }
  return sink.Finish();
}

// Row y of a record's transparency: alpha of 32-bit pixels, the ink of 1-bit and
// 8-bit layers, nothing for folders and dividers.
void CPSDWriter::AlphaRow(const TRecordSource& s, int y, uint8_t* out) {
  const int w = s.rect.width;
  const int ty = s.rect.y + y;
  if (s.tiles32) {
    const TBpp32* p = s.tiles32->CachePush(RowBuffer(*s.tiles32), s.rect.x, ty, w);
    for (int x = 0; x < w; ++x) out[x] = p ? p[s.rect.x + x].a : 0;
  } else if (s.tiles8) {
    const TBpp8* p = s.tiles8->CachePush(RowBuffer(*s.tiles8), s.rect.x, ty, w);
    for (int x = 0; x < w; ++x) out[x] = p ? p[s.rect.x + x].v : 0;
  } else if (s.tiles1) {
    const TBpp1* p = s.tiles1->CachePush(RowBuffer(*s.tiles1), s.rect.x, ty, w);
    const auto* bits = reinterpret_cast<const uint8_t*>(p);
    for (int x = 0; x < w; ++x) {
      const int px = s.rect.x + x;
      out[x] = bits && ((bits[px >> 3] >> (px & 7)) & 1) ? 255 : 0;
    }
  } else {
    std::memset(out, 0, size_t(w));
  }
}

// The layer mask of a group's base. The compositor draws the base at its opacity
// into the group's buffer and each mask lowers that buffer's alpha by its ink
// (erase) or by what it lacks (inverse erase); a layer mask multiplies instead, so
// each value is the share of the base's alpha that the erasing leaves. Where the
// base's own alpha is not known (a folder) the share is the plain one.
uint64_t CPSDWriter::MaskChannel(const TRecordSource& s, const std::vector<TRecordSource>& sources) {
  const int w = s.maskRect.width;
  const int h = s.maskRect.height;
  const int left = s.maskRect.x;
  const CMangaLayer* base = e_->LayerAt(s.index);
  bool baseVisible = true;
  int baseOpacity = base->alpha;
  e_->FolderIndexThrough(s.index, &baseVisible, &baseOpacity);
  const bool knownAlpha = base->type != kLayerFolder;  // then the mask has the record's rectangle
  const size_t n = static_cast<size_t>(w);
  std::vector<uint8_t> alpha(n), mask(n), ink;
  std::vector<int> erased(n);
  CChannelSink sink(out_, info_.compress, w, h);
  for (int y = 0; y < h; ++y) {
    std::fill(erased.begin(), erased.end(), 0);
    const int docY = s.maskRect.y + y;
    for (auto [k, opacity] : s.masks) {
      const TRecordSource& m = sources[size_t(k)];
      const bool inverse = e_->LayerAt(m.index)->maskingType == 1;
      // The mask's ink on this row, over the base's columns.
      std::fill(mask.begin(), mask.end(), 0);
      const int my = docY - m.top;
      if (my >= 0 && my < m.rect.height) {
        ink.resize(size_t(m.rect.width));
        AlphaRow(m, my, ink.data());
        const int x0 = std::max(left, m.left);
        const int x1 = std::min(left + w, m.left + m.rect.width);
        for (int x = x0; x < x1; ++x) mask[size_t(x - left)] = ink[size_t(x - m.left)];
      }
      for (int x = 0; x < w; ++x) {
        const int v = inverse ? 255 - mask[size_t(x)] : mask[size_t(x)];
        erased[size_t(x)] += Div255(v * opacity);
      }
    }
    if (knownAlpha) AlphaRow(s, y, alpha.data());
    for (int x = 0; x < w; ++x) {
      const int e = std::min(255, erased[size_t(x)]);
      const int a = knownAlpha ? Div255(alpha[size_t(x)] * baseOpacity) : 0;
      mask[size_t(x)] = static_cast<uint8_t>(a == 0 ? 255 - e : (std::max(0, a - e) * 255 + a / 2) / a);
    }
    sink.Row(y, mask.data());
  }
  return sink.Finish();
}

void CPSDWriter::Layered() {
  std::vector<TRecordSource> sources;
  sources.reserve(records_.size());
  for (int index : records_) sources.push_back(Source(index));
  PlanGroups(sources);

  std::vector<uint8_t> b;
  PutBE16(b, static_cast<uint32_t>(records_.size()));
  std::vector<size_t> lengthAt;
  for (size_t i = 0; i < sources.size(); ++i) {
    CallbackStep(progress_, static_cast<int>(i), static_cast<int>(sources.size()));
    LayerRecord(b, sources[i], &lengthAt);
  }
  const uint64_t sectionAt = out_.Pos();
  const uint8_t zeros[8] = {};
  out_.Put(zeros, 8);  // section and layer information lengths, filled in below
  const uint64_t recordsAt = out_.Pos();
  out_.Put(b);
  size_t k = 0;
  const int steps = static_cast<int>(lengthAt.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    SplitPlanes(sources[i]);
    const int channels = sources[i].masks.empty() ? 4 : 5;
    for (int c = 0; c < channels; ++c, ++k) {
      CallbackStep(progress_, static_cast<int>(k), steps);
      const uint8_t code[2] = {0, static_cast<uint8_t>(info_.compress ? 1 : 0)};
      out_.Put(code, 2);
      const uint64_t n = (c == 4 ? MaskChannel(sources[i], sources) : Channel(sources[i], c)) + 2;
      if (n > 0xFFFFFFFFu) out_.Fail();
      SetBE32(b, lengthAt[k], static_cast<uint32_t>(n));
    }
  }
  // The record block again, now with the channel lengths.
  out_.PutAt(recordsAt, b.data(), b.size());
  if (out_.Pos() & 1) out_.Put(zeros, 1);
  out_.Put(zeros, 4);  // global layer mask
  const uint64_t section = out_.Pos() - sectionAt - 4;
  if (section > 0xFFFFFFFFu) out_.Fail();
  out_.PutAt32(sectionAt, static_cast<uint32_t>(section));
  out_.PutAt32(sectionAt + 4, static_cast<uint32_t>(section - 8));
  renders_.clear();
  for (auto& p : planes_) std::vector<uint8_t>().swap(p);
  planesReady_ = false;
  Merged();
}

// The composite, four channels, in slices of 128 rows composited once each; with
// PackBits the packed rows of green, blue and transparency wait in memory until red
// is out, without it every channel goes straight to its place in the file.
void CPSDWriter::Merged() {
  const int w = e_->width;
  const int h = e_->height;
  const bool rle = info_.compress;
  const uint8_t code[2] = {0, static_cast<uint8_t>(rle ? 1 : 0)};
  out_.Put(code, 2);
  const uint64_t countsAt = out_.Pos();
  std::vector<uint8_t> counts;
  if (rle) {
    counts.assign(size_t(h) * 8, 0);
    out_.Put(counts);
  }
  const uint64_t base = out_.Pos();
  // Without PackBits the four planes are laid out at once and filled slice by slice.
  if (!rle) out_.Extend(uint64_t(w) * h * 4);
  std::vector<uint8_t> packed[4];
  std::vector<uint8_t> plane[4];
  CRasterizeOption option;
  option.background = e_->checkerBG ? TBpp32() : e_->bgColor;
  constexpr int kSlice = 128;
  constexpr int kBatch = 8;
  // A slice image that could not be had comes back 1 x 1: none may be composited into.
  std::vector<std::unique_ptr<CImage32>> images;
  for (int i = 0; i < kBatch; ++i) {
    images.push_back(std::make_unique<CImage32>(w, kSlice));
    if (images.back()->width != w || images.back()->height != kSlice) {
      out_.Fail();
      return;
    }
  }
  for (int first = 0; first * kSlice < h && out_.Ok(); first += kBatch) {
    const int count = std::min(kBatch, (h + kSlice - 1) / kSlice - first);
    CImage32* targets[kBatch];
    int rows[kBatch];
    for (int i = 0; i < count; ++i) {
      targets[i] = images[size_t(i)].get();
      rows[i] = first + i;
    }
    e_->raster->RasterizeSlices(targets, rows, count, &option);
    // Other programs take the composite's colours as laid over white where it is
    // not opaque, and lift that white off again when they read it.
    for (int i = 0; i < count; ++i) {
      const int n = std::min(kSlice, h - (first + i) * kSlice);
      for (int y = 0; y < n; ++y) {
        TBpp32* p = targets[i]->PixelAddress(0, y);
        for (int x = 0; x < w; ++x) MatteWhite(p[x]);
      }
    }
    for (int i = 0; i < count; ++i) {
      const int y0 = (first + i) * kSlice;
      const int n = std::min(kSlice, h - y0);
      for (int c = 0; c < 4; ++c) {
        const int at = c == 0 ? 2 : c == 1 ? 1 : c == 2 ? 0 : 3;
        plane[c].resize(size_t(w) * n);
        for (int y = 0; y < n; ++y) {
          const auto* src = reinterpret_cast<const uint8_t*>(targets[i]->PixelAddress(0, y));
          uint8_t* dst = plane[c].data() + size_t(y) * w;
          for (int x = 0; x < w; ++x) dst[x] = src[x * 4 + at];
        }
        if (!rle) {
          out_.PutAt(base + (uint64_t(c) * h + y0) * w, plane[c].data(), plane[c].size());
          continue;
        }
        for (int y = 0; y < n; ++y) {
          const size_t before = packed[c].size();
          CPSDUtil::PackRLE(plane[c].data() + size_t(y) * w, size_t(w), packed[c]);
          const size_t len = packed[c].size() - before;
          const size_t r = (size_t(c) * h + y0 + y) * 2;
          counts[r] = static_cast<uint8_t>(len >> 8);
          counts[r + 1] = static_cast<uint8_t>(len);
        }
        if (c == 0 && packed[0].size() >= kChunk) {
          out_.Put(packed[0]);
          packed[0].clear();
        }
      }
    }
    CallbackStep(progress_, std::min(h, (first + count) * kSlice) * 100 / std::max(h, 1), 100);
  }
  if (rle) {
    for (auto& p : packed) out_.Put(p);
    out_.PutAt(countsAt, counts.data(), counts.size());
  }
}

void CPSDWriter::FlatImage() {
  const CMangaLayer* l = e_->LayerAt(records_[0]);
  const int w = e_->width;
  const int h = e_->height;
  const uint8_t zeros[4] = {};
  out_.Put(zeros, 4);  // no layer section
  const uint8_t code[2] = {0, static_cast<uint8_t>(info_.compress ? 1 : 0)};
  out_.Put(code, 2);
  if (l->type == kLayer32bpp) {
    TRecordSource s;
    s.tiles32 = &l->img32;
    s.rect = NRECT(0, 0, w, h);
    // One channel after the other; with PackBits each sink keeps its own counts,
    // which is the same layout as all counts first only when written in one block.
    if (!info_.compress) {
      for (int c = 0; c < 4; ++c) Channel(s, c);
      return;
    }
    const uint64_t countsAt = out_.Pos();
    std::vector<uint8_t> counts(size_t(h) * 8, 0);
    out_.Put(counts);
    std::vector<uint8_t> packed;
    row_.resize(size_t(w));
    TBpp32* buf = RowBuffer(l->img32);
    if (!buf) return;
    for (int c = 0; c < 4; ++c) {
      const int at = c == 0 ? 2 : c == 1 ? 1 : c == 2 ? 0 : 3;
      for (int y = 0; y < h; ++y) {
        if (y % 128 == 0) CallbackStep(progress_, c * h + y, 4 * h);
        const TBpp32* p = l->img32.CachePush(buf, 0, y, w);
        for (int x = 0; x < w; ++x) row_[size_t(x)] = p ? reinterpret_cast<const uint8_t*>(p + x)[at] : 0;
        const size_t before = packed.size();
        CPSDUtil::PackRLE(row_.data(), size_t(w), packed);
        const size_t len = packed.size() - before;
        counts[(size_t(c) * h + y) * 2] = static_cast<uint8_t>(len >> 8);
        counts[(size_t(c) * h + y) * 2 + 1] = static_cast<uint8_t>(len);
        if (packed.size() >= kChunk) {
          out_.Put(packed);
          packed.clear();
        }
      }
    }
    out_.Put(packed);
    out_.PutAt(countsAt, counts.data(), counts.size());
    return;
  }
  const bool bitmap = l->type == kLayer1bpp;
  const int rowBytes = bitmap ? (w + 7) / 8 : w;
  CChannelSink sink(out_, info_.compress, rowBytes, h);
  row_.resize(size_t(rowBytes));
  TBpp1* buf1 = bitmap ? RowBuffer(l->img1) : nullptr;
  TBpp8* buf8 = bitmap ? nullptr : RowBuffer(l->img8);
  if (!buf1 && !buf8) return;
  for (int y = 0; y < h; ++y) {
    if (y % 128 == 0) CallbackStep(progress_, y, h);
    if (bitmap) {
      const TBpp1* p = l->img1.CachePush(buf1, 0, y, w);
      const auto* bits = reinterpret_cast<const uint8_t*>(p);
      for (int i = 0; i < rowBytes; ++i) {
        unsigned char v = bits ? bits[i] : 0;
        BitUpsideDown8(&v);  // the leftmost pixel in the high bit
        row_[size_t(i)] = v;
      }
      if (w % 8) row_[size_t(rowBytes) - 1] &= static_cast<uint8_t>(0xFF00 >> (w % 8));
    } else {
      const TBpp8* p = l->img8.CachePush(buf8, 0, y, w);
      for (int x = 0; x < w; ++x) row_[size_t(x)] = static_cast<uint8_t>(255 - (p ? p[x].v : 0));
    }
    sink.Row(y, row_.data());
  }
  sink.Finish();
}

bool CPSDWriter::Write(const std::u16string& path, const CImage32* thumb, TPSDJpegEncoder encode) {
  RecordList();
  const bool flat = Flat();
  const CMangaLayer* only = flat ? e_->LayerAt(records_[0]) : nullptr;
  const bool bitmap = only && only->type == kLayer1bpp;
  const bool grey = only && only->type == kLayer8bpp;
  if (!e_->raster && !flat) return false;
  if (!out_.Open(path)) return false;
  std::vector<uint8_t> b;
  PutBytes(b, "8BPS", 4);
  PutBE16(b, 1);
  b.insert(b.end(), 6, 0);
  PutBE16(b, bitmap || grey ? 1 : 4);
  PutBE32(b, static_cast<uint32_t>(e_->height));
  PutBE32(b, static_cast<uint32_t>(e_->width));
  PutBE16(b, bitmap ? 1 : 8);
  PutBE16(b, bitmap ? 0 : grey ? 1 : 3);
  PutBE32(b, 0);  // colour mode data
  std::vector<uint8_t> res;
  SetResolutionResource(res, e_->Dpi());
  // The target counts records, dividers included.
  int target = -1;
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i] == e_->ActiveIndex()) target = static_cast<int>(i);
  }
  SetTargetResource(res, e_->layers.Count() == 0 ? -1 : std::max(target, 0));
  if (thumb) SetThumbResource(res, *thumb, encode);
  PutBE32(b, static_cast<uint32_t>(res.size()));
  b.insert(b.end(), res.begin(), res.end());
  out_.Put(b);
  if (flat) {
    FlatImage();
  } else {
    Layered();
  }
  // Decided before the rename: nothing after it may turn the save into a failure.
  if (watch_.Short()) out_.Fail();
  return out_.Commit();
}

}  // namespace

bool SavePSD(const std::u16string& path, CMangaEngine* engine, const CSavePSDInfo& info,
             const CImage32* thumbnail, TPSDJpegEncoder encodeJpeg, ProgressCallback progress) {
  if (!engine || engine->width < 1 || engine->height < 1 || engine->width > kPSDMaxSide ||
      engine->height > kPSDMaxSide) {
    return false;
  }
  const CMemoryWatch watch;
  // The document comes back as it was however the write ends, a shortage thrown
  // through it included. The active index is set and restored as a plain number:
  // the writer only reads it, and making the background active would copy it into
  // the document's working copies.
  struct CRestore {
    CMangaEngine* engine;
    int active;
    bool background = false;
    ~CRestore() {
      if (background) engine->layers.erase(0);
      engine->layers.current = active;
      engine->ClearCache();
    }
  } restore{engine, engine->layers.current};
  if (!engine->checkerBG) {
    // The paper as the bottom layer, so that other programs show it.
    if (!engine->AddLayerForPSD(engine->bgColor)) return false;
    restore.background = true;
    engine->layers.current = 0;
  }
  CPSDWriter writer(engine, info, progress, watch);
  return writer.Write(path, thumbnail, encodeJpeg);
}

}  // namespace sarn
