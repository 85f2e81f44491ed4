#pragma once
// Random doubles drawn from the engine-wide generator (0..32767). Nothing here
// seeds it.

namespace sarn {

// A value in [0.0, 1.0], both ends included.
double Frand();
// a + (b - a) * Frand().
double Frand(double a, double b);
// A normally distributed value of mean and standard deviation sd, from the sum of
// 48 uniform draws (always exactly 48).
double Grand(double mean, double sd);

}  // namespace sarn
