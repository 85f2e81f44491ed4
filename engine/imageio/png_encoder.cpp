#include "engine/imageio/png_encoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "engine/util/atomic_file.h"

namespace sarn {

namespace {

// Fills one output row (RGBA order) from the tiles it crosses.
void TakeRow(const CImageTile32& image, int y, std::vector<uint8_t>& row) {
  const int width = image.Width();
  const int tileRow = y / 128;
  const int inTile = y % 128;
  for (int x = 0; x < width; x += 128) {
    const CImage32* tile = image.TileGet(x / 128, tileRow);
    const int n = std::min(128, width - x);
    uint8_t* out = row.data() + static_cast<size_t>(x) * 4;
    if (!tile) {
      std::fill(out, out + static_cast<size_t>(n) * 4, uint8_t{0});
      continue;
    }
    const TBpp32* in = tile->PixelAddress(0, inTile);
    for (int i = 0; i < n; ++i) {
      out[i * 4 + 0] = in[i].r;
      out[i * 4 + 1] = in[i].g;
      out[i * 4 + 2] = in[i].b;
      out[i * 4 + 3] = in[i].a;
    }
  }
}

// The libpng part, kept free of objects with destructors because of its longjmp.
bool Encode(FILE* stream, const CImageTile32& image, std::vector<uint8_t>& row, ProgressCallback progress) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, stream);
  const int width = image.Width();
  const int height = image.Height();
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    TakeRow(image, y, row);
    png_write_row(png, row.data());
    if (progress && (y & 255) == 255) {
      CProgressCallbackInfo p{};
      p.type = 0;
      p.percent = 100.0 * y / height;
      progress(p);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng32(const std::u16string& path, const CImageTile32& image, ProgressCallback progress) {
  if (image.Width() <= 0 || image.Height() <= 0) return false;
  CAtomicFile file;
  if (!file.Open(path) || !file.Stream()) return false;
  std::vector<uint8_t> row(static_cast<size_t>(image.Width()) * 4);
  if (!Encode(file.Stream(), image, row, progress)) {
    file.Discard();
    return false;
  }
  return file.Commit();
}

}  // namespace sarn
