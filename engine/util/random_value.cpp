#include "engine/util/random_value.h"

#include "platform/random.h"

namespace sarn {

double Frand() { return Rand() / 32767.0; }

double Frand(double a, double b) { return a + (b - a) * (Rand() / 32767.0); }

double Grand(double mean, double sd) {
  // 48 uniforms of width 1 sum to a variance of 4, so half the sum has variance 1.
  double s = 0.0;
  for (int i = 0; i < 48; ++i) s += Rand() / 32767.0 - 0.5;
  return s * sd * 0.5 + mean;
}

}  // namespace sarn
