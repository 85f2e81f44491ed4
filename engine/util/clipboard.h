#pragma once
// The clipboard exchange without pixels: the private block that marks what this
// program copied (and carries the vector objects), plain text, and the questions
// the menus ask. Each function opens and closes the clipboard itself and holds
// nothing between calls. The bitmap exchange is in engine/raster/clipboard_image.h.
//
// The private block (little-endian): "SARN", kind (int32), size (uint32), then size
// bytes of payload.

#include <cstdint>
#include <string>

namespace sarn {

struct TClipboardHeader {
  char tag[4] = {'S', 'A', 'R', 'N'};
  int32_t kind = 0;
  uint32_t size = 0;
};
static_assert(sizeof(TClipboardHeader) == 12);

// Kinds of the private block.
constexpr int32_t kClipKindNone = 0;          // withdraws the vector objects
constexpr int32_t kClipKindVector = 100;      // vector objects
constexpr int32_t kClipKindVector2 = 101;
constexpr int32_t kClipKindBitmap = 0xFF0000;  // a bitmap copied by this program, no payload

// Puts header and header->size bytes of data (zeros when data is null) under the
// private format; when empty is true the clipboard is emptied first, otherwise the
// other formats stay. False when the clipboard cannot be opened, the block cannot be
// made or it is refused.
bool SetClipboardOwn(const TClipboardHeader* header, const void* data, bool empty);

// Reads the private block. A block of at least 12 bytes has its first 12 copied into
// header; the result is true only when the tag is "SARN" and the block holds the
// payload it claims. Then, when the payload is not empty and data is not null, *data
// receives a copy from the C heap that the caller frees with free().
bool GetClipboardOwn(TClipboardHeader* header, void** data);

// Empties the clipboard (nothing when it cannot be opened).
void SetClipboardEmpty();

// Empties the clipboard and puts the bytes of text and one zero byte on it as text.
bool SetClipboard(const std::string& text);

// A bitmap is available (false when the clipboard cannot be opened).
bool ClipboardIsImage();
// Text is available.
bool ClipboardIsText();
// The bitmap on the clipboard was copied by this program.
bool IsLocalClippedBitmap();

}  // namespace sarn
