/*
 * Reverses 2- or 4-byte fields in place. The typed overloads fix the size by type, and ESWAP swaps
 * only when the caller's flag asks for it.
 */
#include "engine/util/byte_order.h"

#include <utility>

namespace sarn {

void BSWAP(void* p, int bytes) {
  auto* b = static_cast<uint8_t*>(p);
  if (bytes == 4) {
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
  } else if (bytes == 2) {
    std::swap(b[0], b[1]);
  }
}

void BSWAP(uint16_t* p) { BSWAP(p, 2); }
void BSWAP(uint32_t* p) { BSWAP(p, 4); }
void BSWAP(int32_t* p) { BSWAP(p, 4); }

void ESWAP(uint16_t* p, bool swap) {
  if (swap) BSWAP(p);
}
void ESWAP(uint32_t* p, bool swap) {
  if (swap) BSWAP(p);
}
void ESWAP(int32_t* p, bool swap) {
  if (swap) BSWAP(p);
}

}  // namespace sarn
