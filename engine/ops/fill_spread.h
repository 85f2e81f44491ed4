#pragma once
// The rest of a seed fill at once, on the worker threads: the runs of non-zero bytes
// of every row are joined into 4-connected groups (each strip of rows on a thread of
// its own, then the strips across their borders), and the groups that hold a filled
// run become filled. A large fill spends most of its time walking run by run on one
// thread; this does the same work spread out.

#include <cstdint>

namespace sarn {

// `state` holds w x h bytes row by row: 0 outside the region, 1 inside and not yet
// filled, 2 filled. Every maximal run of non-zero bytes holds one value (the walk
// fills runs whole). Every 1 that is 4-connected through non-zero bytes to a 2
// becomes 2; nothing else changes. False, with nothing changed, when the rows hold
// more than maxRuns runs or the memory for them cannot be had.
bool SpreadFilled(uint8_t* state, int w, int h, int threads, int64_t maxRuns);

}  // namespace sarn
