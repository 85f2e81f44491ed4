#pragma once
// The swatch palette's slot files: one XML file a slot with a root "Palette" and
// one "Color" element a swatch ("r", "g", "b" in decimal and the UTF-8 "name").
// The alpha is not stored; every swatch is opaque.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/raster/pixel.h"

namespace sarn {

// One swatch.
struct CMangaPalette {
  TBpp32 color = Bpp32(0xFF000000);
  std::u16string name;
  friend bool operator==(const CMangaPalette&, const CMangaPalette&) = default;
};

// The file's text for the list.
std::string PaletteText(const std::vector<CMangaPalette>& list);
// Replaces the file atomically; false when it could not be written (the old file
// is then untouched).
bool SavePalette(const std::u16string& path, const std::vector<CMangaPalette>& list);
// False when the file is missing or is not XML. Without a root "Palette" the list is
// left alone; otherwise it is replaced by the "Color" elements in order. A "Color"
// whose "r", "g" or "b" is missing or not an integer is dropped; each channel keeps
// its low 8 bits; a missing "name" is an empty name.
bool OpenPalette(const std::u16string& path, std::vector<CMangaPalette>& list);
bool OpenPaletteText(const char* text, size_t length, std::vector<CMangaPalette>& list);

// A channel typed in the swatch dialog or read from a file: a decimal integer with
// an optional sign, nothing around it. Its low 8 bits go to *channel.
bool ChannelFromText(const std::string& text, uint8_t* channel);
// The dialog's three fields into c: R, G, B in this order until the first field that
// is not an integer; the rest keep their values. The number of channels taken.
int ChannelsFromText(const std::string& r, const std::string& g, const std::string& b, TBpp32* c);

}  // namespace sarn
