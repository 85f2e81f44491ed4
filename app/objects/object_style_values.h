#pragma once
// What the object style dialogs compute from their controls: percentages and
// opacity captions, the image resolution typed by the user, the comic page template
// as edit texts and back, and the comic presets.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/vector/manga_vector_prop.h"

namespace sarn {

// A rate of 0..1 as a whole percentage, rounded half away from zero (0.125 -> 13).
int RatePercent(double rate);

// The opacity caption of the shape dialog: value x 100 / 255 rounded half away from
// zero, then "%".
std::u16string AlphaCaptionRounded(double value);
// The image dialog's: the percentage truncated.
std::u16string AlphaCaptionTruncated(double value);

// The resolution typed for an image object. A text that is not a whole number, or
// one of 0 or less, keeps the old value: such a resolution would give the object no
// size at all.
int32_t ParseImageDpi(const std::u16string& text, int32_t old);

// The line width arrows in pixels: the number plus or minus 1, never below 1; none
// for a text that is not a whole number.
std::optional<int> StepLineWidth(const std::u16string& text, bool up);

// The comic dialog's controls as values.
struct TComicEdits {
  std::u16string innerWidth;
  std::u16string innerHeight;
  std::u16string outerWidth;
  std::u16string outerHeight;
  int cutMm = 3;
  bool open = false;
  int openMm = 0;
};

// The four sizes with exactly two decimals; bleed and spread offset in whole
// millimetres, rounded half away from zero (an offset of -0.25 cm shows -3).
TComicEdits ComicEditsOf(const TComicTemplate& t);
// Parses the four sizes in order and stops at the first text that is not a number,
// changing nothing after it; only when all four are numbers do the bleed, the spread
// and its offset follow.
void ApplyComicEdits(const TComicEdits& edits, TComicTemplate* t);

// The four presets of the template list.
constexpr int kComicPresetCount = 4;
// The preset's row as edit texts; false for an index out of range.
bool ComicPreset(int index, TComicEdits* edits);

}  // namespace sarn
