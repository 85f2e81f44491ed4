#include "engine/imageio/jpeg_dest_buffer.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <jerror.h>

namespace sarn {
namespace {

// Enough for most pages' first go; the block doubles from there.
constexpr size_t kFirstBlock = 64 << 10;

}  // namespace

static_assert(std::is_standard_layout_v<CJpegDestBuffer>, "libjpeg's destination pointer must convert back");

CJpegDestBuffer::CJpegDestBuffer() {
  std::memset(&pub_, 0, sizeof(pub_));
  pub_.init_destination = Init;
  pub_.empty_output_buffer = Grow;
  pub_.term_destination = Term;
}

CJpegDestBuffer::~CJpegDestBuffer() { std::free(data_); }

void CJpegDestBuffer::Attach(j_compress_ptr cinfo) { cinfo->dest = &pub_; }

unsigned char* CJpegDestBuffer::Release() {
  unsigned char* out = data_;
  data_ = nullptr;
  capacity_ = 0;
  size_ = 0;
  return out;
}

CJpegDestBuffer* CJpegDestBuffer::Of(j_compress_ptr cinfo) {
  return reinterpret_cast<CJpegDestBuffer*>(cinfo->dest);
}

void CJpegDestBuffer::Init(j_compress_ptr cinfo) {
  CJpegDestBuffer* self = Of(cinfo);
  // A second encode into the same object starts again in the block it has.
  if (!self->data_) {
    self->data_ = static_cast<unsigned char*>(std::malloc(kFirstBlock));
    if (!self->data_) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    self->capacity_ = kFirstBlock;
  }
  self->size_ = 0;
  self->pub_.next_output_byte = self->data_;
  self->pub_.free_in_buffer = self->capacity_;
}

// Called with the block full. A refused realloc leaves the block, still ours, as it was.
boolean CJpegDestBuffer::Grow(j_compress_ptr cinfo) {
  CJpegDestBuffer* self = Of(cinfo);
  const size_t used = self->capacity_;
  if (used > static_cast<size_t>(-1) / 2) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
  auto* grown = static_cast<unsigned char*>(std::realloc(self->data_, used * 2));
  if (!grown) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
  self->data_ = grown;
  self->capacity_ = used * 2;
  self->pub_.next_output_byte = grown + used;
  self->pub_.free_in_buffer = self->capacity_ - used;
  return TRUE;
}

void CJpegDestBuffer::Term(j_compress_ptr cinfo) {
  CJpegDestBuffer* self = Of(cinfo);
  self->size_ = self->capacity_ - self->pub_.free_in_buffer;
}

}  // namespace sarn
