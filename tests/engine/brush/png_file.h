#pragma once
// Small PNG files for reference images of the tests: 8-bit RGBA or grey, read and
// written whole with libpng's simplified interface.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sarn {

struct TPngImage {
  int width = 0;
  int height = 0;
  // 4 bytes per pixel (R, G, B, A) or 1 (grey).
  int channels = 4;
  std::vector<uint8_t> bytes;
};

inline bool ReadPng(const std::string& path, int channels, TPngImage* out) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->channels = channels;
  out->bytes.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

inline bool WritePng(const std::string& path, const TPngImage& in) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(in.width);
  image.height = static_cast<png_uint_32>(in.height);
  image.format = in.channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, in.bytes.data(), 0, nullptr) != 0;
}

}  // namespace sarn
