#include "engine/imageio/png_messages.h"

#include <strings.h>

#include <cstring>

#include "engine/util/memory_shortage.h"

namespace sarn {

bool PngMessageIsShortage(const char* message) {
  if (!message) return false;
  // libpng's own ("Out of memory", "Insufficient memory for ...", "sPLT out of
  // memory"), zlib's Z_MEM_ERROR as libpng words it ("IDAT: insufficient memory")
  // and "Memory allocation failed while ...". Limits a damaged file runs into ("too
  // much memory", "exceeds memory limits") are no shortage.
  for (const char* phrase : {"out of memory", "insufficient memory", "memory allocation failed"}) {
    const size_t n = std::strlen(phrase);
    for (const char* p = message; *p; ++p) {
      if (strncasecmp(p, phrase, n) == 0) return true;
    }
  }
  return false;
}

void PngErrorExit(png_structp png, png_const_charp message) {
  if (PngMessageIsShortage(message)) NoteMemoryShortage();
  png_longjmp(png, 1);
}

// A warning of a shortage means something was dropped (a chunk, a text): the
// result is not the whole file, so the read or write is told as short.
void PngWarning(png_structp, png_const_charp message) {
  if (PngMessageIsShortage(message)) NoteMemoryShortage();
}

}  // namespace sarn
