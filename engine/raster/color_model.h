#pragma once
// Conversions of single pixels between RGB and the HSV and HLS colour models, in a
// floating-point form and an integer form, and a few colour predicates.
//
// Floating HSV: hue in degrees 0 <= h < 360, or -1 for a colour without hue (grey,
// black included); saturation and value 0..1. Integer HSV: hue in tenths of a degree
// 0..3599 (a multiple of 6), or -1 for grey; saturation 0..1000; value 0..255.
// HLS: hue as in HSV, lightness and saturation 0..1.
// Conversions to RGB write only the red, green and blue bytes; alpha stays.

#include "engine/raster/pixel.h"

namespace sarn {

// Always true.
bool RGB2HSV(TBpp32 c, double* h, double* s, double* v);
// False, with c untouched, when s is 0 and h is not -1. A hue outside 0..360 gives
// black.
bool HSV2RGB(double h, double s, double v, TBpp32* c);

// Integer forms for whole-image filters; divisions truncate toward zero.
bool RGB2HSV_INT(TBpp32 c, int* h, int* s, int* v);
// Always true. A hue outside 0..3600 gives black.
bool HSV2RGB_INT(int h, int s, int v, TBpp32* c);

// Always true.
bool RGB2HLS(TBpp32 c, double* h, double* l, double* s);
// One channel of the HLS to RGB conversion; hue in degrees, wrapped once into 0..360.
double HLSValue(double low, double high, double hue);
// False, with c untouched, when s is 0 and h is not -1.
bool HLS2RGB(double h, double l, double s, TBpp32* c);

// The predicates ignore alpha.
bool IsBlack(TBpp32 c);
bool IsWhite(TBpp32 c);
bool IsBH(TBpp32 c);
// Every one of count pixels has red = green = blue; true for no pixels.
bool IsGrayscale(const TBpp32* p, int count);

}  // namespace sarn
