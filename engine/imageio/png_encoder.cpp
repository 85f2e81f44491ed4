/*
 * Encodes images as PNG into a byte vector and, for the Save functions, replaces a file with it.
 * Each public encoder passes Encode a function that fills one row with PNG samples. Encode
 * reserves the output, sets up libpng to append through WriteToVector, writes the header chunks,
 * then fills and writes each row in turn. A libpng error jumps back into Encode, which destroys
 * libpng's structures and empties the output. Finish writes the file only when the encode
 * succeeded.
 */
#include "engine/imageio/png_encoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <functional>
#include <new>

#include "engine/imageio/png_messages.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// libpng's write callback: out is the vector Encode registered with png_set_write_fn, and each
// block libpng produces is appended to it.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool fits = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    fits = false;
  }
  // Nothing may be thrown through the C library: its own error road (a jump back
  // into Encode) ends the encode, outside the handler.
  if (!fits) {
    // The size reported is what the vector needed once this block was added.
    NoteMemoryShortage(out->size() + length);
    png_error(png, "out of memory");
  }
}

// The output is only in memory, so a flush has nothing to push.
void FlushNothing(png_structp) {}

// One encode: the rows come from fill(y, row); bitDepth and colorType as libpng.
bool Encode(int w, int h, int bitDepth, int colorType, int dpi, const std::function<void(int, png_bytep)>& fill,
            std::vector<uint8_t>* out) {
  if (w <= 0 || h <= 0 || !out) return false;
  out->clear();
  const int samples = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
  // Bytes of unfiltered samples: each row is rounded up to whole bytes. For example, 100 pixels of
  // 8-bit RGB need (100*3*8+7)/8 = 300 bytes, so 50 rows need 15000, and room is 15000 + 234 +
  // 4096 = 19330.
  const size_t raw = (static_cast<size_t>(w) * samples * bitDepth + 7) / 8 * static_cast<size_t>(h);
  // Room for the worst case of deflate up front: the file grows in place instead of
  // being copied at every doubling (untouched pages cost nothing).
  const size_t room = raw + raw / 64 + 4096;
  const int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
  // One row as libpng expects it. A 3-pixel, 1-bit grey row packs into (3+7)/8 = 1 byte.
  const size_t rowBytes = (static_cast<size_t>(w) * channels * bitDepth + 7) / 8;
  std::vector<png_byte> row;
  // When BlockFits refuses room, the encode fails before anything is allocated.
  if (!BlockFits(room)) return false;
  try {
    out->reserve(room);
    row.resize(rowBytes);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage(room);
    return false;
  }
  // libpng's structures are all it allocates before its error road is set up.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarning);
  if (!png) {
    NoteMemoryShortage();
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    NoteMemoryShortage();
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Set only after both structures exist, so every jump can destroy both. Clearing out means a
  // failed encode never leaves a partial file for the caller.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out->clear();
    return false;
  }
  png_set_write_fn(png, out, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), bitDepth, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0) {
    // pHYs counts pixels per metre. For 600 dpi, 600 / 0.0254 = 23622.05, which rounds to 23622.
    const auto ppm = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
  }
  // Every sample carries 8 significant bits; sBIT says so to readers that ask.
  png_color_8 sig{};
  if (colorType == PNG_COLOR_TYPE_GRAY) {
    sig.gray = 8;
  } else {
    sig.red = sig.green = sig.blue = 8;
    if (colorType == PNG_COLOR_TYPE_RGBA) sig.alpha = 8;
  }
  png_set_sBIT(png, info, &sig);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // Zeroed before each fill, so the padding bits of a packed row and any bytes fill leaves
    // untouched are written as 0.
    std::fill(row.begin(), row.end(), png_byte(0));
    fill(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Reorders each stored pixel into PNG's R, G, B order, with A when alpha is set, at 3 or 4 bytes a
// pixel.
void Row32(const CImageTile32& image, bool alpha, int y, png_bytep row) {
  const int w = image.Width();
  for (int x = 0; x < w; ++x) {
    const TBpp32 p = image.PixelGet(x, y);
    png_bytep d = row + static_cast<size_t>(x) * (alpha ? 4 : 3);
    d[0] = p.r;
    d[1] = p.g;
    d[2] = p.b;
    if (alpha) d[3] = p.a;
  }
}

bool Finish(bool encoded, const std::u16string& path, const std::vector<uint8_t>& bytes,
            ProgressCallback progress) {
  if (!encoded) return false;
  // Progress reaches 100% once encoding is done, before the file write whose result is returned.
  CallbackPercent(progress, 1, 1);
  return WriteFileAtomic(path, bytes);
}

}  // namespace

bool EncodePng8(const CImageTile8& image, int dpi, std::vector<uint8_t>* out) {
  return Encode(image.Width(), image.Height(), 8, PNG_COLOR_TYPE_GRAY, dpi,
                [&](int y, png_bytep row) {
                  // Density is inverted to grey, so 0 is written as white 255 and 255 as black 0.
                  for (int x = 0; x < image.Width(); ++x) row[x] = static_cast<png_byte>(255 - image.PixelGet(x, y).v);
                },
                out);
}

bool EncodePng1(const CImageTile1& image, int dpi, std::vector<uint8_t>* out) {
  // Written as 8-bit grey: a set pixel is ink (black, 0), a clear one paper (white, 255).
  return Encode(image.Width(), image.Height(), 8, PNG_COLOR_TYPE_GRAY, dpi,
                [&](int y, png_bytep row) {
                  for (int x = 0; x < image.Width(); ++x) row[x] = image.PixelGet(x, y).Bit() ? 0 : 255;
                },
                out);
}

bool EncodePng32(const CImageTile32& image, bool alpha, int dpi, std::vector<uint8_t>* out) {
  return Encode(image.Width(), image.Height(), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, dpi,
                [&](int y, png_bytep row) { Row32(image, alpha, y, row); }, out);
}

bool EncodePng32(const CImage32& image, bool alpha, int dpi, std::vector<uint8_t>* out) {
  return Encode(image.width, image.height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, dpi,
                [&](int y, png_bytep row) {
                  const TBpp32* p = image.PixelAddress(0, y);
                  // A row with no address keeps the zeros from the clear in Encode.
                  if (!p) return;
                  const int step = alpha ? 4 : 3;
                  for (int x = 0; x < image.width; ++x, row += step) {
                    row[0] = p[x].r;
                    row[1] = p[x].g;
                    row[2] = p[x].b;
                    if (alpha) row[3] = p[x].a;
                  }
                },
                out);
}

bool SavePng8(const std::u16string& path, const CImageTile8& image, ProgressCallback progress, int dpi) {
  std::vector<uint8_t> bytes;
  return Finish(EncodePng8(image, dpi, &bytes), path, bytes, progress);
}

bool SavePng1(const std::u16string& path, const CImageTile1& image, ProgressCallback progress, int dpi) {
  std::vector<uint8_t> bytes;
  return Finish(EncodePng1(image, dpi, &bytes), path, bytes, progress);
}

bool SavePng24(const std::u16string& path, const CImageTile32& image, ProgressCallback progress, int dpi) {
  std::vector<uint8_t> bytes;
  return Finish(EncodePng32(image, false, dpi, &bytes), path, bytes, progress);
}

bool SavePng32(const std::u16string& path, const CImageTile32& image, ProgressCallback progress, int dpi) {
  std::vector<uint8_t> bytes;
  return Finish(EncodePng32(image, true, dpi, &bytes), path, bytes, progress);
}

bool SavePng24(const std::u16string& path, const CImage32& image, int dpi) {
  std::vector<uint8_t> bytes;
  return Finish(EncodePng32(image, false, dpi, &bytes), path, bytes, nullptr);
}

}  // namespace sarn
