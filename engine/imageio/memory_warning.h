#pragma once
// The warning shown when an image of the given size cannot be allocated:
// "Not enough memory", a blank line and the size in MB (width x height x 4 bytes);
// the plain text alone when even that cannot be made. It never throws.

namespace sarn {

void ShowMemoryWarning(int width, int height);

}  // namespace sarn
