#pragma once
// The brush palette's open-dialog filters are kept as "description|*.a;*.b" with
// the patterns also listed in the description; Qt's file dialog reads only the
// blank-separated patterns in the last parentheses of a filter.

#include <QString>

#include <string>

namespace sarn {

// "Brush Image (*.bmp;*.png)|*.bmp;*.png;*.jpeg" gives "Brush Image (*.bmp *.png
// *.jpeg)": the description without its own list, then every pattern after the bar.
// A filter without patterns gives its description alone.
QString QtOpenDialogFilter(const std::u16string& filter);

}  // namespace sarn
