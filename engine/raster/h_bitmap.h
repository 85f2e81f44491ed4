#pragma once
// A bitmap loaded from a .bmp file: the file header, then a device-independent
// bitmap whose pixels start where the file header says; 8- and 4-bit files may be
// run-length coded. A missing or malformed file leaves an empty bitmap (zero sizes,
// bit count 0).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/raster/dib.h"

namespace sarn {

class CHBitmap : public CDIB {
 public:
  explicit CHBitmap(const std::u16string& fileName);
  // The same from a file already in memory (copied).
  CHBitmap(const uint8_t* file, size_t size);

 private:
  void Load();
};

}  // namespace sarn
