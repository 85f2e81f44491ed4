#pragma once
// The filter commands' entry functions by last-filter number (1 levels, 2 tone curve,
// 3 channel gain, 4 ARGB, 5 hue/saturation/value, 6 colour balance, 7 and 8
// greyscale, 9 posterize, 10 Gaussian, 11 motion, 12 radial, 13 mosaic, 14 noise,
// 15 concentration lines, 16 speed lines, 17 flash, 18 cloud, 19 sand). Each group
// of dialogs registers its own entries in its Register function; a number without an
// entry has no command yet.

#include <array>
#include <functional>

namespace sarn {

using TFilterEntry = std::function<void()>;

class CFilterEntries {
 public:
  static constexpr int kCount = 19;
  // Numbers outside 1 .. 19 are ignored.
  void Set(int number, TFilterEntry entry);
  // The entry, or null when none is registered.
  const TFilterEntry* Get(int number) const;

 private:
  std::array<TFilterEntry, kCount + 1> entries_;
};

// The colour dialogs: channel gain, ARGB, HSV, colour balance, posterize.
void RegisterColourFilters(CFilterEntries& entries);
// The blur, mosaic, noise and effect-line dialogs.
void RegisterBlurFilters(CFilterEntries& entries);
// Levels and tone curve.
void RegisterLevelFilters(CFilterEntries& entries);

// Every dialog's entry, registered on first use; the shell adds its own commands.
CFilterEntries& FilterEntries();

}  // namespace sarn
