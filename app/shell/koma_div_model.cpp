/*
 * Decides whether panel division may be confirmed, computes the preview's dividing lines and
 * parses the gap text.
 */
#include "app/shell/koma_div_model.h"

#include "app/shell/dialog_text.h"

namespace sarn {

// The product is taken in 64 bits so that large counts cannot overflow int.
bool KomaDivOkEnabled(int rows, int columns) { return static_cast<long long>(rows) * columns > 1; }

std::vector<TKomaDivLine> KomaDivLines(int rows, int columns, int w, int h) {
  std::vector<TKomaDivLine> lines;
  if (rows <= 0 || columns <= 0) return lines;
  for (int i = 1; i < columns; ++i) {
    // With 3 columns and w = 300 this gives vertical lines at x = 100 and x = 200. The rows loop
    // below does the same for y.
    const double x = static_cast<double>(w) / columns * i;
    lines.push_back({x, 0.0, x, static_cast<double>(h)});
  }
  for (int i = 1; i < rows; ++i) {
    const double y = static_cast<double>(h) / rows * i;
    lines.push_back({0.0, y, static_cast<double>(w), y});
  }
  return lines;
}

int KomaDivGap(const std::string& text) { return ParseIntOr(text, 0); }

}  // namespace sarn
