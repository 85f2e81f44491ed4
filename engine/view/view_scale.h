#pragma once
// How one zoom factor splits for drawing: the mip level the layers are composed at,
// the whole-number enlargement above 1:1, and what is left for the final
// rotate-and-scale blit.

namespace sarn {

struct TViewScale {
  int level = 0;               // 0 .. 6, or -1 at or below 1/128
  double levelScale = 1.0;     // 2^-level (1.0 for level -1)
  double drawScale = 1.0;      // scale of the picture before the final blit
  double residualScale = 1.0;  // zoom / drawScale
};

// Level and level scale only: level 0 above 0.5, else the level L of 1..6 with
// 2^-(L+1) < z <= 2^-L, else -1.
void ViewLevelOf(double zoom, int* level, double* levelScale);

// The full decomposition. Above 1.0 the draw scale is the smallest of 2, 4 .. 64 not
// below the zoom, or 128; otherwise it is the level scale.
TViewScale ViewScaleOf(double zoom);

// The pre-stretch factor above 1.0: the power of two of ViewScaleOf's draw scale.
int PreStretchOf(double zoom);

}  // namespace sarn
