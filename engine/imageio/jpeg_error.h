#pragma once
// libjpeg's error handling made safe for damaged input: a fatal error jumps back to
// the decoder or encoder instead of ending the program, messages are never printed,
// and a warning that means lost or invented pixels (a truncated file, corrupt
// entropy data) marks the result as damaged.

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace sarn {

struct TJpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool damaged = false;
};

// Installs the handlers on err and returns the pointer to hand to cinfo->err.
jpeg_error_mgr* JpegErrorInit(TJpegError* err);

// The most whole-image working memory (progressive coefficient buffers) one
// decode may take; a file that needs more fails instead of exhausting memory.
constexpr long kJpegMaxMemory = 1L << 30;

}  // namespace sarn
