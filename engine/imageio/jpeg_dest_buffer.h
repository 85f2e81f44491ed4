#pragma once
// libjpeg's output gathered in one growing block that this object alone owns.
// libjpeg's own memory destination frees its block each time it grows and keeps
// the newest in its state, so after a failed encode nobody could say which block
// was still ours; here the block is ours from first to last, freed once, and a
// growth that memory refuses ends the encode with libjpeg's out-of-memory error.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace sarn {

class CJpegDestBuffer {
 public:
  CJpegDestBuffer();
  ~CJpegDestBuffer();
  CJpegDestBuffer(const CJpegDestBuffer&) = delete;
  CJpegDestBuffer& operator=(const CJpegDestBuffer&) = delete;

  // Makes this the destination of cinfo; the object must outlive the encode.
  void Attach(j_compress_ptr cinfo);

  // The bytes written, whole once jpeg_finish_compress has returned.
  const unsigned char* Data() const { return data_; }
  size_t Size() const { return size_; }
  // Hands the block over to be freed with free; this object is empty afterwards.
  unsigned char* Release();

 private:
  static void Init(j_compress_ptr cinfo);
  static boolean Grow(j_compress_ptr cinfo);
  static void Term(j_compress_ptr cinfo);
  static CJpegDestBuffer* Of(j_compress_ptr cinfo);

  jpeg_destination_mgr pub_;  // first, so that libjpeg's pointer leads back here
  unsigned char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

}  // namespace sarn
