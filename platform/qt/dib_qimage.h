#pragma once
// Packed device-independent bitmaps (header, masks, colour table, rows) as the engine
// exchanges them through the clipboard, turned into what other programs on this
// platform read (a .bmp file, a PNG) and made from the images they offer.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace sarn {

// The bitmap behind a 14-byte file header: the "image/bmp" form.
QByteArray BmpFileOfDib(const std::vector<uint8_t>& dib);

// The picture of a bitmap of 1, 8 or 32 bits, uncompressed or (32 bits) with byte-wide
// bit-field masks; the fourth byte of a 32-bit bitmap without masks is alpha, as this
// program writes it. A null image when the block does not check or is of another kind.
QImage ImageOfDib(const std::vector<uint8_t>& dib);

// The PNG of that picture, with an alpha channel only when some pixel is not opaque;
// empty when the bitmap does not check.
QByteArray PngOfDib(const std::vector<uint8_t>& dib);

// A 32-bit bottom-up bitmap (40-byte header, straight alpha in the fourth byte) of a
// foreign image; empty when it cannot be made.
std::vector<uint8_t> DibOfImage(const QImage& source);

}  // namespace sarn
