#pragma once
// A 32-bit engine image as a picture the windows can show: the blue, green and red
// bytes copied row by row into an RGB image, the alpha dropped.

#include <QImage>

namespace sarn {

class CImage32;

QImage SetCImage32(const CImage32& image);

}  // namespace sarn
