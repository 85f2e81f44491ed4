#pragma once
// libpng's error and warning handlers for our readers and writers: nothing is
// printed (damaged files are expected input), an error jumps back to the caller's
// setjmp, and a message saying that libpng or zlib could not have memory is noted
// as a shortage, so that the command says "Not enough memory" rather than that the
// file is bad.

#include <png.h>

namespace sarn {

// Whether a libpng message tells of an allocation that failed (its own, or zlib's).
bool PngMessageIsShortage(const char* message);

[[noreturn]] void PngErrorExit(png_structp png, png_const_charp message);
void PngWarning(png_structp png, png_const_charp message);

}  // namespace sarn
