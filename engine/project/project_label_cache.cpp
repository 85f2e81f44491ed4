/*
 * Keeps one rendered picture per pair of text and colour. Find builds a picture on first use and
 * returns the cached one afterwards, and Draw blits it at the caller's position plus the picture's
 * offset. The whole cache is emptied when the font source changes, or when a new entry would
 * exceed kCapacity.
 */
#include "engine/project/project_label_cache.h"

#include "engine/raster/blt_info.h"
#include "engine/vector/text_render.h"
#include "platform/font_source.h"

namespace sarn {

CProjectLabelCache::TLabel& CProjectLabelCache::Find(const std::u16string& text, uint32_t colour) {
  // Pictures of another font source are stale.
  if (source_ != &FontSource()) {
    entries_.clear();
    source_ = &FontSource();
  }
  const auto key = std::make_pair(text, colour);
  auto it = entries_.find(key);
  if (it != entries_.end()) return it->second;
  // The whole map is cleared rather than one entry evicted, so a TLabel reference from an earlier
  // Find does not outlive the next call.
  if (entries_.size() >= kCapacity) entries_.clear();
  TLabel& label = entries_[key];
  CTextRender render;
  render.SetColor(TBpp32(colour));
  NRECT covered;
  // Text that cannot be measured or covers nothing keeps an entry with drawn false, so later calls
  // return it at once without measuring again.
  if (!render.Measure(text, &covered) || covered.width <= 0 || covered.height <= 0) return label;
  if (!label.image.Resize(covered.width, covered.height)) return label;
  // Cleared to transparent because DrawString blends onto what is already there.
  label.image.Fill(TBpp32(0u));
  // The string is drawn shifted by -covered so its covered area starts at (0, 0); Draw adds the
  // offset back.
  label.offsetX = covered.x;
  label.offsetY = covered.y;
  label.drawn = render.DrawString(&label.image, text, -covered.x, -covered.y, nullptr, true);
  return label;
}

void CProjectLabelCache::Draw(CImage32* dst, int x, int y, const std::u16string& text, uint32_t colour) {
  if (!dst || text.empty()) return;
  const TLabel& label = Find(text, colour);
  if (!label.drawn) return;
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  dst->Blt(&info, x + label.offsetX, y + label.offsetY, &label.image);
}

}  // namespace sarn
