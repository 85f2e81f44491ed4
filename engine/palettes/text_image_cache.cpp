#include "engine/palettes/text_image_cache.h"

#include "engine/raster/blt_info.h"
#include "platform/text_render.h"

namespace sarn {

void CTextImageCache::Clear() {
  entries_.clear();
  ages_.clear();
}

void CTextImageCache::Draw(CImage32* dst, int x, int y, const std::u16string& text, int size, bool bold,
                           int width, uint32_t colour) {
  if (text.empty() || width <= 0 || size <= 0) return;
  // A renderer put in since is another picture.
  const TKey key{&TextRenderer(), text, size, bold, width, colour};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    if (entries_.size() >= capacity_ && !ages_.empty()) {
      entries_.erase(ages_.back());
      ages_.pop_back();
    }
    TEntry entry;
    // Room for descenders below the character height.
    entry.image.Resize(width, size + size / 2);
    entry.image.Fill(TBpp32(0u));
    TTextTarget target;
    target.bits = reinterpret_cast<uint8_t*>(entry.image.PixelAddress(0, 0));
    target.width = entry.image.width;
    target.height = entry.image.height;
    target.stride = entry.image.width * 4;
    TTextStyle style;
    style.size = size;
    style.bold = bold;
    style.colour = colour;
    TextRenderer().DrawString(target, 0, 0, text, style);
    ages_.push_front(key);
    entry.age = ages_.begin();
    it = entries_.emplace(key, std::move(entry)).first;
  } else {
    ages_.splice(ages_.begin(), ages_, it->second.age);
  }
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  dst->Blt(&info, x, y, &it->second.image);
}

}  // namespace sarn
