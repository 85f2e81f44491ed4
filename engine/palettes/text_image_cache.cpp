/*
 * Keeps rendered lines of text in a map keyed by everything that changes the picture, with a list
 * of keys ordered by use. Each entry holds its iterator into that list, so a hit moves the key to
 * the front in constant time and the least recently drawn key is always at the back.
 */
#include "engine/palettes/text_image_cache.h"

#include "engine/raster/blt_info.h"
#include "engine/vector/text_render.h"
#include "platform/font_source.h"

namespace sarn {

void CTextImageCache::Clear() {
  entries_.clear();
  ages_.clear();
}

void CTextImageCache::Draw(CImage32* dst, int x, int y, const std::u16string& text, int size, bool bold,
                           int width, uint32_t colour) {
  if (text.empty() || width <= 0 || size <= 0) return;
  // A font source put in since is another picture.
  const TKey key{&FontSource(), text, size, bold, width, colour};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    // Evicting the back of ages, the least recently drawn key, keeps the map at capacity entries,
    // or at one entry when capacity is 0.
    if (entries_.size() >= capacity_ && !ages_.empty()) {
      entries_.erase(ages_.back());
      ages_.pop_back();
    }
    TEntry entry;
    // Room for descenders below the character height.
    entry.image.Resize(width, size + size / 2);
    entry.image.Fill(TBpp32(0u));
    CTextRender render;
    render.SetCharSize(size);
    render.SetBold(bold);
    render.SetColor(TBpp32(colour));
    render.DrawString(&entry.image, text, 0, 0, nullptr, true);
    ages_.push_front(key);
    entry.age = ages_.begin();
    it = entries_.emplace(key, std::move(entry)).first;
  } else {
    // splice relinks the node without copying it, so the iterator stored in the entry stays valid
    // after the move.
    ages_.splice(ages_.begin(), ages_, it->second.age);
  }
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  dst->Blt(&info, x, y, &it->second.image);
}

}  // namespace sarn
