#pragma once
// Conversions between pixels, inches and centimetres, and the row sizes of 1-bit
// bitmaps. dpi is an integer number of pixels per inch.

namespace sarn {

int Inch2PixelI(double inch, int dpi);
double Inch2Pixel(double inch, int dpi);
int Cm2PixelI(double cm, int dpi);
double Cm2Pixel(double cm, int dpi);
// 0.0 when dpi is 0.
double Pixel2Inch(double px, int dpi);
double Pixel2Cm(double px, int dpi);
double Inch2Cm(double inch);
double Cm2Inch(double cm);
// Pixels per metre (as image file headers store them) to dots per inch and back,
// rounded half away from zero.
int PPM2dpi(int ppm);
int dpi2PPM(int dpi);

// Truncation toward zero and rounding half away from zero to int; values beyond
// the int range saturate and NaN gives 0.
int TruncInt(double v);
int RoundHalfAway(double v);

// Row of a 1-bit bitmap padded to 32-bit units: *bytes = whole bytes rounded up to
// a multiple of 4, *padBits = 32 - bits mod 32 (0 when bits is a multiple of 32).
void AlignLineDWORD(int bits, int* bytes, int* padBits);
// The same with 16-bit units.
void AlignLineWORD(int bits, int* bytes, int* padBits);

}  // namespace sarn
