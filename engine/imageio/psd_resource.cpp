/*
 * Reads the colour-mode section and the image resources that follow the 26-byte header, keeping
 * the palette, resolution, target layer and thumbnail location, and stopping where the layer
 * section's length field begins. It also appends the resolution, target and thumbnail blocks the
 * writer gives. ReadPSDResources relies on CPSDCursor's sticky failure flag: fields are read
 * unchecked and tested once per block. Every builder starts its block with BlockHead.
 */
#include "engine/imageio/psd_resource.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace sarn {

bool ReadPSDResources(const CByteSource& src, const TPSDHeader& header, TPSDResources* out) {
  // The colour-mode section's length field starts at offset 26, right after the header.
  CPSDCursor c(src, 26);
  const uint32_t modeLength = c.U32();
  if (!c.Ok() || modeLength > c.Left()) return false;
  if (header.mode == 2) {
    // A palette longer than 768 bytes is cut; the SeekTo below still passes the whole section.
    out->palette.resize(std::min<uint32_t>(modeLength, 768));
    if (!out->palette.empty()) c.Read(out->palette.data(), out->palette.size());
  }
  // Seeking by the stated length puts the cursor past the section however much of it was read.
  c.SeekTo(26 + 4 + uint64_t(modeLength));
  const uint32_t length = c.U32();
  if (!c.Ok() || length > c.Left()) return false;
  const uint64_t end = c.Pos() + length;
  // Twelve bytes is the smallest block: signature 4, id 2, empty name with its pad 2, size 4.
  while (c.Pos() + 12 <= end) {
    c.Skip(4);  // signature: other programs use more than "8BIM"
    const uint16_t id = c.U16();
    const uint8_t nameLength = c.U8();
    // Count byte plus name is kept even: a length of 0 skips 1 pad byte, a length of 5 skips 5.
    c.Skip(nameLength + ((nameLength + 1) & 1));
    const uint32_t size = c.U32();
    // A block whose data passes the section's end stops the walk, but what was found so far is
    // kept and the result is still true.
    if (!c.Ok() || c.Pos() > end || size > end - c.Pos()) break;
    const uint64_t data = c.Pos();
    if (id == 1005 && size >= 16) {
      const int32_t h = c.I32();
      c.Skip(4);
      const int32_t v = c.I32();
      // Both resolutions are 16.16 fixed point; the skipped 4 bytes are the horizontal unit
      // fields. For 72 and 144 dpi the average is 108 << 16, giving 108.
      out->dpi = static_cast<int32_t>((int64_t(h) + v) / 2) >> 16;
    } else if (id == 1024 && size == 2) {
      out->target = c.U16();
    } else if (id == 1036) {
      // Only the place is kept; a later thumbnail block replaces an earlier one.
      out->thumbOffset = data;
      out->thumbSize = size;
    }
    // Block data is padded to an even length that its size does not count.
    c.SeekTo(data + size + (size & 1));
    if (!c.Ok()) break;
  }
  // Set from the section's stated length, also when the walk ended early.
  out->layerSection = end;
  return true;
}

namespace {

// The block's signature, id and name (a counted string padded to an even length),
// then the data size.
void BlockHead(std::vector<uint8_t>& b, uint16_t id, const char* name, uint32_t size) {
  PutBytes(b, "8BIM", 4);
  PutBE16(b, id);
  const size_t n = std::strlen(name);
  b.push_back(static_cast<uint8_t>(n));
  PutBytes(b, name, n);
  // "Resolution" (10 bytes) gets one pad byte; "TargetLayer" (11) and "Thumbnail" (9) get none.
  if ((n + 1) & 1) b.push_back(0);
  PutBE32(b, size);
}

}  // namespace

void SetResolutionResource(std::vector<uint8_t>& b, int dpi) {
  BlockHead(b, 1005, "Resolution", 16);
  for (int i = 0; i < 2; ++i) {
    // Written twice, horizontal then vertical, each with its two unit fields: the 16 bytes the
    // head states.
    PutBE32(b, static_cast<uint32_t>(dpi) << 16);
    PutBE16(b, 1);  // pixels per inch
    PutBE16(b, 2);  // shown in centimetres
  }
}

void SetTargetResource(std::vector<uint8_t>& b, int index) {
  BlockHead(b, 1024, "TargetLayer", 2);
  // A negative index is stored as 0xFFFF.
  PutBE16(b, index < 0 ? 0xFFFF : static_cast<uint32_t>(index));
}

void SetThumbResource(std::vector<uint8_t>& b, const CImage32& image, TPSDJpegEncoder encodeJpeg) {
  const uint32_t w = static_cast<uint32_t>(image.width);
  const uint32_t h = static_cast<uint32_t>(image.height);
  // Rows of 24-bit pixels rounded up to 4 bytes: a width of 10 needs 30 bytes and gets 32.
  const uint32_t rowBytes = ((w * 24 + 31) / 32) * 4;
  void* jpeg = nullptr;
  int jpegSize = 0;
  const bool asJpeg = encodeJpeg && encodeJpeg(image, &jpeg, &jpegSize) && jpeg && jpegSize > 0;
  // The encoder's block is freed however the copy below ends, a shortage included.
  const std::unique_ptr<void, void (*)(void*)> jpegBlock(jpeg, std::free);
  const uint32_t payload = asJpeg ? static_cast<uint32_t>(jpegSize) : rowBytes * h;
  // The 28 bytes are the seven 32-bit and two 16-bit fields written below.
  BlockHead(b, 1036, "Thumbnail", 28 + payload);
  // Format 1 marks JPEG data, 0 raw rows.
  PutBE32(b, asJpeg ? 1 : 0);
  PutBE32(b, w);
  PutBE32(b, h);
  PutBE32(b, rowBytes);
  PutBE32(b, rowBytes * h);
  PutBE32(b, payload);
  PutBE16(b, 24);
  PutBE16(b, 1);
  if (asJpeg) {
    const auto* p = static_cast<const uint8_t*>(jpeg);
    b.insert(b.end(), p, p + jpegSize);
  } else {
    // A failed encoder still leaves a thumbnail: the raw rows, blue, green, red.
    for (uint32_t y = 0; y < h; ++y) {
      const size_t start = b.size();
      for (uint32_t x = 0; x < w; ++x) {
        const TBpp32 p = *image.PixelAddress(static_cast<int>(x), static_cast<int>(y));
        b.push_back(p.b);
        b.push_back(p.g);
        b.push_back(p.r);
      }
      // Pads the row with zeros up to rowBytes.
      b.resize(start + rowBytes, 0);
    }
  }
  // The odd pad byte follows the data and is not counted in the block's size.
  if (payload & 1) b.push_back(0);
}

}  // namespace sarn
