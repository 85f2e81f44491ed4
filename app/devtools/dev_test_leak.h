#pragma once
// The memory measurement of the developer's test window: how many megabytes the
// process can still allocate and fill, in blocks of 10,000,000 bytes and then, for
// the fine count, of 1,000,000 bytes.
//
// On this platform an allocation rarely fails (memory is promised, then taken when
// written), so filling blocks until one fails would end with the system killing a
// process instead. The measurement therefore also stops before the blocks exceed
// the limit given (the memory available without swapping), and it frees the blocks
// before it returns, so the application goes on running normally.

#include <cstdint>

namespace sarn {

// The count in MB: 10 for each large block, 1 for each small one (fine only).
int64_t MeasureAllocatableMB(uint64_t limitBytes, bool fine);

}  // namespace sarn
