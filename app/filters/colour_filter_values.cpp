#include "app/filters/colour_filter_values.h"


namespace sarn {
namespace {

// Truncation toward zero, with the sliders' range as the bound of what is possible.
int Whole(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v > 255.0) v = 255.0;
  if (v < -255.0) v = -255.0;
  return static_cast<int>(v);
}

// The amount for the positive colour in *plus, for the negative one in *minus.
void Split(double v, int* minus, int* plus) {
  const int n = Whole(v);
  if (n > 0) *plus = n;
  else if (n < 0) *minus = -n;
}

}  // namespace

bool ArgbIsIdentity(int a, int r, int g, int b) { return a == 0 && r == 1 && g == 2 && b == 3; }

TColorBalance BalanceOf(double cyanRed, double magentaGreen, double yellowBlue, int mode) {
  TColorBalance b;
  Split(cyanRed, &b.cyan, &b.red);
  Split(magentaGreen, &b.magenta, &b.green);
  Split(yellowBlue, &b.yellow, &b.blue);
  b.mode = mode;
  return b;
}

std::u16string BalanceText(double value) {
  const std::string s = std::to_string(Whole(value));
  return std::u16string(s.begin(), s.end());
}

}  // namespace sarn
