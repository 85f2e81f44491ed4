#include "engine/imageio/jpeg_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/imageio/file_replace.h"
#include "engine/imageio/jpeg_error.h"

namespace sarn {
namespace {

// The encode with only plain data in the frame, so that libjpeg's longjmp out of
// an error leaves nothing to destroy. Rows are B, G, R, x, stride bytes apart.
bool RunEncode(j_compress_ptr cinfo, TJpegError* err, const uint8_t* first, size_t stride, int w, int h,
               int quality, int dpi, unsigned char** out, unsigned long* outSize) {
  if (setjmp(err->jump)) return false;
  jpeg_mem_dest(cinfo, out, outSize);
  cinfo->image_width = static_cast<JDIMENSION>(w);
  cinfo->image_height = static_cast<JDIMENSION>(h);
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
  cinfo->dct_method = JDCT_ISLOW;
  // Full-resolution colour: drawn edges and single coloured pixels keep their hue
  // instead of bleeding into their neighbours.
  cinfo->comp_info[0].h_samp_factor = 1;
  cinfo->comp_info[0].v_samp_factor = 1;
  if (dpi > 0 && dpi <= 65535) {
    cinfo->density_unit = 1;  // dots per inch
    cinfo->X_density = static_cast<UINT16>(dpi);
    cinfo->Y_density = static_cast<UINT16>(dpi);
  }
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    // libjpeg only reads the rows it is given.
    JSAMPROW row = const_cast<JSAMPROW>(first + static_cast<size_t>(cinfo->next_scanline) * stride);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

// Encodes an image into a malloc'ed buffer.
bool Encode(const CImage32& image, int quality, int dpi, unsigned char** data, unsigned long* size) {
  *data = nullptr;
  *size = 0;
  if (!image.pixels || image.width < 1 || image.height < 1) return false;
  jpeg_compress_struct cinfo;
  TJpegError err;
  cinfo.err = JpegErrorInit(&err);
  jpeg_create_compress(&cinfo);
  const bool ok = RunEncode(&cinfo, &err, reinterpret_cast<const uint8_t*>(image.pixels), image.stride, image.width,
                            image.height, quality, dpi, data, size);
  jpeg_destroy_compress(&cinfo);
  if (!ok) {
    // The destination keeps the buffer it grew in *data; it is ours to free.
    std::free(*data);
    *data = nullptr;
    *size = 0;
  }
  return ok;
}

bool HandOver(bool ok, unsigned char* bytes, unsigned long length, void** data, int* size) {
  if (!ok || length > 0x7FFFFFFFul) {
    std::free(bytes);
    return false;
  }
  *data = bytes;
  *size = static_cast<int>(length);
  return true;
}

}  // namespace

bool SaveJpeg(const CImage32* image, const std::u16string& path, int quality, int dpi) {
  if (!image) return false;
  unsigned char* bytes = nullptr;
  unsigned long length = 0;
  if (!Encode(*image, quality, dpi, &bytes, &length)) return false;
  const bool ok = WriteFileAtomic(path, bytes, length);
  std::free(bytes);
  return ok;
}

bool SaveJpegStream(const CImage32* image, int quality, void** data, int* size) {
  if (!image || !data || !size) return false;
  unsigned char* bytes = nullptr;
  unsigned long length = 0;
  const bool ok = Encode(*image, quality, 0, &bytes, &length);
  return HandOver(ok, bytes, length, data, size);
}

bool SaveJpegStream(const uint8_t* rgb, int width, int height, int quality, void** data, int* size) {
  if (!rgb || !data || !size || width < 1 || height < 1) return false;
  CImage32 image;
  if (!image.Resize(width, height) || image.width != width || image.height != height) return false;
  const uint8_t* src = rgb;
  for (int y = 0; y < height; ++y) {
    TBpp32* row = image.PixelAddress(0, y);
    for (int x = 0; x < width; ++x, src += 3) row[x] = TBpp32(src[2], src[1], src[0], 255);
  }
  return SaveJpegStream(&image, quality, data, size);
}

bool SaveJpegCallback(const CImage32& image, void** data, int* size) {
  return SaveJpegStream(&image, 90, data, size);
}

}  // namespace sarn
