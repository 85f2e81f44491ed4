#include "engine/imageio/jpeg_decoder.h"

#include <cstring>
#include <vector>

#include "engine/imageio/jpeg_error.h"
#include "engine/imageio/memory_warning.h"
#include "engine/util/file_read.h"

namespace sarn {
namespace {

// Makes the decompressor with the jump already set: making it allocates, and a
// refused allocation there jumps as any other error does. cinfo is zeroed first,
// so that jpeg_destroy_decompress is safe on one that was never wholly made.
bool CreateDecompress(j_decompress_ptr cinfo, TJpegError* err) {
  std::memset(cinfo, 0, sizeof(*cinfo));
  cinfo->err = JpegErrorInit(err);
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  return true;
}

// What the header says, read with only plain data in the frame, so that libjpeg's
// longjmp out of an error leaves nothing to destroy.
bool ReadHeader(j_decompress_ptr cinfo, TJpegError* err, const uint8_t* data, size_t size) {
  if (setjmp(err->jump)) return false;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
  const JDIMENSION w = cinfo->image_width;
  const JDIMENSION h = cinfo->image_height;
  if (w < 1 || h < 1 || w > kJpegMaxSide || h > kJpegMaxSide) return false;
  // Sequential Huffman data spends at least 2 bits on every 8 x 8 block, so a
  // short file cannot stand for a huge picture. Progressive and arithmetic-coded
  // files can be denser; the memory limit bounds those.
  if (!cinfo->progressive_mode && !cinfo->arith_code) {
    const uint64_t blocks = (static_cast<uint64_t>(w) + 7) / 8 * ((static_cast<uint64_t>(h) + 7) / 8);
    if (blocks > static_cast<uint64_t>(size) * 4) return false;
  }
  return true;
}

// Decodes into rows of 4 bytes a pixel (B, G, R, A for colour and grey files; the
// four inks for CMYK, converted afterwards).
bool ReadRows(j_decompress_ptr cinfo, TJpegError* err, uint8_t* first, size_t stride) {
  if (setjmp(err->jump)) return false;
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  cinfo->dct_method = JDCT_ISLOW;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 4) return false;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = first + static_cast<size_t>(cinfo->output_scanline) * stride;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(cinfo);
  return !err->damaged;
}

// CMYK rows in place to B, G, R, A. Files with an Adobe marker store the inks
// inverted (0 = full ink), as every program that writes CMYK JPEG does.
void CmykToBgra(uint8_t* first, size_t stride, int w, int h, bool inverted) {
  for (int y = 0; y < h; ++y) {
    uint8_t* p = first + static_cast<size_t>(y) * stride;
    for (int x = 0; x < w; ++x, p += 4) {
      int c = p[0], m = p[1], ye = p[2], k = p[3];
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        ye = 255 - ye;
        k = 255 - k;
      }
      // c, m, ye, k now hold the paper left by each ink (255 = no ink).
      p[0] = static_cast<uint8_t>((ye * k + 127) / 255);
      p[1] = static_cast<uint8_t>((m * k + 127) / 255);
      p[2] = static_cast<uint8_t>((c * k + 127) / 255);
      p[3] = 255;
    }
  }
}

// The whole decode; warn asks for the memory warning when the image cannot be
// allocated.
bool Decode(CImage32* image, const uint8_t* data, size_t size, bool warn) {
  if (!image || !data || size < 4) return false;
  jpeg_decompress_struct cinfo;
  TJpegError err;
  bool ok = CreateDecompress(&cinfo, &err);
  if (ok) {
    cinfo.mem->max_memory_to_use = kJpegMaxMemory;
    ok = ReadHeader(&cinfo, &err, data, size);
  }
  CImage32 decoded;
  if (ok) {
    const int w = static_cast<int>(cinfo.image_width);
    const int h = static_cast<int>(cinfo.image_height);
    if (!decoded.Resize(w, h) || decoded.width != w || decoded.height != h) {
      if (warn) ShowMemoryWarning(w, h);
      ok = false;
    }
  }
  if (ok) {
    uint8_t* first = reinterpret_cast<uint8_t*>(decoded.pixels);
    ok = ReadRows(&cinfo, &err, first, decoded.stride);
    if (ok && cinfo.out_color_space == JCS_CMYK) {
      CmykToBgra(first, decoded.stride, decoded.width, decoded.height, cinfo.saw_Adobe_marker);
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return ok && image->MoveFrom(decoded);
}

}  // namespace

bool ReadJpegSize(const void* data, size_t size, int* width, int* height) {
  if (!data || size < 4) return false;
  jpeg_decompress_struct cinfo;
  TJpegError err;
  const bool ok =
      CreateDecompress(&cinfo, &err) && ReadHeader(&cinfo, &err, static_cast<const uint8_t*>(data), size);
  if (ok) {
    if (width) *width = static_cast<int>(cinfo.image_width);
    if (height) *height = static_cast<int>(cinfo.image_height);
  }
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

bool LoadJpeg(CImage32* image, const std::u16string& path) {
  CFileRead file;
  if (!image || !file.Open(path)) return false;
  return Decode(image, file.buffer.data(), file.buffer.size(), true);
}

bool LoadJpegStream(CImage32* image, const void* data, size_t size) {
  return Decode(image, static_cast<const uint8_t*>(data), size, false);
}

}  // namespace sarn
