#pragma once
// A packed device-independent bitmap as the clipboard hands it over: header,
// optional masks, colour table, pixels. The object keeps the block for its lifetime
// (the pixels are read in place) and checks it before anything is read
// (DibParse); a block that does not check leaves an empty bitmap (bit count 0) that
// every Blt ignores.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/raster/memory_image.h"

namespace sarn {

class CDIB : public CMemoryImage {
 public:
  // Takes the block (move it in to avoid a copy).
  explicit CDIB(std::vector<uint8_t> mem);
  CDIB(const uint8_t* mem, size_t size);

  // The block checked and the fields were filled.
  bool IsValid() const { return valid_; }

 protected:
  CDIB() = default;
  // Reads the bitmap that starts at offset start of the kept block; bitsOffset, when
  // not 0, places the pixels relative to that start (from a file header). allowRle
  // takes run-length coded 8- and 4-bit bitmaps too (files; not the clipboard).
  bool Read(size_t start, size_t bitsOffset, bool allowRle = false);

  std::vector<uint8_t> block_;

 private:
  bool valid_ = false;
};

}  // namespace sarn
