#include "engine/imageio/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/imageio/png_messages.h"
#include "engine/util/file_read.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// The bytes libpng reads from; running past the end is a truncated file.
struct TPngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* src = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (!src || length > src->size - src->pos) png_error(png, "truncated file");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

// Every chunk up to IEND lies wholly inside the data. libpng allocates and clears
// the length a chunk header claims for some chunks before it reads them, so a
// small damaged file could otherwise cost gigabytes.
bool ChunksFit(const uint8_t* data, size_t size) {
  size_t pos = 8;
  while (size - pos >= 12) {
    const size_t length = static_cast<size_t>(data[pos]) << 24 | static_cast<size_t>(data[pos + 1]) << 16 |
                          static_cast<size_t>(data[pos + 2]) << 8 | data[pos + 3];
    if (length > size - pos - 12) return false;
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  return false;
}

// What the header tells.
struct THeader {
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  int colorType;
  int paletteCount;
  png_color palette[256];
};

// What the rows receive: B, G, R, A per pixel, or one byte per pixel (a palette
// index or an 8-bit grey level) for the density decoders.
enum class TRowLayout { Bgra, OneByte };

// Reads up to the image data, sets up the expansion to 8-bit B, G, R, A and, when
// rows is given, decodes into it (height row pointers of width x 4 bytes each).
// Only plain data lives in this frame, so libpng's longjmp out of an error leaves
// nothing to destroy.
bool RunPng(const uint8_t* data, size_t size, THeader* header, TRowLayout layout, png_bytep* rows,
            ProgressCallback progress) {
  // libpng's structures are all it allocates before its error road is set up.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarning);
  if (!png) {
    NoteMemoryShortage();
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    NoteMemoryShortage();
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  TPngSource source{data, size, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  // No chunk can hold more than the file; libpng would otherwise allocate whatever
  // length a damaged chunk header claims before finding the data missing.
  png_set_chunk_malloc_max(png, size);
  // Chunks the reader does not know are skipped, never kept in memory.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 w = 0;
  png_uint_32 h = 0;
  int depth = 0;
  int colour = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  header->width = w;
  header->height = h;
  header->bitDepth = depth;
  header->colorType = colour;
  header->paletteCount = 0;
  png_colorp palette = nullptr;
  int paletteCount = 0;
  if (png_get_PLTE(png, info, &palette, &paletteCount) && palette) {
    header->paletteCount = std::clamp(paletteCount, 0, 256);
    std::memcpy(header->palette, palette, sizeof(png_color) * header->paletteCount);
  }
  if (!rows) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }

  size_t rowBytes = static_cast<size_t>(w) * 4;
  if (layout == TRowLayout::OneByte) {
    // Palette indices and grey levels, one byte each; alpha and colour cannot come
    // this way.
    if (colour != PNG_COLOR_TYPE_PALETTE && colour != PNG_COLOR_TYPE_GRAY) png_error(png, "not a one-channel file");
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (depth < 8) png_set_packing(png);
    if (depth == 16) png_set_strip_16(png);
    rowBytes = w;
  } else {
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_bgr(png);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
  const int total = passes * static_cast<int>(h);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, rows[y], nullptr);
      if (progress) CallbackPercent(progress, pass * static_cast<int>(h) + static_cast<int>(y) + 1, total);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool CPngDecoder::Open(const uint8_t* data, size_t size, std::vector<uint8_t>* owned) {
  width_ = height_ = bitDepth_ = colorType_ = dpi_ = 0;
  data_.clear();
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) return false;
  if (!ChunksFit(static_cast<const uint8_t*>(data), size)) return false;
  THeader header{};
  if (!RunPng(static_cast<const uint8_t*>(data), size, &header, TRowLayout::Bgra, nullptr, nullptr)) return false;
  if (header.width < 1 || header.height < 1 || header.width > kPngMaxSide || header.height > kPngMaxSide) {
    return false;
  }
  if (owned) {
    data_ = std::move(*owned);
  } else {
    try {
      data_.assign(data, data + size);
    } catch (const std::bad_alloc&) {
      NoteMemoryShortage();
      return false;
    }
  }
  width_ = static_cast<int>(header.width);
  height_ = static_cast<int>(header.height);
  colorType_ = header.colorType;
  if (colorType_ == PNG_COLOR_TYPE_PALETTE || colorType_ == PNG_COLOR_TYPE_GRAY) {
    bitDepth_ = 8;
  } else if (colorType_ == PNG_COLOR_TYPE_RGB) {
    bitDepth_ = 24;
  } else {
    bitDepth_ = 32;
  }
  // Opened files are taken at 600 dpi whatever their pHYs chunk says.
  dpi_ = kPngDpi;
  // Ink density of each palette index or grey level: the mean brightness of a
  // palette colour, the grey level itself, both inverted. Indices beyond the
  // palette are paper.
  for (int i = 0; i < 256; ++i) {
    if (colorType_ == PNG_COLOR_TYPE_PALETTE) {
      const png_color& c = header.palette[i];
      densityTable_[i] = i < header.paletteCount ? static_cast<uint8_t>(255 - (c.red + c.green + c.blue) / 3) : 0;
    } else {
      densityTable_[i] = static_cast<uint8_t>(255 - i);
    }
  }
  return true;
}

bool CPngDecoder::OpenBuffer(const void* data, size_t size) {
  return Open(static_cast<const uint8_t*>(data), size, nullptr);
}

bool CPngDecoder::OpenFile(const std::u16string& path) {
  CFileRead file;
  if (!file.Open(path)) {
    OpenBuffer(nullptr, 0);
    return false;
  }
  // The bytes read are kept, not copied again.
  return Open(file.buffer.data(), file.buffer.size(), &file.buffer);
}

namespace {

// Row pointers into a flat image of height rows, stride bytes apart.
bool RowPointers(uint8_t* first, size_t stride, int height, std::vector<png_bytep>* rows) {
  try {
    rows->resize(static_cast<size_t>(height));
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    return false;
  }
  for (int y = 0; y < height; ++y) (*rows)[y] = first + static_cast<size_t>(y) * stride;
  return true;
}

}  // namespace

bool CPngDecoder::Ready() const { return !data_.empty() && width_ >= 1 && height_ >= 1; }

bool DecodePng32(const CPngDecoder& decoder, CImage32* image, ProgressCallback progress) {
  if (!image || !decoder.Ready()) return false;
  // Decoded apart from the image, which stays as it was when the data is damaged.
  CImage32 decoded;
  if (!decoded.Resize(decoder.width_, decoder.height_) || decoded.width != decoder.width_) return false;
  std::vector<png_bytep> rows;
  if (!RowPointers(reinterpret_cast<uint8_t*>(decoded.pixels), decoded.stride, decoded.height, &rows)) return false;
  THeader header{};
  if (!RunPng(decoder.data_.data(), decoder.data_.size(), &header, TRowLayout::Bgra, rows.data(), progress)) {
    return false;
  }
  return image->MoveFrom(decoded);
}

bool DecodePng32(const CPngDecoder& decoder, CImageTile32* image, ProgressCallback progress) {
  if (!image) return false;
  CImage32 flat;
  if (!DecodePng32(decoder, &flat, progress)) return false;
  return image->Copy(&flat);
}

bool DecodePng8(const CPngDecoder& decoder, CImage8* image, ProgressCallback progress) {
  if (!image || !decoder.Ready() || decoder.bitDepth_ != 8) return false;
  CImage8 decoded;
  if (!decoded.Resize(decoder.width_, decoder.height_) || decoded.width != decoder.width_) return false;
  std::vector<png_bytep> rows;
  if (!RowPointers(reinterpret_cast<uint8_t*>(decoded.pixels), decoded.stride, decoded.height, &rows)) return false;
  THeader header{};
  if (!RunPng(decoder.data_.data(), decoder.data_.size(), &header, TRowLayout::OneByte, rows.data(), progress)) {
    return false;
  }
  for (int y = 0; y < decoded.height; ++y) {
    uint8_t* row = rows[y];
    for (int x = 0; x < decoded.width; ++x) row[x] = decoder.densityTable_[row[x]];
  }
  return image->MoveFrom(decoded);
}

bool DecodePng8(const CPngDecoder& decoder, CImageTile8* image, ProgressCallback progress) {
  if (!image) return false;
  CImage8 flat;
  if (!DecodePng8(decoder, &flat, progress)) return false;
  return image->Copy(&flat);
}

bool LoadPng32(const std::u16string& path, CImage32* image, int* dpi) {
  CPngDecoder decoder;
  if (!decoder.OpenFile(path) || !DecodePng32(decoder, image, nullptr)) return false;
  if (dpi) *dpi = decoder.Dpi();
  return true;
}

}  // namespace sarn
