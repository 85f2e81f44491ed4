/*
 * Writes a 32-bit image as an 8-bit RGBA PNG one row at a time through libpng's low-level writer,
 * and reads one back through libpng's simplified reader, in BGRA byte order, straight into the
 * image's pixels; both return false on failure.
 */
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace sarn {

bool WritePng(const std::string& path, const CImage32& image) {
  // The file closes on every return, including after a libpng error jumps back to the setjmp
  // below.
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Made before setjmp, so no object with a destructor is created after the jump point.
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 4);
  // libpng reports errors by longjmp to here; both structures are freed and false returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const TBpp32* p = image.PixelAddress(0, y);
    for (int x = 0; x < image.width; ++x) {
      row[static_cast<size_t>(x) * 4 + 0] = p[x].r;
      row[static_cast<size_t>(x) * 4 + 1] = p[x].g;
      row[static_cast<size_t>(x) * 4 + 2] = p[x].b;
      row[static_cast<size_t>(x) * 4 + 3] = p[x].a;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPng(const std::string& path, CImage32* image) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_BGRA;
  if (!image->Resize(static_cast<int>(img.width), static_cast<int>(img.height))) {
    png_image_free(&img);
    return false;
  }
  // Row stride is width times four bytes, e.g. 400 for a 100-pixel row; no colormap.
  const bool ok = png_image_finish_read(&img, nullptr, image->pixels, static_cast<png_int_32>(img.width * 4),
                                        nullptr) != 0;
  png_image_free(&img);
  return ok;
}

}  // namespace sarn
