#pragma once
// Where the readers of image files put their rows: a flat image takes each row in
// place; a tiled image takes it through its row buffer, so that all-zero segments of
// 8- and 1-bit images (paper) create no tiles. Row bytes are as the images keep
// them: B, G, R, A per 32-bit pixel, one byte per 8-bit pixel, 1-bit rows packed low
// bit first.

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/image_tile.h"

namespace sarn {

template <class TImg>
class CRowSink {
  static constexpr bool kTiled = std::is_same_v<TImg, CImageTile32> || std::is_same_v<TImg, CImageTile8> ||
                                 std::is_same_v<TImg, CImageTile1>;

 public:
  explicit CRowSink(TImg* image) : image_(image) {}

  // Sizes the image (a tiled one is emptied); false when memory ran out.
  bool Begin(int w, int h) {
    width_ = w;
    if constexpr (kTiled) {
      if (!image_->Resize(w, h) || !image_->SharedBuffer()) return false;
      // The bytes past the width stay zero, so the last segment stores clean.
      std::memset(static_cast<void*>(image_->SharedBuffer()), 0, static_cast<size_t>(image_->Cols()) * TImg::kRowBytes);
      return true;
    } else {
      return image_->Resize(w, h) && image_->width == w && image_->height == h;
    }
  }
  // The bytes of row y, to be filled before End(y).
  uint8_t* Row(int y) {
    if constexpr (kTiled) {
      (void)y;
      return reinterpret_cast<uint8_t*>(image_->SharedBuffer());
    } else if constexpr (std::is_same_v<TImg, CImage1>) {
      return reinterpret_cast<uint8_t*>(image_->PixelAddressY(y));
    } else {
      return reinterpret_cast<uint8_t*>(image_->PixelAddress(0, y));
    }
  }
  void End(int y) {
    if constexpr (kTiled) image_->CachePop(image_->SharedBuffer(), 0, y, width_);
  }

 private:
  TImg* image_;
  int width_ = 0;
};

// The rows of a tiled image for a writer, in the same byte layout; a missing tile
// reads as zero.
template <class TTile>
class CTileRowSource {
 public:
  explicit CTileRowSource(const TTile& image)
      : image_(image), bytes_(static_cast<size_t>(image.Cols()) * TTile::kRowBytes) {
    // From the pixel allocator, which notes a refusal: the save then says memory
    // ran out rather than that it failed.
    buffer_.reset(static_cast<uint8_t*>(NImageMalloc(bytes_ ? bytes_ : 1)));
  }
  bool Ok() const { return buffer_ != nullptr; }
  const uint8_t* Row(int y) {
    auto* buf = reinterpret_cast<typename TTile::PixelType*>(buffer_.get());
    if (!image_.CachePush(buf, 0, y, image_.Width())) std::memset(buffer_.get(), 0, bytes_);
    return buffer_.get();
  }

 private:
  const TTile& image_;
  size_t bytes_;
  std::unique_ptr<uint8_t, CImageFreeDeleter> buffer_;
};

}  // namespace sarn
