#include "engine/imageio/jpeg_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/imageio/file_replace.h"
#include "engine/imageio/jpeg_dest_buffer.h"
#include "engine/imageio/jpeg_error.h"

namespace sarn {
namespace {

// The encode with only plain data in the frame, so that libjpeg's longjmp out of
// an error leaves nothing to destroy. Rows are B, G, R, x, stride bytes apart.
// The compressor is made here too, after the jump is set: making it allocates,
// and a refused allocation there jumps as any other error does.
bool RunEncode(j_compress_ptr cinfo, TJpegError* err, const uint8_t* first, size_t stride, int w, int h,
               int quality, int dpi, CJpegDestBuffer* out) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(cinfo);
  out->Attach(cinfo);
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

// Encodes an image into out, which keeps the bytes (and, after a failure, frees
// whatever it had grown).
bool Encode(const CImage32& image, int quality, int dpi, CJpegDestBuffer* out) {
  if (!image.pixels || image.width < 1 || image.height < 1) return false;
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof(cinfo));  // mem stays null until the compressor has it
  TJpegError err;
  cinfo.err = JpegErrorInit(&err);
  const bool ok = RunEncode(&cinfo, &err, reinterpret_cast<const uint8_t*>(image.pixels), image.stride, image.width,
                            image.height, quality, dpi, out);
  // Safe on a compressor that was never wholly made: it frees what its memory
  // manager holds, if it got one.
  jpeg_destroy_compress(&cinfo);
  return ok;
}

bool HandOver(CJpegDestBuffer* out, void** data, int* size) {
  if (out->Size() > 0x7FFFFFFFul) return false;
  *size = static_cast<int>(out->Size());
  *data = out->Release();
  return true;
}

}  // namespace

bool SaveJpeg(const CImage32* image, const std::u16string& path, int quality, int dpi) {
  if (!image) return false;
  CJpegDestBuffer out;
  if (!Encode(*image, quality, dpi, &out)) return false;
  return WriteFileAtomic(path, out.Data(), out.Size());
}

bool SaveJpegStream(const CImage32* image, int quality, void** data, int* size) {
  if (!image || !data || !size) return false;
  CJpegDestBuffer out;
  return Encode(*image, quality, 0, &out) && HandOver(&out, data, size);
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
