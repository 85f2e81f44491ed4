#pragma once
// The panel division dialog's rule and preview: OK only for more than one panel,
// and the dividing lines of a small preview.

#include <string>
#include <vector>

namespace sarn {

struct TKomaDivLine {
  double x0, y0, x1, y1;
};

bool KomaDivOkEnabled(int rows, int columns);
// The inner lines of a w x h preview: columns - 1 vertical and rows - 1 horizontal,
// none when either count is 0.
std::vector<TKomaDivLine> KomaDivLines(int rows, int columns, int w, int h);
// A gap text as an integer, 0 when it is not one.
int KomaDivGap(const std::string& text);

}  // namespace sarn
