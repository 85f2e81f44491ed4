#include "engine/util/ui_mag.h"

#include <cmath>

namespace sarn {
namespace {

double g_UIMag = 1.0;

}  // namespace

void SetUIMag(double m) {
  // NaN would pass both bounds and scale every row into garbage.
  if (std::isnan(m)) return;
  if (m < 0.1) m = 0.1;
  if (m > 3.0) m = 3.0;
  g_UIMag = m;
}

double UIMag() { return g_UIMag; }

}  // namespace sarn
