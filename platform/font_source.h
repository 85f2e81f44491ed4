#pragma once
// The fonts the engine draws text with: the installed faces, and fonts opened from
// them that measure characters and draw one character's coverage into an 8-bit
// image the engine owns. The default source is FreeType with fontconfig; tests
// install a fixed-advance box font.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sarn {

// A face prefixed with this sign draws full-width characters in their vertical forms,
// turned a quarter anticlockwise, so that a block turned clockwise afterwards reads
// top to bottom.
constexpr char16_t kVerticalFacePrefix = u'@';

struct TFontSpec {
  std::u16string face;  // empty: the default face, one that covers Japanese
  int cellHeight = 10;  // ascent plus descent, in pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool aa = false;  // anti-aliased coverage; otherwise every pixel is 0 or 255
};

// width x height bytes of coverage (0 none, 255 full), row 0 at the top, rows stride
// bytes apart.
struct TCoverageTarget {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

class IFont {
 public:
  virtual ~IFont() = default;
  // The height of every character cell: the asked height.
  virtual int CellHeight() const = 0;
  // From the top of the cell to the baseline.
  virtual int Ascent() const = 0;
  // The advance of one character (a code point; the renderer joins surrogate pairs
  // and gives the pair's advance to its first unit). 0 when the font has no width.
  virtual int Advance(char32_t ch) const = 0;
  // Draws the character with the top-left of its cell at (x, y), keeping at every pixel
  // the larger of the old and the new coverage; clipped to the target.
  virtual void DrawChar(const TCoverageTarget& target, int x, int y, char32_t ch) const = 0;
};

class IFontSource {
 public:
  virtual ~IFontSource() = default;
  // Face names as a user picks them, the vertical "@" faces included.
  virtual std::vector<std::u16string> Faces() = 0;
  // Null when no font can be opened at all.
  virtual std::unique_ptr<IFont> Open(const TFontSpec& spec) = 0;
};

// The installed source: the FreeType one unless a caller installed another.
IFontSource& FontSource();

// Installs a source (nullptr restores the FreeType one). The caller keeps ownership
// and keeps it alive until it is replaced.
void SetFontSource(IFontSource* source);

}  // namespace sarn
